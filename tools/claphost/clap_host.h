// A small CLAP host for tests and tools: loads a module through clap_entry,
// makes instances through its factory, hands blocks over with timed events
// and transport, streams state in pieces of any size, embeds the editor and
// runs the timers and file descriptors it registers, and keeps a record of
// every call the plug-in made on it, with the thread it came from.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "clap/clap_interface.h"

namespace claphost {

// A module built beside the running executable.
std::string builtModule(const std::string& name = "Orbivane");

// The window API of this system's editors, and the other one.
#ifdef _WIN32
constexpr const char* kNativeApi = clap::kWindowApiWin32;
constexpr const char* kForeignApi = clap::kWindowApiX11;
#else
constexpr const char* kNativeApi = clap::kWindowApiX11;
constexpr const char* kForeignApi = clap::kWindowApiWin32;
#endif

class Module {
 public:
  // Null, with the reason in *error, when the file cannot be loaded, exports
  // no clap_entry, speaks an older version, its init fails or it has no
  // plug-in factory.
  static std::unique_ptr<Module> load(const std::string& path, std::string* error);
  // A module linked into this program: its entry's init now, nothing loaded.
  static std::unique_ptr<Module> linked(const clap::PluginEntry& entry, std::string* error);
  ~Module();  // the entry's deinit, then unload

  const clap::PluginEntry& entry() const { return *entry_; }
  const clap::PluginFactory& factory() const { return *factory_; }
  const void* factory(const char* id) const { return entry_->get_factory(id); }
  uint32_t count() const { return factory_->get_plugin_count(factory_); }
  const clap::PluginDescriptor* descriptor(uint32_t index) const {
    return factory_->get_plugin_descriptor(factory_, index);
  }
  const std::string& path() const { return path_; }
  void* symbol(const char* name) const;

 private:
  Module() = default;
  void* handle_ = nullptr;
  const clap::PluginEntry* entry_ = nullptr;
  const clap::PluginFactory* factory_ = nullptr;
  bool initialised_ = false;
  std::string path_;
};

// A flat list of input events in time order, as a host hands them over.
class EventList {
 public:
  EventList();
  void value(uint32_t time, clap::Id id, double value, void* cookie = nullptr);
  void mod(uint32_t time, clap::Id id, double amount);
  void gesture(uint32_t time, clap::Id id, bool begin);
  void transport(uint32_t time, const clap::EventTransport& transport);
  // Any event, copied as its header's size says (foreign spaces, other types).
  void add(const clap::EventHeader& event);
  void clear() { events_.clear(); }
  size_t size() const { return events_.size(); }
  const clap::InputEvents* list() const { return &list_; }

 private:
  static uint32_t CLAP_CC sizeOf(const clap::InputEvents* list);
  static const clap::EventHeader* CLAP_CC get(const clap::InputEvents* list, uint32_t index);
  // Each event in 8-byte words, so its doubles are aligned.
  std::vector<std::vector<uint64_t>> events_;
  clap::InputEvents list_;
};

// What the plug-in pushed: the parameter events, in order.
class OutputList {
 public:
  OutputList();
  struct Event {
    uint16_t type;
    uint32_t time;
    clap::Id id;
    double value;  // a value event's value
  };
  std::vector<Event> events;
  std::vector<uint32_t> sizes;  // each event's header size, as pushed
  bool accept = true;           // false: every push is refused
  const clap::OutputEvents* list() const { return &list_; }

 private:
  static bool CLAP_CC push(const clap::OutputEvents* list, const clap::EventHeader* event);
  clap::OutputEvents list_;
};

// The host's side: its struct, the extensions it offers (each can be
// withdrawn before the plug-in is created) and what the plug-in asked of it.
class Host {
 public:
  Host();
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  const clap::Host* host() const { return &host_; }

  struct Offers {
    bool threadCheck = true, log = true, params = true, state = true, gui = true, timers = true, fds = true,
         latency = true, audioPorts = true, remoteControls = true, presetLoad = true;
  } offers;

  // The plug-in these calls go to (set by Instance).
  const clap::Plugin* plugin = nullptr;

  // Calls the plug-in made, as counts or lists.
  int restarts = 0, processRequests = 0, callbackRequests = 0, flushRequests = 0, dirtyMarks = 0;
  int latencyChanges = 0, remoteChanges = 0, resizeHintChanges = 0;
  std::vector<uint32_t> paramRescans;
  std::vector<std::pair<clap::Id, uint32_t>> paramClears;
  std::vector<std::pair<uint32_t, uint32_t>> resizeRequests;
  bool acceptResize = true;
  std::vector<std::string> logs;
  std::vector<std::string> presetErrors, presetsLoaded;
  // Calls on the wrong thread, as the host's thread-check saw them.
  std::vector<std::string> threadFaults;

  struct Timer {
    clap::Id id;
    uint32_t period;
  };
  std::vector<Timer> timers;
  std::vector<std::pair<int, uint32_t>> fds;  // (fd, flags)
  // Calls the plug-in's on_timer for every registered timer once.
  void runTimers();
  // Calls on_fd for each registered fd that is ready now; the calls made.
  int runFds();

  // The thread-check's answers: the thread that made the Host is the main one;
  // a thread is the audio one while it runs a process, start or stop call.
  bool isMainThread() const { return std::this_thread::get_id() == mainThread_; }
  static bool isAudioThread();
  struct AudioScope {
    AudioScope();
    ~AudioScope();
  };

 private:
  const void* extension(const char* id) const;
  static Host& of(const clap::Host* h) { return *static_cast<Host*>(h->host_data); }
  clap::Host host_;
  std::thread::id mainThread_;
  clap::Id nextTimer_ = 1;
  friend struct HostCalls;
};

// A stream over bytes in memory. A read hands over at most `piece` bytes a
// call; a write takes at most `piece` bytes a call; `failAt` makes the call
// that would pass that many bytes answer -1.
class MemoryStream {
 public:
  MemoryStream();
  explicit MemoryStream(std::vector<uint8_t> bytes);
  std::vector<uint8_t> bytes;
  uint64_t position = 0;
  uint64_t piece = UINT64_MAX;
  uint64_t failAt = UINT64_MAX;
  int calls = 0;
  const clap::IStream* in() const { return &in_; }
  const clap::OStream* out() const { return &out_; }

 private:
  static int64_t CLAP_CC read(const clap::IStream* s, void* buffer, uint64_t size);
  static int64_t CLAP_CC write(const clap::OStream* s, const void* buffer, uint64_t size);
  clap::IStream in_;
  clap::OStream out_;
};

// One plug-in instance, created and initialised; its destructor stops,
// deactivates and destroys it as a host does.
class Instance {
 public:
  // Null, with the reason in *error, when the factory refuses the id or init fails.
  static std::unique_ptr<Instance> create(const Module& module, const std::string& id, Host& host,
                                          std::string* error);
  ~Instance();

  const clap::Plugin* plugin() const { return plugin_; }
  template <class T>
  const T* extension(const char* id) const {
    return static_cast<const T*>(plugin_->get_extension(plugin_, id));
  }

  // activate and start_processing; false on refusal.
  bool start(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  bool activate(double sampleRate, uint32_t minFrames, uint32_t maxFrames);
  void deactivate();
  bool startProcessing();
  void stopProcessing();
  void reset();
  bool active() const { return active_; }
  bool processing() const { return processing_; }

  // One block of stereo float audio; outputs may be the inputs.
  clap::ProcessStatus process(const float* const* inputs, float* const* outputs, uint32_t frames,
                              const EventList* events = nullptr, OutputList* out = nullptr,
                              const clap::EventTransport* transport = nullptr);
  int64_t steadyTime = 0;  // advanced by each block; -1 tells the plug-in none

  // Parameters through the params extension.
  uint32_t paramCount() const;
  clap::ParamInfo paramInfo(uint32_t index) const;  // zeroed where get_info fails
  double value(clap::Id id) const;                  // NaN where get_value fails
  std::string text(clap::Id id, double value) const;  // empty where value_to_text fails
  bool fromText(clap::Id id, const std::string& text, double* value) const;
  void flush(const EventList& events, OutputList* out = nullptr);

  // State: the plain extension, or state-context with a context type.
  bool save(std::vector<uint8_t>* bytes, uint32_t context = 0, uint64_t piece = UINT64_MAX);
  bool load(const std::vector<uint8_t>& bytes, uint32_t context = 0, uint64_t piece = UINT64_MAX);

  Host& host() const { return *host_; }

 private:
  Instance() = default;
  const clap::Plugin* plugin_ = nullptr;
  Host* host_ = nullptr;
  bool active_ = false, processing_ = false;
};

// A block's transport in the host's terms, written as the fixed-point event.
struct Timeline {
  bool playing = true;
  double beats = 0, seconds = 0, tempo = 120;
  bool hasBeats = true, hasSeconds = true, hasTempo = true, hasMeter = true, hasBar = true;
  double barStart = 0;
  int32_t barNumber = 0;
  uint16_t numerator = 4, denominator = 4;
  bool looping = false;
  double loopStartBeats = 0, loopEndBeats = 0, loopStartSeconds = 0, loopEndSeconds = 0;
};
clap::EventTransport transportEvent(const Timeline& timeline, uint32_t time = 0);
// round(x * 2^31), as the fixed-point fields are written.
int64_t fixedPoint(double x);

}  // namespace claphost
