// One plug-in instance of an edition, format-neutral: what every form's
// adapter drives and nothing else. An instance owns its parameter values,
// programs, state and sound; it knows no plug-in interface and no editor.
//
// Threads: parameter(), setParameter() and takeChanged() on any thread,
// lock-free (values are relaxed atomics); process() on the audio thread,
// real-time (no allocation, lock or system call); the rest on the host's
// main or UI threads, never blocking the audio thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "parameter_spec.h"
#include "process_block.h"

namespace contract {

enum class StateScope { kBank, kProgram };  // every program, or the current one

class Instance {
 public:
  virtual ~Instance() = default;

  // Parameters. setParameter stores the value in the current program and in
  // the values the sound reads (a value set from another thread mid-block is
  // read from the next frame on) and posts the index to the editors' mailbox.
  virtual int32_t parameterCount() const = 0;
  virtual const ParameterSpec& parameterSpec(int32_t index) const = 0;
  virtual float parameter(int32_t index) const = 0;
  virtual void setParameter(int32_t index, float value) = 0;
  // The text of any value, not only the current one; nothing written for an index out of range.
  virtual void parameterText(int32_t index, float value, TextForm form, char* text, size_t size) const = 0;
  // A value text in the parameter's units or a choice's name; false when it names no value.
  virtual bool parameterFromText(int32_t index, const char* text, float* value) const = 0;

  // The mailbox: true once for each index set since the last call for it.
  // An editor polls it on its idle tick, so no call waits on an editor.
  virtual bool takeChanged(int32_t index) = 0;

  // Programs.
  virtual int32_t programCount() const = 0;
  virtual int32_t program() const = 0;
  // Out of range: ignored.
  virtual void setProgram(int32_t program) = 0;
  // The name as stored; false for a program out of range.
  virtual bool programName(int32_t program, char* text, size_t size) const = 0;
  // The current program's name as a host's program menu shows it.
  virtual void currentProgramName(char* text, size_t size) const { programName(program(), text, size); }
  virtual void setProgramName(const char* name) = 0;

  // State: the edition's versioned bytes (a bank, or the current program).
  virtual std::vector<uint8_t> saveState(StateScope scope) = 0;
  // False, with nothing changed, for bytes that are damaged, foreign or newer.
  virtual bool loadState(StateScope scope, const void* data, size_t size) = 0;

  // Processing. prepare takes a usable rate (positive, finite) and the largest
  // block the host will hand over; it is not a restart. reset restarts the
  // motion as a fresh instance's.
  virtual void prepare(double sampleRate, int32_t maxFrames) = 0;
  virtual void reset() = 0;
  virtual void process(const ProcessBlock& block) = 0;
};

}  // namespace contract
