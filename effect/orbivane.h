// The Orbivane effect: a stereo auto-panner driven by three summed LFOs.
#pragma once

#include <atomic>
#include <cstdint>

#include "classic_block.h"
#include "parameters.h"
#include "vst2/audioeffect.h"

class Orbivane : public AudioEffectX {
 public:
  explicit Orbivane(audioMasterCallback audioMaster);
  ~Orbivane() override;

  // Either thread: stores the value in the current program and the current
  // values, then posts the index to the editor's mailbox.
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;

  // Audio thread.
  void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;

  VstInt32 getProgram() override;
  void setProgram(VstInt32 program) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;

  void getParameterLabel(VstInt32 index, char* label) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterName(VstInt32 index, char* text) override;

  void setSampleRate(float rate) override;

  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;
  VstPlugCategory getPlugCategory() override;
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  VstInt32 getVendorVersion() override;

  int32_t getSampleCounter() const { return sampleCounter; }

 private:
  friend struct OrbivaneTestAccess;  // tests start the time base far into a run

  void processBlock(float** inputs, float** outputs, VstInt32 sampleFrames, bool replacing);

  std::atomic<float> currentSampleRate;  // Hz, the rate the LFOs use
  ClassicValues current;
  int32_t sampleCounter;    // samples processed; the LFOs' time base
  OrbivaneProgram* programs;
  VstInt32 currentProgram;
};
