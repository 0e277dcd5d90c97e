/*
 * Runs VST 2 effects as a host would and logs what they ask of it. A module yields an entry point,
 * Plugin::create calls it with hostCallback, and callbacks are then routed to the Plugin they
 * belong to and answered there. The routing rests on a locked registry plus two thread-local
 * pointers, for creation and for processing. Timeline supplies the position for time requests, and
 * processOnTimeline moves it on. A Module has to outlive its Plugins, whose code may sit in the
 * loaded library.
 */
#include "vst_host.h"

#include "executable_folder.h"
#include "shared_library.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace vsthost {

namespace {

// Guards registry(), whose pointers own nothing: Plugin::create adds an entry and Plugin::close
// removes it.
std::mutex registryMutex;
std::map<AEffect*, Plugin*>& registry() {
  static std::map<AEffect*, Plugin*> plugins;
  return plugins;
}
// The instance whose `main` is running: callbacks then come with a null effect.
thread_local Plugin* creating = nullptr;
// The instance whose process routine runs on this thread: its callbacks (the
// time info) find it without the registry's lock.
thread_local Plugin* processing = nullptr;

// An effect that is neither processing here nor registered falls to the instance being created on
// this thread; without one the answer is 0. The registry lock is dropped before answer() runs, so
// a callback nested inside it can take the lock again.
VstIntPtr VSTCALLBACK hostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) {
  Plugin* plugin = processing && processing->effect() == effect ? processing : nullptr;
  if (!plugin) {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto found = registry().find(effect);
    if (found != registry().end()) plugin = found->second;
  }
  if (!plugin) plugin = creating;
  return plugin ? plugin->answer(opcode, index, value, ptr, opt) : 0;
}

#ifndef _WIN32
// The first bytes of a file, for telling the loader's failures apart.
std::string fileStart(const std::string& path, size_t bytes) {
  std::string start(bytes, '\0');
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::string();
  // A short file gives a short string, so check the size before indexing into it.
  start.resize(std::fread(&start[0], 1, bytes, file));
  std::fclose(file);
  return start;
}

// Why dlopen refused a file, in a user's words first and the loader's after.
std::string loadFailure(const std::string& path, const char* loaderWords) {
  std::string words = loaderWords ? loaderWords : "";
  // Drops a leading path from the loader's message, since Module::load names the path itself.
  if (words.compare(0, path.size() + 2, path + ": ") == 0) words.erase(0, path.size() + 2);
  constexpr size_t kClass = 4, kMachine = 18;  // offsets in an ELF header
  const std::string start = fileStart(path, kMachine + 2);
  const std::string own = fileStart("/proc/self/exe", kMachine + 2);
  std::string reason;
  // E is a hex digit, so the ELF literal is split to keep it out of the \x7f escape. The size
  // comparison comes before the indexing and covers files under 20 bytes and an unreadable
  // /proc/self/exe. A module matching in class and machine leaves reason empty, and the loader's
  // words stand alone.
  if (start.compare(0, 2, "MZ") == 0)
    reason = "a Windows module, not one for this system";
  else if (start.compare(0, 4, "\x7f" "ELF") != 0)
    reason = "not a loadable module";
  else if (own.size() == start.size() &&
           (start[kClass] != own[kClass] || start.compare(kMachine, 2, own, kMachine, 2) != 0))
    reason = "a module for another architecture";
  if (reason.empty()) return words;
  return words.empty() ? reason : reason + " (" + words + ")";
}
#endif

}  // namespace

std::unique_ptr<Module> Module::load(const std::string& path, std::string* error) {
#ifdef _WIN32
  HMODULE handle = LoadLibraryA(path.c_str());
  if (!handle) {
    // Taken first, before another API call can overwrite the thread's error code.
    const DWORD code = GetLastError();
    char words[256] = {};
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, words,
                   sizeof(words), nullptr);
    std::string reason = words;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
      reason.pop_back();
    *error = "cannot load module " + path + ": " + (reason.empty() ? "" : reason + " ") + "(error " +
             std::to_string(code) + ")";
    return nullptr;
  }
  auto entry = reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(handle, "main")));
  if (!entry) {
    FreeLibrary(handle);
    *error = "module " + path + " has no entry point main";
    return nullptr;
  }
  return std::unique_ptr<Module>(new Module(handle, entry, path));
#else
  // A name without a slash would be looked for in the library search path
  // rather than taken as the file it names.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first call.
  // RTLD_LOCAL keeps the module's symbols out of lookups by libraries loaded later.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const std::string reason = loadFailure(file, dlerror());
    *error = "cannot load module " + path + (reason.empty() ? std::string() : ": " + reason);
    return nullptr;
  }
  auto entry = reinterpret_cast<EntryPoint>(dlsym(handle, "main"));
  if (!entry) {
    dlclose(handle);
    *error = "module " + path + " has no entry point main";
    return nullptr;
  }
  return std::unique_ptr<Module>(new Module(handle, entry, path));
#endif
}

// The null handle records that no library was loaded; the destructor passes it to closeLibrary
// like any other.
std::unique_ptr<Module> Module::linked(EntryPoint entry, const std::string& name) {
  return std::unique_ptr<Module>(new Module(nullptr, entry, name));
}

Module::~Module() { orbivane::closeLibrary(handle_); }

using orbivane::executableFolder;

std::string modulePathBeside(const std::string& stem) {
#ifdef _WIN32
  return executableFolder() + stem + ".dll";
#else
  return executableFolder() + stem + ".so";
#endif
}

std::string defaultModulePath(const std::string& installed) {
  const std::string beside = modulePathBeside("orbivane");
  // A module beside the executable wins over the installed one. With nothing installed its path is
  // returned even if no file is there, leaving Module::load to report the failure.
  if (installed.empty() || std::ifstream(beside).good()) return beside;
  return installed[0] == '/' ? installed : executableFolder() + installed;
}

// While main runs, creating lets callbacks reach the new instance although its effect is not yet
// known. effect_ is set only after the magic matches, so on either failure the destructor's
// close() does nothing and sends no effClose to a foreign descriptor.
std::unique_ptr<Plugin> Plugin::create(const Module& module, const HostOptions& options, std::string* error) {
  std::unique_ptr<Plugin> plugin(new Plugin());
  plugin->options_ = options;
  creating = plugin.get();
  AEffect* effect = module.entry()(hostCallback);
  creating = nullptr;
  if (!effect) {
    *error = "main of " + module.path() + " returned no effect";
    return nullptr;
  }
  if (effect->magic != kEffectMagic) {
    *error = "module " + module.path() + " returned a descriptor without the VST magic";
    return nullptr;
  }
  plugin->effect_ = effect;
  std::lock_guard<std::mutex> lock(registryMutex);
  registry()[effect] = plugin.get();
  return plugin;
}

Plugin::~Plugin() { close(); }

void Plugin::close() {
  if (!effect_) return;
  // The effect stays registered during effClose so that its last callbacks still find this
  // instance. The lock comes afterwards because hostCallback takes the same non-recursive mutex
  // and would deadlock. Clearing effect_ makes a second close() harmless.
  effect_->dispatcher(effect_, effClose, 0, 0, nullptr, 0.0f);
  std::lock_guard<std::mutex> lock(registryMutex);
  registry().erase(effect_);
  effect_ = nullptr;
}

// Needs a live effect: effect_ is null once close() has run.
VstIntPtr Plugin::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string Plugin::text(VstInt32 opcode, VstInt32 index) {
  char buffer[kTextSize];
  // Zeroing first gives an empty string when the plug-in ignores the opcode; the final zero below
  // ends a text that filled the buffer.
  std::memset(buffer, 0, sizeof(buffer));
  dispatch(opcode, index, 0, buffer);
  buffer[kTextSize - 1] = 0;
  return buffer;
}

std::string Plugin::paramName(VstInt32 index) { return text(effGetParamName, index); }
std::string Plugin::paramDisplay(VstInt32 index) { return text(effGetParamDisplay, index); }
std::string Plugin::paramLabel(VstInt32 index) { return text(effGetParamLabel, index); }
std::string Plugin::programName() { return text(effGetProgramName, 0); }
std::string Plugin::effectName() { return text(effGetEffectName, 0); }
std::string Plugin::vendorString() { return text(effGetVendorString, 0); }
std::string Plugin::productString() { return text(effGetProductString, 0); }

std::string Plugin::programNameIndexed(VstInt32 index, bool* ok) {
  char buffer[kTextSize];
  std::memset(buffer, 0, sizeof(buffer));
  *ok = dispatch(effGetProgramNameIndexed, index, -1, buffer) != 0;
  buffer[kTextSize - 1] = 0;
  return buffer;
}

void Plugin::setProgramName(const std::string& name) {
  // A writable copy, since the dispatcher takes a non-const pointer; it lives only for this call.
  std::vector<char> buffer(name.begin(), name.end());
  buffer.push_back(0);
  dispatch(effSetProgramName, 0, 0, buffer.data());
}

std::vector<HostCall> Plugin::calls() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

std::vector<HostCall> Plugin::callsOf(VstInt32 opcode) const {
  std::vector<HostCall> result;
  // Works on the copy that calls() returns, so the lock is not held while filtering.
  for (const HostCall& call : calls())
    if (call.opcode == opcode) result.push_back(call);
  return result;
}

void Plugin::clearCalls() {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.clear();
}

VstIntPtr Plugin::answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  // The time info is asked for on the audio thread every block: answered, not recorded.
  if (opcode != audioMasterGetTime) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(HostCall{opcode, index, value, opt});
  }
  // The lock is already released here, so the resize hook may call into the plug-in and set off
  // further callbacks.
  switch (opcode) {
    case audioMasterVersion:
      return options_.versionAnswer;
    case audioMasterAutomate:
    case audioMasterBeginEdit:
    case audioMasterEndEdit:
      return 1;
    case audioMasterSizeWindow:
      if (!options_.resizesWindow) return 0;
      if (resizeHook_) resizeHook_(index, static_cast<int>(value));
      return 1;
    case audioMasterGetTime:
      // value carries the request mask. The returned pointer is to a member, so the next time
      // request on this instance overwrites what it points to.
      timeInfo_ = timeline_.info(static_cast<VstInt32>(value));
      return reinterpret_cast<VstIntPtr>(&timeInfo_);
    default:
      return 0;
  }
}

void Plugin::processReplacing(float** in, float** out, VstInt32 frames) {
  processing = this;
  effect_->processReplacing(effect_, in, out, frames);
  processing = nullptr;
}

// By the VST 2 convention this older routine adds to out, so clear the buffers first to hear the
// effect alone.
void Plugin::process(float** in, float** out, VstInt32 frames) {
  processing = this;
  effect_->process(effect_, in, out, frames);
  processing = nullptr;
}

void Plugin::processOnTimeline(float** in, float** out, VstInt32 frames) {
  VstInt32 done = 0;
  while (done < frames) {
    VstInt32 n = frames - done;
    // With the loop's end at frame 1000 and the position at 900, a block of 256 runs as 100 frames
    // up to the end and 156 from the loop's start.
    if (timeline_.playing && timeline_.looping() && timeline_.position() < timeline_.loopEnd() &&
        timeline_.position() + n > timeline_.loopEnd())
      n = static_cast<VstInt32>(timeline_.loopEnd() - timeline_.position());
    float* inAt[2] = {in[0] + done, in[1] + done};
    float* outAt[2] = {out[0] + done, out[1] + done};
    processReplacing(inAt, outAt, n);
    timeline_.advance(n);
    done += n;
  }
}

// At 120 BPM and 44100 Hz, 22050 frames past the anchor add 22050 * 120 / (60 * 44100) = 1 beat.
double Timeline::beats() const { return anchorBeats_ + (position_ - anchorFrames_) * tempo_ / (60.0 * sampleRate); }

// beats() must run before the anchor and tempo change, as it reads both. From 120 to 60 BPM at
// frame 44100 the anchor becomes beat 2, and the next 44100 frames add one beat, not two.
void Timeline::setTempo(double bpm) {
  anchorBeats_ = beats();
  anchorFrames_ = position_;
  tempo_ = bpm;
}

// The inverse of beats(), so the tempo must not be zero; the loop is not consulted.
void Timeline::jumpToBeat(double beat) { position_ = anchorFrames_ + (beat - anchorBeats_) * 60.0 * sampleRate / tempo_; }

void Timeline::setLoop(double start, double end) {
  // An empty or reversed range turns looping off.
  looping_ = end > start;
  loopStart_ = start;
  loopEnd_ = end;
}

void Timeline::advance(double frames) {
  if (!playing) return;
  position_ += frames;
  // Keeps the overshoot: in a loop from 0 to 1000, 990 plus 20 frames lands on 10.
  if (looping_ && position_ >= loopEnd_) position_ = loopStart_ + (position_ - loopEnd_);
}

VstTimeInfo Timeline::info(VstInt32 mask) const {
  VstTimeInfo t = {};
  t.samplePos = position_ + frameOffset;
  t.sampleRate = sampleRate;
  t.flags = playing ? kVstTransportPlaying : 0;
  if (looping_) t.flags |= kVstTransportCycleActive;
  // Leaves out bars, meter and cycle too, whatever the mask asks for.
  if (!reportsBeats) return t;
  double beat = beats();
  // With a rounding of 0.25, beat 1.2 is 4.8 steps: to nearest gives 1.25, flooring gives 1.0. The
  // bar start below uses the rounded beat as well.
  if (beatRounding > 0.0) beat = std::floor(beat / beatRounding + (floorsBeats ? 0.0 : 0.5)) * beatRounding;
  if (mask & kVstPpqPosValid) {
    t.ppqPos = beat;
    t.flags |= kVstPpqPosValid;
  }
  if (mask & kVstTempoValid) {
    t.tempo = tempo_;
    t.flags |= kVstTempoValid;
  }
  // A bar's length in quarter notes: 6/8 gives 3, so beat 7.5 lies in the bar starting at 6.
  const double barBeats = 4.0 * timeSigNumerator / timeSigDenominator;
  if (mask & kVstBarsValid) {
    t.barStartPos = std::floor(beat / barBeats) * barBeats;
    t.flags |= kVstBarsValid;
  }
  if ((mask & kVstTimeSigValid) && reportsMeter) {
    t.timeSigNumerator = timeSigNumerator;
    t.timeSigDenominator = timeSigDenominator;
    t.flags |= kVstTimeSigValid;
  }
  if ((mask & kVstCyclePosValid) && looping_) {
    // The same mapping as beats(), applied to the loop's ends and left unrounded.
    const double perFrame = tempo_ / (60.0 * sampleRate);
    t.cycleStartPos = anchorBeats_ + (loopStart_ - anchorFrames_) * perFrame;
    t.cycleEndPos = anchorBeats_ + (loopEnd_ - anchorFrames_) * perFrame;
    t.flags |= kVstCyclePosValid;
  }
  return t;
}

const char* hostOpcodeName(VstInt32 opcode) {
  switch (opcode) {
    case audioMasterAutomate: return "audioMasterAutomate";
    case audioMasterVersion: return "audioMasterVersion";
    case audioMasterIdle: return "audioMasterIdle";
    case audioMasterGetTime: return "audioMasterGetTime";
    case audioMasterBeginEdit: return "audioMasterBeginEdit";
    case audioMasterEndEdit: return "audioMasterEndEdit";
    case audioMasterSizeWindow: return "audioMasterSizeWindow";
    default: return "unknown";
  }
}

namespace {

// Changes ASCII letters only, independent of the locale; other bytes pass through.
std::string lowerCase(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

}  // namespace

// Exact names go first, so a parameter called "2" wins over index 2. Among equal names the lowest
// index is returned.
VstInt32 parameterIndex(Plugin& plugin, const std::string& name) {
  std::vector<std::string> names;
  for (VstInt32 i = 0; i < plugin.effect()->numParams; ++i) names.push_back(plugin.paramName(i));
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<VstInt32>(i);
  // Accepting digits alone shuts out signs and spaces that strtoul would take, and at most five of
  // them cannot overflow. A number beyond the last parameter goes on to the letter-case pass.
  if (!name.empty() && name.size() < 6 && name.find_first_not_of("0123456789") == std::string::npos) {
    const size_t index = std::strtoul(name.c_str(), nullptr, 10);
    if (index < names.size()) return static_cast<VstInt32>(index);
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (lowerCase(names[i]) == lowerCase(name)) return static_cast<VstInt32>(i);
  return -1;
}

}  // namespace vsthost
