/*
 * Plays the host side of the CLAP interface, so tests can drive a plug-in and read back what it
 * asked of its host. A Module brings up an entry and its factory, Instance::create makes a plug-in
 * from that factory against a Host, and the Instance then takes it through activation, blocks,
 * flushes and state. Module and Host must both outlive the Instance, whose destructor calls into
 * the one and writes to the other. Structs handed across the C interface carry a pointer to their
 * C++ object, through which the static callbacks reach it.
 */
#include "clap_host.h"

#include "executable_folder.h"
#include "shared_library.h"

#include <cmath>
#include <cstring>
#include <limits>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <poll.h>
#endif

namespace claphost {

std::string builtModule(const std::string& name) { return orbivane::executableFolder() + name + ".clap"; }

// ---- Module -----------------------------------------------------------------

void* Module::symbol(const char* name) const { return orbivane::librarySymbol(handle_, name); }

// Goes from library to entry, version check, init and factory, and a failure at one of them
// returns null with *error set. The destructor cleans up a half-built module, which is why each
// member is stored as soon as it is known.
std::unique_ptr<Module> Module::load(const std::string& path, std::string* error) {
  std::unique_ptr<Module> module(new Module());
  module->path_ = path;
  // Every symbol bound at once, as a validating host loads.
  module->handle_ = orbivane::openLibrary(path, true, error);
  if (!module->handle_) return nullptr;
  module->entry_ = static_cast<const clap::PluginEntry*>(module->symbol("clap_entry"));
  if (!module->entry_) {
    *error = path + " exports no clap_entry";
    return nullptr;
  }
  // Checked before a function of the entry is called, since its layout is only agreed from a
  // compatible version on.
  if (!clap::compatible(module->entry_->clap_version)) {
    *error = path + " speaks a CLAP version before 1.0";
    return nullptr;
  }
  if (!module->entry_->init || !module->entry_->init(path.c_str())) {
    *error = "the entry's init of " + path + " failed";
    return nullptr;
  }
  // Set only once init has succeeded, because the destructor then owes the entry one deinit; a
  // missing factory below still gets it.
  module->initialised_ = true;
  module->factory_ = static_cast<const clap::PluginFactory*>(module->entry_->get_factory(clap::kPluginFactoryId));
  if (!module->factory_) {
    *error = path + " has no plug-in factory";
    return nullptr;
  }
  return module;
}

// For an entry built into the same program: no library is opened, and the entry is kept by
// address, so it must outlive the module.
std::unique_ptr<Module> Module::linked(const clap::PluginEntry& entry, std::string* error) {
  std::unique_ptr<Module> module(new Module());
  module->path_ = "(linked)";
  module->entry_ = &entry;
  if (!entry.init(module->path_.c_str())) {
    *error = "the linked entry's init failed";
    return nullptr;
  }
  module->initialised_ = true;
  module->factory_ = static_cast<const clap::PluginFactory*>(entry.get_factory(clap::kPluginFactoryId));
  if (!module->factory_) {
    *error = "the linked entry has no plug-in factory";
    return nullptr;
  }
  return module;
}

Module::~Module() {
  // deinit is code inside the library, so it has to run before the library is closed.
  if (initialised_) entry_->deinit();
  orbivane::closeLibrary(handle_);
}

// ---- Events -----------------------------------------------------------------

EventList::EventList() : list_{this, &EventList::sizeOf, &EventList::get} {}

uint32_t CLAP_CC EventList::sizeOf(const clap::InputEvents* list) {
  return static_cast<uint32_t>(static_cast<const EventList*>(list->ctx)->events_.size());
}

const clap::EventHeader* CLAP_CC EventList::get(const clap::InputEvents* list, uint32_t index) {
  const auto& events = static_cast<const EventList*>(list->ctx)->events_;
  if (index >= events.size()) return nullptr;
  return reinterpret_cast<const clap::EventHeader*>(events[index].data());
}

void EventList::add(const clap::EventHeader& event) {
  // Whole 64-bit words give the copy the alignment its doubles and pointers need. The size rounds
  // up, so 20 bytes take 3 words. The copy runs for event.size bytes from the header, so the
  // header must be the first member of a struct at least that long.
  std::vector<uint64_t> words((event.size + 7) / 8);
  std::memcpy(words.data(), &event, event.size);
  // Kept in time order; an event goes after those of the same time.
  size_t at = events_.size();
  while (at > 0 && reinterpret_cast<const clap::EventHeader*>(events_[at - 1].data())->time > event.time) --at;
  // With events at 5, 10 and 20, a new one at 10 goes to index 2. CLAP requires the input list to
  // be sorted by time.
  events_.insert(events_.begin() + static_cast<std::ptrdiff_t>(at), std::move(words));
}

static clap::EventHeader header(uint32_t size, uint32_t time, uint16_t type) {
  return clap::EventHeader{size, time, clap::kCoreEventSpace, type, 0};
}

void EventList::value(uint32_t time, clap::Id id, double value, void* cookie) {
  clap::EventParamValue e{};
  e.header = header(sizeof e, time, clap::kEventParamValue);
  e.param_id = id;
  e.cookie = cookie;
  // -1 means any in CLAP, so the event addresses the parameter as a whole and not one note, port,
  // channel or key.
  e.note_id = -1;
  e.port_index = -1;
  e.channel = -1;
  e.key = -1;
  e.value = value;
  add(e.header);
}

void EventList::mod(uint32_t time, clap::Id id, double amount) {
  clap::EventParamMod e{};
  e.header = header(sizeof e, time, clap::kEventParamMod);
  e.param_id = id;
  e.note_id = -1;
  e.port_index = -1;
  e.channel = -1;
  e.key = -1;
  e.amount = amount;
  add(e.header);
}

void EventList::gesture(uint32_t time, clap::Id id, bool begin) {
  clap::EventParamGesture e{};
  e.header = header(sizeof e, time, begin ? clap::kEventParamGestureBegin : clap::kEventParamGestureEnd);
  e.param_id = id;
  add(e.header);
}

void EventList::transport(uint32_t time, const clap::EventTransport& transport) {
  clap::EventTransport e = transport;
  e.header = header(sizeof e, time, clap::kEventTransport);
  add(e.header);
}

OutputList::OutputList() : list_{this, &OutputList::push} {}

bool CLAP_CC OutputList::push(const clap::OutputEvents* list, const clap::EventHeader* event) {
  auto& self = *static_cast<OutputList*>(list->ctx);
  // Clearing accept plays a queue that is full: the event is refused and leaves no trace here.
  if (!self.accept || !event) return false;
  self.sizes.push_back(event->size);
  Event e{event->type, event->time, clap::kInvalidId, 0.0};
  if (event->space_id == clap::kCoreEventSpace) {
    // The type numbers mean something only inside the core space, and the size is checked before
    // the cast so that a short event is not read past its end.
    if (event->type == clap::kEventParamValue && event->size >= sizeof(clap::EventParamValue)) {
      const auto& v = *reinterpret_cast<const clap::EventParamValue*>(event);
      e.id = v.param_id;
      e.value = v.value;
    } else if ((event->type == clap::kEventParamGestureBegin || event->type == clap::kEventParamGestureEnd) &&
               event->size >= sizeof(clap::EventParamGesture)) {
      e.id = reinterpret_cast<const clap::EventParamGesture*>(event)->param_id;
    }
  }
  self.events.push_back(e);
  return true;
}

// ---- Host -------------------------------------------------------------------

namespace {
// Counts the open AudioScopes on this thread. A count, not a flag, lets scopes nest: the inner one
// going from 2 back to 1 leaves the thread in its audio role. Being per thread, a scope on one
// thread changes nothing for the others.
thread_local int audioDepth = 0;
}

Host::AudioScope::AudioScope() { ++audioDepth; }
Host::AudioScope::~AudioScope() { --audioDepth; }
bool Host::isAudioThread() { return audioDepth > 0; }

// The host's functions, each recording the call and checking its thread
// where the interface names one.
struct HostCalls {
  static Host& of(const clap::Host* h) { return Host::of(h); }
  // Records a fault and lets the call go on, so a test sees the whole list of misplaced calls and
  // not just the first.
  static void mainOnly(Host& host, const char* call) {
    if (!host.isMainThread()) host.threadFaults.push_back(std::string(call) + " off the main thread");
  }
  static void notAudio(Host& host, const char* call) {
    if (Host::isAudioThread()) host.threadFaults.push_back(std::string(call) + " on the audio thread");
  }

  static const void* CLAP_CC getExtension(const clap::Host* h, const char* id) {
    // A null id stops here, because extension compares with strcmp, which must not be given null.
    return id ? of(h).extension(id) : nullptr;
  }
  static void CLAP_CC requestRestart(const clap::Host* h) { ++of(h).restarts; }
  static void CLAP_CC requestProcess(const clap::Host* h) { ++of(h).processRequests; }
  static void CLAP_CC requestCallback(const clap::Host* h) { ++of(h).callbackRequests; }

  static bool CLAP_CC isMain(const clap::Host* h) { return of(h).isMainThread(); }
  static bool CLAP_CC isAudio(const clap::Host*) { return Host::isAudioThread(); }

  static void CLAP_CC log(const clap::Host* h, int32_t severity, const char* message) {
    of(h).logs.push_back(std::to_string(severity) + ": " + (message ? message : "(null)"));
  }

  static void CLAP_CC paramsRescan(const clap::Host* h, uint32_t flags) {
    mainOnly(of(h), "params.rescan");
    of(h).paramRescans.push_back(flags);
  }
  static void CLAP_CC paramsClear(const clap::Host* h, clap::Id id, uint32_t flags) {
    mainOnly(of(h), "params.clear");
    of(h).paramClears.emplace_back(id, flags);
  }
  static void CLAP_CC paramsRequestFlush(const clap::Host* h) {
    // Threads other than the main one may ask for a flush; the audio thread alone may not.
    notAudio(of(h), "params.request_flush");
    ++of(h).flushRequests;
  }

  static void CLAP_CC markDirty(const clap::Host* h) {
    mainOnly(of(h), "state.mark_dirty");
    ++of(h).dirtyMarks;
  }

  static void CLAP_CC resizeHintsChanged(const clap::Host* h) { ++of(h).resizeHintChanges; }
  static bool CLAP_CC requestResize(const clap::Host* h, uint32_t width, uint32_t height) {
    of(h).resizeRequests.emplace_back(width, height);
    return of(h).acceptResize;
  }
  static bool CLAP_CC requestShow(const clap::Host*) { return false; }
  static bool CLAP_CC requestHide(const clap::Host*) { return false; }
  static void CLAP_CC closed(const clap::Host*, bool) {}

  static bool CLAP_CC registerTimer(const clap::Host* h, uint32_t period, clap::Id* id) {
    Host& host = of(h);
    mainOnly(host, "timer-support.register_timer");
    if (!id) return false;
    *id = host.nextTimer_++;
    // Ids count upwards and are not reused, so one kept after unregistering finds no newer timer.
    // The period is only recorded: runTimers fires without regard to it.
    host.timers.push_back({*id, period});
    return true;
  }
  static bool CLAP_CC unregisterTimer(const clap::Host* h, clap::Id id) {
    Host& host = of(h);
    mainOnly(host, "timer-support.unregister_timer");
    for (auto t = host.timers.begin(); t != host.timers.end(); ++t) {
      if (t->id == id) {
        host.timers.erase(t);
        return true;
      }
    }
    return false;
  }

  static bool CLAP_CC registerFd(const clap::Host* h, int fd, uint32_t flags) {
    Host& host = of(h);
    mainOnly(host, "posix-fd-support.register_fd");
    for (auto& f : host.fds)
      if (f.first == fd) return false;
    host.fds.emplace_back(fd, flags);
    return true;
  }
  static bool CLAP_CC modifyFd(const clap::Host* h, int fd, uint32_t flags) {
    for (auto& f : of(h).fds) {
      if (f.first == fd) {
        f.second = flags;
        return true;
      }
    }
    return false;
  }
  static bool CLAP_CC unregisterFd(const clap::Host* h, int fd) {
    Host& host = of(h);
    mainOnly(host, "posix-fd-support.unregister_fd");
    for (auto f = host.fds.begin(); f != host.fds.end(); ++f) {
      if (f->first == fd) {
        host.fds.erase(f);
        return true;
      }
    }
    return false;
  }

  static void CLAP_CC latencyChanged(const clap::Host* h) { ++of(h).latencyChanges; }

  static bool CLAP_CC rescanFlagSupported(const clap::Host*, uint32_t) { return true; }
  static void CLAP_CC portsRescan(const clap::Host*, uint32_t) {}

  static void CLAP_CC remoteChanged(const clap::Host* h) { ++of(h).remoteChanges; }
  static void CLAP_CC suggestPage(const clap::Host*, clap::Id) {}

  static void CLAP_CC presetError(const clap::Host* h, uint32_t, const char*, const char* key, int32_t,
                                  const char* message) {
    of(h).presetErrors.push_back(std::string(key ? key : "") + ": " + (message ? message : ""));
  }
  static void CLAP_CC presetLoaded(const clap::Host* h, uint32_t, const char*, const char* key) {
    of(h).presetsLoaded.push_back(key ? key : "");
  }
};

namespace {
// The tables are filled by position, so each row must follow the member order of its struct. They
// are constants of static lifetime, so a pointer a plug-in got from getExtension stays good even
// after the Host is gone.
const clap::HostThreadCheck kThreadCheck = {&HostCalls::isMain, &HostCalls::isAudio};
const clap::HostLog kLog = {&HostCalls::log};
const clap::HostParams kParams = {&HostCalls::paramsRescan, &HostCalls::paramsClear, &HostCalls::paramsRequestFlush};
const clap::HostState kState = {&HostCalls::markDirty};
const clap::HostGui kGui = {&HostCalls::resizeHintsChanged, &HostCalls::requestResize, &HostCalls::requestShow,
                            &HostCalls::requestHide, &HostCalls::closed};
const clap::HostTimerSupport kTimers = {&HostCalls::registerTimer, &HostCalls::unregisterTimer};
const clap::HostPosixFdSupport kFds = {&HostCalls::registerFd, &HostCalls::modifyFd, &HostCalls::unregisterFd};
const clap::HostLatency kLatency = {&HostCalls::latencyChanged};
const clap::HostAudioPorts kAudioPorts = {&HostCalls::rescanFlagSupported, &HostCalls::portsRescan};
const clap::HostRemoteControls kRemoteControls = {&HostCalls::remoteChanged, &HostCalls::suggestPage};
const clap::HostPresetLoad kPresetLoad = {&HostCalls::presetError, &HostCalls::presetLoaded};

bool is(const char* id, const char* name) { return std::strcmp(id, name) == 0; }
}  // namespace

// The constructing thread becomes the main thread, so a Host must be made on the thread that will
// call the plug-in's main-thread functions. host_ carries this, and so the object has to stay at
// its address while a plug-in uses it.
Host::Host() : mainThread_(std::this_thread::get_id()) {
  host_ = clap::Host{clap::kVersion,
                     this,
                     "orbivane test host",
                     "orbivane tests",
                     "",
                     "1.0",
                     &HostCalls::getExtension,
                     &HostCalls::requestRestart,
                     &HostCalls::requestProcess,
                     &HostCalls::requestCallback};
}

// The offers switches are read on each query, so a test must set them before the plug-in asks. A
// null answer means the host lacks the extension, whether it is switched off or its id is unknown.
const void* Host::extension(const char* id) const {
  if (is(id, clap::kExtThreadCheck)) return offers.threadCheck ? &kThreadCheck : nullptr;
  if (is(id, clap::kExtLog)) return offers.log ? &kLog : nullptr;
  if (is(id, clap::kExtParams)) return offers.params ? &kParams : nullptr;
  if (is(id, clap::kExtState)) return offers.state ? &kState : nullptr;
  if (is(id, clap::kExtGui)) return offers.gui ? &kGui : nullptr;
  if (is(id, clap::kExtTimerSupport)) return offers.timers ? &kTimers : nullptr;
#ifndef _WIN32
  if (is(id, clap::kExtPosixFdSupport)) return offers.fds ? &kFds : nullptr;
#endif
  if (is(id, clap::kExtLatency)) return offers.latency ? &kLatency : nullptr;
  if (is(id, clap::kExtAudioPorts)) return offers.audioPorts ? &kAudioPorts : nullptr;
  if (is(id, clap::kExtRemoteControls) || is(id, clap::kExtRemoteControlsCompat))
    return offers.remoteControls ? &kRemoteControls : nullptr;
  if (is(id, clap::kExtPresetLoad) || is(id, clap::kExtPresetLoadCompat))
    return offers.presetLoad ? &kPresetLoad : nullptr;
  return nullptr;
}

// Calls each registered timer once, whatever its period, so tests need not wait for a clock. A
// timer registered during the round is not in the copy and first fires on the next call.
void Host::runTimers() {
  auto ext = plugin ? static_cast<const clap::PluginTimerSupport*>(plugin->get_extension(plugin, clap::kExtTimerSupport))
                    : nullptr;
  if (!ext || !ext->on_timer) return;
  const std::vector<Timer> now = timers;  // a timer may unregister itself
  for (const Timer& t : now) ext->on_timer(plugin, t.id);
}

int Host::runFds() {
#ifdef _WIN32
  return 0;
#else
  auto ext = plugin ? static_cast<const clap::PluginPosixFdSupport*>(
                          plugin->get_extension(plugin, clap::kExtPosixFdSupport))
                    : nullptr;
  if (!ext || !ext->on_fd) return 0;
  int calls = 0;
  const auto now = fds;
  for (const auto& f : now) {
    pollfd p{f.first, 0, 0};
    if (f.second & clap::kFdRead) p.events |= POLLIN;
    if (f.second & clap::kFdWrite) p.events |= POLLOUT;
    // A timeout of 0 makes poll return at once. 0 means nothing is ready and a negative result an
    // error, and both pass over the descriptor.
    if (poll(&p, 1, 0) <= 0) continue;
    uint32_t flags = 0;
    if (p.revents & POLLIN) flags |= clap::kFdRead;
    if (p.revents & POLLOUT) flags |= clap::kFdWrite;
    // poll reports these two without being asked, so an error reaches the plug-in even for a
    // descriptor registered with no flags.
    if (p.revents & (POLLERR | POLLHUP)) flags |= clap::kFdError;
    if (!flags) continue;
    ext->on_fd(plugin, f.first, flags);
    ++calls;
  }
  return calls;
#endif
}

// ---- Streams ----------------------------------------------------------------

MemoryStream::MemoryStream() : in_{this, &MemoryStream::read}, out_{this, &MemoryStream::write} {}
MemoryStream::MemoryStream(std::vector<uint8_t> bytes) : MemoryStream() { this->bytes = std::move(bytes); }

int64_t CLAP_CC MemoryStream::read(const clap::IStream* s, void* buffer, uint64_t size) {
  auto& self = *static_cast<MemoryStream*>(s->ctx);
  ++self.calls;
  if (!buffer) return -1;
  uint64_t n = size;
  if (n > self.piece) n = self.piece;
  // The smallest limit wins: with 10 bytes, position 8, piece 4 and a request for 16, n falls to 4
  // and then 2. At the end it is 0, which CLAP defines as end of stream.
  if (n > self.bytes.size() - self.position) n = self.bytes.size() - self.position;
  // A read that would cross failAt fails whole and moves nothing. With 8 bytes, failAt 6 and piece
  // 4, the first read gives 4 bytes and the second, reaching 8, returns -1.
  if (self.position + n > self.failAt) return -1;
  if (n) std::memcpy(buffer, self.bytes.data() + self.position, static_cast<size_t>(n));
  self.position += n;
  return static_cast<int64_t>(n);
}

int64_t CLAP_CC MemoryStream::write(const clap::OStream* s, const void* buffer, uint64_t size) {
  auto& self = *static_cast<MemoryStream*>(s->ctx);
  ++self.calls;
  if (!buffer && size) return -1;
  // A write may take less than it was given: 10 bytes with piece 4 go in as 4, 4 and 2, provided
  // the plug-in loops on the returned count.
  uint64_t n = size < self.piece ? size : self.piece;
  if (self.bytes.size() + n > self.failAt) return -1;
  const auto* b = static_cast<const uint8_t*>(buffer);
  self.bytes.insert(self.bytes.end(), b, b + n);
  return static_cast<int64_t>(n);
}

// ---- Instance ---------------------------------------------------------------

std::unique_ptr<Instance> Instance::create(const Module& module, const std::string& id, Host& host,
                                           std::string* error) {
  const clap::Plugin* plugin = module.factory().create_plugin(&module.factory(), host.host(), id.c_str());
  if (!plugin) {
    *error = "the factory made no plug-in for " + id;
    return nullptr;
  }
  std::unique_ptr<Instance> instance(new Instance());
  instance->plugin_ = plugin;
  instance->host_ = &host;
  // Set before init, since the plug-in may call back into the host from there. The Host holds one
  // plug-in at a time, so a later instance on the same Host replaces this one.
  host.plugin = plugin;
  if (!plugin->init(plugin)) {
    *error = "init of " + id + " failed";
    return nullptr;  // the destructor destroys it
  }
  return instance;
}

Instance::~Instance() {
  if (!plugin_) return;
  // CLAP orders these steps: stop processing, deactivate, destroy. The flags leave out what did
  // not happen, so a plug-in whose init failed is only destroyed.
  if (processing_) stopProcessing();
  if (active_) deactivate();
  plugin_->destroy(plugin_);
  // Cleared only if it still points here, because a later instance may have taken the place.
  if (host_->plugin == plugin_) host_->plugin = nullptr;
}

bool Instance::activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
  active_ = plugin_->activate(plugin_, sampleRate, minFrames, maxFrames);
  return active_;
}

void Instance::deactivate() {
  plugin_->deactivate(plugin_);
  active_ = false;
}

bool Instance::startProcessing() {
  // start_processing belongs to the audio thread, so the host's thread check must say so during
  // the call.
  Host::AudioScope audio;
  processing_ = plugin_->start_processing(plugin_);
  return processing_;
}

void Instance::stopProcessing() {
  Host::AudioScope audio;
  plugin_->stop_processing(plugin_);
  processing_ = false;
}

void Instance::reset() {
  Host::AudioScope audio;
  plugin_->reset(plugin_);
}

bool Instance::start(double sampleRate, uint32_t minFrames, uint32_t maxFrames) {
  return activate(sampleRate, minFrames, maxFrames) && startProcessing();
}

clap::ProcessStatus Instance::process(const float* const* inputs, float* const* outputs, uint32_t frames,
                                      const EventList* events, OutputList* out,
                                      const clap::EventTransport* transport) {
  // One stereo bus each way: inputs and outputs must both point to two channels of at least frames
  // samples. The const cast only fits the struct, whose one type serves input and output.
  clap::AudioBuffer in{const_cast<float**>(inputs), nullptr, 2, 0, 0};
  clap::AudioBuffer output{const_cast<float**>(outputs), nullptr, 2, 0, 0};
  // CLAP wants both event lists present, so an empty list and a discarding one fill in for
  // arguments left null.
  EventList none;
  OutputList discard;
  clap::Process p{steadyTime,
                  frames,
                  transport,
                  &in,
                  &output,
                  1,
                  1,
                  (events ? events : &none)->list(),
                  (out ? out : &discard)->list()};
  Host::AudioScope audio;
  const clap::ProcessStatus status = plugin_->process(plugin_, &p);
  // A negative steadyTime means no steady clock and stays as it is; from 0, two blocks of 512
  // bring it to 1024.
  if (steadyTime >= 0) steadyTime += frames;
  return status;
}

uint32_t Instance::paramCount() const {
  auto params = extension<clap::PluginParams>(clap::kExtParams);
  return params ? params->count(plugin_) : 0;
}

clap::ParamInfo Instance::paramInfo(uint32_t index) const {
  clap::ParamInfo info;
  std::memset(&info, 0, sizeof info);
  auto params = extension<clap::PluginParams>(clap::kExtParams);
  // Cleared again after a refusal, so a partly written answer does not reach the test; a refused
  // index reads as zeros.
  if (!params || !params->get_info(plugin_, index, &info)) std::memset(&info, 0, sizeof info);
  return info;
}

double Instance::value(clap::Id id) const {
  auto params = extension<clap::PluginParams>(clap::kExtParams);
  double v = 0;
  // NaN marks a failure, since it equals nothing, itself included, while 0 could be a real value.
  if (!params || !params->get_value(plugin_, id, &v)) return std::numeric_limits<double>::quiet_NaN();
  return v;
}

std::string Instance::text(clap::Id id, double value) const {
  auto params = extension<clap::PluginParams>(clap::kExtParams);
  char buffer[256];
  // Filled with a non-zero byte so that memchr below finds a terminator only if the plug-in wrote
  // one; over a zeroed buffer a missing one would go unseen.
  std::memset(buffer, 0x7F, sizeof buffer);
  if (!params || !params->value_to_text(plugin_, id, value, buffer, sizeof buffer)) return "";
  if (!std::memchr(buffer, 0, sizeof buffer)) return "(unterminated)";
  return buffer;
}

bool Instance::fromText(clap::Id id, const std::string& text, double* value) const {
  auto params = extension<clap::PluginParams>(clap::kExtParams);
  return params && params->text_to_value(plugin_, id, text.c_str(), value);
}

void Instance::flush(const EventList& events, OutputList* out) {
  auto params = extension<clap::PluginParams>(clap::kExtParams);
  if (!params) return;
  OutputList discard;
  // While active the audio thread flushes; inactive, the main one.
  if (active_) {
    Host::AudioScope audio;
    params->flush(plugin_, events.list(), (out ? out : &discard)->list());
  } else {
    params->flush(plugin_, events.list(), (out ? out : &discard)->list());
  }
}

// A context of 0 uses the plain state extension and another value the state-context one, with no
// fallback between them. piece caps what one stream call accepts, so a small one shows whether the
// plug-in loops. *bytes receives what was written even when the result is false.
bool Instance::save(std::vector<uint8_t>* bytes, uint32_t context, uint64_t piece) {
  MemoryStream stream;
  stream.piece = piece;
  bool ok = false;
  if (context) {
    auto ext = extension<clap::PluginStateContext>(clap::kExtStateContext);
    ok = ext && ext->save(plugin_, stream.out(), context);
  } else {
    auto ext = extension<clap::PluginState>(clap::kExtState);
    ok = ext && ext->save(plugin_, stream.out());
  }
  *bytes = std::move(stream.bytes);
  return ok;
}

bool Instance::load(const std::vector<uint8_t>& bytes, uint32_t context, uint64_t piece) {
  MemoryStream stream(bytes);
  stream.piece = piece;
  if (context) {
    auto ext = extension<clap::PluginStateContext>(clap::kExtStateContext);
    return ext && ext->load(plugin_, stream.in(), context);
  }
  auto ext = extension<clap::PluginState>(clap::kExtState);
  return ext && ext->load(plugin_, stream.in());
}

// ---- Transport --------------------------------------------------------------

int64_t fixedPoint(double x) { return static_cast<int64_t>(std::llround(x * 2147483648.0)); }

clap::EventTransport transportEvent(const Timeline& t, uint32_t time) {
  clap::EventTransport e;
  std::memset(&e, 0, sizeof e);
  e.header = clap::EventHeader{sizeof e, time, clap::kCoreEventSpace, clap::kEventTransport, 0};
  // Fields without their flag carry poison, so a reader that trusts them shows it.
  e.song_pos_beats = e.song_pos_seconds = e.loop_start_beats = e.loop_end_beats = e.loop_start_seconds =
      e.loop_end_seconds = e.bar_start = std::numeric_limits<int64_t>::min();
  e.tempo = e.tempo_inc = std::numeric_limits<double>::quiet_NaN();
  if (t.playing) e.flags |= clap::kTransportIsPlaying;
  if (t.hasTempo) {
    e.flags |= clap::kTransportHasTempo;
    e.tempo = t.tempo;
    e.tempo_inc = 0;
  }
  if (t.hasBeats) {
    e.flags |= clap::kTransportHasBeatsTimeline;
    // fixedPoint scales by 2^31, so 1.5 beats become 3221225472.
    e.song_pos_beats = fixedPoint(t.beats);
    e.loop_start_beats = fixedPoint(t.loopStartBeats);
    e.loop_end_beats = fixedPoint(t.loopEndBeats);
    // bar_start has no flag of its own and counts as valid with the beats timeline, so without a
    // bar it is 0 and not the poison value.
    e.bar_start = t.hasBar ? fixedPoint(t.barStart) : 0;
    e.bar_number = t.barNumber;
  }
  if (t.hasSeconds) {
    e.flags |= clap::kTransportHasSecondsTimeline;
    e.song_pos_seconds = fixedPoint(t.seconds);
    e.loop_start_seconds = fixedPoint(t.loopStartSeconds);
    e.loop_end_seconds = fixedPoint(t.loopEndSeconds);
  }
  if (t.hasMeter) {
    e.flags |= clap::kTransportHasTimeSignature;
    e.tsig_num = t.numerator;
    e.tsig_denom = t.denominator;
  }
  // Independent of hasBeats and hasSeconds: a loop may be flagged while its bounds still hold the
  // poison.
  if (t.looping) e.flags |= clap::kTransportIsLoopActive;
  return e;
}

}  // namespace claphost
