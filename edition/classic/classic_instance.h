// The classic edition as a contract instance: thirteen values, sixteen
// programs of them, the LFOs on their own sample count.
#pragma once

#include <atomic>
#include <cstdint>

#include "classic_block.h"
#include "change_mailbox.h"
#include "instance.h"
#include "parameters.h"

class ClassicInstance final : public contract::Instance {
 public:
  ClassicInstance();

  int32_t parameterCount() const override { return kNumParams; }
  const contract::ParameterSpec& parameterSpec(int32_t index) const override;
  float parameter(int32_t index) const override;
  void setParameter(int32_t index, float value) override;
  void parameterText(int32_t index, float value, contract::TextForm form, char* text, size_t size) const override;
  bool parameterFromText(int32_t index, const char* text, float* value) const override;
  bool takeChanged(int32_t index) override;

  int32_t programCount() const override { return kNumPrograms; }
  int32_t program() const override { return program_.load(std::memory_order_relaxed); }
  void setProgram(int32_t program) override;
  bool programName(int32_t program, char* text, size_t size) const override;
  void currentProgramName(char* text, size_t size) const override;
  void setProgramName(const char* name) override;

  std::vector<uint8_t> saveState(contract::StateScope scope) override;
  bool loadState(contract::StateScope scope, const void* data, size_t size) override;

  void prepare(double sampleRate, int32_t maxFrames) override;
  void reset() override { sampleCounter_ = 0; }
  void process(const contract::ProcessBlock& block) override;

  int32_t sampleCounter() const { return sampleCounter_; }
  // Tests start the time base far into a run.
  void setSampleCounter(int32_t n) { sampleCounter_ = n; }

 private:
  struct Program {
    std::atomic<float> values[kNumParams];
    char name[kProgramNameSize];
  };

  // Values are relaxed atomics: hosts set them from any thread, the sound
  // reads the rate and Dry/Wet per frame. Names change on the host's main thread.
  ClassicValues current_;
  std::atomic<float> sampleRate_{44100.0f};  // Hz, the rate the LFOs use
  int32_t sampleCounter_ = 0;                // samples processed; the LFOs' time base
  Program programs_[kNumPrograms];
  std::atomic<int32_t> program_{0};
  contract::ChangeMailbox changed_;  // one bit per parameter: the editors' mailbox
};
