// One plug-in instance: an edition's instance behind the VST3 component,
// audio processor, edit controller and unit info. A single object with one
// reference count serves all four (hosts find the controller by asking the
// component for it), so parameters, texts and sound are the edition's own.
//
// Threads: process() on the host's audio thread; setActive, setProcessing and
// setupProcessing on either thread; everything else on its UI thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "edition.h"
#include "instance_link.h"
#include "state.h"
#include "vst3/vst3_interface.h"

namespace orbivane_vst3 {

class Plugin;
class View;

// The parameter a host switches programs with; 'prog', inside the id range.
constexpr v3::ParamID kProgramChangeId = 0x70726F67;
// The host's bypass switch, 'byps': the VST3 form's own, after the effect's
// parameters and the program change.
constexpr v3::ParamID kBypassId = 0x62797073;
// A bypass switch crossfades between the effect's output and its input.
constexpr double kBypassFadeSeconds = 0.01;
// Frames of float audio the processor holds for conversions and crossfades.
constexpr int32_t kScratchFrames = 256;
constexpr int32_t kProgramListId = 1;

// One interface of the instance: its FUnknown calls go to the instance.
template <class Interface>
class Part : public Interface {
 public:
  explicit Part(Plugin* owner) : owner_(owner) {}
  v3::tresult V3_API queryInterface(const v3::TUID iid, void** obj) override;
  uint32_t V3_API addRef() override;
  uint32_t V3_API release() override;

 protected:
  Plugin* owner_;
};

class Plugin final : private contract::HostEdits {
 public:
  // A new instance with one reference, or null when the edition's instance
  // cannot be made. `ui` may be null: a module without an editor.
  static Plugin* create(const contract::Edition& edition, const contract::EditionUi* ui);

  v3::tresult queryInterface(const v3::TUID iid, void** obj);
  uint32_t addRef();
  uint32_t release();

  // For the view (UI thread): the edition's editor, made at the first call;
  // null without a UI or when memory ran out.
  contract::Editor* editor();
  // The one view whose editor is open, or null; only one may be at a time.
  View* openView() const { return openView_; }
  void setOpenView(View* view) { openView_ = view; }

 private:
  class Component;
  class Processor;
  class Controller;
  class Units;
  class Context;
  friend class Context;
  friend class Component;
  friend class Processor;
  friend class Controller;
  friend class Units;

  Plugin(const contract::Edition& edition, const contract::EditionUi* ui, contract::Instance* instance);
  ~Plugin();

  // The editor's gestures and size requests, on the UI thread.
  void beginEdit(int32_t index) override;
  void automate(int32_t index, float value) override;
  void endEdit(int32_t index) override;
  bool requestSize(int32_t width, int32_t height) override;

  bool isParameter(v3::ParamID id) const { return id < static_cast<uint32_t>(numParams_); }
  bool hasProgramList() const { return numPrograms_ > 1; }
  // An id the controller lists: the effect's parameters, program change, bypass.
  bool isListed(v3::ParamID id) const {
    return isParameter(id) || (id == kProgramChangeId && hasProgramList()) || id == kBypassId;
  }
  int32_t stepCount(v3::ParamID id) const;
  StateShape stateShape() const;

  // Audio thread: host changes at their offsets, the effect run in between.
  v3::tresult process(v3::ProcessData* data);
  void applyChange(v3::ParamID id, double value, int32_t offset, v3::IParameterChanges* out);
  // The effect over `frames` frames from `at`, then the bypass crossfade.
  template <class Sample>
  void runPiece(Sample* const* inputs, Sample* const* outputs, int32_t at, int32_t frames);
  // The instance over float frames, `at` frames into the block.
  void runInstance(float* const* inputs, float* const* outputs, int32_t at, int32_t frames);
  // One step of the crossfade toward the bypass switch: the input's share.
  double stepFade(bool bypassed);
  void reportAll(int32_t offset, v3::IParameterChanges* out);

  v3::tresult getState(v3::IBStream* stream);
  v3::tresult setState(v3::IBStream* stream);
  bool readState(v3::IBStream* stream, SavedState* state);

  v3::tresult getParameterInfo(int32_t index, v3::ParameterInfo* info);
  v3::tresult getParamStringByValue(v3::ParamID id, double value, v3::char16* text);
  v3::tresult getParamValueByString(v3::ParamID id, const v3::char16* text, double* value);
  double normalizedToPlain(v3::ParamID id, double value) const;
  double plainToNormalized(v3::ParamID id, double plain) const;
  double getParamNormalized(v3::ParamID id);
  v3::tresult setParamNormalized(v3::ParamID id, double value);
  v3::tresult setComponentHandler(v3::IComponentHandler* handler);
  // The host hears each value a program switch changed, as edits.
  void reportProgramSwitch(const std::vector<float>& before);
  bool programName(int32_t program, char* text, size_t size);

  const contract::Identity& identity_;
  const contract::EditionUi* ui_;
  contract::Instance* instance_;
  const int32_t numParams_;
  const int32_t numPrograms_;
  contract::InstanceLink link_;
  contract::Editor* editor_ = nullptr;
  std::vector<double> defaults_;
  std::atomic<uint32_t> references_;
  v3::IComponentHandler* handler_ = nullptr;
  View* openView_ = nullptr;
  // Audio thread: the host's transport at the block's first frame, while a block runs.
  contract::Transport transport_;
  bool haveTransport_ = false;
  bool wasPlaying_ = false;
  // The bypass switch, set by the host from either thread; the crossfade's
  // position in frames (0: the effect's output, fadeFrames_: the input), the
  // audio thread's.
  std::atomic<bool> bypass_{false};
  int32_t fadeFrames_ = 441;
  int32_t fadePosition_ = 0;
  // Float audio for 64-bit hosts and the crossfade: input L, R, output L, R.
  std::vector<float> audio_;

  Part<v3::IComponent>* component_;
  Part<v3::IAudioProcessor>* processor_;
  Part<v3::IEditController>* controller_;
  Part<v3::IUnitInfo>* units_;
  Part<v3::IProcessContextRequirements>* context_;
};

template <class Interface>
v3::tresult V3_API Part<Interface>::queryInterface(const v3::TUID iid, void** obj) {
  return owner_->queryInterface(iid, obj);
}
template <class Interface>
uint32_t V3_API Part<Interface>::addRef() {
  return owner_->addRef();
}
template <class Interface>
uint32_t V3_API Part<Interface>::release() {
  return owner_->release();
}

}  // namespace orbivane_vst3
