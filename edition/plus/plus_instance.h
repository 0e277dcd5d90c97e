// Orbivane Plus as a contract instance: the three-LFO panner with motion
// locked to the host's timeline, gliding changes, four pan laws and its
// state saved as a chunk; and what its editor reads of it in-process.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "change_mailbox.h"
#include "instance.h"
#include "own_pages.h"
#include "plus_chunk.h"
#include "plus_engine.h"
#include "plus_services.h"
#include "user_presets.h"

// In pages of its own (7 KB): Ardour 7.3 aborted half its closes after an
// export with the instance on its heap, and as often as with the classic
// without it (README, Hosts).
class PlusInstance final : public contract::Instance, public PlusServices, public InOwnPages {
 public:
  PlusInstance();

  int32_t parameterCount() const override { return kNumPlusParams; }
  const contract::ParameterSpec& parameterSpec(int32_t index) const override;
  float parameter(int32_t index) const override;
  void setParameter(int32_t index, float value) override;
  void parameterText(int32_t index, float value, contract::TextForm form, char* text, size_t size) const override;
  bool parameterFromText(int32_t index, const char* text, float* value) const override;
  bool takeChanged(int32_t index) override;

  int32_t programCount() const override { return kNumPrograms; }
  int32_t program() const override { return currentProgram_.load(std::memory_order_relaxed); }
  void setProgram(int32_t program) override;
  bool programName(int32_t program, char* text, size_t size) const override;
  void setProgramName(const char* name) override;

  std::vector<uint8_t> saveState(contract::StateScope scope) override;
  bool loadState(contract::StateScope scope, const void* data, size_t size) override;

  void prepare(double sampleRate, int32_t maxFrames) override;
  void reset() override;
  void process(const contract::ProcessBlock& block) override;

  // PlusServices: for the editor in this process.
  int readMotion(uint64_t* cursor, MotionPoint* out, int capacity) override;
  double motionRate() override { return engine_.motionRate(); }
  int editorScale() override { return scale_.load(std::memory_order_relaxed); }
  void setEditorScale(int percent) override;
  bool hasMeters() override { return true; }
  float correlation() override { return engine_.correlation(); }
  bool monoCheck() override { return listenMono_.load(std::memory_order_relaxed); }
  void setMonoCheck(bool on) override { listenMono_.store(on, std::memory_order_relaxed); }
  void setMetering(bool on) override { metering_.store(on, std::memory_order_relaxed); }
  int userPresetCount() override;
  bool userPresetName(int preset, char* name, int size) override;
  bool loadUserPreset(int preset, float* values, char* message, int size) override;
  bool canSaveUserPreset() override { return true; }
  PresetSave saveUserPreset(const char* name, const float* values, bool replace, char* message, int size) override;

  PlusEngine& engine() { return engine_; }

 private:
  PlusProgram storedProgram(int program) const;           // under stateMutex_
  void takeProgram(int program, const PlusProgram& from);  // under stateMutex_
  void runPiece(const contract::ProcessBlock& piece);

  // Values are atomics, as hosts set them from the audio thread too; names
  // and whole programs change under stateMutex_, which the audio thread never takes.
  std::atomic<float> current_[kNumPlusParams];
  std::atomic<float> values_[kNumPrograms][kNumPlusParams];
  char names_[kNumPrograms][kPlusNameSize];
  std::atomic<int32_t> currentProgram_{0};
  std::atomic<int> scale_{100};
  std::atomic<bool> listenMono_{false}, metering_{false};  // the editor's, outside the saved state
  contract::ChangeMailbox changed_;                       // one bit per parameter: the editors' mailbox
  PlusEngine engine_;
  mutable std::mutex stateMutex_;
  presets::UserPresets userPresets_{PresetEdition::kOrbivanePlus};
  std::mutex presetsMutex_;  // a host may open editors on more than one thread
};
