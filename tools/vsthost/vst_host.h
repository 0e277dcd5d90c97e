// A small VST 2 host for tools and tests: loads a module file, calls its
// `main`, answers the plug-in's callbacks and records what it tells the host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vst2/aeffect.h"

namespace vsthost {

// A loaded module file (dlopen / LoadLibrary), unloaded on destruction.
class Module {
 public:
  typedef AEffect*(VSTCALLBACK* EntryPoint)(audioMasterCallback);

  // Null, with a message in *error, when the file cannot be loaded or has no `main`.
  static std::unique_ptr<Module> load(const std::string& path, std::string* error);
  // A plug-in linked into this program: nothing is loaded or unloaded.
  static std::unique_ptr<Module> linked(EntryPoint entry, const std::string& name);
  ~Module();

  EntryPoint entry() const { return entry_; }
  const std::string& path() const { return path_; }

 private:
  Module(void* handle, EntryPoint entry, std::string path) : handle_(handle), entry_(entry), path_(path) {}
  void* handle_;
  EntryPoint entry_;
  std::string path_;
};

// The path of the module file `stem` (.so or .dll) beside the running executable.
std::string modulePathBeside(const std::string& stem);
// The classic plug-in's module beside the running executable; where there is
// none, `installed` (an installed tool's way to the installed module), taken
// from the executable's folder unless it is absolute.
std::string defaultModulePath(const std::string& installed = std::string());

struct HostCall {
  VstInt32 opcode;
  VstInt32 index;
  VstIntPtr value;
  float opt;
};

// The song position a host reports through audioMasterGetTime. Positions are
// in frames; beats (quarter notes) follow from them at one tempo from an anchor
// that a tempo change moves, so the beats run on across the change.
class Timeline {
 public:
  bool playing = false;
  double sampleRate = 44100.0;  // Hz
  int timeSigNumerator = 4, timeSigDenominator = 4;
  double beatRounding = 0.0;  // quarter notes; e.g. 1.0 / 1920 as Ardour reports them, 0 exact
  bool floorsBeats = false;   // the rounding cuts down instead of to nearest
  double frameOffset = 0.0;   // added to the reported frame position: a counter not at 0 at beat 0
  bool reportsBeats = true;   // whether the answer carries the beat position and tempo at all
  bool reportsMeter = true;   // whether it carries the time signature when asked

  double position() const { return position_; }
  double tempo() const { return tempo_; }
  double beats() const;       // at position(), before any rounding
  void setTempo(double bpm);  // from the current position on
  void jump(double frames) { position_ = frames; }
  void jumpToBeat(double beats);
  // A loop from `start` to `end` frames: a run that reaches `end` goes on at `start`.
  void setLoop(double start, double end);
  void clearLoop() { looping_ = false; }
  bool looping() const { return looping_; }
  double loopEnd() const { return loopEnd_; }
  // Moves on by a processed block (playing only), wrapping at the loop's end.
  void advance(double frames);

  // The answer for a request's mask of kVst...Valid bits: like Ardour, only
  // the fields asked for are filled and flagged.
  VstTimeInfo info(VstInt32 mask) const;

 private:
  double position_ = 0.0;
  double tempo_ = 120.0;  // BPM
  double anchorFrames_ = 0.0, anchorBeats_ = 0.0;
  bool looping_ = false;
  double loopStart_ = 0.0, loopEnd_ = 0.0;
};

struct HostOptions {
  VstIntPtr versionAnswer = 2400;  // 0 plays a pre-2 host, which the plug-in must refuse
  bool resizesWindow = true;       // the answer to audioMasterSizeWindow; false plays a host that refuses
};

// One effect instance, driven as a host drives it.
class Plugin {
 public:
  // Null, with a message in *error, when `main` returns null.
  static std::unique_ptr<Plugin> create(const Module& module, const HostOptions& options, std::string* error);
  ~Plugin();  // effClose, unless close() ran

  AEffect* effect() const { return effect_; }
  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);
  void close();

  // Typed calls. Text calls use a 256-byte buffer, like most hosts.
  static constexpr size_t kTextSize = 256;
  std::string paramName(VstInt32 index);
  std::string paramDisplay(VstInt32 index);
  std::string paramLabel(VstInt32 index);
  std::string programName();
  // Empty optional is signalled by *ok = false.
  std::string programNameIndexed(VstInt32 index, bool* ok);
  std::string effectName();
  std::string vendorString();
  std::string productString();
  VstInt32 vendorVersion() { return static_cast<VstInt32>(dispatch(effGetVendorVersion)); }
  VstInt32 program() { return static_cast<VstInt32>(dispatch(effGetProgram)); }
  void setProgram(VstInt32 program) { dispatch(effSetProgram, 0, program); }
  void setProgramName(const std::string& name);
  void setSampleRate(float rate) { dispatch(effSetSampleRate, 0, 0, nullptr, rate); }
  void setBlockSize(VstInt32 frames) { dispatch(effSetBlockSize, 0, frames); }
  void setParameter(VstInt32 index, float value) { effect_->setParameter(effect_, index, value); }
  float getParameter(VstInt32 index) { return effect_->getParameter(effect_, index); }
  // The plug-in's calls back from inside these are answered without a lock.
  void processReplacing(float** in, float** out, VstInt32 frames);
  void process(float** in, float** out, VstInt32 frames);
  // processReplacing at the timeline's position, which then moves on; a block
  // that would cross the loop's end is split there, as hosts do.
  void processOnTimeline(float** in, float** out, VstInt32 frames);
  bool openEditor(void* parent) { return dispatch(effEditOpen, 0, 0, parent) != 0; }
  void closeEditor() { dispatch(effEditClose); }
  void idleEditor() { dispatch(effEditIdle); }

  // What audioMasterGetTime answers; the audio thread reads it while processing.
  Timeline& timeline() { return timeline_; }

  // What the plug-in told the host since creation or the last clearCalls.
  std::vector<HostCall> calls() const;
  std::vector<HostCall> callsOf(VstInt32 opcode) const;
  // Called on a host that resizes its window: the size the plug-in asked for.
  void setResizeHook(std::function<void(int width, int height)> hook) { resizeHook_ = std::move(hook); }
  void clearCalls();

  // Called by the host callback.
  VstIntPtr answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);

 private:
  Plugin() = default;
  std::string text(VstInt32 opcode, VstInt32 index);

  AEffect* effect_ = nullptr;
  HostOptions options_;
  Timeline timeline_;
  VstTimeInfo timeInfo_ = {};
  mutable std::mutex mutex_;
  std::vector<HostCall> calls_;
  std::function<void(int, int)> resizeHook_;
};

// A parameter as a person names it: by the plug-in's own name, else by its
// index, else by the name in any letter case; -1 for none.
VstInt32 parameterIndex(Plugin& plugin, const std::string& name);

struct ParameterSetting {
  VstInt32 index;
  float value;  // normalised
};

// Opcode names for tracing.
const char* hostOpcodeName(VstInt32 opcode);

}  // namespace vsthost
