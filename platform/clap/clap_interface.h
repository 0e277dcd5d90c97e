// The CLAP 1.2 binary interface as this plug-in and our test host speak it:
// the entry, the factories, plug-in and host, processing and events, streams
// and the extensions used here, with every size and offset checked for
// x86_64 (Linux and Windows) and 32-bit Windows. Written from the published
// facts of the interface; nothing else is declared.
//
// The layouts are natural C: no packing anywhere. 64-bit members are 8-aligned
// on 32-bit Windows (as its compilers do), which sets the Win32 sizes.
#pragma once

#include <cstddef>
#include <cstdint>

// Every function pointer is cdecl on Windows (also on 32-bit, where the caller
// pops the arguments) and the platform's one convention elsewhere.
#if defined(_WIN32)
#define CLAP_CC __cdecl
#else
#define CLAP_CC
#endif

namespace clap {

// Used for parameters, ports, timers and control pages alike; the type does not tell them apart,
// so an id has meaning only together with the call it is passed to.
typedef uint32_t Id;
// All bits set, which marks "no id" in fields such as in_place_pair and param_ids. Zero is
// therefore an ordinary id.
constexpr Id kInvalidId = 0xFFFFFFFFu;
// Sizes of character arrays embedded in the structs below, terminator included: a name holds at
// most 255 bytes of text. Changing either number moves the members behind the arrays and breaks
// the layout checks.
constexpr uint32_t kNameSize = 256;
constexpr uint32_t kPathSize = 1024;

// Three 32-bit numbers, 12 bytes with 4-byte alignment. A pointer placed right after it starts at
// offset 16 on x86_64, after 4 bytes of padding, and at 12 on Win32.
struct Version {
  uint32_t major, minor, revision;
};
// The revision these declarations follow; any 1.x host speaks it.
constexpr Version kVersion = {1, 2, 10};
// Only the major number is compared: 1.0.0 passes and 0.9.0 fails, whatever the minor and revision
// say. A major above 1 passes too.
inline bool compatible(const Version& v) { return v.major >= 1; }

// ---- Module -----------------------------------------------------------------

struct PluginEntry {
  // Comes first, so a reader can check the version before relying on the members behind it.
  Version clap_version;
  // Must succeed before get_factory is used; deinit closes the pair.
  bool(CLAP_CC* init)(const char* plugin_path);
  void(CLAP_CC* deinit)();
  // The answer is untyped: the caller casts it to the struct that belongs to the id it asked for,
  // and null means the factory is not offered.
  const void*(CLAP_CC* get_factory)(const char* factory_id);
};

// Declared ahead because the factory's function types name both structs before their definitions.
struct Host;
struct Plugin;

// Holds pointers rather than text, so the strings and the features array must stay alive as long
// as the descriptor is in use. The id is what create_plugin takes to choose a plug-in.
struct PluginDescriptor {
  Version clap_version;
  const char* id;
  const char* name;
  const char* vendor;
  const char* url;
  const char* manual_url;
  const char* support_url;
  const char* version;
  const char* description;
  const char* const* features;  // ends with a null entry
};

constexpr const char* kPluginFactoryId = "clap.plugin-factory";

// The host reads the count, fetches descriptors for index 0 up to count - 1, then creates by id,
// not by index. Each function gets the factory itself as its first argument, as C has no implicit
// this.
struct PluginFactory {
  uint32_t(CLAP_CC* get_plugin_count)(const PluginFactory* f);
  const PluginDescriptor*(CLAP_CC* get_plugin_descriptor)(const PluginFactory* f, uint32_t index);
  // The host pointer is kept by the instance for its later requests. Null means that no instance
  // was made.
  const Plugin*(CLAP_CC* create_plugin)(const PluginFactory* f, const Host* host, const char* plugin_id);
};

// ---- Processing ---------------------------------------------------------------

typedef int32_t ProcessStatus;
// Zero is the error, so a process function that returns a plain false or 0 reports failure and not
// success.
enum : int32_t {
  kProcessError = 0,
  kProcessContinue = 1,
  kProcessContinueIfNotQuiet = 2,
  kProcessTail = 3,
  kProcessSleep = 4,
};

// One port's channels for one block. Samples are not interleaved: data32[1][5] is the sixth frame
// of the second channel. The 32-bit and 64-bit pointers are alternatives, so test which one is set
// before reading.
struct AudioBuffer {
  float** data32;
  double** data64;
  uint32_t channel_count;
  uint32_t latency;
  // One bit per channel, bit 0 for the first. In a stereo buffer the value 3 says that both
  // channels hold one constant value through the block, and 0 makes no such claim.
  uint64_t constant_mask;
};

// Opens every event struct below, at offset 0, so that a list can hand out header pointers and the
// reader can cast to the full type. size lets a reader step over or copy an event it does not
// know; an EventNote has 40 there, not 16.
struct EventHeader {
  uint32_t size;  // of the whole event
  uint32_t time;  // frame within the block
  // Check this before type: type numbers have the meanings below only in kCoreEventSpace, and
  // another space may use the same number for something else.
  uint16_t space_id;
  uint16_t type;
  uint32_t flags;
};

constexpr uint16_t kCoreEventSpace = 0;
// Separate bits, so both together make 3.
enum EventFlags : uint32_t { kEventIsLive = 1, kEventDontRecord = 2 };
// Selects the struct behind the header. Several types share one: the note on, off, choke and end
// events all use EventNote, and both gesture types use EventParamGesture.
enum EventType : uint16_t {
  kEventNoteOn = 0,
  kEventNoteOff = 1,
  kEventNoteChoke = 2,
  kEventNoteEnd = 3,
  kEventNoteExpression = 4,
  kEventParamValue = 5,
  kEventParamMod = 6,
  kEventParamGestureBegin = 7,
  kEventParamGestureEnd = 8,
  kEventTransport = 9,
  kEventMidi = 10,
  kEventMidiSysex = 11,
  kEventMidi2 = 12,
};

// In note_id, port_index, channel and key, -1 is a wildcard that matches every one. That is why
// these members are signed.
struct EventNote {
  EventHeader header;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  // The members before it end at byte 26; 8-byte alignment moves this one to 32 and the whole
  // event to 40.
  double velocity;
};

// A value event sets the parameter's plain value; a modulation event adds
// `value` (its amount) to what is heard without storing it.
struct EventParamValue {
  EventHeader header;
  Id param_id;
  // The pointer the plug-in gave in ParamInfo, handed back to save it a lookup. It may be null, so
  // param_id must be enough to find the parameter.
  void* cookie;
  int32_t note_id;  // -1: every one
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double value;
};

// Same layout as EventParamValue, with an offset where that has a value. With a stored value of
// 0.5 and an amount of 0.2, 0.7 is heard; a later amount of 0 brings back 0.5.
struct EventParamMod {
  EventHeader header;
  Id param_id;
  void* cookie;
  int32_t note_id;
  int16_t port_index;
  int16_t channel;
  int16_t key;
  double amount;
};

// Carries no value. The header's type says whether the user's gesture begins or ends, and every
// begin needs its matching end.
struct EventParamGesture {
  EventHeader header;
  Id param_id;
};

// Song time in fixed point: 2^31 units per beat or second.
typedef int64_t BeatTime;
// The same integer type as BeatTime, so the compiler will not catch beats and seconds being mixed
// up.
typedef int64_t SecTime;
// To convert, multiply and round: 1.5 beats becomes 3221225472, and dividing by the factor gives
// 1.5 again. The 1 is widened before the shift because 1 << 31 does not fit a positive 32-bit int.
constexpr int64_t kBeatTimeFactor = int64_t(1) << 31;
constexpr int64_t kSecTimeFactor = int64_t(1) << 31;

// The four "has" bits say which fields of EventTransport may be read; the others describe the
// transport's state. Tempo known while playing gives 1 + 16 = 17.
enum TransportFlags : uint32_t {
  kTransportHasTempo = 1,
  kTransportHasBeatsTimeline = 2,
  kTransportHasSecondsTimeline = 4,
  kTransportHasTimeSignature = 8,
  kTransportIsPlaying = 16,
  kTransportIsRecording = 32,
  kTransportIsLoopActive = 64,
  kTransportIsWithinPreRoll = 128,
};

// Look at flags before any field: without kTransportHasTempo, for example, tempo holds nothing
// usable. It has no pointers, so its layout is the same on all the checked targets.
struct EventTransport {
  EventHeader header;
  uint32_t flags;
  // flags ends at byte 20, and the 64-bit alignment places this at 24 on Win32 too.
  BeatTime song_pos_beats;
  SecTime song_pos_seconds;
  double tempo;      // beats per minute
  double tempo_inc;  // per frame, until the next transport event
  BeatTime loop_start_beats;
  BeatTime loop_end_beats;
  SecTime loop_start_seconds;
  SecTime loop_end_seconds;
  BeatTime bar_start;
  int32_t bar_number;
  uint16_t tsig_num;
  uint16_t tsig_denom;
};

// A short channel message of up to three bytes, status byte first. The members end at byte 21, and
// the struct is padded to 24.
struct EventMidi {
  EventHeader header;
  uint16_t port_index;
  uint8_t data[3];
};

// A read-only view of the block's events, in order of their time. The ctx member belongs to
// whoever built the list, which is why each call passes the list back.
struct InputEvents {
  void* ctx;
  uint32_t(CLAP_CC* size)(const InputEvents* list);
  // The event stays the list's property and is only good during the call that supplied the list;
  // copy what is needed later. Check space_id and type before casting to a larger struct.
  const EventHeader*(CLAP_CC* get)(const InputEvents* list, uint32_t index);
};

// The counterpart for events leaving the plug-in, to be pushed in time order. Because the event is
// copied, it can be built on the stack.
struct OutputEvents {
  void* ctx;
  // The host copies the event; false: not taken.
  bool(CLAP_CC* try_push)(const OutputEvents* list, const EventHeader* event);
};

// Everything for one block, valid only during the process call. Each audio array has its own
// count, and event times lie within frames_count.
struct Process {
  int64_t steady_time;  // -1: unknown
  uint32_t frames_count;
  const EventTransport* transport;  // may be null
  const AudioBuffer* audio_inputs;
  // Not const like the inputs, since the plug-in fills in the constant mask as well as the samples
  // behind the pointers.
  AudioBuffer* audio_outputs;
  uint32_t audio_inputs_count;
  uint32_t audio_outputs_count;
  const InputEvents* in_events;
  const OutputEvents* out_events;
};

// ---- Plug-in and host -------------------------------------------------------

struct Plugin {
  // One instance as the host sees it: a table of functions plus plugin_data, from which each
  // function finds its own object. The life cycle nests: init, activate, start_processing,
  // process, then stop_processing, deactivate, destroy.
  const PluginDescriptor* desc;
  void* plugin_data;
  // Runs once, before any other call on the instance. Host extensions are looked up from here on,
  // not while the factory is creating the instance.
  bool(CLAP_CC* init)(const Plugin* p);
  // Releases the instance itself, so the pointer is dead afterwards. The host deactivates first.
  void(CLAP_CC* destroy)(const Plugin* p);
  // Sample rate and frame limits hold until deactivate, so buffers sized for max_frames here are
  // enough for every block. Memory is allocated here, not in process.
  bool(CLAP_CC* activate)(const Plugin* p, double sample_rate, uint32_t min_frames, uint32_t max_frames);
  void(CLAP_CC* deactivate)(const Plugin* p);
  bool(CLAP_CC* start_processing)(const Plugin* p);
  void(CLAP_CC* stop_processing)(const Plugin* p);
  // Clears running state such as delay lines and voices, but leaves the parameter values alone.
  void(CLAP_CC* reset)(const Plugin* p);
  // Runs on the audio thread, where waiting or allocating can cause dropouts.
  ProcessStatus(CLAP_CC* process)(const Plugin* p, const Process* process);
  // Answers the table that belongs to the id, or null if it is not supported. The caller casts it,
  // so a wrong pairing of id and struct goes unnoticed by the compiler.
  const void*(CLAP_CC* get_extension)(const Plugin* p, const char* id);
  // The host's answer to request_callback, which lets other threads move work to the main thread.
  void(CLAP_CC* on_main_thread)(const Plugin* p);
};

// The host's side of the pair: given to create_plugin and valid for the life of the instance. The
// pointer passed back in each call must be this one, since host_data tells the host which instance
// is asking.
struct Host {
  Version clap_version;
  void* host_data;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  const void*(CLAP_CC* get_extension)(const Host* h, const char* extension_id);
  // The three requests only ask. The host acts later: a restart is a deactivate followed by an
  // activate, and a callback is a call to on_main_thread.
  void(CLAP_CC* request_restart)(const Host* h);
  void(CLAP_CC* request_process)(const Host* h);
  void(CLAP_CC* request_callback)(const Host* h);
};

// ---- Streams ----------------------------------------------------------------

// Both answer the bytes moved (possibly fewer than asked), 0 at the end of an
// input stream, -1 on error.
struct IStream {
  void* ctx;
  int64_t(CLAP_CC* read)(const IStream* s, void* buffer, uint64_t size);
};

// Short writes need the same loop as short reads, continuing after the bytes already taken.
struct OStream {
  void* ctx;
  int64_t(CLAP_CC* write)(const OStream* s, const void* buffer, uint64_t size);
};

// ---- Extension ids ----------------------------------------------------------

constexpr const char* kExtAudioPorts = "clap.audio-ports";
// Ids are compared by their text, not by pointer, since host and plug-in each have their own copy.
// One id serves both directions: the plug-in's get_extension answers PluginParams for it, the
// host's answers HostParams.
constexpr const char* kExtParams = "clap.params";
constexpr const char* kExtState = "clap.state";
constexpr const char* kExtStateContext = "clap.state-context/2";
constexpr const char* kExtGui = "clap.gui";
constexpr const char* kExtTimerSupport = "clap.timer-support";
constexpr const char* kExtPosixFdSupport = "clap.posix-fd-support";
constexpr const char* kExtLatency = "clap.latency";
constexpr const char* kExtTail = "clap.tail";
constexpr const char* kExtRender = "clap.render";
constexpr const char* kExtNotePorts = "clap.note-ports";
constexpr const char* kExtThreadCheck = "clap.thread-check";
constexpr const char* kExtLog = "clap.log";
constexpr const char* kExtRemoteControls = "clap.remote-controls/2";
// A second id for the same tables. The texts differ, so a lookup that should accept both has to
// test both.
constexpr const char* kExtRemoteControlsCompat = "clap.remote-controls.draft/2";
constexpr const char* kExtPresetLoad = "clap.preset-load/2";
constexpr const char* kExtPresetLoadCompat = "clap.preset-load.draft/2";

// ---- audio-ports ------------------------------------------------------------

enum AudioPortFlags : uint32_t {
  kPortIsMain = 1,
  kPortSupports64Bits = 2,
  kPortPrefers64Bits = 4,
  kPortRequiresCommonSampleSize = 8,
};
constexpr const char* kPortStereo = "stereo";
constexpr const char* kPortMono = "mono";

// Filled in by the plug-in in memory the caller owns. The name is copied into the array, while
// port_type is a pointer and must outlive the call.
struct AudioPortInfo {
  Id id;
  char name[kNameSize];
  uint32_t flags;
  uint32_t channel_count;
  const char* port_type;  // null: unspecified
  // The id of the port on the other side that may share its buffer with this one, so processing
  // must cope with input and output being the same memory.
  Id in_place_pair;       // kInvalidId: none
};

// Inputs and outputs are numbered separately, each from 0, so index 0 is two different ports
// depending on is_input.
struct PluginAudioPorts {
  uint32_t(CLAP_CC* count)(const Plugin* p, bool is_input);
  bool(CLAP_CC* get)(const Plugin* p, uint32_t index, bool is_input, AudioPortInfo* info);
};

struct HostAudioPorts {
  bool(CLAP_CC* is_rescan_flag_supported)(const Host* h, uint32_t flag);
  void(CLAP_CC* rescan)(const Host* h, uint32_t flags);
};

// ---- params -----------------------------------------------------------------

enum ParamFlags : uint32_t {
  kParamIsStepped = 1u << 0,
  kParamIsPeriodic = 1u << 1,
  kParamIsHidden = 1u << 2,
  kParamIsReadonly = 1u << 3,
  kParamIsBypass = 1u << 4,
  kParamIsAutomatable = 1u << 5,
  // The "per" bits refine the general automatable bit and are set along with it, as the
  // modulatable ones below are with theirs.
  kParamIsAutomatablePerNoteId = 1u << 6,
  kParamIsAutomatablePerKey = 1u << 7,
  kParamIsAutomatablePerChannel = 1u << 8,
  kParamIsAutomatablePerPort = 1u << 9,
  kParamIsModulatable = 1u << 10,
  kParamIsModulatablePerNoteId = 1u << 11,
  kParamIsModulatablePerKey = 1u << 12,
  kParamIsModulatablePerChannel = 1u << 13,
  kParamIsModulatablePerPort = 1u << 14,
  kParamRequiresProcess = 1u << 15,
  kParamIsEnum = 1u << 16,
};

// Filled in by the plug-in for get_info. Values are plain, between min_value and max_value, not
// scaled to 0..1. Hosts store the id with automation and projects, so it must stay the same even
// when the index changes.
struct ParamInfo {
  Id id;
  uint32_t flags;
  void* cookie;
  char name[kNameSize];
  char module[kPathSize];  // a group path, '/'-separated
  double min_value;
  double max_value;
  double default_value;
};

struct PluginParams {
  uint32_t(CLAP_CC* count)(const Plugin* p);
  // The only function here that takes an index; the ones after it take the id from the answer.
  // Mixing them up still compiles, as both are uint32_t.
  bool(CLAP_CC* get_info)(const Plugin* p, uint32_t param_index, ParamInfo* info);
  bool(CLAP_CC* get_value)(const Plugin* p, Id param_id, double* value);
  // capacity counts the terminator, so 16 leaves room for 15 bytes of text.
  bool(CLAP_CC* value_to_text)(const Plugin* p, Id param_id, double value, char* text, uint32_t capacity);
  bool(CLAP_CC* text_to_value)(const Plugin* p, Id param_id, const char* text, double* value);
  // Passes parameter events while no process call is doing so, and must not run at the same time
  // as process. Both lists are handled just as in a block.
  void(CLAP_CC* flush)(const Plugin* p, const InputEvents* in, const OutputEvents* out);
};

// kRescanAll is a bit of its own, 8, not the sum of the others, which is 7. The same goes for
// kClearAll below, which is 1.
enum ParamRescanFlags : uint32_t { kRescanValues = 1, kRescanText = 2, kRescanInfo = 4, kRescanAll = 8 };
enum ParamClearFlags : uint32_t { kClearAll = 1, kClearAutomations = 2, kClearModulations = 4 };

// Lets the plug-in report changes it made itself. request_flush asks the host to call flush, or to
// process, soon.
struct HostParams {
  void(CLAP_CC* rescan)(const Host* h, uint32_t flags);
  void(CLAP_CC* clear)(const Host* h, Id param_id, uint32_t flags);
  void(CLAP_CC* request_flush)(const Host* h);
};

// ---- state, state-context ---------------------------------------------------

struct PluginState {
  bool(CLAP_CC* save)(const Plugin* p, const OStream* stream);
  bool(CLAP_CC* load)(const Plugin* p, const IStream* stream);
};

// For changes the host cannot see by itself; parameter changes already reach it as events.
struct HostState {
  void(CLAP_CC* mark_dirty)(const Host* h);
};

// Plain numbers, not bits: 3 means a project, not a preset and a duplicate together.
enum StateContext : uint32_t { kStateForPreset = 1, kStateForDuplicate = 2, kStateForProject = 3 };

// The same work as PluginState, with the purpose added so that a plug-in may keep some settings
// out of a preset, say.
struct PluginStateContext {
  bool(CLAP_CC* save)(const Plugin* p, const OStream* stream, uint32_t context_type);
  bool(CLAP_CC* load)(const Plugin* p, const IStream* stream, uint32_t context_type);
};

// ---- gui --------------------------------------------------------------------

constexpr const char* kWindowApiX11 = "x11";
constexpr const char* kWindowApiWin32 = "win32";
constexpr const char* kWindowApiCocoa = "cocoa";
constexpr const char* kWindowApiWayland = "wayland";

// api says which union member was set, and reading another one is wrong. Compare it by text with
// the names above.
struct Window {
  const char* api;
  union {
    void* cocoa;
    void* uikit;
    // The width follows the platform, 8 bytes on 64-bit Linux and 4 on Windows, but the pointers
    // beside it set the union's size.
    unsigned long x11;  // an X11 Window
    void* win32;        // an HWND
    void* ptr;
  };
};

// The two ratio numbers count only when preserve_aspect_ratio is true. 16 and 9 ask for a width of
// 1600 at a height of 900.
struct GuiResizeHints {
  bool can_resize_horizontally;
  bool can_resize_vertically;
  bool preserve_aspect_ratio;
  uint32_t aspect_ratio_width;
  uint32_t aspect_ratio_height;
};

// Order matters: create comes first, then scale and size, then set_parent or, for a floating
// window, set_transient, then show. destroy ends it, and create may follow again. All of it runs
// on the main thread.
struct PluginGui {
  bool(CLAP_CC* is_api_supported)(const Plugin* p, const char* api, bool is_floating);
  bool(CLAP_CC* get_preferred_api)(const Plugin* p, const char** api, bool* is_floating);
  bool(CLAP_CC* create)(const Plugin* p, const char* api, bool is_floating);
  void(CLAP_CC* destroy)(const Plugin* p);
  bool(CLAP_CC* set_scale)(const Plugin* p, double scale);
  bool(CLAP_CC* get_size)(const Plugin* p, uint32_t* width, uint32_t* height);
  bool(CLAP_CC* can_resize)(const Plugin* p);
  bool(CLAP_CC* get_resize_hints)(const Plugin* p, GuiResizeHints* hints);
  // Both numbers go in as the size wanted and come out as the nearest size the plug-in can take;
  // set_size then applies that size.
  bool(CLAP_CC* adjust_size)(const Plugin* p, uint32_t* width, uint32_t* height);
  bool(CLAP_CC* set_size)(const Plugin* p, uint32_t width, uint32_t height);
  bool(CLAP_CC* set_parent)(const Plugin* p, const Window* window);
  bool(CLAP_CC* set_transient)(const Plugin* p, const Window* window);
  void(CLAP_CC* suggest_title)(const Plugin* p, const char* title);
  bool(CLAP_CC* show)(const Plugin* p);
  bool(CLAP_CC* hide)(const Plugin* p);
};

// Requests and reports from the plug-in's window to the host. A true answer to request_resize
// means that the host accepts the request, which it may still carry out later.
struct HostGui {
  void(CLAP_CC* resize_hints_changed)(const Host* h);
  bool(CLAP_CC* request_resize)(const Host* h, uint32_t width, uint32_t height);
  bool(CLAP_CC* request_show)(const Host* h);
  bool(CLAP_CC* request_hide)(const Host* h);
  // With was_destroyed true, the window is already gone, and the host answers with the plug-in's
  // gui destroy.
  void(CLAP_CC* closed)(const Host* h, bool was_destroyed);
};

// ---- posix-fd-support, timer-support ----------------------------------------

enum PosixFdFlags : uint32_t { kFdRead = 1, kFdWrite = 2, kFdError = 4 };

// flags says which of the registered conditions occurred; several may be set, so test the bits one
// by one.
struct PluginPosixFdSupport {
  void(CLAP_CC* on_fd)(const Plugin* p, int fd, uint32_t flags);
};

// A descriptor is registered once; modify_fd changes its conditions. Unregister before closing it,
// since the number can be reused for another file.
struct HostPosixFdSupport {
  bool(CLAP_CC* register_fd)(const Host* h, int fd, uint32_t flags);
  bool(CLAP_CC* modify_fd)(const Host* h, int fd, uint32_t flags);
  bool(CLAP_CC* unregister_fd)(const Host* h, int fd);
};

// timer_id tells one plug-in's several timers apart, and is the number that register_timer wrote.
struct PluginTimerSupport {
  void(CLAP_CC* on_timer)(const Plugin* p, Id timer_id);
};

struct HostTimerSupport {
  // The host chooses the id and writes it through timer_id; it is of use only when the call
  // returns true. The period is a wish that the host may lengthen.
  bool(CLAP_CC* register_timer)(const Host* h, uint32_t period_ms, Id* timer_id);
  bool(CLAP_CC* unregister_timer)(const Host* h, Id timer_id);
};

// ---- latency, tail, render, note-ports ----------------------------------------

struct PluginLatency {
  uint32_t(CLAP_CC* get)(const Plugin* p);
};

struct HostLatency {
  void(CLAP_CC* changed)(const Host* h);
};

// Also in frames. The return type is unsigned, so the "for ever" range starts at 2147483647 and
// includes everything above.
struct PluginTail {
  uint32_t(CLAP_CC* get)(const Plugin* p);  // >= INT32_MAX: for ever
};

struct HostTail {
  void(CLAP_CC* changed)(const Host* h);
};

enum RenderMode : int32_t { kRenderRealtime = 0, kRenderOffline = 1 };

// set takes the mode as a plain int32_t, so a number outside RenderMode can arrive and needs an
// answer of false.
struct PluginRender {
  bool(CLAP_CC* has_hard_realtime_requirement)(const Plugin* p);
  bool(CLAP_CC* set)(const Plugin* p, int32_t mode);
};

// Separate bits, so that supported_dialects can combine them: CLAP and MIDI together are 3.
// preferred_dialect names just one of the supported ones.
enum NoteDialect : uint32_t { kDialectClap = 1, kDialectMidi = 2, kDialectMidiMpe = 4, kDialectMidi2 = 8 };

struct NotePortInfo {
  Id id;
  uint32_t supported_dialects;
  uint32_t preferred_dialect;
  char name[kNameSize];
};

// Numbered like the audio ports: inputs and outputs each start at 0.
struct PluginNotePorts {
  uint32_t(CLAP_CC* count)(const Plugin* p, bool is_input);
  bool(CLAP_CC* get)(const Plugin* p, uint32_t index, bool is_input, NotePortInfo* info);
};

// ---- thread-check, log --------------------------------------------------------

struct HostThreadCheck {
  bool(CLAP_CC* is_main_thread)(const Host* h);
  bool(CLAP_CC* is_audio_thread)(const Host* h);
};

// The first five rise in severity. The last two are not worse than fatal; they say which side
// broke the rules.
enum LogSeverity : int32_t {
  kLogDebug = 0,
  kLogInfo = 1,
  kLogWarning = 2,
  kLogError = 3,
  kLogFatal = 4,
  kLogHostMisbehaving = 5,
  kLogPluginMisbehaving = 6,
};

struct HostLog {
  void(CLAP_CC* log)(const Host* h, int32_t severity, const char* message);
};

// ---- remote-controls ------------------------------------------------------------

constexpr uint32_t kRemoteControlsCount = 8;

// A page of eight slots for a hardware controller. Unused slots need kInvalidId written into them:
// a zeroed array would point all eight at the parameter with id 0.
struct RemoteControlsPage {
  char section_name[kNameSize];
  Id page_id;
  char page_name[kNameSize];
  Id param_ids[kRemoteControlsCount];  // kInvalidId: an empty slot
  bool is_for_preset;
};

struct PluginRemoteControls {
  uint32_t(CLAP_CC* count)(const Plugin* p);
  bool(CLAP_CC* get)(const Plugin* p, uint32_t page_index, RemoteControlsPage* page);
};

struct HostRemoteControls {
  void(CLAP_CC* changed)(const Host* h);
  // Takes the page's id, whereas the plug-in's get takes its index.
  void(CLAP_CC* suggest_page)(const Host* h, Id page_id);
};

// ---- presets: preset-load and the preset-discovery factory ----------------------

enum PresetLocationKind : uint32_t { kPresetLocationFile = 0, kPresetLocationPlugin = 1 };
// Bits that can be combined, unlike the location kinds above: a factory preset marked as a
// favorite has 1 + 8 = 9.
enum PresetFlags : uint32_t { kPresetIsFactory = 1, kPresetIsUser = 2, kPresetIsDemo = 4, kPresetIsFavorite = 8 };

struct PluginPresetLoad {
  // For kPresetLocationPlugin the location is null, and load_key alone picks the preset. For a
  // file, load_key tells apart several presets in the same file and may be null.
  bool(CLAP_CC* from_location)(const Plugin* p, uint32_t location_kind, const char* location,
                               const char* load_key);
};

struct HostPresetLoad {
  // Repeats the location and key of the request, so the host can match the report to it. os_error
  // is the system's error number.
  void(CLAP_CC* on_error)(const Host* h, uint32_t location_kind, const char* location, const char* load_key,
                          int32_t os_error, const char* message);
  void(CLAP_CC* loaded)(const Host* h, uint32_t location_kind, const char* location, const char* load_key);
};

constexpr const char* kPresetDiscoveryFactoryId = "clap.preset-discovery-factory/2";
// The second id for the discovery factory, to be accepted alongside the one above.
constexpr const char* kPresetDiscoveryFactoryIdCompat = "clap.preset-discovery-factory/draft-2";

// Names the plug-in format as well as the id, since a preset may belong to a plug-in of another
// format.
struct UniversalPluginId {
  const char* abi;  // "clap"
  const char* id;
};

// A place for the host to look for presets: a file or folder, or the plug-in itself, as kind says.
struct PresetDiscoveryLocation {
  uint32_t flags;
  const char* name;
  uint32_t kind;
  const char* location;  // null for presets inside the module
};

struct PresetDiscoveryFiletype {
  const char* name;
  const char* description;
  const char* file_extension;  // without the dot
};

// Declared but not defined, so only pointers to it can be passed and nothing here can create one.
struct PresetDiscoverySoundpack;

// The host's collector for get_metadata. begin_preset opens a preset and the calls after it
// describe that one until the next begin_preset, so a file with three presets makes three such
// runs. When begin_preset answers false, the provider should stop.
struct PresetDiscoveryMetadataReceiver {
  void* receiver_data;
  void(CLAP_CC* on_error)(const PresetDiscoveryMetadataReceiver* r, int32_t os_error, const char* message);
  bool(CLAP_CC* begin_preset)(const PresetDiscoveryMetadataReceiver* r, const char* name, const char* load_key);
  void(CLAP_CC* add_plugin_id)(const PresetDiscoveryMetadataReceiver* r, const UniversalPluginId* plugin_id);
  void(CLAP_CC* set_soundpack_id)(const PresetDiscoveryMetadataReceiver* r, const char* soundpack_id);
  void(CLAP_CC* set_flags)(const PresetDiscoveryMetadataReceiver* r, uint32_t flags);
  void(CLAP_CC* add_creator)(const PresetDiscoveryMetadataReceiver* r, const char* creator);
  void(CLAP_CC* set_description)(const PresetDiscoveryMetadataReceiver* r, const char* description);
  void(CLAP_CC* set_timestamps)(const PresetDiscoveryMetadataReceiver* r, uint64_t creation_time,
                                uint64_t modification_time);
  void(CLAP_CC* add_feature)(const PresetDiscoveryMetadataReceiver* r, const char* feature);
  void(CLAP_CC* add_extra_info)(const PresetDiscoveryMetadataReceiver* r, const char* key, const char* value);
};

// The host's side of preset discovery, given to the factory's create. The provider declares its
// file types and locations through it during init.
struct PresetDiscoveryIndexer {
  Version clap_version;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  void* indexer_data;
  bool(CLAP_CC* declare_filetype)(const PresetDiscoveryIndexer* i, const PresetDiscoveryFiletype* filetype);
  bool(CLAP_CC* declare_location)(const PresetDiscoveryIndexer* i, const PresetDiscoveryLocation* location);
  bool(CLAP_CC* declare_soundpack)(const PresetDiscoveryIndexer* i, const PresetDiscoverySoundpack* soundpack);
  const void*(CLAP_CC* get_extension)(const PresetDiscoveryIndexer* i, const char* extension_id);
};

struct PresetDiscoveryProviderDescriptor {
  Version clap_version;
  const char* id;
  const char* name;
  const char* vendor;
};

// Created by the factory, then init, then get_metadata once for each location to be read, then
// destroy. It works without any plug-in instance, so presets can be indexed without loading the
// effect.
struct PresetDiscoveryProvider {
  const PresetDiscoveryProviderDescriptor* desc;
  void* provider_data;
  bool(CLAP_CC* init)(const PresetDiscoveryProvider* p);
  void(CLAP_CC* destroy)(const PresetDiscoveryProvider* p);
  bool(CLAP_CC* get_metadata)(const PresetDiscoveryProvider* p, uint32_t location_kind, const char* location,
                              const PresetDiscoveryMetadataReceiver* receiver);
  const void*(CLAP_CC* get_extension)(const PresetDiscoveryProvider* p, const char* extension_id);
};

// Works like PluginFactory: descriptors are listed by index and the provider is created by its id.
struct PresetDiscoveryFactory {
  uint32_t(CLAP_CC* count)(const PresetDiscoveryFactory* f);
  const PresetDiscoveryProviderDescriptor*(CLAP_CC* get_descriptor)(const PresetDiscoveryFactory* f,
                                                                      uint32_t index);
  const PresetDiscoveryProvider*(CLAP_CC* create)(const PresetDiscoveryFactory* f,
                                                   const PresetDiscoveryIndexer* indexer,
                                                   const char* provider_id);
};

// ---- Layout checks ----------------------------------------------------------------

#if defined(__x86_64__) || defined(_M_X64) || (defined(_WIN32) && !defined(_WIN64))
#define CLAP_LAYOUT_CHECKED 1
#if defined(_WIN32) && !defined(_WIN64)
// Picks the expected number for the target: abi(40, 24) is 40 on x86_64 and 24 on 32-bit Windows.
// On other targets the whole block is skipped, so nothing is checked there.
constexpr size_t abi(size_t, size_t win32) { return win32; }
#else
constexpr size_t abi(size_t x64, size_t) { return x64; }
#endif
// Member k of a table of function pointers (after `first` leading bytes).
constexpr size_t slot(size_t k) { return k * sizeof(void*); }

// The tables return bool across the module boundary and GuiResizeHints packs three in a row, so
// its size is part of the interface.
static_assert(sizeof(bool) == 1, "bool");
static_assert(sizeof(Version) == 12 && alignof(Version) == 4, "Version");
// x86_64: 12 bytes of version, 4 of padding, three pointers of 8, 40 in all. Win32: 12 + 3 * 4 =
// 24 with no padding.
static_assert(sizeof(PluginEntry) == abi(40, 24) && offsetof(PluginEntry, init) == abi(16, 12) &&
                  offsetof(PluginEntry, deinit) == abi(24, 16) && offsetof(PluginEntry, get_factory) == abi(32, 20),
              "PluginEntry");
static_assert(sizeof(PluginFactory) == abi(24, 12) && offsetof(PluginFactory, get_plugin_descriptor) == slot(1) &&
                  offsetof(PluginFactory, create_plugin) == slot(2),
              "PluginFactory");
static_assert(sizeof(PluginDescriptor) == abi(88, 48) && alignof(PluginDescriptor) == abi(8, 4) &&
                  offsetof(PluginDescriptor, id) == abi(16, 12) && offsetof(PluginDescriptor, name) == abi(24, 16) &&
                  offsetof(PluginDescriptor, vendor) == abi(32, 20) && offsetof(PluginDescriptor, url) == abi(40, 24) &&
                  offsetof(PluginDescriptor, manual_url) == abi(48, 28) &&
                  offsetof(PluginDescriptor, support_url) == abi(56, 32) &&
                  offsetof(PluginDescriptor, version) == abi(64, 36) &&
                  offsetof(PluginDescriptor, description) == abi(72, 40) &&
                  offsetof(PluginDescriptor, features) == abi(80, 44),
              "PluginDescriptor");

// Twelve pointer-sized members and nothing else, so slot fits every offset and the size is 12 * 8
// = 96 or 12 * 4 = 48. A function inserted in the middle would shift all the later ones.
static_assert(sizeof(Plugin) == abi(96, 48) && offsetof(Plugin, plugin_data) == slot(1) &&
                  offsetof(Plugin, init) == slot(2) && offsetof(Plugin, destroy) == slot(3) &&
                  offsetof(Plugin, activate) == slot(4) && offsetof(Plugin, deactivate) == slot(5) &&
                  offsetof(Plugin, start_processing) == slot(6) && offsetof(Plugin, stop_processing) == slot(7) &&
                  offsetof(Plugin, reset) == slot(8) && offsetof(Plugin, process) == slot(9) &&
                  offsetof(Plugin, get_extension) == slot(10) && offsetof(Plugin, on_main_thread) == slot(11),
              "Plugin");
// Starts with a Version, so slot does not fit here and the offsets are written out for both
// targets.
static_assert(sizeof(Host) == abi(88, 48) && offsetof(Host, host_data) == abi(16, 12) &&
                  offsetof(Host, name) == abi(24, 16) && offsetof(Host, vendor) == abi(32, 20) &&
                  offsetof(Host, url) == abi(40, 24) && offsetof(Host, version) == abi(48, 28) &&
                  offsetof(Host, get_extension) == abi(56, 32) && offsetof(Host, request_restart) == abi(64, 36) &&
                  offsetof(Host, request_process) == abi(72, 40) && offsetof(Host, request_callback) == abi(80, 44),
              "Host");

// On Win32 the last pointer ends at 40 exactly; the 8-byte alignment comes from steady_time.
static_assert(sizeof(Process) == abi(64, 40) && alignof(Process) == 8 && offsetof(Process, frames_count) == 8 &&
                  offsetof(Process, transport) == abi(16, 12) && offsetof(Process, audio_inputs) == abi(24, 16) &&
                  offsetof(Process, audio_outputs) == abi(32, 20) &&
                  offsetof(Process, audio_inputs_count) == abi(40, 24) &&
                  offsetof(Process, audio_outputs_count) == abi(44, 28) &&
                  offsetof(Process, in_events) == abi(48, 32) && offsetof(Process, out_events) == abi(56, 36),
              "Process");
static_assert(sizeof(AudioBuffer) == abi(32, 24) && alignof(AudioBuffer) == 8 &&
                  offsetof(AudioBuffer, data64) == abi(8, 4) && offsetof(AudioBuffer, channel_count) == abi(16, 8) &&
                  offsetof(AudioBuffer, latency) == abi(20, 12) && offsetof(AudioBuffer, constant_mask) == abi(24, 16),
              "AudioBuffer");

static_assert(sizeof(EventHeader) == 16 && alignof(EventHeader) == 4 && offsetof(EventHeader, time) == 4 &&
                  offsetof(EventHeader, space_id) == 8 && offsetof(EventHeader, type) == 10 &&
                  offsetof(EventHeader, flags) == 12,
              "EventHeader");
static_assert(sizeof(EventNote) == 40 && alignof(EventNote) == 8 && offsetof(EventNote, note_id) == 16 &&
                  offsetof(EventNote, port_index) == 20 && offsetof(EventNote, channel) == 22 &&
                  offsetof(EventNote, key) == 24 && offsetof(EventNote, velocity) == 32,
              "EventNote");
static_assert(sizeof(EventParamValue) == abi(56, 48) && alignof(EventParamValue) == 8 &&
                  offsetof(EventParamValue, param_id) == 16 && offsetof(EventParamValue, cookie) == abi(24, 20) &&
                  offsetof(EventParamValue, note_id) == abi(32, 24) &&
                  offsetof(EventParamValue, port_index) == abi(36, 28) &&
                  offsetof(EventParamValue, channel) == abi(38, 30) && offsetof(EventParamValue, key) == abi(40, 32) &&
                  offsetof(EventParamValue, value) == abi(48, 40),
              "EventParamValue");
// Compared with EventParamValue for its size, then checked member by member, as equal sizes alone
// would not show two swapped members.
static_assert(sizeof(EventParamMod) == sizeof(EventParamValue) && alignof(EventParamMod) == 8 &&
                  offsetof(EventParamMod, param_id) == 16 && offsetof(EventParamMod, cookie) == abi(24, 20) &&
                  offsetof(EventParamMod, note_id) == abi(32, 24) &&
                  offsetof(EventParamMod, port_index) == abi(36, 28) &&
                  offsetof(EventParamMod, channel) == abi(38, 30) && offsetof(EventParamMod, key) == abi(40, 32) &&
                  offsetof(EventParamMod, amount) == abi(48, 40),
              "EventParamMod");
static_assert(sizeof(EventParamGesture) == 20 && alignof(EventParamGesture) == 4 &&
                  offsetof(EventParamGesture, param_id) == 16,
              "EventParamGesture");
static_assert(sizeof(EventTransport) == 104 && alignof(EventTransport) == 8 && offsetof(EventTransport, flags) == 16 &&
                  offsetof(EventTransport, song_pos_beats) == 24 && offsetof(EventTransport, song_pos_seconds) == 32 &&
                  offsetof(EventTransport, tempo) == 40 && offsetof(EventTransport, tempo_inc) == 48 &&
                  offsetof(EventTransport, loop_start_beats) == 56 && offsetof(EventTransport, loop_end_beats) == 64 &&
                  offsetof(EventTransport, loop_start_seconds) == 72 &&
                  offsetof(EventTransport, loop_end_seconds) == 80 && offsetof(EventTransport, bar_start) == 88 &&
                  offsetof(EventTransport, bar_number) == 96 && offsetof(EventTransport, tsig_num) == 100 &&
                  offsetof(EventTransport, tsig_denom) == 102,
              "EventTransport");
static_assert(sizeof(EventMidi) == 24 && alignof(EventMidi) == 4 && offsetof(EventMidi, port_index) == 16 &&
                  offsetof(EventMidi, data) == 18,
              "EventMidi");
static_assert(sizeof(InputEvents) == abi(24, 12) && offsetof(InputEvents, size) == slot(1) &&
                  offsetof(InputEvents, get) == slot(2),
              "InputEvents");
static_assert(sizeof(OutputEvents) == abi(16, 8) && offsetof(OutputEvents, try_push) == slot(1), "OutputEvents");
static_assert(sizeof(IStream) == abi(16, 8) && offsetof(IStream, read) == slot(1), "IStream");
static_assert(sizeof(OStream) == abi(16, 8) && offsetof(OStream, write) == slot(1), "OStream");

// On x86_64 the channel count ends at 268, so port_type moves up to 272; the last id ends at 284
// and is padded to 288.
static_assert(sizeof(AudioPortInfo) == abi(288, 276) && alignof(AudioPortInfo) == abi(8, 4) &&
                  offsetof(AudioPortInfo, name) == 4 && offsetof(AudioPortInfo, flags) == 260 &&
                  offsetof(AudioPortInfo, channel_count) == 264 && offsetof(AudioPortInfo, port_type) == abi(272, 268) &&
                  offsetof(AudioPortInfo, in_place_pair) == abi(280, 272),
              "AudioPortInfo");
// The same size on both targets although the cookie is 4 bytes shorter on Win32: module ends at
// 1292 there, and aligning min_value to 1296 makes up the difference.
static_assert(sizeof(ParamInfo) == 1320 && alignof(ParamInfo) == 8 && offsetof(ParamInfo, flags) == 4 &&
                  offsetof(ParamInfo, cookie) == 8 && offsetof(ParamInfo, name) == abi(16, 12) &&
                  offsetof(ParamInfo, module) == abi(272, 268) && offsetof(ParamInfo, min_value) == 1296 &&
                  offsetof(ParamInfo, max_value) == 1304 && offsetof(ParamInfo, default_value) == 1312,
              "ParamInfo");
static_assert(sizeof(NotePortInfo) == 268 && alignof(NotePortInfo) == 4 && offsetof(NotePortInfo, name) == 12,
              "NotePortInfo");
static_assert(sizeof(Window) == abi(16, 8) && alignof(Window) == abi(8, 4) && offsetof(Window, x11) == abi(8, 4) &&
                  offsetof(Window, win32) == abi(8, 4),
              "Window");
static_assert(sizeof(GuiResizeHints) == 12 && alignof(GuiResizeHints) == 4 &&
                  offsetof(GuiResizeHints, can_resize_vertically) == 1 &&
                  offsetof(GuiResizeHints, preserve_aspect_ratio) == 2 &&
                  offsetof(GuiResizeHints, aspect_ratio_width) == 4 && offsetof(GuiResizeHints, aspect_ratio_height) == 8,
              "GuiResizeHints");
// 256 + 4 + 256 + 8 * 4 = 548, then one bool and 3 bytes of padding make 552.
static_assert(sizeof(RemoteControlsPage) == 552 && alignof(RemoteControlsPage) == 4 &&
                  offsetof(RemoteControlsPage, page_id) == 256 && offsetof(RemoteControlsPage, page_name) == 260 &&
                  offsetof(RemoteControlsPage, param_ids) == 516 && offsetof(RemoteControlsPage, is_for_preset) == 548,
              "RemoteControlsPage");

static_assert(sizeof(PluginParams) == abi(48, 24) && offsetof(PluginParams, get_info) == slot(1) &&
                  offsetof(PluginParams, get_value) == slot(2) && offsetof(PluginParams, value_to_text) == slot(3) &&
                  offsetof(PluginParams, text_to_value) == slot(4) && offsetof(PluginParams, flush) == slot(5),
              "PluginParams");
static_assert(sizeof(HostParams) == abi(24, 12) && offsetof(HostParams, request_flush) == slot(2), "HostParams");
static_assert(sizeof(PluginAudioPorts) == abi(16, 8) && sizeof(HostAudioPorts) == abi(16, 8), "audio ports");
static_assert(sizeof(PluginState) == abi(16, 8) && offsetof(PluginState, load) == slot(1), "PluginState");
static_assert(sizeof(HostState) == abi(8, 4), "HostState");
static_assert(sizeof(PluginStateContext) == abi(16, 8) && offsetof(PluginStateContext, load) == slot(1),
              "PluginStateContext");
// Fifteen functions, 120 or 60 bytes. Only some slots are checked, so two neighbours swapped
// between them could pass unnoticed.
static_assert(sizeof(PluginGui) == abi(120, 60) && offsetof(PluginGui, create) == slot(2) &&
                  offsetof(PluginGui, set_scale) == slot(4) && offsetof(PluginGui, adjust_size) == slot(8) &&
                  offsetof(PluginGui, set_parent) == slot(10) && offsetof(PluginGui, show) == slot(13) &&
                  offsetof(PluginGui, hide) == slot(14),
              "PluginGui");
static_assert(sizeof(HostGui) == abi(40, 20) && offsetof(HostGui, closed) == slot(4), "HostGui");
static_assert(sizeof(HostPosixFdSupport) == abi(24, 12) && sizeof(PluginPosixFdSupport) == abi(8, 4), "fd support");
static_assert(sizeof(HostTimerSupport) == abi(16, 8) && sizeof(PluginTimerSupport) == abi(8, 4), "timer support");
// With a single member, the size is all there is to check.
static_assert(sizeof(PluginLatency) == abi(8, 4) && sizeof(HostLatency) == abi(8, 4) &&
                  sizeof(PluginTail) == abi(8, 4) && sizeof(HostLog) == abi(8, 4) &&
                  sizeof(PluginPresetLoad) == abi(8, 4),
              "one-function tables");
static_assert(sizeof(PluginRender) == abi(16, 8) && sizeof(HostThreadCheck) == abi(16, 8) &&
                  sizeof(HostPresetLoad) == abi(16, 8) && sizeof(PluginRemoteControls) == abi(16, 8) &&
                  sizeof(HostRemoteControls) == abi(16, 8) && sizeof(PluginNotePorts) == abi(16, 8),
              "two-function tables");

static_assert(sizeof(PresetDiscoveryFactory) == abi(24, 12), "PresetDiscoveryFactory");
static_assert(sizeof(PresetDiscoveryProviderDescriptor) == abi(40, 24) &&
                  offsetof(PresetDiscoveryProviderDescriptor, id) == abi(16, 12),
              "PresetDiscoveryProviderDescriptor");
static_assert(sizeof(PresetDiscoveryProvider) == abi(48, 24) && offsetof(PresetDiscoveryProvider, get_metadata) == slot(4),
              "PresetDiscoveryProvider");
// Nine pointers follow the version: 16 + 9 * 8 = 88, or 12 + 9 * 4 = 48.
static_assert(sizeof(PresetDiscoveryIndexer) == abi(88, 48) && offsetof(PresetDiscoveryIndexer, indexer_data) == abi(48, 28) &&
                  offsetof(PresetDiscoveryIndexer, get_extension) == abi(80, 44),
              "PresetDiscoveryIndexer");
static_assert(sizeof(PresetDiscoveryMetadataReceiver) == abi(88, 44) &&
                  offsetof(PresetDiscoveryMetadataReceiver, set_timestamps) == slot(8),
              "PresetDiscoveryMetadataReceiver");
static_assert(sizeof(PresetDiscoveryLocation) == abi(32, 16) && offsetof(PresetDiscoveryLocation, name) == abi(8, 4) &&
                  offsetof(PresetDiscoveryLocation, kind) == abi(16, 8) &&
                  offsetof(PresetDiscoveryLocation, location) == abi(24, 12),
              "PresetDiscoveryLocation");
static_assert(sizeof(PresetDiscoveryFiletype) == abi(24, 12) && sizeof(UniversalPluginId) == abi(16, 8),
              "preset file types and plug-in ids");
#endif

}  // namespace clap
