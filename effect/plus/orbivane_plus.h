// Orbivane Plus: the three-LFO panner with motion locked to the host's
// timeline, gliding changes, four pan laws and its state saved as a chunk.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "plus_chunk.h"
#include "plus_editor_link.h"
#include "plus_engine.h"
#include "vst2/audioeffect.h"

class OrbivanePlus : public AudioEffectX, public PlusEditorLink {
 public:
  explicit OrbivanePlus(audioMasterCallback audioMaster);

  // Either thread: stores the value in the current program and the current
  // values, then tells the editor.
  void setParameter(VstInt32 index, float value) override;
  float getParameter(VstInt32 index) override;

  // Audio thread.
  void process(float** inputs, float** outputs, VstInt32 sampleFrames) override;
  void processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) override;

  VstInt32 getProgram() override { return currentProgram.load(std::memory_order_relaxed); }
  void setProgram(VstInt32 program) override;
  void setProgramName(char* name) override;
  void getProgramName(char* name) override;
  bool getProgramNameIndexed(VstInt32 category, VstInt32 index, char* text) override;

  void getParameterLabel(VstInt32 index, char* label) override;
  void getParameterDisplay(VstInt32 index, char* text) override;
  void getParameterName(VstInt32 index, char* text) override;

  void setSampleRate(float rate) override;

  // Any thread but the audio thread, beside any other state call: each thread
  // gets memory of its own, valid until that thread's next getChunk (or
  // effClose, or calls from 64 other threads since).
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
  int readMotion(uint64_t* cursor, MotionPoint* out, int capacity) override;
  double motionRate() override { return engine.motionRate(); }
  int editorScale() override { return scale.load(std::memory_order_relaxed); }
  void setEditorScale(int percent) override;

 private:
  struct HandedChunk {
    std::thread::id thread;
    uint64_t asked;  // chunksHanded at its thread's last call
    std::vector<uint8_t> bytes;
  };
  static constexpr size_t kHandedThreads = 64;

  void processBlock(float** inputs, float** outputs, VstInt32 sampleFrames, bool replacing);
  PlusProgram storedProgram(int program);  // under stateMutex
  void takeProgram(int program, const PlusProgram& from);  // under stateMutex

  // Values are atomics, as hosts set them from the audio thread too; names
  // and whole programs change under stateMutex, which the audio thread never takes.
  std::atomic<float> current[kNumPlusParams];
  std::atomic<float> values[kNumPrograms][kNumPlusParams];
  char names[kNumPrograms][kPlusNameSize];
  std::atomic<VstInt32> currentProgram;
  std::atomic<int> scale;
  PlusEngine engine;
  std::mutex stateMutex;
  std::vector<HandedChunk> handed;  // the last chunk handed to each thread
  uint64_t chunksHanded = 0;
};
