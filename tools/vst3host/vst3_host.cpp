/*
 * Loads a VST3 bundle and drives its plug-in as a host would, with host-side objects that log what
 * the plug-in asks of them. Module::load opens the binary, runs the platform's entry function and
 * fetches the factory, from which Instance::create makes a component, finds its other interfaces
 * and copies its state to the controller. start prepares the processor for process or process64,
 * which share run, and finish undoes both start and create. A Module must outlive its instances,
 * because its destructor unloads the code they run.
 */
#include "vst3_host.h"

#include "executable_folder.h"
#include "shared_library.h"

#include <algorithm>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace vst3host {

using namespace v3;

std::string utf8(const char16* text) {
  std::string out;
  // A null pointer gives an empty string, and the limit of 4096 units ends the loop on text that
  // lacks a terminator.
  for (size_t i = 0; text && text[i] && i < 4096; ++i) {
    const char16 c = text[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::vector<char16> utf16(const std::string& text) {
  std::vector<char16> out;
  // Reading through unsigned char keeps a byte such as 0xE9 at 0x00E9; a signed char would widen
  // it to 0xFFE9. The closing zero lets the data be passed as a C-style string.
  for (unsigned char c : text) out.push_back(c);
  out.push_back(0);
  return out;
}

// The folder keeps its extension while the file inside takes the platform's: on Linux
// "/x/Foo.vst3/" becomes "/x/Foo.vst3/Contents/x86_64-linux/Foo.so".
std::string bundleBinary(const std::string& bundle) {
  // Trailing separators go first, or the part after the last one would be empty and the binary
  // would have no name.
  std::string name = bundle;
  while (!name.empty() && (name.back() == '/' || name.back() == '\\')) name.pop_back();
  const size_t slash = name.find_last_of("/\\");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.size() > 5 && base.compare(base.size() - 5, 5, ".vst3") == 0) base.resize(base.size() - 5);
#ifdef _WIN32
  const char* arch = sizeof(void*) == 8 ? "x86_64-win" : "x86-win";
  const char* suffix = ".vst3";
#else
  const char* arch = "x86_64-linux";
  const char* suffix = ".so";
#endif
  return name + "/Contents/" + arch + "/" + base + suffix;
}

// Nothing is put between folder and name, so executableFolder has to end in a separator.
std::string builtBundle(const std::string& name) {
  return orbivane::executableFolder() + name + ".vst3";
}

// ---- Module -------------------------------------------------------------------------

typedef IPluginFactory*(V3_API* GetFactoryProc)();
typedef bool(V3_API* NoArgumentProc)();
typedef bool (*LinuxEntryProc)(void*);

void* Module::symbol(const char* name) const { return orbivane::librarySymbol(handle_, name); }

// Every early return destroys the half-built module, and the destructor then closes whatever
// library was opened. `error` must not be null.
std::unique_ptr<Module> Module::load(const std::string& bundle, std::string* error) {
  std::unique_ptr<Module> module(new Module());
  module->path_ = bundleBinary(bundle);
  module->handle_ = orbivane::openLibrary(module->path_, false, error);
  if (!module->handle_) return nullptr;
#ifdef _WIN32
  // InitDll is optional: a library without it goes straight on to the factory, and only one that
  // answers false is refused.
  if (auto init = reinterpret_cast<NoArgumentProc>(module->symbol("InitDll"))) {
    if (!init()) {
      *error = "InitDll of " + module->path_ + " failed";
      return nullptr;
    }
  }
#else
  // Both functions are required here, and ModuleExit is looked up before ModuleEntry runs, so a
  // library that could not be shut down is never entered.
  auto entry = reinterpret_cast<LinuxEntryProc>(module->symbol("ModuleEntry"));
  if (!entry || !module->symbol("ModuleExit")) {
    *error = module->path_ + " lacks ModuleEntry or ModuleExit";
    return nullptr;
  }
  if (!entry(module->handle_)) {
    *error = "ModuleEntry of " + module->path_ + " failed";
    return nullptr;
  }
#endif
  auto get = reinterpret_cast<GetFactoryProc>(module->symbol("GetPluginFactory"));
  if (!get) {
    *error = module->path_ + " has no GetPluginFactory";
    return nullptr;
  }
  module->factory_ = get();
  if (!module->factory_) {
    *error = "GetPluginFactory of " + module->path_ + " answered null";
    return nullptr;
  }
  return module;
}

// The order matters: the factory's release runs code inside the library, the exit function must
// still be mapped when called, and only then may the library be closed.
Module::~Module() {
  if (factory_) factory_->release();
  if (!handle_) return;
#ifdef _WIN32
  if (auto exitDll = reinterpret_cast<NoArgumentProc>(symbol("ExitDll"))) exitDll();
#else
  if (auto exitModule = reinterpret_cast<NoArgumentProc>(symbol("ModuleExit"))) exitModule();
#endif
  orbivane::closeLibrary(handle_);
}

namespace {

// The pointer returned carries a reference the caller must release. A null object, a refusal and a
// success that leaves `found` null all give nullptr.
template <class Interface>
Interface* ask(FUnknown* object) {
  void* found = nullptr;
  if (!object || object->queryInterface(Interface::iid.bytes, &found) != kResultOk || !found) return nullptr;
  return static_cast<Interface*>(found);
}

}  // namespace

// Gives its reference back at once and returns a borrowed pointer, which relies on factory_ to
// keep the object alive. Callers must not release it or use it after the Module is gone.
IPluginFactory2* Module::factory2() const {
  IPluginFactory2* f = ask<IPluginFactory2>(factory_);
  if (f) f->release();
  return f;
}

IPluginFactory3* Module::factory3() const {
  IPluginFactory3* f = ask<IPluginFactory3>(factory_);
  if (f) f->release();
  return f;
}

// ---- Host objects ---------------------------------------------------------------------

tresult HostApplication::getName(String128 name) {
  copyToUtf16("Orbivane test host", name, kString128Units);
  return kResultOk;
}

// This host makes no objects for the plug-in; the output is nulled so that a caller that ignores
// the result does not use a stale pointer.
tresult HostApplication::createInstance(TUID, TUID, void** obj) {
  if (obj) *obj = nullptr;
  return kResultFalse;
}

tresult ComponentHandler::beginEdit(ParamID id) {
  edits.push_back({Edit::kBegin, id, 0.0});
  return kResultOk;
}
tresult ComponentHandler::performEdit(ParamID id, ParamValue value) {
  edits.push_back({Edit::kPerform, id, value});
  return kResultOk;
}
tresult ComponentHandler::endEdit(ParamID id) {
  edits.push_back({Edit::kEnd, id, 0.0});
  return kResultOk;
}
tresult ComponentHandler::restartComponent(int32_t flags) {
  // Restarts share the list with the edits, so their relative order is kept. The flags travel in
  // the value field, where a double holds any 32-bit integer exactly, and the ID of 0 is only a
  // filler.
  edits.push_back({Edit::kRestart, 0, static_cast<double>(flags)});
  return kResultOk;
}

tresult MemoryStream::read(void* buffer, int32_t size, int32_t* done) {
  if (done) *done = 0;
  if (!buffer || size < 0) return kInvalidArgument;
  const int64_t left = static_cast<int64_t>(bytes.size()) - position;
  // The smallest of request, remainder and maxRead wins: with 10 bytes, position 4, size 8 and
  // maxRead 3, three bytes are read and the position becomes 7. At or past the end the read
  // succeeds with 0 bytes, so callers must look at `done`.
  int64_t n = std::min<int64_t>({static_cast<int64_t>(size), left > 0 ? left : 0, static_cast<int64_t>(maxRead)});
  if (n > 0) std::memcpy(buffer, bytes.data() + position, static_cast<size_t>(n));
  position += n;
  if (done) *done = static_cast<int32_t>(n);
  return kResultOk;
}

tresult MemoryStream::write(void* buffer, int32_t size, int32_t* done) {
  if (done) *done = 0;
  if (!buffer || size < 0) return kInvalidArgument;
  // Grows the stream only when the write passes its end; earlier bytes are overwritten in place.
  // After a seek past the end the gap is zero-filled: 4 bytes, position 6 and size 2 give 8 bytes,
  // with 4 and 5 zero.
  if (bytes.size() < static_cast<size_t>(position + size)) bytes.resize(static_cast<size_t>(position + size));
  std::memcpy(bytes.data() + position, buffer, static_cast<size_t>(size));
  position += size;
  if (done) *done = size;
  return kResultOk;
}

tresult MemoryStream::seek(int64_t offset, int32_t mode, int64_t* result) {
  int64_t base = mode == kSeekSet ? 0 : mode == kSeekCur ? position : static_cast<int64_t>(bytes.size());
  // An unknown mode is refused before the position changes. A target before the start is clamped
  // to 0, one past the end is kept; kSeekEnd with -4 on 10 bytes gives 6.
  if (mode < kSeekSet || mode > kSeekEnd) return kInvalidArgument;
  position = std::max<int64_t>(0, base + offset);
  if (result) *result = position;
  return kResultOk;
}

tresult MemoryStream::tell(int64_t* at) {
  if (!at) return kInvalidArgument;
  *at = position;
  return kResultOk;
}

tresult ParamQueue::getPoint(int32_t index, int32_t* offset, ParamValue* value) {
  if (index < 0 || index >= getPointCount() || !offset || !value) return kInvalidArgument;
  *offset = points[index].first;
  *value = points[index].second;
  return kResultOk;
}

// Points stay in the order they are added, with no sorting or merging by offset, so callers should
// add them in rising offset.
tresult ParamQueue::addPoint(int32_t offset, ParamValue value, int32_t* index) {
  points.emplace_back(offset, value);
  if (index) *index = getPointCount() - 1;
  return kResultOk;
}

IParamValueQueue* ParamChanges::getParameterData(int32_t index) {
  return index >= 0 && index < getParameterCount() ? queues[index].get() : nullptr;
}

// Keeps one queue per parameter: a known ID gets its existing queue. The queues are separate heap
// objects owned by this list, so pointers handed out earlier stay valid when the list grows.
IParamValueQueue* ParamChanges::addParameterData(const ParamID* id, int32_t* index) {
  if (!id) return nullptr;
  for (size_t i = 0; i < queues.size(); ++i)
    if (queues[i]->id == *id) {
      if (index) *index = static_cast<int32_t>(i);
      return queues[i].get();
    }
  queues.emplace_back(new ParamQueue(*id));
  if (index) *index = getParameterCount() - 1;
  return queues.back().get();
}

void ParamChanges::add(ParamID id, int32_t offset, double value) {
  addParameterData(&id, nullptr)->addPoint(offset, value, nullptr);
}

// "Last" means the point added last, whatever its offset. With no point for the ID, *value is left
// as it was.
bool ParamChanges::last(ParamID id, double* value) const {
  for (const auto& queue : queues)
    if (queue->id == id && !queue->points.empty()) {
      *value = queue->points.back().second;
      return true;
    }
  return false;
}

tresult Frame::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  // With offersRunLoop off, the frame acts as a host without a run loop. The cast is needed
  // because the IRunLoop part of the object may lie at another address than the frame itself.
  if (offersRunLoop && sameUid(iid, IRunLoop::iid)) {
    *obj = static_cast<IRunLoop*>(this);
    addRef();
    return kResultOk;
  }
  return answer(iid, obj, IPlugFrame::iid);
}

// Every resize is granted: the size is logged and the view is told through onSize before this call
// returns, so the plug-in is re-entered while still inside its own request.
tresult Frame::resizeView(IPlugView* view, ViewRect* size) {
  if (!view || !size) return kInvalidArgument;
  resizes.push_back(*size);
  return view->onSize(size);
}

tresult Frame::registerEventHandler(IEventHandler* handler, int fd) {
  if (!handler) return kInvalidArgument;
  // Only the plain pointer is stored and no reference is taken, so a handler must unregister
  // before it is destroyed. Timers are held the same way.
  eventHandlers.emplace_back(handler, fd);
  return kResultOk;
}

tresult Frame::unregisterEventHandler(IEventHandler* handler) {
  // Drops every entry of this handler, whatever its descriptor. A handler that was never
  // registered is still answered with success.
  eventHandlers.erase(std::remove_if(eventHandlers.begin(), eventHandlers.end(),
                                     [&](const std::pair<IEventHandler*, int>& e) { return e.first == handler; }),
                      eventHandlers.end());
  return kResultOk;
}

tresult Frame::registerTimer(ITimerHandler* handler, uint64_t milliseconds) {
  if (!handler || milliseconds == 0) return kInvalidArgument;
  timers.emplace_back(handler, milliseconds);
  return kResultOk;
}

tresult Frame::unregisterTimer(ITimerHandler* handler) {
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const std::pair<ITimerHandler*, uint64_t>& t) { return t.first == handler; }),
               timers.end());
  return kResultOk;
}

void Frame::runTimers() {
  // Loops over a copy, since onTimer may register or unregister timers and so invalidate iterators
  // into the real list. The intervals play no part: each registered timer fires once per call.
  const auto now = timers;
  for (const auto& timer : now) timer.first->onTimer();
}

// ---- Instance -------------------------------------------------------------------------

std::unique_ptr<Instance> Instance::create(IPluginFactory* factory, int classIndex, std::string* error) {
  PClassInfo info;
  if (!factory || factory->getClassInfo(classIndex, &info) != kResultOk) {
    *error = "no class " + std::to_string(classIndex);
    return nullptr;
  }
  std::unique_ptr<Instance> instance(new Instance());
  void* obj = nullptr;
  if (factory->createInstance(info.cid, IComponent::iid.bytes, &obj) != kResultOk || !obj) {
    *error = "createInstance failed";
    return nullptr;
  }
  instance->component = static_cast<IComponent*>(obj);
  if (instance->component->initialize(&instance->host) != kResultOk) {
    *error = "initialize failed";
    return nullptr;
  }
  // All three interfaces are sought on the component object itself, so a plug-in whose controller
  // is a separate class is refused below. unitInfo may stay null; the other two may not.
  instance->controller = ask<IEditController>(instance->component);
  instance->processor = ask<IAudioProcessor>(instance->component);
  instance->unitInfo = ask<IUnitInfo>(instance->component);
  if (!instance->controller || !instance->processor) {
    *error = "the component has no controller or processor";
    return nullptr;
  }
  instance->controller->initialize(&instance->host);
  if (instance->controller->setComponentHandler(&instance->handler) != kResultOk) {
    *error = "setComponentHandler failed";
    return nullptr;
  }
  MemoryStream state;
  if (instance->component->getState(&state) == kResultOk) {
    // getState leaves the position at the end of what it wrote; without the rewind the controller
    // would find nothing to read. If getState fails, the controller keeps its own initial values
    // and creation still succeeds.
    state.position = 0;
    instance->controller->setComponentState(&state);
  }
  return instance;
}

// Takes things down in the reverse order of start: processing stops before the component is
// deactivated, and the handler is detached before the controller terminates. Each pointer is
// tested, so a partly created instance can be finished too, and nulled at the end, so a second
// call does nothing.
void Instance::finish() {
  if (active_) {
    processor->setProcessing(0);
    component->setActive(0);
    active_ = false;
  }
  if (controller) {
    controller->setComponentHandler(nullptr);
    controller->terminate();
    controller->release();
  }
  if (unitInfo) unitInfo->release();
  if (processor) processor->release();
  if (component) {
    component->terminate();
    component->release();
  }
  controller = nullptr;
  unitInfo = nullptr;
  processor = nullptr;
  component = nullptr;
}

// Setup and bus arrangement come before activation, as VST3 requires, and processing is switched
// on last. sampleSize must match the later calls: kSample32 for process, kSample64 for process64.
bool Instance::start(double sampleRate, int32_t maxBlock, int32_t sampleSize) {
  ProcessSetup setup{kRealtime, sampleSize, maxBlock, sampleRate};
  if (processor->setupProcessing(&setup) != kResultOk) return false;
  SpeakerArrangement stereo = kStereo;
  SpeakerArrangement stereoOut = kStereo;
  if (processor->setBusArrangements(&stereo, 1, &stereoOut, 1) != kResultOk) return false;
  component->activateBus(kAudio, kInput, 0, 1);
  component->activateBus(kAudio, kOutput, 0, 1);
  if (component->setActive(1) != kResultOk) return false;
  // Set before setProcessing is tried, so that finish still deactivates the component if that last
  // step is refused.
  active_ = true;
  return processor->setProcessing(1) == kResultOk;
}

tresult Instance::process(float** inputs, float** outputs, int32_t frames, ParamChanges* changes,
                          ParamChanges* outputChanges, ProcessContext* context) {
  return run(kSample32, inputs, outputs, frames, changes, outputChanges, context);
}

tresult Instance::process64(double** inputs, double** outputs, int32_t frames, ParamChanges* changes,
                            ProcessContext* context) {
  return run(kSample64, inputs, outputs, frames, changes, nullptr, context);
}

// sampleSize alone decides how the untyped buffers are cast back, so it must agree with what the
// caller passed. Each side is one stereo bus: two channel pointers with at least `frames` samples
// each.
tresult Instance::run(int32_t sampleSize, void* inputs, void* outputs, int32_t frames, ParamChanges* changes,
                      ParamChanges* outputChanges, ProcessContext* context) {
  AudioBusBuffers buses[2] = {};
  AudioBusBuffers* in = &buses[0];
  AudioBusBuffers* out = &buses[1];
  in->numChannels = out->numChannels = 2;
  if (sampleSize == kSample64) {
    in->channelBuffers64 = static_cast<double**>(inputs);
    out->channelBuffers64 = static_cast<double**>(outputs);
  } else {
    in->channelBuffers32 = static_cast<float**>(inputs);
    out->channelBuffers32 = static_cast<float**>(outputs);
  }
  // Stand in for lists the caller left null, so the plug-in always receives valid ones; what it
  // writes to noOutput is dropped on return.
  ParamChanges noChanges, noOutput;
  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = sampleSize;
  data.numSamples = frames;
  data.numInputs = 1;
  data.numOutputs = 1;
  data.inputs = in;
  data.outputs = out;
  data.inputParameterChanges = changes ? changes : &noChanges;
  data.outputParameterChanges = outputChanges ? outputChanges : &noOutput;
  data.processContext = context;
  out->silenceFlags = ~uint64_t{0};  // whatever the plug-in leaves unset shows
  const tresult result = processor->process(&data);
  // Recorded even when process fails. A plug-in that sets the flags to 3 marks both channels
  // silent, while all 64 bits set means it left them alone.
  outputSilence = out->silenceFlags;
  return result;
}

std::string Instance::title(int32_t index) { return utf8(info(index).title); }
std::string Instance::units(int32_t index) { return utf8(info(index).units); }

ParameterInfo Instance::info(int32_t index) {
  // Zeroed first because the call's result is not checked: if the plug-in refuses the index and
  // writes nothing, title and units come out empty.
  ParameterInfo out{};
  controller->getParameterInfo(index, &out);
  return out;
}

std::string Instance::text(ParamID id, double value) {
  String128 out = {};
  if (controller->getParamStringByValue(id, value, out) != kResultOk) return "(none)";
  return utf8(out);
}

// A failed getState yields an empty vector, which callers cannot tell from a state of no bytes.
std::vector<uint8_t> Instance::saveState() {
  MemoryStream stream;
  if (component->getState(&stream) != kResultOk) return {};
  return stream.bytes;
}

tresult Instance::loadState(const std::vector<uint8_t>& bytes) {
  MemoryStream stream(bytes);
  // The component takes the state first, and only if it accepts does the controller get the same
  // bytes, read again from the start. The result is the component's alone.
  const tresult result = component->setState(&stream);
  stream.position = 0;
  if (result == kResultOk) controller->setComponentState(&stream);
  return result;
}

}  // namespace vst3host
