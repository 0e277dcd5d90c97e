// Orbivane Plus: the three-LFO panner with motion locked to the host's
// timeline, gliding changes, four pan laws and its state saved as a chunk.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "own_pages.h"
#include "plus_chunk.h"
#include "plus_services.h"
#include "plus_engine.h"
#include "user_presets.h"
#include "vst2/audioeffect.h"
#include "vst2/host_scale.h"

// In pages of its own (7 KB): Ardour 7.3 aborted half its closes after an
// export with the instance on its heap, and as often as with the classic
// without it (README, Hosts).
class OrbivanePlus : public AudioEffectX, public PlusServices, public InOwnPages {
 public:
  explicit OrbivanePlus(audioMasterCallback audioMaster);
  ~OrbivanePlus() override;

  // Either thread: stores the value in the current program and the current
  // values, then posts the index to the editor's mailbox.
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
  bool hasMeters() override { return true; }
  float correlation() override { return engine.correlation(); }
  bool monoCheck() override { return listenMono.load(std::memory_order_relaxed); }
  void setMonoCheck(bool on) override { listenMono.store(on, std::memory_order_relaxed); }
  void setMetering(bool on) override { metering.store(on, std::memory_order_relaxed); }

  // For the editor's thread: the preset files in the user's folder.
  int userPresetCount() override;
  bool userPresetName(int preset, char* name, int size) override;
  bool loadUserPreset(int preset, float* values, char* message, int size) override;
  bool canSaveUserPreset() override { return true; }
  PresetSave saveUserPreset(const char* name, const float* values, bool replace, char* message, int size) override;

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
  std::atomic<bool> listenMono{false}, metering{false};  // the editor's, outside the saved state
  PlusEngine engine;
  std::mutex stateMutex;
  std::vector<HandedChunk> handed;  // the last chunk handed to each thread
  uint64_t chunksHanded = 0;
  presets::UserPresets userPresets{PresetEdition::kOrbivanePlus};
  std::mutex presetsMutex;  // a host may open editors on more than one thread
};
