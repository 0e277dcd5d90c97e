/*
 * Puts a module instance behind CLAP's table of C functions: each static call in Calls finds its
 * Plugin through plugin_data and works on the instance it owns. A block is cut into pieces
 * wherever a modulation or transport event falls, while plain value changes travel with a piece as
 * a list. Values cross the border in plain units and are held normalised, 0 to 1. Editor gestures
 * go the other way, through a small ring that process and flush empty into the host's output
 * events. The editor needs guiCreate, then guiSetParent, before it has a window and a tick.
 */
#include "plugin.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace orbivane_clap {

namespace {

constexpr uint32_t kMaxChanges = 256;        // value changes in one piece; more cut the block
constexpr size_t kMostStateBytes = 1u << 24;  // a state past this is not ours
constexpr unsigned kIdleMs = 16;              // the editor's tick, about 60 a second (a host may slow it)

// A null a is unequal to everything; b must not be null.
bool same(const char* a, const char* b) { return a && std::strcmp(a, b) == 0; }

template <class T>
const T* hostExtension(const clap::Host* host, const char* id) {
  // Gives null when the host lacks the extension or get_extension itself, so the stored pointers
  // have to be tested before use.
  return host->get_extension ? static_cast<const T*>(host->get_extension(host, id)) : nullptr;
}

// Cuts to fit and always ends with a zero unless size is 0; a null source gives an empty text.
// With size 4, "Output" becomes "Out".
void copyText(const char* from, char* to, size_t size) {
  if (!size) return;
  size_t i = 0;
  for (; from && from[i] && i + 1 < size; ++i) to[i] = from[i];
  to[i] = 0;
}

// The transport's beats and seconds in the host's fixed point.
double fromFixed(int64_t value) { return static_cast<double>(value) / 2147483648.0; }

}  // namespace

// ---- The plug-in's functions ------------------------------------------------

struct Plugin::Calls {
  // plugin_data is the this pointer the constructor stored, so it is valid from create until
  // destroy.
  static Plugin& of(const clap::Plugin* p) { return *static_cast<Plugin*>(p->plugin_data); }

  // The host's extensions are fetched here and not in the constructor, because CLAP forbids
  // calling back into the host while the plug-in is still being created.
  static bool CLAP_CC init(const clap::Plugin* p) {
    Plugin& self = of(p);
    const clap::Host* host = self.host_;
    self.hostParams_ = hostExtension<clap::HostParams>(host, clap::kExtParams);
    self.hostState_ = hostExtension<clap::HostState>(host, clap::kExtState);
    self.hostGui_ = hostExtension<clap::HostGui>(host, clap::kExtGui);
    self.hostTimers_ = hostExtension<clap::HostTimerSupport>(host, clap::kExtTimerSupport);
#ifndef _WIN32
    self.hostFds_ = hostExtension<clap::HostPosixFdSupport>(host, clap::kExtPosixFdSupport);
#endif
    self.hostThreads_ = hostExtension<clap::HostThreadCheck>(host, clap::kExtThreadCheck);
    self.hostLog_ = hostExtension<clap::HostLog>(host, clap::kExtLog);
    self.hostPresets_ = hostExtension<clap::HostPresetLoad>(host, clap::kExtPresetLoad);
    // Older hosts know preset-load only under its compat id, so that is the second try.
    if (!self.hostPresets_) self.hostPresets_ = hostExtension<clap::HostPresetLoad>(host, clap::kExtPresetLoadCompat);
    return true;
  }

  // Frees the whole object, including the clap::Plugin struct the host holds; the destructor
  // closes an editor left open.
  static void CLAP_CC destroy(const clap::Plugin* p) { delete &of(p); }

  static bool CLAP_CC activate(const clap::Plugin* p, double rate, uint32_t, uint32_t maxFrames) {
    Plugin& self = of(p);
    self.expectThread(false, "activate");
    // Fails when already active. The range test is written as a negation so that a NaN rate fails
    // it too.
    if (self.active_ || !(rate >= 1.0 && rate <= 1e7)) return false;
    self.sampleRate_ = rate;
    // The instance takes a signed 32-bit count, so 0 or anything too large for it becomes the
    // largest such value.
    const uint32_t most = maxFrames > 0 && maxFrames < 0x7FFFFFFFu ? maxFrames : 0x7FFFFFFFu;
    try {
      // Room for the full list is taken here, off the audio thread: process never holds more than
      // kMaxChanges entries, so its push_back does not allocate.
      self.changes_.reserve(kMaxChanges);
    } catch (const std::bad_alloc&) {
      return false;
    }
    self.instance_->prepare(rate, static_cast<int32_t>(most));
    // Forget the last run's transport and play state; the first piece that finds the transport
    // playing then reports a change.
    self.hasTransport_ = false;
    self.wasPlaying_ = false;
    self.active_ = true;
    return true;
  }

  static void CLAP_CC deactivate(const clap::Plugin* p) {
    of(p).expectThread(false, "deactivate");
    of(p).active_ = false;
  }

  static bool CLAP_CC startProcessing(const clap::Plugin* p) {
    Plugin& self = of(p);
    self.expectThread(true, "start_processing");
    if (!self.active_) return false;
    self.processing_ = true;
    return true;
  }
  static void CLAP_CC stopProcessing(const clap::Plugin* p) {
    of(p).expectThread(true, "stop_processing");
    of(p).processing_ = false;
  }
  // Leaves the host's modulation offsets in place; process applies them again at the start of the
  // next block.
  static void CLAP_CC reset(const clap::Plugin* p) {
    Plugin& self = of(p);
    self.instance_->reset();
    self.hasTransport_ = false;
  }

  static clap::ProcessStatus CLAP_CC process(const clap::Plugin* p, const clap::Process* process) {
    of(p).expectThread(true, "process");
    return of(p).process(process);
  }

  static const void* CLAP_CC extension(const clap::Plugin* p, const char* id);
  static void CLAP_CC onMainThread(const clap::Plugin*) {}

  // audio-ports: one stereo bus each way, processed in place.
  static uint32_t CLAP_CC portCount(const clap::Plugin*, bool) { return 1; }
  // The pair id 0 names the port of the other direction, whose id is also 0, which tells the host
  // it may pass one buffer for both.
  static bool CLAP_CC portGet(const clap::Plugin*, uint32_t index, bool input, clap::AudioPortInfo* info) {
    if (index != 0 || !info) return false;
    std::memset(info, 0, sizeof *info);
    info->id = 0;
    copyText(input ? "Input" : "Output", info->name, sizeof info->name);
    info->flags = clap::kPortIsMain;
    info->channel_count = 2;
    info->port_type = clap::kPortStereo;
    info->in_place_pair = 0;
    return true;
  }

  // params
  static uint32_t CLAP_CC paramCount(const clap::Plugin* p) { return static_cast<uint32_t>(of(p).count_); }
  static bool CLAP_CC paramInfo(const clap::Plugin* p, uint32_t index, clap::ParamInfo* info);
  static bool CLAP_CC paramValue(const clap::Plugin* p, clap::Id id, double* value) {
    Plugin& self = of(p);
    if (!self.validId(id) || !value) return false;
    const int32_t i = static_cast<int32_t>(id);
    // An edition may keep a value beyond 0..1 (a VST 2 host stored it, a state
    // held it): a CLAP host is given the nearest end of the range.
    const float n = self.instance_->parameter(i);
    *value = self.plainOf(i, n > 0.0f ? (n < 1.0f ? n : 1.0f) : 0.0f);
    return true;
  }
  // Takes a plain value, normalises it and prints it as displayText does. NaN is refused, and so
  // is a buffer with no room for one character and its zero.
  static bool CLAP_CC valueToText(const clap::Plugin* p, clap::Id id, double value, char* text, uint32_t size) {
    Plugin& self = of(p);
    if (!self.validId(id) || !text || size < 2 || std::isnan(value)) return false;
    const int32_t i = static_cast<int32_t>(id);
    self.displayText(i, self.normalisedOf(i, value), text, size);
    return true;
  }
  // Parses in up to three stages: the text as given, then the text without its unit, then a search
  // around the result for a value that prints as the same text. Only the first two can fail the
  // call; without a match in the search the parsed value stands.
  static bool CLAP_CC textToValue(const clap::Plugin* p, clap::Id id, const char* text, double* value) {
    Plugin& self = of(p);
    if (!self.validId(id) || !text || !value) return false;
    const int32_t i = static_cast<int32_t>(id);
    float normalised = 0.0f;
    if (!self.instance_->parameterFromText(i, text, &normalised)) {
      // The text as value_to_text wrote it, the unit after the number.
      const char* unit = self.instance_->parameterSpec(i).unit;
      const size_t n = std::strlen(text), u = unit ? std::strlen(unit) : 0;
      // For "3.50 Hz" with the unit "Hz", n is 7 and u is 2: the text must end in the unit, have a
      // space at index 4 and hold something before it. The first 4 characters, "3.50", are then
      // parsed.
      if (!u || n <= u + 1 || std::strcmp(text + n - u, unit) != 0 || text[n - u - 1] != ' ') return false;
      std::string bare(text, n - u - 1);
      if (!self.instance_->parameterFromText(i, bare.c_str(), &normalised)) return false;
    }
    // A text shows a range of values (the classic's numbers are cut, not
    // rounded): take the one nearest the parsed value that shows as the text,
    // so text, value and text again agree.
    char shown[contract::kTextSize + 32];
    self.displayText(i, normalised, shown, sizeof shown);
    if (std::strcmp(shown, text) != 0) {
      // Searches upward first, then downward from the same start.
      for (float direction : {1.0f, -1.0f}) {
        float n = normalised;
        bool found = false;
        for (int step = 0; step < 64 && !found; ++step) {
          // One float step at a time, at most 64 each way. The targets 2 and -2 lie outside the
          // range, so n moves on at each step until the check below stops it at an end.
          n = std::nextafter(n, direction * 2.0f);
          if (!(n >= 0.0f && n <= 1.0f)) break;
          self.displayText(i, n, shown, sizeof shown);
          found = std::strcmp(shown, text) == 0;
        }
        if (found) {
          normalised = n;
          break;
        }
      }
    }
    *value = self.plainOf(i, normalised);
    return true;
  }
  // The route for parameter traffic when no block runs: events take effect at once, in list order,
  // their times ignored, and waiting editor gestures are sent back.
  static void CLAP_CC flush(const clap::Plugin* p, const clap::InputEvents* in, const clap::OutputEvents* out) {
    Plugin& self = of(p);
    if (in && in->size && in->get) {
      const uint32_t n = in->size(in);
      for (uint32_t k = 0; k < n; ++k) self.applyEvent(in->get(in, k));
    }
    if (out && out->try_push) self.sendEdits(out, 0);
  }

  // state, state-context
  static bool CLAP_CC stateSave(const clap::Plugin* p, const clap::OStream* stream) {
    return of(p).save(stream, contract::StateScope::kBank);
  }
  static bool CLAP_CC stateLoad(const clap::Plugin* p, const clap::IStream* stream) { return of(p).load(stream); }
  // A preset is the current program; a duplicate or a project, every program.
  static bool CLAP_CC contextSave(const clap::Plugin* p, const clap::OStream* stream, uint32_t context) {
    // The contexts are consecutive numbers, so one range check refuses any the code does not know.
    if (context < clap::kStateForPreset || context > clap::kStateForProject) return false;
    return of(p).save(stream, context == clap::kStateForPreset ? contract::StateScope::kProgram
                                                                : contract::StateScope::kBank);
  }
  // The context is only checked, not passed on: load works out from the bytes whether they hold a
  // bank or one program.
  static bool CLAP_CC contextLoad(const clap::Plugin* p, const clap::IStream* stream, uint32_t context) {
    if (context < clap::kStateForPreset || context > clap::kStateForProject) return false;
    return of(p).load(stream);
  }

  // latency, tail, render: nothing delayed, nothing after the input ends, the
  // same sound in real time and offline.
  static uint32_t CLAP_CC zero(const clap::Plugin*) { return 0; }
  static bool CLAP_CC hardRealtime(const clap::Plugin*) { return false; }
  // Accepts both known modes without storing anything, as the processing does not depend on the
  // mode.
  static bool CLAP_CC renderSet(const clap::Plugin*, int32_t mode) {
    return mode == clap::kRenderRealtime || mode == clap::kRenderOffline;
  }

  // gui
  static bool CLAP_CC guiSupported(const clap::Plugin* p, const char* api, bool floating) {
    return of(p).guiSupported(api, floating);
  }
  static bool CLAP_CC guiPreferred(const clap::Plugin* p, const char** api, bool* floating) {
    if (!api || !floating || !of(p).edition_.ui) return false;
#ifdef _WIN32
    *api = clap::kWindowApiWin32;
#else
    *api = clap::kWindowApiX11;
#endif
    *floating = false;
    return true;
  }
  static bool CLAP_CC guiCreate(const clap::Plugin* p, const char* api, bool floating) {
    return of(p).guiCreate(api, floating);
  }
  static void CLAP_CC guiDestroy(const clap::Plugin* p) { of(p).guiDestroy(); }
  static bool CLAP_CC guiScale(const clap::Plugin* p, double scale) {
    Plugin& self = of(p);
    // The bounds are exclusive and written as negations, so NaN is refused along with 0 and 100.
    if (!self.editor_ || !(scale > 0.0) || !(scale < 100.0)) return false;
    if (!self.editor_->setHostScale(scale)) return false;
    if (self.open_) self.editor_->idle();  // the window follows at its next idle: now
    return true;
  }
  // The size comes from the editor itself, so it fails before guiCreate, and also while the editor
  // reports an empty size.
  static bool CLAP_CC guiSize(const clap::Plugin* p, uint32_t* width, uint32_t* height) {
    Plugin& self = of(p);
    if (!self.editor_ || !width || !height) return false;
    int32_t w = 0, h = 0;
    self.editor_->size(&w, &h);
    if (w <= 0 || h <= 0) return false;
    *width = static_cast<uint32_t>(w);
    *height = static_cast<uint32_t>(h);
    return true;
  }
  static bool CLAP_CC guiCanResize(const clap::Plugin*) { return false; }
  static bool CLAP_CC guiHints(const clap::Plugin*, clap::GuiResizeHints*) { return false; }
  // The editor has one size at a scale: any asked size becomes it.
  static bool CLAP_CC guiAdjust(const clap::Plugin* p, uint32_t* width, uint32_t* height) {
    return guiSize(p, width, height);
  }
  // Nothing is resized here: the call succeeds only if the host asks for exactly the size the
  // editor has now. At 800 by 600, a request for 801 by 600 fails.
  static bool CLAP_CC guiSetSize(const clap::Plugin* p, uint32_t width, uint32_t height) {
    uint32_t w = 0, h = 0;
    return guiSize(p, &w, &h) && w == width && h == height;
  }
  static bool CLAP_CC guiParent(const clap::Plugin* p, const clap::Window* window) {
    return of(p).guiSetParent(window);
  }
  static bool CLAP_CC guiTransient(const clap::Plugin*, const clap::Window*) { return false; }
  static void CLAP_CC guiTitle(const clap::Plugin*, const char*) {}
  // Show and hide only report whether an editor exists; its window is opened in guiSetParent and
  // closed in guiDestroy.
  static bool CLAP_CC guiShow(const clap::Plugin* p) { return of(p).editor_ != nullptr; }
  static bool CLAP_CC guiHide(const clap::Plugin* p) { return of(p).editor_ != nullptr; }

  static void CLAP_CC onTimer(const clap::Plugin* p, clap::Id id) { of(p).hostTimer_.fire(id); }
  // The editor's connection has events: the idle reads them all.
  static void CLAP_CC onFd(const clap::Plugin* p, int fd, uint32_t) {
    Plugin& self = of(p);
    // An event for a descriptor no longer watched, or arriving before the window is open, is
    // ignored.
    if (self.editor_ && self.open_ && fd >= 0 && fd == self.watchedFd_) self.editor_->idle();
  }

  // remote-controls: a page per LFO, then the output stage's, eight at most each.
  static uint32_t CLAP_CC pageCount(const clap::Plugin* p);
  static bool CLAP_CC pageGet(const clap::Plugin* p, uint32_t index, clap::RemoteControlsPage* page);

  // preset-load: the factory programs, by their index.
  static bool CLAP_CC presetLoad(const clap::Plugin* p, uint32_t kind, const char* location, const char* key) {
    Plugin& self = of(p);
    char* end = nullptr;
    // The whole key must be a number: "12" parses to its end, "12x" leaves end at the x and is
    // refused, and an empty key is refused by the *key test. The result is range-checked before it
    // is narrowed to 32 bits.
    const long program = key ? std::strtol(key, &end, 10) : -1;
    const bool ok = kind == clap::kPresetLocationPlugin && !location && key && *key && end && !*end &&
                    program >= 0 && program < self.instance_->programCount();
    if (!ok) {
      if (self.hostPresets_ && self.hostPresets_->on_error)
        self.hostPresets_->on_error(self.host_, kind, location, key, 0, "no such program");
      return false;
    }
    // The program is in place before the host hears that it is loaded, so values it reads in
    // response are already the new ones.
    self.loadProgram(static_cast<int32_t>(program));
    if (self.hostPresets_ && self.hostPresets_->loaded) self.hostPresets_->loaded(self.host_, kind, location, key);
    return true;
  }
};

namespace {

// These tables are constants shared by all instances and outlive them; the host gets their
// addresses from extension. The order of the entries must follow the CLAP structs, as they are
// filled by position.
const clap::PluginAudioPorts kAudioPorts = {&Plugin::Calls::portCount, &Plugin::Calls::portGet};
const clap::PluginParams kParams = {&Plugin::Calls::paramCount,  &Plugin::Calls::paramInfo,
                                    &Plugin::Calls::paramValue,  &Plugin::Calls::valueToText,
                                    &Plugin::Calls::textToValue, &Plugin::Calls::flush};
const clap::PluginState kState = {&Plugin::Calls::stateSave, &Plugin::Calls::stateLoad};
const clap::PluginStateContext kStateContext = {&Plugin::Calls::contextSave, &Plugin::Calls::contextLoad};
const clap::PluginLatency kLatency = {&Plugin::Calls::zero};
const clap::PluginTail kTail = {&Plugin::Calls::zero};
const clap::PluginRender kRender = {&Plugin::Calls::hardRealtime, &Plugin::Calls::renderSet};
const clap::PluginGui kGui = {&Plugin::Calls::guiSupported, &Plugin::Calls::guiPreferred, &Plugin::Calls::guiCreate,
                              &Plugin::Calls::guiDestroy,   &Plugin::Calls::guiScale,     &Plugin::Calls::guiSize,
                              &Plugin::Calls::guiCanResize, &Plugin::Calls::guiHints,     &Plugin::Calls::guiAdjust,
                              &Plugin::Calls::guiSetSize,   &Plugin::Calls::guiParent,    &Plugin::Calls::guiTransient,
                              &Plugin::Calls::guiTitle,     &Plugin::Calls::guiShow,      &Plugin::Calls::guiHide};
const clap::PluginTimerSupport kTimer = {&Plugin::Calls::onTimer};
const clap::PluginPosixFdSupport kFd = {&Plugin::Calls::onFd};
const clap::PluginRemoteControls kRemoteControls = {&Plugin::Calls::pageCount, &Plugin::Calls::pageGet};
const clap::PluginPresetLoad kPresetLoad = {&Plugin::Calls::presetLoad};

}  // namespace

// Ids are compared by text, and an unknown one gives null.
const void* CLAP_CC Plugin::Calls::extension(const clap::Plugin* p, const char* id) {
  if (!id) return nullptr;
  if (same(id, clap::kExtAudioPorts)) return &kAudioPorts;
  if (same(id, clap::kExtParams)) return &kParams;
  if (same(id, clap::kExtState)) return &kState;
  if (same(id, clap::kExtStateContext)) return &kStateContext;
  if (same(id, clap::kExtLatency)) return &kLatency;
  if (same(id, clap::kExtTail)) return &kTail;
  if (same(id, clap::kExtRender)) return &kRender;
  if (same(id, clap::kExtRemoteControls) || same(id, clap::kExtRemoteControlsCompat)) return &kRemoteControls;
  if (same(id, clap::kExtPresetLoad) || same(id, clap::kExtPresetLoadCompat)) return &kPresetLoad;
  // Without an editor the gui, timer and descriptor tables are withheld, so the host has no way to
  // reach those calls.
  if (of(p).edition_.ui) {
    if (same(id, clap::kExtGui)) return &kGui;
    if (same(id, clap::kExtTimerSupport)) return &kTimer;
#ifndef _WIN32
    if (same(id, clap::kExtPosixFdSupport)) return &kFd;
#endif
  }
  return nullptr;
}

// The index is also the parameter's id. The struct is cleared before the index is checked, so a
// failed call leaves zeros and not stale data.
bool CLAP_CC Plugin::Calls::paramInfo(const clap::Plugin* p, uint32_t index, clap::ParamInfo* info) {
  Plugin& self = of(p);
  if (!info) return false;
  std::memset(info, 0, sizeof *info);
  if (!self.validId(index)) return false;
  const int32_t i = static_cast<int32_t>(index);
  const contract::ParameterSpec& spec = self.instance_->parameterSpec(i);
  info->id = index;
  uint32_t flags = 0;
  if (spec.flags & contract::kAutomatable) flags |= clap::kParamIsAutomatable;
  // A list is both stepped and an enum, which lets a host offer its choices by name.
  if (spec.flags & contract::kList) flags |= clap::kParamIsStepped | clap::kParamIsEnum;
  if (spec.flags & contract::kPeriodic) flags |= clap::kParamIsPeriodic;
  if (spec.flags & contract::kModulatable) flags |= clap::kParamIsModulatable;
  info->flags = flags;
  copyText(spec.name, info->name, sizeof info->name);
  if (spec.group > 0)
    std::snprintf(info->module, sizeof info->module, "LFO %d", static_cast<int>(spec.group));
  else
    copyText("Output", info->module, sizeof info->module);
  // The ends come from the same conversion as the values, so they agree with paramValue. A list
  // with steps 5 runs from 0 to 5, six choices.
  info->min_value = self.plainOf(i, 0.0);
  info->max_value = self.plainOf(i, 1.0);
  info->default_value = self.plainOf(i, spec.defaultValue);
  return true;
}

namespace {

// The parameters of each page: those of one group, eight at a time.
struct Page {
  int32_t group;
  int32_t part;  // which eight of the group
  // Index of the page's first parameter; pageGet starts its scan here.
  int32_t first;
};

// Walks the groups in the order 1, 2, 3, 0, so the output stage comes last. A page opens at each
// eighth member: a group of ten gives part 0 from its first member and part 1 from its ninth.
// Members need not have neighbouring indices. A parameter in any other group gets no page.
uint32_t pagesOf(const contract::Instance& instance, int32_t count, Page* pages, uint32_t most) {
  uint32_t n = 0;
  const int32_t order[] = {1, 2, 3, 0};
  for (int32_t group : order) {
    int32_t inGroup = 0;
    for (int32_t i = 0; i < count; ++i) {
      if (instance.parameterSpec(i).group != group) continue;
      if (inGroup % static_cast<int32_t>(clap::kRemoteControlsCount) == 0 && n < most)
        pages[n++] = Page{group, inGroup / static_cast<int32_t>(clap::kRemoteControlsCount), i};
      ++inGroup;
    }
  }
  return n;
}

// Bounds the arrays on the stack in pageCount and pageGet. Both use the same limit, so each index
// below the reported count can be fetched.
constexpr uint32_t kMostPages = 16;

}  // namespace

uint32_t CLAP_CC Plugin::Calls::pageCount(const clap::Plugin* p) {
  Plugin& self = of(p);
  Page pages[kMostPages];
  return pagesOf(*self.instance_, self.count_, pages, kMostPages);
}

// The page list is worked out afresh on each call, in the same order as for pageCount, so nothing
// has to be kept in step with it.
bool CLAP_CC Plugin::Calls::pageGet(const clap::Plugin* p, uint32_t index, clap::RemoteControlsPage* page) {
  Plugin& self = of(p);
  Page pages[kMostPages];
  const uint32_t n = pagesOf(*self.instance_, self.count_, pages, kMostPages);
  if (!page || index >= n) return false;
  std::memset(page, 0, sizeof *page);
  const Page& at = pages[index];
  copyText(at.group > 0 ? "LFOs" : "Output", page->section_name, sizeof page->section_name);
  page->page_id = index;
  // The parts of the output group are numbered from the second on: "Output", then "Output 2".
  if (at.group > 0)
    std::snprintf(page->page_name, sizeof page->page_name, "LFO %d", static_cast<int>(at.group));
  else if (at.part == 0)
    copyText("Output", page->page_name, sizeof page->page_name);
  else
    std::snprintf(page->page_name, sizeof page->page_name, "Output %d", static_cast<int>(at.part + 1));
  uint32_t slot = 0;
  // Skips parameters of other groups in between and stops after eight, which is where the group's
  // next page begins.
  for (int32_t i = at.first; i < self.count_ && slot < clap::kRemoteControlsCount; ++i)
    if (self.instance_->parameterSpec(i).group == at.group) page->param_ids[slot++] = static_cast<clap::Id>(i);
  // Slots left over are marked invalid, because 0 is a real parameter id here.
  for (; slot < clap::kRemoteControlsCount; ++slot) page->param_ids[slot] = clap::kInvalidId;
  page->is_for_preset = false;
  return true;
}

// ---- The instance -----------------------------------------------------------

const clap::Plugin* Plugin::create(const ModuleEdition& edition, const clap::Host* host) {
  Plugin* plugin = new (std::nothrow) Plugin(edition, host);
  if (!plugin) return nullptr;
  // The constructor reports failure by leaving instance_ empty, so the half-made object is deleted
  // and the host gets null.
  if (!plugin->instance_) {
    delete plugin;
    return nullptr;
  }
  // The host receives the struct embedded in the object, not a separate allocation; its destroy
  // call frees both.
  return &plugin->plugin_;
}

Plugin::Plugin(const ModuleEdition& edition, const clap::Host* host)
    : edition_(edition),
      host_(host),
      plugin_{&edition.descriptor,
              this,
              &Calls::init,
              &Calls::destroy,
              &Calls::activate,
              &Calls::deactivate,
              &Calls::startProcessing,
              &Calls::stopProcessing,
              &Calls::reset,
              &Calls::process,
              &Calls::extension,
              &Calls::onMainThread} {
  // Only the instance is made here. The host pointer is stored but not called, which has to wait
  // for init.
  instance_.reset(edition.edition->createInstance());
  if (!instance_) return;
  count_ = instance_->parameterCount();
  try {
    // One offset per parameter, all zero, sized once so that the audio thread can index it without
    // allocating.
    modulation_.assign(static_cast<size_t>(count_), 0.0);
  } catch (const std::bad_alloc&) {
    // Dropping the instance is the signal that makes create fail.
    instance_.reset();
  }
}

// A host may destroy the plug-in without closing its editor first; the window, timer and link must
// go while the instance they use still exists.
Plugin::~Plugin() { guiDestroy(); }

double Plugin::plainOf(int32_t index, double normalised) const {
  const contract::ParameterSpec& spec = instance_->parameterSpec(index);
  if (spec.flags & contract::kList) return std::floor(normalised * spec.steps + 0.5);
  return spec.plainOffset + spec.plainScale * normalised;
}

// The inverse of plainOf, held to 0..1. With steps 4, a plain 2.7 is cut to choice 2 and gives
// 0.5. A list without steps or a zero scale gives 0 rather than a division by zero.
float Plugin::normalisedOf(int32_t index, double plain) const {
  const contract::ParameterSpec& spec = instance_->parameterSpec(index);
  double n;
  if (spec.flags & contract::kList) {
    // Stepped values are cast by truncation, as the format says.
    const double choice = std::trunc(plain);
    n = spec.steps > 0 ? choice / spec.steps : 0.0;
  } else {
    n = spec.plainScale != 0.0 ? (plain - spec.plainOffset) / spec.plainScale : 0.0;
  }
  if (!(n > 0.0)) return 0.0f;  // NaN too
  return n < 1.0 ? static_cast<float>(n) : 1.0f;
}

void Plugin::expectThread(bool audio, const char* call) const {
#ifndef NDEBUG
  // Debug builds only, and only if the host offers the thread-check extension; a missing check
  // function counts as the right thread.
  if (!hostThreads_) return;
  const bool right = audio ? !hostThreads_->is_audio_thread || hostThreads_->is_audio_thread(host_)
                           : !hostThreads_->is_main_thread || hostThreads_->is_main_thread(host_);
  // Logged before the assert, so the host's log names the call even when the assert stops the
  // process.
  if (!right && hostLog_ && hostLog_->log) hostLog_->log(host_, clap::kLogHostMisbehaving, call);
  assert(right && "a CLAP call on the wrong thread");
#else
  (void)audio;
  (void)call;
#endif
}

// The full text, a number with its unit after it where it has none of its own.
void Plugin::displayText(int32_t index, float normalised, char* text, size_t size) const {
  char full[contract::kTextSize] = {};
  instance_->parameterText(index, normalised, contract::TextForm::kFull, full, sizeof full);
  const char* unit = instance_->parameterSpec(index).unit;
  // strchr also finds the closing zero, so an empty text would pass as a number without the second
  // test. "3.50" with the unit "Hz" becomes "3.50 Hz"; "Off" stays as it is, and so does a text
  // that already holds its unit. textToValue undoes exactly this form, with one space before the
  // unit.
  const bool number = std::strchr("0123456789+-.", full[0]) && full[0];
  if (number && unit && *unit && !std::strstr(full, unit))
    std::snprintf(text, size, "%s %s", full, unit);
  else
    copyText(full, text, size);
}

// ---- Processing -------------------------------------------------------------

// The heard value is the stored one plus the host's offset, in plain units;
// a phase wraps, anything else stops at its range's ends.
void Plugin::applyHeard(int32_t index) {
  // Reads the stored value and hands the result to setHeard only, so modulation never ends up in
  // what the host reads back or saves.
  const float base = instance_->parameter(index);
  const double offset = modulation_[static_cast<size_t>(index)];
  // Without an offset the stored value is passed on untouched, free of the rounding a trip through
  // plain units could add.
  if (offset == 0.0) {
    instance_->setHeard(index, base);
    return;
  }
  const contract::ParameterSpec& spec = instance_->parameterSpec(index);
  const double plain = plainOf(index, base) + offset;
  double n = spec.plainScale != 0.0 ? (plain - spec.plainOffset) / spec.plainScale : 0.0;
  // Subtracting the floor wraps in both directions: 1.25 becomes 0.25 and -0.25 becomes 0.75.
  if (spec.flags & contract::kPeriodic)
    n -= std::floor(n);
  else
    n = n > 0.0 ? (n < 1.0 ? n : 1.0) : 0.0;
  instance_->setHeard(index, static_cast<float>(n));
}

// Value and modulation events outside a block (flush), or at a cut inside one.
void Plugin::applyEvent(const clap::EventHeader* event) {
  // Each event is cast only after its type and its size say that the full struct is there; others
  // are ignored.
  if (!event || event->space_id != clap::kCoreEventSpace) return;
  if (event->type == clap::kEventParamValue && event->size >= sizeof(clap::EventParamValue)) {
    const auto& e = *reinterpret_cast<const clap::EventParamValue*>(event);
    if (!validId(e.param_id) || std::isnan(e.value)) return;
    const int32_t i = static_cast<int32_t>(e.param_id);
    instance_->setParameter(i, normalisedOf(i, e.value));
    // With an offset in force, the heard value must be worked out again from the new stored one.
    if (modulation_[static_cast<size_t>(i)] != 0.0) applyHeard(i);
  } else if (event->type == clap::kEventParamMod && event->size >= sizeof(clap::EventParamMod)) {
    const auto& e = *reinterpret_cast<const clap::EventParamMod*>(event);
    // An infinite or NaN amount is refused because it would stay in modulation_ and spoil each
    // later block.
    if (!validId(e.param_id) || !std::isfinite(e.amount)) return;
    const int32_t i = static_cast<int32_t>(e.param_id);
    const contract::ParameterSpec& spec = instance_->parameterSpec(i);
    if (!(spec.flags & contract::kModulatable)) return;
    // The amount replaces the earlier offset and is not added to it; 0 ends the modulation.
    modulation_[static_cast<size_t>(i)] = e.amount;
    applyHeard(i);
  }
}

clap::ProcessStatus Plugin::process(const clap::Process* process) {
  // Runs one block: checks the output, refreshes modulated values, then walks the events and
  // renders the stretches between cuts through processPiece. From here on, from is the first frame
  // not yet rendered, and changes_ holds the value changes that fall after it.
  if (!process || !active_) return clap::kProcessError;
  const uint32_t frames = process->frames_count;
  const bool audio = process->audio_outputs_count >= 1 && process->audio_outputs &&
                     process->audio_outputs[0].channel_count >= 2 && process->audio_outputs[0].data32 &&
                     process->audio_outputs[0].data32[0] && process->audio_outputs[0].data32[1];
  if (!audio) return clap::kProcessError;

  // The editor may have set a modulated value: the sound keeps hearing the offset.
  for (int32_t i = 0; i < count_; ++i)
    if (modulation_[static_cast<size_t>(i)] != 0.0) applyHeard(i);

  // Each block brings its own transport or none; the position given with the block counts from its
  // frame 0.
  hasTransport_ = process->transport != nullptr;
  if (hasTransport_) transport_ = transportOf(*process->transport);
  transportFrom_ = 0;

  const clap::InputEvents* in = process->in_events;
  const uint32_t eventCount = in && in->size && in->get ? in->size(in) : 0;
  uint32_t from = 0;
  changes_.clear();
  for (uint32_t k = 0; k < eventCount; ++k) {
    const clap::EventHeader* event = in->get(in, k);
    if (!event || event->space_id != clap::kCoreEventSpace) continue;
    // Late or unordered events take effect as soon as they can.
    uint32_t at = event->time < frames ? event->time : (frames ? frames - 1 : 0);
    // A time may not lie before the last cut, as those frames are already rendered. In a block of
    // 64 frames an event at 100 is moved to 63, and one at 10 after a cut at 32 is moved to 32.
    if (at < from) at = from;
    if (event->type == clap::kEventParamValue && event->size >= sizeof(clap::EventParamValue)) {
      const auto& e = *reinterpret_cast<const clap::EventParamValue*>(event);
      if (!validId(e.param_id) || std::isnan(e.value)) continue;
      const int32_t i = static_cast<int32_t>(e.param_id);
      // A modulated value is applied at a cut, so the offset stays on it.
      if (modulation_[static_cast<size_t>(i)] != 0.0 || changes_.size() == kMaxChanges) {
        // Rendering up to the event also empties changes_, so the value lands after all earlier
        // ones. The same path makes room when the list is full: the 257th change cuts the block
        // and is applied directly.
        processPiece(process, from, at);
        from = at;
        applyEvent(event);
        continue;
      }
      // Frames are counted from the start of the piece: with from at 100, an event at 130 is
      // stored as 30.
      changes_.push_back(contract::ParameterChange{static_cast<int32_t>(at - from), i, normalisedOf(i, e.value)});
    } else if (event->type == clap::kEventParamMod || event->type == clap::kEventTransport) {
      // Neither kind fits in the list of value changes, so the frames before the event are
      // rendered first, under the old offset or transport.
      processPiece(process, from, at);
      from = at;
      if (event->type == clap::kEventParamMod) {
        applyEvent(event);
      } else if (event->size >= sizeof(clap::EventTransport)) {
        transport_ = transportOf(*reinterpret_cast<const clap::EventTransport*>(event));
        hasTransport_ = true;
        // The new position holds at this frame; later pieces count their distance from here.
        transportFrom_ = at;
      }
    }
  }
  // Renders what follows the last cut. It is also called for a block of no frames, where it still
  // applies the collected changes.
  processPiece(process, from, frames);
  // Editor gestures go out once per block, stamped with frame 0.
  sendEdits(process->out_events, 0);
  return clap::kProcessContinue;
}

void Plugin::processPiece(const clap::Process* process, uint32_t from, uint32_t to) {
  if (to <= from) {
    // No frames left: the changes still take effect.
    for (const contract::ParameterChange& c : changes_) instance_->setParameter(c.index, c.value);
    // Emptied so that the next piece does not apply them a second time.
    changes_.clear();
    return;
  }
  const clap::AudioBuffer& out = process->audio_outputs[0];
  // Anything short of two usable float channels counts as no input.
  const bool hasInput = process->audio_inputs_count >= 1 && process->audio_inputs &&
                        process->audio_inputs[0].channel_count >= 2 && process->audio_inputs[0].data32 &&
                        process->audio_inputs[0].data32[0] && process->audio_inputs[0].data32[1];
  contract::ProcessBlock block;
  if (hasInput) {
    block.in[0] = process->audio_inputs[0].data32[0] + from;
    block.in[1] = process->audio_inputs[0].data32[1] + from;
  } else {
    // No input: silence in, computed in place on the output.
    std::memset(out.data32[0] + from, 0, (to - from) * sizeof(float));
    // Only this piece's frames are cleared; the output before it already holds finished sound.
    std::memset(out.data32[1] + from, 0, (to - from) * sizeof(float));
    block.in[0] = out.data32[0] + from;
    block.in[1] = out.data32[1] + from;
  }
  block.out[0] = out.data32[0] + from;
  block.out[1] = out.data32[1] + from;
  block.frames = static_cast<int32_t>(to - from);
  block.replacing = true;
  // Changes at the piece's end are heard from the next piece on.
  const int32_t length = static_cast<int32_t>(to - from);
  // Counts the leading changes inside the piece. In a piece of 64 frames a change at 63 goes with
  // the block, while one at 64 is set after rendering, by the loop below.
  size_t inside = 0;
  while (inside < changes_.size() && changes_[inside].frame < length) ++inside;
  block.changes = inside ? changes_.data() : nullptr;
  block.changeCount = static_cast<int32_t>(inside);
  contract::Transport now;
  if (hasTransport_) {
    // Moves the last known transport on to this piece: one received at frame 32 is advanced by 64
    // frames for a piece starting at 96.
    now = contract::transportAfter(transport_, static_cast<int32_t>(from - transportFrom_), sampleRate_);
    // Only a start or stop counts as changed. wasPlaying_ is updated with each piece, so the flag
    // is up in the first piece after it and down in the next.
    now.changed = now.playing != wasPlaying_;
    wasPlaying_ = now.playing;
    block.transport = &now;
  }
  instance_->process(block);
  for (size_t k = inside; k < changes_.size(); ++k) instance_->setParameter(changes_[k].index, changes_[k].value);
  changes_.clear();
}

// Copies only the fields whose flags the host has set; the rest keep the defaults of
// contract::Transport.
contract::Transport Plugin::transportOf(const clap::EventTransport& e) const {
  contract::Transport t;
  t.playing = (e.flags & clap::kTransportIsPlaying) != 0;
  t.sampleRate = sampleRate_;
  // At 48000 frames a second, a product of 47999.99998 becomes 48000 and not 47999.
  if (e.flags & clap::kTransportHasSecondsTimeline) {
    // Whole frames, as hosts count them: the fixed point's rounding would
    // otherwise break the run of positions from block to block.
    t.samplePosition = std::floor(fromFixed(e.song_pos_seconds) * sampleRate_ + 0.5);
  }
  if (e.flags & clap::kTransportHasBeatsTimeline) {
    t.hasBeats = true;
    t.beats = fromFixed(e.song_pos_beats);
    t.hasBar = true;
    t.barStartBeats = fromFixed(e.bar_start);
    // The loop's ends are read as beats, so a loop is reported only along with a beats timeline.
    if (e.flags & clap::kTransportIsLoopActive) {
      t.looping = true;
      t.loopStartBeats = fromFixed(e.loop_start_beats);
      t.loopEndBeats = fromFixed(e.loop_end_beats);
    }
  }
  // A tempo of zero, below zero or not finite is treated as not given, and a meter with a zero
  // part likewise below.
  if ((e.flags & clap::kTransportHasTempo) && std::isfinite(e.tempo) && e.tempo > 0.0) {
    t.hasTempo = true;
    t.tempo = e.tempo;
  }
  if ((e.flags & clap::kTransportHasTimeSignature) && e.tsig_num > 0 && e.tsig_denom > 0) {
    t.hasMeter = true;
    t.meterNumerator = e.tsig_num;
    t.meterDenominator = e.tsig_denom;
  }
  return t;
}

// ---- The editor's gestures, to the host -----------------------------------------

void Plugin::queueEdit(uint16_t type, int32_t index, double value) {
  // A ring with one writer, here, and one reader, sendEdits. The counters only grow and the slot
  // is the remainder, so their difference is the number waiting. The acquire on the reader's
  // counter makes sure it has finished with a slot before that slot is used again.
  const uint32_t written = editsWritten_.load(std::memory_order_relaxed);
  if (written - editsRead_.load(std::memory_order_acquire) >= kEditSlots) return;  // full: the host is not listening
  edits_[written % kEditSlots] = Edit{type, index, value};
  // The release comes after the slot is filled, so a reader that sees the new count also sees the
  // whole edit.
  editsWritten_.store(written + 1, std::memory_order_release);
  // Asks for a flush, so that the edit gets out even when no blocks are being processed.
  if (hostParams_ && hostParams_->request_flush) hostParams_->request_flush(host_);
}

void Plugin::beginEdit(int32_t index) { queueEdit(clap::kEventParamGestureBegin, index, 0.0); }
// The editor speaks in normalised values and the host in plain ones, so the conversion is made
// before queueing.
void Plugin::automate(int32_t index, float value) { queueEdit(clap::kEventParamValue, index, plainOf(index, value)); }
void Plugin::endEdit(int32_t index) { queueEdit(clap::kEventParamGestureEnd, index, 0.0); }

// The editor asks and the host decides; without the gui extension or with an empty size the answer
// is no.
bool Plugin::requestSize(int32_t width, int32_t height) {
  if (!hostGui_ || !hostGui_->request_resize || width <= 0 || height <= 0) return false;
  return hostGui_->request_resize(host_, static_cast<uint32_t>(width), static_cast<uint32_t>(height));
}

void Plugin::sendEdits(const clap::OutputEvents* out, uint32_t time) {
  if (!out || !out->try_push) return;
  // Only this side writes editsRead_, so a relaxed load is enough for it; the acquire on the other
  // counter pairs with the release in queueEdit.
  uint32_t read = editsRead_.load(std::memory_order_relaxed);
  const uint32_t written = editsWritten_.load(std::memory_order_acquire);
  for (; read != written; ++read) {
    const Edit& edit = edits_[read % kEditSlots];
    if (edit.type == clap::kEventParamValue) {
      clap::EventParamValue e;
      std::memset(&e, 0, sizeof e);
      e.header = clap::EventHeader{sizeof e, time, clap::kCoreEventSpace, clap::kEventParamValue, 0};
      e.param_id = static_cast<clap::Id>(edit.index);
      // -1 marks note, port, channel and key as not given: the value is for the parameter as a
      // whole.
      e.note_id = -1;
      e.port_index = e.channel = e.key = -1;
      e.value = edit.value;
      // An edit the host has no room for stays queued, and the order is kept. If the edits 10 to
      // 14 wait and 12 is refused, reading resumes at 12 next time.
      if (!out->try_push(out, &e.header)) break;
    } else {
      clap::EventParamGesture e;
      std::memset(&e, 0, sizeof e);
      e.header = clap::EventHeader{sizeof e, time, clap::kCoreEventSpace, edit.type, 0};
      e.param_id = static_cast<clap::Id>(edit.index);
      if (!out->try_push(out, &e.header)) break;
    }
  }
  // Released only after the slots have been read, which hands them back to queueEdit.
  editsRead_.store(read, std::memory_order_release);
}

// ---- State and programs -----------------------------------------------------------

bool Plugin::readAll(const clap::IStream* stream, std::vector<uint8_t>* bytes) {
  if (!stream || !stream->read) return false;
  uint8_t piece[4096];
  for (;;) {
    // A read may give fewer bytes than asked, so it goes on until 0, the end of the stream. A
    // negative count, one larger than the buffer, or a total past the limit fails before anything
    // is copied.
    const int64_t n = stream->read(stream, piece, sizeof piece);
    if (n == 0) return true;
    if (n < 0 || n > static_cast<int64_t>(sizeof piece) || bytes->size() + static_cast<size_t>(n) > kMostStateBytes)
      return false;
    bytes->insert(bytes->end(), piece, piece + n);
  }
}

bool Plugin::load(const clap::IStream* stream) {
  expectThread(false, "state load");
  std::vector<uint8_t> bytes;
  try {
    // An empty stream is a failure, not a state without content.
    if (!readAll(stream, &bytes) || bytes.empty()) return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  // A whole bank (state, a duplicate, a project) or one program (a preset).
  if (!instance_->loadState(contract::StateScope::kBank, bytes.data(), bytes.size()) &&
      !instance_->loadState(contract::StateScope::kProgram, bytes.data(), bytes.size()))
    return false;
  // The host may be showing the old values, so it is told to read both values and texts again.
  if (hostParams_ && hostParams_->rescan) hostParams_->rescan(host_, clap::kRescanValues | clap::kRescanText);
  return true;
}

bool Plugin::save(const clap::OStream* stream, contract::StateScope scope) {
  expectThread(false, "state save");
  if (!stream || !stream->write) return false;
  std::vector<uint8_t> bytes;
  try {
    bytes = instance_->saveState(scope);
  } catch (const std::bad_alloc&) {
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const int64_t n = stream->write(stream, bytes.data() + done, bytes.size() - done);
    // A stream may take only part: of 10000 bytes it may accept 4096, and the next write starts at
    // offset 4096. No progress, an error, or a count beyond what was offered ends the save as
    // failed.
    if (n <= 0 || static_cast<uint64_t>(n) > bytes.size() - done) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

void Plugin::loadProgram(int32_t program) {
  instance_->setProgram(program);
  if (hostParams_ && hostParams_->rescan) hostParams_->rescan(host_, clap::kRescanValues | clap::kRescanText);
  // The program change alters what a save would write, so the host is told that its stored state
  // is out of date.
  if (hostState_ && hostState_->mark_dirty) hostState_->mark_dirty(host_);
}

// ---- The editor ---------------------------------------------------------------------

bool Plugin::guiSupported(const char* api, bool floating) const {
  // The editor can only be embedded in a window the host provides, so a floating one is refused.
  if (floating || !edition_.ui) return false;
#ifdef _WIN32
  return same(api, clap::kWindowApiWin32);
#else
  // Without the host's timer the editor would never draw nor answer the mouse.
  return same(api, clap::kWindowApiX11) && hostTimers_ && hostTimers_->register_timer &&
         hostTimers_->unregister_timer;
#endif
}

bool Plugin::guiCreate(const char* api, bool floating) {
  expectThread(false, "gui create");
  // One editor at a time: a second create fails until guiDestroy has run. The host's timer counts
  // towards support on X11, so init must have run before.
  if (editor_ || !guiSupported(api, floating)) return false;
  try {
    // Made before the editor, which is given a pointer to it, and dropped again if the editor
    // cannot be made. No window exists yet after this; guiSetParent opens it.
    link_.reset(new contract::InstanceLink(*instance_, *this));
  } catch (const std::bad_alloc&) {
    return false;
  }
  editor_.reset(edition_.ui->createEditor(link_.get(), instance_.get(), 0.0));
  if (!editor_) {
    link_.reset();
    return false;
  }
  return true;
}

// The order matters: first the host stops watching the descriptor and the tick ends, so that
// neither can reach an editor that is going away. Then the window closes, the editor is freed, and
// last the link it points to. Without an editor the call does nothing, so a repeat is harmless.
void Plugin::guiDestroy() {
  if (!editor_) return;
  watchEditorFd(false);
  idle_.reset();
  if (open_) editor_->close();
  open_ = false;
  editor_.reset();
  link_.reset();
}

bool Plugin::HostTimer::startTimer(unsigned intervalMs, const gui::IdleTimer::Tick* tick) {
  const clap::HostTimerSupport* timers = plugin_.hostTimers_;
  // One tick at a time: a second start fails while tick_ is set. The host writes the timer's id
  // into id_, which stopTimer needs to end it.
  if (tick_ || !timers || !timers->register_timer || !timers->register_timer(plugin_.host_, intervalMs, &id_))
    return false;
  tick_ = tick;
  return true;
}

void Plugin::HostTimer::stopTimer() {
  // tick_ is set only after a successful registration, so past this line hostTimers_ is known to
  // be there.
  if (!tick_) return;
  plugin_.hostTimers_->unregister_timer(plugin_.host_, id_);
  tick_ = nullptr;
  id_ = clap::kInvalidId;
}

bool Plugin::guiSetParent(const clap::Window* window) {
  expectThread(false, "gui set_parent");
  if (!editor_ || !window) return false;
  void* parent = nullptr;
#ifdef _WIN32
  if (!same(window->api, clap::kWindowApiWin32)) return false;
  parent = window->win32;
#else
  if (!same(window->api, clap::kWindowApiX11)) return false;
  parent = reinterpret_cast<void*>(static_cast<uintptr_t>(window->x11));
#endif
  // A failed open leaves open_ as it was and starts no tick.
  if (!parent || !editor_->open(parent)) return false;
  open_ = true;
  // A tick already running is kept if the host sets a parent again.
  if (!idle_) {
    contract::Editor* editor = editor_.get();
    // The callback holds a bare pointer to the editor, which is why guiDestroy drops idle_ before
    // it frees the editor.
    idle_ = gui::IdleTimer::start(kIdleMs, [editor] { editor->idle(); }, &hostTimer_);
    if (!idle_) {
      // Without its tick the editor would never draw nor answer the mouse.
      editor_->close();
      open_ = false;
      return false;
    }
  }
  // Last, once the window is open, as the editor is asked for its descriptor here.
  watchEditorFd(true);
  return true;
}

// Where the host watches file descriptors, the editor's X11 events are read
// as they come, not only at the next tick; for reading only (a connection is
// almost always writable, which would wake the host for ever).
void Plugin::watchEditorFd(bool watch) {
  // The old registration goes first in either case, so a second call with true never leaves two
  // descriptors watched.
  if (watchedFd_ >= 0 && hostFds_ && hostFds_->unregister_fd) hostFds_->unregister_fd(host_, watchedFd_);
  watchedFd_ = -1;
  // A host that can register but not unregister is not used, because the watch could not be ended
  // before the editor goes. The tick alone then drives the editor.
  if (!watch || !editor_ || !hostFds_ || !hostFds_->register_fd || !hostFds_->unregister_fd) return;
  const int fd = editor_->eventFd();
  if (fd >= 0 && hostFds_->register_fd(host_, fd, clap::kFdRead)) watchedFd_ = fd;
}

}  // namespace orbivane_clap
