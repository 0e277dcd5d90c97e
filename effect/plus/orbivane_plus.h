// Orbivane Plus: the three-LFO panner with motion locked to the host's
// timeline, gliding changes, four pan laws and its state saved as a chunk.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "plus_chunk.h"
#include "plus_editor_link.h"
#include "plus_engine.h"
#include "vst2/audioeffect.h"

class OrbivanePlus : public AudioEffectX, public PlusEditorLink {
 public:
  explicit OrbivanePlus(audioMasterCallback audioMaster);
  ~OrbivanePlus() override;

  // Either thread: stores the value in the current program and the current
  // values, then tells the editor.
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;

  // Audio thread.
  void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;

  VstInt32 getProgram() override { return currentProgram; }
  void setProgram(VstInt32 program) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;

  void getParameterLabel(VstInt32 index, char* label) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterName(VstInt32 index, char* text) override;

  void setSampleRate(float rate) override;

  // UI or main thread. The memory handed out stays valid until the next call.
  VstInt32 getChunk(void** data, bool isPreset) override;
  // Answers 1 when the chunk was taken, 0 when it was refused and nothing changed.
  VstInt32 setChunk(void* data, VstInt32 byteSize, bool isPreset) override;

  VstPlugCategory getPlugCategory() override { return kPlugCategEffect; }
  bool getEffectName(char* name) override;
  bool getVendorString(char* text) override;
  bool getProductString(char* text) override;
  VstInt32 getVendorVersion() override;
  VstInt32 canDo(char* text) override;
  // A host's UI scale ('PreS', 'AeCs', opt: the factor) picks the editor's
  // nearest size and answers 1.
  VstIntPtr vendorSpecific(VstInt32 index, VstIntPtr value, void* ptr, float opt) override;

  // For the editor: the recent pan positions and the editor's size (%), kept in the bank chunk.
  int readMotion(uint64_t* cursor, float* out, int capacity) override;
  double motionRate() override { return engine.motionRate(); }
  int editorScale() override { return scale.load(std::memory_order_relaxed); }
  void setEditorScale(int percent) override;
  bool hasMeters() override { return true; }
  float correlation() override { return engine.correlation(); }
  bool monoCheck() override { return listenMono.load(std::memory_order_relaxed); }
  void setMonoCheck(bool on) override { listenMono.store(on, std::memory_order_relaxed); }
  void setMetering(bool on) override { metering.store(on, std::memory_order_relaxed); }

 private:
  void processBlock(float** inputs, float** outputs, VstInt32 sampleFrames, bool replacing);

  std::atomic<float> current[kNumPlusParams];
  PlusProgram programs[kNumPrograms];
  VstInt32 currentProgram;
  std::atomic<int> scale;
  std::atomic<bool> listenMono{false}, metering{false};  // the editor's, outside the saved state
  PlusEngine engine;
  std::vector<uint8_t> chunk;  // the last chunk handed to the host
};
