// A small VST3 host for tests and tools: loads a bundle, makes instances the
// way Ardour does (component first, the controller asked of it, both
// initialized), feeds parameter changes at sample offsets and streams state.
// Host objects count their references, so a test can see that a plug-in gave
// back every one it took.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vst3/vst3_interface.h"

namespace vst3host {

std::string utf8(const v3::char16* text);  // Latin-1 range only
std::vector<v3::char16> utf16(const std::string& text);

// The binary inside a bundle, for this system and word size.
std::string bundleBinary(const std::string& bundle);
// A bundle built beside the running executable.
std::string builtBundle(const std::string& name = "Orbivane");

// The window platform of this system's views, and the other one.
#ifdef _WIN32
constexpr const char* kNativePlatform = v3::kPlatformHwnd;
constexpr const char* kForeignPlatform = v3::kPlatformX11;
#else
constexpr const char* kNativePlatform = v3::kPlatformX11;
constexpr const char* kForeignPlatform = v3::kPlatformHwnd;
#endif

class Module {
 public:
  // Null, with the reason in *error, when the binary cannot be loaded or lacks
  // the format's entry points, or its load call or factory fails.
  static std::unique_ptr<Module> load(const std::string& bundle, std::string* error);
  ~Module();  // releases the factory, then the module's exit call and unload

  v3::IPluginFactory* factory() const { return factory_; }
  // The factory's later versions, or null (no reference is kept by the caller).
  v3::IPluginFactory2* factory2() const;
  v3::IPluginFactory3* factory3() const;
  const std::string& path() const { return path_; }
  // Looks up an exported name (for tests of the export table's answers).
  void* symbol(const char* name) const;

 private:
  Module() = default;
  void* handle_ = nullptr;
  v3::IPluginFactory* factory_ = nullptr;
  std::string path_;
};

// Reference counting for objects the host owns; release never deletes.
template <class Interface>
class HostObject : public Interface {
 public:
  uint32_t V3_API addRef() override { return ++references_; }
  uint32_t V3_API release() override { return --references_; }
  int references() const { return references_; }

 protected:
  v3::tresult answer(const v3::TUID iid, void** obj, const v3::Uid& own) {
    if (!obj) return v3::kInvalidArgument;
    if (v3::sameUid(iid, v3::FUnknown::iid) || v3::sameUid(iid, own)) {
      *obj = this;
      addRef();
      return v3::kResultOk;
    }
    *obj = nullptr;
    return v3::kNoInterface;
  }

 private:
  std::atomic<int> references_{1};
};

class HostApplication final : public HostObject<v3::IHostApplication> {
 public:
  v3::tresult V3_API queryInterface(const v3::TUID iid, void** obj) override {
    return answer(iid, obj, v3::IHostApplication::iid);
  }
  v3::tresult V3_API getName(v3::String128 name) override;
  v3::tresult V3_API createInstance(v3::TUID, v3::TUID, void** obj) override;
};

struct Edit {
  enum Kind { kBegin, kPerform, kEnd, kRestart } kind;
  v3::ParamID id;
  double value;  // performEdit's value, restartComponent's flags
};

class ComponentHandler final : public HostObject<v3::IComponentHandler> {
 public:
  v3::tresult V3_API queryInterface(const v3::TUID iid, void** obj) override {
    return answer(iid, obj, v3::IComponentHandler::iid);
  }
  v3::tresult V3_API beginEdit(v3::ParamID id) override;
  v3::tresult V3_API performEdit(v3::ParamID id, v3::ParamValue value) override;
  v3::tresult V3_API endEdit(v3::ParamID id) override;
  v3::tresult V3_API restartComponent(int32_t flags) override;

  std::vector<Edit> edits;
};

// A growable byte stream. `maxRead` cuts every read short (as some hosts'
// streams do), still answering kResultOk.
class MemoryStream final : public HostObject<v3::IBStream> {
 public:
  MemoryStream() = default;
  explicit MemoryStream(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
  v3::tresult V3_API queryInterface(const v3::TUID iid, void** obj) override {
    return answer(iid, obj, v3::IBStream::iid);
  }
  v3::tresult V3_API read(void* buffer, int32_t size, int32_t* done) override;
  v3::tresult V3_API write(void* buffer, int32_t size, int32_t* done) override;
  v3::tresult V3_API seek(int64_t position, int32_t mode, int64_t* result) override;
  v3::tresult V3_API tell(int64_t* position) override;

  std::vector<uint8_t> bytes;
  int64_t position = 0;
  int32_t maxRead = 0x7FFFFFFF;
};

class ParamQueue final : public HostObject<v3::IParamValueQueue> {
 public:
  explicit ParamQueue(v3::ParamID id) : id(id) {}
  v3::tresult V3_API queryInterface(const v3::TUID iid, void** obj) override {
    return answer(iid, obj, v3::IParamValueQueue::iid);
  }
  v3::ParamID V3_API getParameterId() override { return id; }
  int32_t V3_API getPointCount() override { return static_cast<int32_t>(points.size()); }
  v3::tresult V3_API getPoint(int32_t index, int32_t* offset, v3::ParamValue* value) override;
  v3::tresult V3_API addPoint(int32_t offset, v3::ParamValue value, int32_t* index) override;

  v3::ParamID id;
  std::vector<std::pair<int32_t, double>> points;  // (sample offset, normalised value)
};

class ParamChanges final : public HostObject<v3::IParameterChanges> {
 public:
  v3::tresult V3_API queryInterface(const v3::TUID iid, void** obj) override {
    return answer(iid, obj, v3::IParameterChanges::iid);
  }
  int32_t V3_API getParameterCount() override { return static_cast<int32_t>(queues.size()); }
  v3::IParamValueQueue* V3_API getParameterData(int32_t index) override;
  v3::IParamValueQueue* V3_API addParameterData(const v3::ParamID* id, int32_t* index) override;

  void add(v3::ParamID id, int32_t offset, double value);
  // The last value given for id, or false when it has none.
  bool last(v3::ParamID id, double* value) const;

  std::vector<std::unique_ptr<ParamQueue>> queues;
};

// The frame a view sits in; on Linux also the run loop the view asks it for.
class Frame final : public HostObject<v3::IPlugFrame>, public v3::IRunLoop {
 public:
  v3::tresult V3_API queryInterface(const v3::TUID iid, void** obj) override;
  uint32_t V3_API addRef() override { return HostObject::addRef(); }
  uint32_t V3_API release() override { return HostObject::release(); }
  v3::tresult V3_API resizeView(v3::IPlugView* view, v3::ViewRect* size) override;
  v3::tresult V3_API registerEventHandler(v3::IEventHandler* handler, int fd) override;
  v3::tresult V3_API unregisterEventHandler(v3::IEventHandler* handler) override;
  v3::tresult V3_API registerTimer(v3::ITimerHandler* handler, uint64_t milliseconds) override;
  v3::tresult V3_API unregisterTimer(v3::ITimerHandler* handler) override;

  // Runs every registered timer once, as the host's loop would.
  void runTimers();

  bool offersRunLoop = true;
  std::vector<std::pair<v3::ITimerHandler*, uint64_t>> timers;
  std::vector<std::pair<v3::IEventHandler*, int>> eventHandlers;
  std::vector<v3::ViewRect> resizes;
};

// One instance of a module's class, set up as Ardour sets it up.
class Instance {
 public:
  // Null, with the reason in *error, when any step a host relies on fails.
  static std::unique_ptr<Instance> create(const Module& module, int classIndex, std::string* error) {
    return create(module.factory(), classIndex, error);
  }
  static std::unique_ptr<Instance> create(v3::IPluginFactory* factory, int classIndex, std::string* error);
  ~Instance() { finish(); }
  // Deactivates, terminates and releases the plug-in as Ardour does; the host
  // objects stay, to be looked at.
  void finish();

  // setupProcessing, setActive and setProcessing; false on refusal.
  bool start(double sampleRate, int32_t maxBlock, int32_t sampleSize = v3::kSample32);
  // One block of stereo float audio.
  v3::tresult process(float** inputs, float** outputs, int32_t frames, ParamChanges* changes = nullptr,
                      ParamChanges* outputChanges = nullptr, v3::ProcessContext* context = nullptr);
  // One block of stereo 64-bit audio.
  v3::tresult process64(double** inputs, double** outputs, int32_t frames, ParamChanges* changes = nullptr,
                        v3::ProcessContext* context = nullptr);
  // The output bus's silence flags after the last block.
  uint64_t outputSilence = 0;

  std::string title(int32_t index);
  std::string units(int32_t index);
  std::string text(v3::ParamID id, double value);
  v3::ParameterInfo info(int32_t index);

  std::vector<uint8_t> saveState();
  v3::tresult loadState(const std::vector<uint8_t>& bytes);

  v3::IComponent* component = nullptr;
  v3::IAudioProcessor* processor = nullptr;
  v3::IEditController* controller = nullptr;
  v3::IUnitInfo* unitInfo = nullptr;
  HostApplication host;
  ComponentHandler handler;

 private:
  Instance() = default;
  // One block; the channel arrays are float** or double** as sampleSize says.
  v3::tresult run(int32_t sampleSize, void* inputs, void* outputs, int32_t frames, ParamChanges* changes,
                  ParamChanges* outputChanges, v3::ProcessContext* context);
  bool active_ = false;
};

}  // namespace vst3host
