/*
 * Presents one edition instance to a VST3 host as a single object, whose small parts answer for
 * the separate interfaces and forward to the shared Plugin. Host edits reach the instance through
 * process, at their sample offsets, or through setParamNormalized; editor edits go out through the
 * component handler. process cuts each block at the parameter changes, runs the pieces through the
 * instance and mixes in the dry input while bypass is on or fading. Bypass belongs to this
 * adapter, as an atomic flag and a fade position, and is saved beside the instance's state.
 * process relies on the rate and fade length that setupProcessing sets.
 */
#include "plugin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

#include "edition.h"
#include "lfo.h"
#include "view.h"

namespace orbivane_vst3 {

using namespace v3;

namespace {

constexpr size_t kTextBytes = 256;  // room for any name or value text
constexpr int kMaxQueues = 64;      // queues beyond this in one block are ignored
// The context fields an edition that reads the transport asks for.
constexpr uint32_t kTransportNeeds = kNeedTransportState | kNeedTempo | kNeedProjectTimeMusic |
                                     kNeedBarPositionMusic | kNeedCycleMusic | kNeedTimeSignature;

// Normalised values from a host: NaN has no meaning, the rest is held to 0..1.
bool normalisedFromHost(double value, float* out) {
  // NaN has to be caught first: its comparisons are all false, so it would pass through the clamp
  // below. On false, out is left untouched.
  if (std::isnan(value)) return false;
  *out = static_cast<float>(value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value);
  return true;
}

// Values to a host: normalised by the format's definition, whatever the
// instance holds (an edition may store values outside 0..1).
double normalisedForHost(float value) {
  // Stored values of 1.25 and -0.5 go out as 1.0 and 0.0. NaN fails the first comparison and also
  // becomes 0.0.
  return value > 0.0f ? (value < 1.0f ? static_cast<double>(value) : 1.0) : 0.0;
}

bool sameText(const char16* a, const char16* b) {
  size_t i = 0;
  for (; a[i] && i < static_cast<size_t>(kString128Units); ++i)
    if (a[i] != b[i]) return false;
  // The loop ended where a ends, so the texts match only if b ends there too; a mere prefix of b
  // is not a match.
  return a[i] == b[i];
}

}  // namespace

// ---- The four interfaces ---------------------------------------------------------

class Plugin::Component final : public Part<IComponent> {
 public:
  using Part::Part;
  tresult V3_API initialize(FUnknown*) override { return kResultOk; }
  // Drops the reference to the host's handler. The controller's terminate does the same, and the
  // second call finds null already stored and returns at once.
  tresult V3_API terminate() override { return owner_->setComponentHandler(nullptr); }
  // The controller is this same object, found by asking it.
  tresult V3_API getControllerClassId(TUID) override { return kNotImplemented; }
  tresult V3_API setIoMode(int32_t) override { return kResultOk; }
  // One audio bus in each direction and no event buses; the direction is not looked at because the
  // answer is the same for both.
  int32_t V3_API getBusCount(int32_t mediaType, int32_t) override { return mediaType == kAudio ? 1 : 0; }
  tresult V3_API getBusInfo(int32_t mediaType, int32_t direction, int32_t index, BusInfo* info) override {
    if (!info || mediaType != kAudio || index != 0 || (direction != kInput && direction != kOutput))
      return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->mediaType = kAudio;
    info->direction = direction;
    info->channelCount = 2;
    copyToUtf16(direction == kInput ? "Input" : "Output", info->name, kString128Units);
    info->busType = kMain;
    info->flags = kDefaultActive;
    return kResultOk;
  }
  tresult V3_API getRoutingInfo(RoutingInfo*, RoutingInfo*) override { return kNotImplemented; }
  tresult V3_API activateBus(int32_t mediaType, int32_t direction, int32_t index, TBool) override {
    // The request is checked but not recorded: process decides from the buffers it is given
    // whether there is audio to run.
    return mediaType == kAudio && (direction == kInput || direction == kOutput) && index == 0 ? kResultOk
                                                                                               : kInvalidArgument;
  }
  // Not a restart: the LFOs run on across deactivation, as in the VST 2 form.
  tresult V3_API setActive(TBool) override { return kResultOk; }
  tresult V3_API setState(IBStream* state) override { return owner_->setState(state); }
  tresult V3_API getState(IBStream* state) override { return owner_->getState(state); }
};

class Plugin::Processor final : public Part<IAudioProcessor> {
 public:
  using Part::Part;
  tresult V3_API setBusArrangements(SpeakerArrangement* inputs, int32_t numIns, SpeakerArrangement* outputs,
                                    int32_t numOuts) override {
    // Anything but one stereo bus each way is refused, and nothing is stored, so getBusArrangement
    // can keep answering stereo.
    if (numIns != 1 || numOuts != 1 || !inputs || !outputs) return kResultFalse;
    return inputs[0] == kStereo && outputs[0] == kStereo ? kResultTrue : kResultFalse;
  }
  tresult V3_API getBusArrangement(int32_t direction, int32_t index, SpeakerArrangement* arrangement) override {
    if (!arrangement || index != 0 || (direction != kInput && direction != kOutput)) return kInvalidArgument;
    *arrangement = kStereo;
    return kResultOk;
  }
  // The instance computes in 32-bit floats; 64-bit audio is converted on the way
  // in (rounded to the nearest float) and out (exactly).
  tresult V3_API canProcessSampleSize(int32_t size) override {
    return size == kSample32 || size == kSample64 ? kResultTrue : kResultFalse;
  }
  uint32_t V3_API getLatencySamples() override { return 0; }
  tresult V3_API setupProcessing(ProcessSetup* setup) override {
    if (!setup || (setup->symbolicSampleSize != kSample32 && setup->symbolicSampleSize != kSample64))
      return kResultFalse;
    // The instance holds the rate as a float and refuses, by the engine's
    // rule, what it cannot run on; the host hears the same answer.
    const double rate = setup->sampleRate;
    // Written as a negated comparison so that NaN is refused along with rates too large for a
    // float. The test must precede the cast, whose result would be undefined for such a rate.
    if (!(rate <= std::numeric_limits<float>::max()) || !isUsableSampleRate(static_cast<float>(rate)))
      return kResultFalse;
    const int32_t most = setup->maxSamplesPerBlock > 0 ? setup->maxSamplesPerBlock : 0;
    owner_->instance_->prepare(static_cast<float>(rate), most);
    const double fade = rate * kBypassFadeSeconds;
    // Rounded to whole frames and held to 1..1000000: 220.5 becomes 221, and anything under 1
    // becomes 1. The lower bound matters because stepFade divides by this number.
    owner_->fadeFrames_ = fade < 1.0 ? 1 : fade > 1e6 ? 1000000 : static_cast<int32_t>(fade + 0.5);
    // Starts at the end that matches the current bypass flag, so processing set up while bypassed
    // begins fully dry instead of fading in from the effect.
    owner_->fadePosition_ = owner_->bypass_.load() ? owner_->fadeFrames_ : 0;
    return kResultOk;
  }
  tresult V3_API setProcessing(TBool) override { return kResultOk; }
  tresult V3_API process(ProcessData* data) override { return owner_->process(data); }
  uint32_t V3_API getTailSamples() override { return kNoTail; }
};

class Plugin::Controller final : public Part<IEditController> {
 public:
  using Part::Part;
  tresult V3_API initialize(FUnknown*) override { return kResultOk; }
  tresult V3_API terminate() override { return owner_->setComponentHandler(nullptr); }
  // The component already holds this state; it is checked, not applied twice.
  tresult V3_API setComponentState(IBStream* state) override {
    SavedState saved;
    return owner_->readState(state, &saved) ? kResultOk : kResultFalse;
  }
  // Nothing of the controller's own to keep: everything is in the component state.
  tresult V3_API setState(IBStream*) override { return kResultOk; }
  tresult V3_API getState(IBStream*) override { return kResultOk; }
  int32_t V3_API getParameterCount() override {
    // The order is the instance's parameters, then the program parameter if there is a list, then
    // bypass. With 10 parameters and a list the count is 12, program is index 10 and bypass index
    // 11. getParameterInfo depends on this order.
    return owner_->numParams_ + (owner_->hasProgramList() ? 1 : 0) + 1;
  }
  tresult V3_API getParameterInfo(int32_t index, ParameterInfo* info) override {
    return owner_->getParameterInfo(index, info);
  }
  tresult V3_API getParamStringByValue(ParamID id, ParamValue value, String128 text) override {
    return owner_->getParamStringByValue(id, value, text);
  }
  tresult V3_API getParamValueByString(ParamID id, char16* text, ParamValue* value) override {
    return owner_->getParamValueByString(id, text, value);
  }
  ParamValue V3_API normalizedParamToPlain(ParamID id, ParamValue value) override {
    return owner_->normalizedToPlain(id, value);
  }
  ParamValue V3_API plainParamToNormalized(ParamID id, ParamValue plain) override {
    return owner_->plainToNormalized(id, plain);
  }
  ParamValue V3_API getParamNormalized(ParamID id) override { return owner_->getParamNormalized(id); }
  tresult V3_API setParamNormalized(ParamID id, ParamValue value) override {
    return owner_->setParamNormalized(id, value);
  }
  tresult V3_API setComponentHandler(IComponentHandler* handler) override {
    return owner_->setComponentHandler(handler);
  }
  // A view only where the edition has an editor.
  IPlugView* V3_API createView(const char* name) override {
    // A null name is taken as a request for the editor view; any other name must match exactly.
    if (name && std::strcmp(name, kEditorViewName) != 0) return nullptr;
    // This call also builds the editor when there is none yet, so the work falls on the first view
    // request.
    if (!owner_->editor()) return nullptr;
    return new (std::nothrow) View(owner_);
  }
};

// One unit, the root, holding the program list.
class Plugin::Units final : public Part<IUnitInfo> {
 public:
  using Part::Part;
  int32_t V3_API getUnitCount() override { return 1; }
  tresult V3_API getUnitInfo(int32_t index, UnitInfo* info) override {
    if (index != 0 || !info) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->id = kRootUnitId;
    info->parentUnitId = kNoParentUnitId;
    copyToUtf16("Root", info->name, kString128Units);
    // Uses the same condition as getParameterCount, so the list and the program-change parameter
    // appear together or not at all.
    info->programListId = owner_->hasProgramList() ? kProgramListId : kNoProgramListId;
    return kResultOk;
  }
  int32_t V3_API getProgramListCount() override { return owner_->hasProgramList() ? 1 : 0; }
  tresult V3_API getProgramListInfo(int32_t index, ProgramListInfo* info) override {
    if (index != 0 || !info || !owner_->hasProgramList()) return kInvalidArgument;
    std::memset(info, 0, sizeof *info);
    info->id = kProgramListId;
    copyToUtf16("Programs", info->name, kString128Units);
    info->programCount = owner_->numPrograms_;
    return kResultOk;
  }
  tresult V3_API getProgramName(int32_t listId, int32_t program, String128 name) override {
    char text[kTextBytes] = {};
    // The range check on program is made inside Plugin::programName, which also applies the
    // edition's limit on name length.
    if (listId != kProgramListId || !name || !owner_->programName(program, text, sizeof text))
      return kInvalidArgument;
    copyToUtf16(text, name, kString128Units);
    return kResultOk;
  }
  tresult V3_API getProgramInfo(int32_t, int32_t, const char*, String128) override { return kResultFalse; }
  tresult V3_API hasProgramPitchNames(int32_t, int32_t) override { return kResultFalse; }
  tresult V3_API getProgramPitchName(int32_t, int32_t, int16_t, String128) override { return kResultFalse; }
  int32_t V3_API getSelectedUnit() override { return kRootUnitId; }
  tresult V3_API selectUnit(int32_t unitId) override { return unitId == kRootUnitId ? kResultOk : kInvalidArgument; }
  tresult V3_API getUnitByBus(int32_t type, int32_t, int32_t busIndex, int32_t, int32_t* unitId) override {
    if (!unitId || type != kAudio || busIndex != 0) return kInvalidArgument;
    *unitId = kRootUnitId;
    return kResultOk;
  }
  tresult V3_API setUnitProgramData(int32_t, int32_t, IBStream*) override { return kNotImplemented; }
};

class Plugin::Context final : public Part<IProcessContextRequirements> {
 public:
  using Part::Part;
  // The classic runs on its own sample count and asks for nothing.
  uint32_t V3_API getProcessContextRequirements() override {
    // The answer only tells the host what to fill in. process hands on a transport whenever the
    // host supplies a context, whatever was requested here.
    return owner_->identity_.readsTransport ? kTransportNeeds : 0;
  }
};

// ---- Life ----------------------------------------------------------------------------

Plugin* Plugin::create(const contract::Edition& edition, const contract::EditionUi* ui) {
  // Until the Plugin is fully constructed, this function owns the instance and has to delete it on
  // each failing path.
  contract::Instance* instance = edition.createInstance();
  if (!instance) return nullptr;
  // Refused before the constructor turns the parameter count into a vector size, where -1 would
  // become an enormous number.
  if (instance->parameterCount() < 0 || instance->programCount() < 0) {
    delete instance;
    return nullptr;
  }
  Plugin* plugin = nullptr;
  try {
    // The vectors in the constructor can throw, as can this allocation. In both cases no Plugin
    // exists to own the instance, so the handler deletes it.
    plugin = new Plugin(edition, ui, instance);
  } catch (const std::bad_alloc&) {
    delete instance;
    return nullptr;
  }
  // The parts are allocated without throwing, so a failed one shows up as null here. By now the
  // Plugin owns the instance: dropping its only reference deletes both, and deleting the instance
  // here as well would free it twice.
  if (!plugin->component_ || !plugin->processor_ || !plugin->controller_ || !plugin->units_ || !plugin->context_) {
    plugin->release();
    return nullptr;
  }
  return plugin;
}

// Takes the instance; when this throws (before any part is made), the caller still owns it.
Plugin::Plugin(const contract::Edition& edition, const contract::EditionUi* ui, contract::Instance* instance)
    : identity_(*edition.identity),
      ui_(ui),
      instance_(instance),
      numParams_(instance->parameterCount()),
      numPrograms_(instance->programCount()),
      link_(*instance, *this),
      defaults_(static_cast<size_t>(numParams_)),
      references_(1),
      audio_(4 * static_cast<size_t>(kScratchFrames)),
      component_(new (std::nothrow) Component(this)),
      processor_(new (std::nothrow) Processor(this)),
      controller_(new (std::nothrow) Controller(this)),
      units_(new (std::nothrow) Units(this)),
      context_(new (std::nothrow) Context(this)) {
  // The defaults are whatever the new instance holds before any host or state has touched it. They
  // are kept because getParameterInfo must go on reporting them after edits.
  for (int32_t i = 0; i < numParams_; ++i) defaults_[i] = normalisedForHost(instance_->parameter(i));
}

Plugin::~Plugin() {
  if (handler_) handler_->release();
  // The editor goes first: closing, it may still call its link.
  delete editor_;
  delete instance_;
  // Each part is deleted as its concrete class, so that class's destructor runs.
  delete static_cast<Component*>(component_);
  delete static_cast<Processor*>(processor_);
  delete static_cast<Controller*>(controller_);
  delete static_cast<Units*>(units_);
  delete static_cast<Context*>(context_);
}

tresult Plugin::queryInterface(const TUID iid, void** obj) {
  if (!obj) return kInvalidArgument;
  void* found = nullptr;
  // The base interfaces are always answered with the component, never the controller, although
  // both derive from IPluginBase. A host that compares FUnknown pointers to identify an object
  // thus gets the same one each time.
  if (sameUid(iid, FUnknown::iid) || sameUid(iid, IPluginBase::iid) || sameUid(iid, IComponent::iid))
    found = static_cast<IComponent*>(component_);
  else if (sameUid(iid, IAudioProcessor::iid))
    found = static_cast<IAudioProcessor*>(processor_);
  else if (sameUid(iid, IEditController::iid))
    found = static_cast<IEditController*>(controller_);
  else if (sameUid(iid, IUnitInfo::iid))
    found = static_cast<IUnitInfo*>(units_);
  else if (sameUid(iid, IProcessContextRequirements::iid))
    found = static_cast<IProcessContextRequirements*>(context_);
  *obj = found;
  if (!found) return kNoInterface;
  // The new reference is counted on the Plugin itself, not on the part whose pointer was handed
  // out, so one interface in use keeps the whole object alive.
  addRef();
  return kResultOk;
}

uint32_t Plugin::addRef() { return references_.fetch_add(1, std::memory_order_relaxed) + 1; }

uint32_t Plugin::release() {
  // The acquire and release ordering makes writes done by other threads before their release
  // visible to the thread that deletes. Adding a reference needs no such ordering.
  const uint32_t left = references_.fetch_sub(1, std::memory_order_acq_rel) - 1;
  // Nothing below may touch a member after this; left is a local copy for that reason.
  if (left == 0) delete this;
  return left;
}

contract::Editor* Plugin::editor() {
  // Built on first use and kept until the Plugin is destroyed. If creation yields null, the next
  // call tries again.
  if (!editor_ && ui_) editor_ = ui_->createEditor(&link_, instance_, 0.0);
  return editor_;
}

// Edits from the editor go to the host as VST3 gestures, on the UI thread.
void Plugin::beginEdit(int32_t index) {
  // The sign is tested before the cast, as a negative index would turn into a large unsigned id.
  // Without a handler there is no host to tell, and the gesture is dropped.
  if (handler_ && index >= 0 && isParameter(static_cast<ParamID>(index)))
    handler_->beginEdit(static_cast<ParamID>(index));
}

void Plugin::automate(int32_t index, float value) {
  if (handler_ && index >= 0 && isParameter(static_cast<ParamID>(index)))
    handler_->performEdit(static_cast<ParamID>(index), value);
}

void Plugin::endEdit(int32_t index) {
  if (handler_ && index >= 0 && isParameter(static_cast<ParamID>(index)))
    handler_->endEdit(static_cast<ParamID>(index));
}

// With no view open there is no window to resize, and the editor is told false.
bool Plugin::requestSize(int32_t width, int32_t height) { return openView_ && openView_->resizeTo(width, height); }

tresult Plugin::setComponentHandler(IComponentHandler* handler) {
  if (handler == handler_) return kResultOk;
  // The Plugin holds one reference to the handler it stores. The new one is taken before the old
  // one is given up, and a null handler simply clears the member.
  if (handler) handler->addRef();
  if (handler_) handler_->release();
  handler_ = handler;
  return kResultOk;
}

// ---- Processing ----------------------------------------------------------------------

namespace {

// Reads one host queue point by point.
struct QueueCursor {
  IParamValueQueue* queue;
  ParamID id;
  int32_t count;
  int32_t next;    // index of the point loaded below
  int32_t offset;  // samples into the block
  double value;
  bool loaded;

  // Moves on to the next readable point, or leaves loaded false when the queue is used up. Process
  // calls it once to start and again after each point it applies.
  void load(int32_t frames) {
    loaded = false;
    while (next < count && !loaded) {
      int32_t at = 0;
      double v = 0.0;
      // next advances even when the read fails, so an unreadable point is skipped and cannot stall
      // the loop.
      if (queue->getPoint(next++, &at, &v) != kResultOk) continue;
      // In a block of 64 frames, an offset of -3 becomes 0 and one of 80 becomes 64. A point held
      // to the block's end is still applied, after the last piece.
      offset = at < 0 ? 0 : at > frames ? frames : at;
      value = v;
      loaded = true;
    }
  }
};

// The second argument is never read: its type alone selects the 32-bit or 64-bit buffers for the
// templates below.
float** channelsOf(AudioBusBuffers& bus, float*) { return bus.channelBuffers32; }
double** channelsOf(AudioBusBuffers& bus, double*) { return bus.channelBuffers64; }

// The first bus's two channels in the block's sample size, or false.
template <class Sample>
bool busChannels(AudioBusBuffers* buses, int32_t count, Sample** channels) {
  // Channels past the second are ignored. A bus with fewer than two, or with a null channel
  // pointer, counts as absent.
  if (!buses || count < 1 || buses[0].numChannels < 2) return false;
  Sample** buffers = channelsOf(buses[0], static_cast<Sample*>(nullptr));
  if (!buffers) return false;
  channels[0] = buffers[0];
  channels[1] = buffers[1];
  return channels[0] && channels[1];
}

// Bit n for each channel n whose samples are all zero.
template <class Sample>
uint64_t silentChannels(Sample* const* channels, int32_t frames) {
  uint64_t flags = 0;
  for (int c = 0; c < 2; ++c) {
    int32_t i = 0;
    while (i < frames && channels[c][i] == 0) ++i;
    // Reaching the end means no sample differed from zero. A silent first channel alone gives 1,
    // both silent give 3; negative zero compares equal to zero and counts as silent.
    if (i == frames) flags |= uint64_t{1} << c;
  }
  return flags;
}

// The host's context as the edition reads it, at the block's first frame.
contract::Transport transportOf(const ProcessContext& context, bool wasPlaying) {
  contract::Transport t;
  t.playing = (context.state & kPlaying) != 0;
  // Only a start or stop against the previous block counts as a change; a jump while playing does
  // not set it.
  t.changed = t.playing != wasPlaying;
  t.samplePosition = static_cast<double>(context.projectTimeSamples);
  // A zero, negative or NaN rate becomes 0.0.
  t.sampleRate = context.sampleRate > 0.0 ? context.sampleRate : 0.0;  // Hz
  // The tempo needs a positive value besides its flag. Like the other optional fields, it is
  // copied only when present and otherwise keeps the default of the Transport.
  t.hasTempo = (context.state & kTempoValid) && context.tempo > 0.0;
  if (t.hasTempo) t.tempo = context.tempo;
  t.hasBeats = (context.state & kProjectTimeMusicValid) != 0;
  if (t.hasBeats) t.beats = context.projectTimeMusic;
  t.hasBar = (context.state & kBarPositionValid) != 0;
  if (t.hasBar) t.barStartBeats = context.barPositionMusic;
  // Both flags are required: a host may know the loop's bounds while looping is off.
  t.looping = (context.state & kCycleValid) && (context.state & kCycleActive);
  if (t.looping) {
    t.loopStartBeats = context.cycleStartMusic;
    t.loopEndBeats = context.cycleEndMusic;
  }
  t.hasMeter = (context.state & kTimeSigValid) != 0;
  if (t.hasMeter) {
    t.meterNumerator = context.timeSigNumerator;
    t.meterDenominator = context.timeSigDenominator;
  }
  return t;
}

}  // namespace

tresult Plugin::process(ProcessData* data) {
  // Zero samples is a legal call. No audio runs then, but the parameter changes are still applied,
  // as each offset is held to 0.
  if (!data || data->numSamples < 0) return kInvalidArgument;
  const bool wide = data->symbolicSampleSize == kSample64;
  if (!wide && data->symbolicSampleSize != kSample32) return kResultFalse;
  const int32_t frames = data->numSamples;

  float* inputs[2] = {};
  float* outputs[2] = {};
  double* wideInputs[2] = {};
  double* wideOutputs[2] = {};
  // Without usable outputs the block produces no audio, yet the change loop below still walks
  // through it so no parameter change is lost.
  const bool haveOutputs = frames > 0 && (wide ? busChannels(data->outputs, data->numOutputs, wideOutputs)
                                               : busChannels(data->outputs, data->numOutputs, outputs));
  if (haveOutputs && !(wide ? busChannels(data->inputs, data->numInputs, wideInputs)
                            : busChannels(data->inputs, data->numInputs, inputs))) {
    // No input: the instance runs on silence so its time base moves on as usual.
    for (int c = 0; c < 2; ++c) {
      if (wide) {
        // The cleared output doubles as the input, so no extra buffer is needed and the instance
        // works in place. A bypassed block without input comes out silent for the same reason.
        std::fill(wideOutputs[c], wideOutputs[c] + frames, 0.0);
        wideInputs[c] = wideOutputs[c];
      } else {
        std::fill(outputs[c], outputs[c] + frames, 0.0f);
        inputs[c] = outputs[c];
      }
    }
  }

  haveTransport_ = data->processContext != nullptr;
  if (haveTransport_) transport_ = transportOf(*data->processContext, wasPlaying_);

  // A fixed array on the stack, so gathering the queues allocates nothing on the audio thread.
  QueueCursor cursors[kMaxQueues];
  int queues = 0;
  IParameterChanges* changes = data->inputParameterChanges;
  const int32_t changed = changes ? changes->getParameterCount() : 0;
  for (int32_t i = 0; i < changed && queues < kMaxQueues; ++i) {
    IParamValueQueue* queue = changes->getParameterData(i);
    if (!queue) continue;
    const ParamID id = queue->getParameterId();
    // Skipped before a cursor is taken, so unknown ids do not use up the limited slots.
    if (!isListed(id)) continue;
    QueueCursor& cursor = cursors[queues++];
    cursor = QueueCursor{queue, id, queue->getPointCount(), 0, 0, 0.0, false};
    cursor.load(frames);
  }

  // Each change applies from its own sample on: the block runs in pieces
  // between the offsets.
  int32_t position = 0;
  // With 256 frames and points at 100 and 200, the pieces are 0 to 100, 100 to 200 and 200 to 256,
  // each change being applied just before the piece it starts.
  for (;;) {
    int32_t nextChange = frames;
    for (int q = 0; q < queues; ++q) {
      QueueCursor& cursor = cursors[q];
      // Takes every point already due, so of several at one offset the last in the queue wins.
      // Points out of order are applied at the current position, not skipped. Afterwards a loaded
      // point lies beyond position, which is why each piece has at least one frame.
      while (cursor.loaded && cursor.offset <= position) {
        applyChange(cursor.id, cursor.value, position, data->outputParameterChanges);
        cursor.load(frames);
      }
      if (cursor.loaded && cursor.offset < nextChange) nextChange = cursor.offset;
    }
    // Tested only after the due points are applied; leaving earlier would drop those at the
    // block's end.
    if (position >= frames) break;
    if (haveOutputs) {
      if (wide)
        runPiece(wideInputs, wideOutputs, position, nextChange - position);
      else
        runPiece(inputs, outputs, position, nextChange - position);
    }
    position = nextChange;
  }
  if (haveOutputs)
    data->outputs[0].silenceFlags = wide ? silentChannels(wideOutputs, frames) : silentChannels(outputs, frames);
  haveTransport_ = false;
  // Remembered for the next block's comparison in transportOf. A block without a context leaves
  // the earlier answer in place.
  if (data->processContext) wasPlaying_ = (data->processContext->state & kPlaying) != 0;
  return kResultOk;
}

double Plugin::stepFade(bool bypassed) {
  // Moves one step towards the wanted end and stays there, so a fade of 4 frames gives dry shares
  // of 0.25, 0.5, 0.75 and 1. If bypass flips halfway, the fade turns back from where it stands,
  // without a jump.
  if (bypassed && fadePosition_ < fadeFrames_) ++fadePosition_;
  if (!bypassed && fadePosition_ > 0) --fadePosition_;
  return static_cast<double>(fadePosition_) / fadeFrames_;
}

// Without bypass or a fade under way, 32-bit audio goes straight through the
// instance. Otherwise the instance writes float frames here, a chunk at a time,
// and each output frame is the effect's, the input's, or a linear crossfade
// of the two; the input is read before its frame is written, so in-place
// buffers are fine.
template <class Sample>
void Plugin::runPiece(Sample* const* inputs, Sample* const* outputs, int32_t at, int32_t frames) {
  // Read once per piece, because the flag may be changed by another thread through
  // setParamNormalized; the whole piece then fades towards one target.
  const bool bypassed = bypass_.load(std::memory_order_relaxed);
  if constexpr (std::is_same<Sample, float>::value) {
    // Both conditions are needed: with bypass just switched off, the position is still above zero
    // and the fade back has to finish first.
    if (!bypassed && fadePosition_ == 0) {
      float* in[2] = {inputs[0] + at, inputs[1] + at};
      float* out[2] = {outputs[0] + at, outputs[1] + at};
      runInstance(in, out, at, frames);
      return;
    }
  }
  // audio_ holds four runs of kScratchFrames: the first two take converted input, the last two the
  // instance's output.
  float* scratchIn[2] = {audio_.data(), audio_.data() + kScratchFrames};
  float* scratchOut[2] = {audio_.data() + 2 * kScratchFrames, audio_.data() + 3 * kScratchFrames};
  for (int32_t done = 0; done < frames;) {
    // A piece longer than the scratch space is worked off in several rounds, the last one shorter.
    // The instance runs even when fully bypassed, so its time base keeps moving.
    const int32_t n = frames - done < kScratchFrames ? frames - done : kScratchFrames;
    Sample* in[2] = {inputs[0] + at + done, inputs[1] + at + done};
    Sample* out[2] = {outputs[0] + at + done, outputs[1] + at + done};
    if constexpr (std::is_same<Sample, float>::value) {
      // The instance reads the host's input directly but writes to scratch. Writing to the host's
      // output could overwrite the dry signal that the mix below still needs, when both are the
      // same buffer.
      runInstance(in, scratchOut, at + done, n);
    } else {
      for (int c = 0; c < 2; ++c)
        for (int32_t i = 0; i < n; ++i) scratchIn[c][i] = static_cast<float>(in[c][i]);
      runInstance(scratchIn, scratchOut, at + done, n);
    }
    for (int32_t i = 0; i < n; ++i) {
      // Stepped once per frame, outside the channel loop, so both channels get the same share;
      // inside it the fade would run twice as fast.
      const double share = stepFade(bypassed);
      for (int c = 0; c < 2; ++c) {
        const Sample wet = static_cast<Sample>(scratchOut[c][i]);
        const Sample dry = in[c][i];
        // The two ends are copied without arithmetic, so a fully bypassed 64-bit signal is not
        // rounded. In between, wet 0.8 and dry 0.4 at a share of 0.25 give 0.6 + 0.1 = 0.7.
        out[c][i] = share == 0.0   ? wet
                    : share == 1.0 ? dry
                                   : static_cast<Sample>(static_cast<double>(wet) * (1.0 - share) +
                                                         static_cast<double>(dry) * share);
      }
    }
    done += n;
  }
}

// The transport `at` frames into the block: positions move on only while it
// plays, and only by the host's own rate.
void Plugin::runInstance(float* const* inputs, float* const* outputs, int32_t at, int32_t frames) {
  contract::Transport piece;
  if (haveTransport_) piece = contract::transportAfter(transport_, at, 0.0);
  contract::ProcessBlock block;
  block.in[0] = inputs[0];
  block.in[1] = inputs[1];
  block.out[0] = outputs[0];
  block.out[1] = outputs[1];
  block.frames = frames;
  // runPiece does not clear its scratch output between rounds, so the frames have to be
  // overwritten, not added to.
  block.replacing = true;
  // Null tells the instance that the host gave no context. Otherwise it points to a local copy,
  // good only during this call.
  block.transport = haveTransport_ ? &piece : nullptr;
  instance_->process(block);
}

void Plugin::applyChange(ParamID id, double value, int32_t offset, IParameterChanges* out) {
  float normalised;
  // A NaN point is dropped and the previous value stays in force.
  if (!normalisedFromHost(value, &normalised)) return;
  if (id == kBypassId) {
    bypass_.store(normalised >= 0.5f, std::memory_order_relaxed);
  } else if (id == kProgramChangeId) {
    const int32_t last = numPrograms_ - 1;
    // The range is spread over the program indices and rounded to the nearest: with 16 programs,
    // 0.5 gives 7.5 and so program 8.
    instance_->setProgram(static_cast<int32_t>(std::lround(normalised * last)));
    reportAll(offset, out);
  } else {
    instance_->setParameter(static_cast<int32_t>(id), normalised);
  }
}

// After a program switch the host learns the new values as the processor's
// output changes, which it may take on its audio thread.
void Plugin::reportAll(int32_t offset, IParameterChanges* out) {
  if (!out) return;
  for (int32_t i = 0; i < numParams_; ++i) {
    const ParamID id = static_cast<ParamID>(i);
    int32_t index = 0;
    // The host may decline to supply a queue; that parameter then goes unreported and the rest
    // carry on.
    IParamValueQueue* queue = out->addParameterData(&id, &index);
    if (queue) queue->addPoint(offset, normalisedForHost(instance_->parameter(i)), &index);
  }
}

// ---- State ---------------------------------------------------------------------------

StateShape Plugin::stateShape() const {
  const StateForm form = identity_.savesChunks ? StateForm::kChunk : StateForm::kValues;
  // The shape counts at least one program, even for an instance that has none. Saving and reading
  // both take their form from here, so they agree.
  return StateShape{identity_.vst2Id, form, numParams_, numPrograms_ > 0 ? numPrograms_ : 1};
}

tresult Plugin::getState(IBStream* stream) {
  SavedState state;
  state.form = stateShape().form;
  state.bypassed = bypass_.load(std::memory_order_relaxed);
  if (state.form == StateForm::kChunk) {
    state.chunk = instance_->saveState(contract::StateScope::kBank);
    // An oversized chunk fails the save before anything has been written to the stream.
    if (state.chunk.size() > kMaxChunkBytes) return kInternalError;
  } else {
    state.program = instance_->program();
    // Taken as the instance holds them, without the 0..1 limit used for values shown to the host.
    for (int32_t i = 0; i < numParams_; ++i) state.values.push_back(instance_->parameter(i));
  }
  return writeAll(stream, encodeState(identity_.vst2Id, state)) ? kResultOk : kResultFalse;
}

bool Plugin::readState(IBStream* stream, SavedState* state) {
  std::vector<uint8_t> bytes;
  // Decodes into the caller's struct and leaves the instance alone, which lets setComponentState
  // use it as a mere check. The struct is to be used only when the answer is true.
  return readStateBlob(stream, &bytes) && decodeState(bytes.data(), bytes.size(), stateShape(), state);
}

tresult Plugin::setState(IBStream* stream) {
  SavedState state;
  if (!readState(stream, &state)) return kResultFalse;
  if (state.form == StateForm::kChunk) {
    // Loaded before the bypass flag is set, so a chunk the instance refuses leaves bypass as it
    // was.
    if (!instance_->loadState(contract::StateScope::kBank, state.chunk.data(), state.chunk.size()))
      return kResultFalse;
    bypass_.store(state.bypassed, std::memory_order_relaxed);
    return kResultOk;
  }
  bypass_.store(state.bypassed, std::memory_order_relaxed);
  // The saved values become the program's too, as edits in place do.
  instance_->setProgram(state.program);
  // Must follow setProgram, since switching programs brings in that program's values. Indexing
  // relies on the decoded state holding numParams_ values, the count stateShape gave the decoder.
  for (int32_t i = 0; i < numParams_; ++i) instance_->setParameter(i, state.values[i]);
  return kResultOk;
}

// ---- Parameters ----------------------------------------------------------------------

int32_t Plugin::stepCount(ParamID id) const {
  // Steps are choices minus one, so 16 programs make 15 steps. Zero marks a continuous parameter
  // and is also the answer for an unknown id.
  if (id == kProgramChangeId) return numPrograms_ - 1;
  if (id == kBypassId) return 1;
  return isParameter(id) ? instance_->parameterSpec(static_cast<int32_t>(id)).steps : 0;
}

tresult Plugin::getParameterInfo(int32_t index, ParameterInfo* info) {
  if (!info || index < 0 || index >= controller_->getParameterCount()) return kInvalidArgument;
  std::memset(info, 0, sizeof *info);
  info->unitId = kRootUnitId;
  // Bypass is tested before the program entry. Without a program list both tests match the same
  // index: with 10 parameters the count is 11, and index 10 must be bypass.
  if (index == controller_->getParameterCount() - 1) {
    info->id = kBypassId;
    copyToUtf16("Bypass", info->title, kString128Units);
    copyToUtf16("Bypass", info->shortTitle, kString128Units);
    info->stepCount = 1;
    info->flags = kCanAutomate | kIsList | kIsBypass;
    return kResultOk;
  }
  if (index == numParams_) {
    info->id = kProgramChangeId;
    copyToUtf16("Program", info->title, kString128Units);
    copyToUtf16("Program", info->shortTitle, kString128Units);
    // The default value stays zero from the memset, meaning the first program here and "off" for
    // bypass above.
    info->stepCount = stepCount(kProgramChangeId);
    info->flags = kCanAutomate | kIsList | kIsProgramChange;
    return kResultOk;
  }
  const contract::ParameterSpec& spec = instance_->parameterSpec(index);
  info->id = static_cast<ParamID>(index);
  copyToUtf16(spec.name, info->title, kString128Units);
  copyToUtf16(spec.name, info->shortTitle, kString128Units);
  copyToUtf16(spec.unit, info->units, kString128Units);
  info->stepCount = stepCount(info->id);
  info->defaultNormalizedValue = defaults_[index];
  info->flags = kCanAutomate | (info->stepCount > 0 ? kIsList : 0);
  return kResultOk;
}

// Names as long as the edition hands any host.
bool Plugin::programName(int32_t program, char* text, size_t size) {
  const int32_t most = identity_.programNameBytes;
  // Lowers the buffer size passed on, never raises it; a limit of zero or less means none applies.
  if (most > 0 && size > static_cast<size_t>(most)) size = static_cast<size_t>(most);
  return program >= 0 && program < numPrograms_ && instance_->programName(program, text, size);
}

// The text of any value, written by the edition's own code.
tresult Plugin::getParamStringByValue(ParamID id, double value, char16* text) {
  if (!text) return kInvalidArgument;
  char display[kTextBytes] = {};
  float normalised;
  if (!normalisedFromHost(value, &normalised)) return kInvalidArgument;
  if (id == kBypassId) {
    std::strcpy(display, normalised >= 0.5f ? "On" : "Off");
  } else if (id == kProgramChangeId && hasProgramList()) {
    if (!programName(static_cast<int32_t>(std::lround(normalised * (numPrograms_ - 1))), display, sizeof display))
      return kResultFalse;
  } else if (isParameter(id)) {
    // The value is passed in for formatting only, so asking for a text does not change the
    // parameter.
    instance_->parameterText(static_cast<int32_t>(id), normalised, contract::TextForm::kFull, display,
                             sizeof display);
  } else {
    return kInvalidArgument;
  }
  copyToUtf16(display, text, kString128Units);
  return kResultOk;
}

// Texts are read back for list parameters, whose values each have a name.
tresult Plugin::getParamValueByString(ParamID id, const char16* text, double* value) {
  if (!text || !value) return kInvalidArgument;
  const int32_t steps = isListed(id) ? stepCount(id) : 0;
  // Each choice is turned into its text and compared in full: 3 steps try 0, 1/3, 2/3 and 1. If
  // two choices share a name, the first wins. With no steps the body never runs, so a continuous
  // parameter ends in kResultFalse.
  for (int32_t i = 0; i <= steps && steps > 0; ++i) {
    char16 name[kString128Units];
    const double candidate = static_cast<double>(i) / steps;
    if (getParamStringByValue(id, candidate, name) == kResultOk && sameText(name, text)) {
      *value = candidate;
      return kResultOk;
    }
  }
  return kResultFalse;
}

// List parameters have their choice index as plain value; the others are
// shown by their texts and keep the normalised value as plain one.
double Plugin::normalizedToPlain(ParamID id, double value) const {
  const int32_t steps = isListed(id) ? stepCount(id) : 0;
  if (steps <= 0) return value;
  const double clamped = value < 0.0 ? 0.0 : value > 1.0 ? 1.0 : value;
  // Rounds to the nearest choice: with 3 steps, 0.5 gives floor(1.5 + 0.5) = 2.
  return std::floor(clamped * steps + 0.5);
}

double Plugin::plainToNormalized(ParamID id, double plain) const {
  const int32_t steps = isListed(id) ? stepCount(id) : 0;
  if (steps <= 0) return plain;
  const double clamped = plain < 0.0 ? 0.0 : plain > steps ? steps : plain;
  // The inverse for whole choices: with 3 steps, 2 gives 2/3, which normalizedToPlain turns back
  // into 2. A plain value of 7 is first held to 3 and gives 1.0.
  return std::floor(clamped + 0.5) / steps;
}

double Plugin::getParamNormalized(ParamID id) {
  if (isParameter(id)) return normalisedForHost(instance_->parameter(static_cast<int32_t>(id)));
  // The current program as a fraction of the last index: program 3 of 16 is 3/15 = 0.2, which
  // setParamNormalized rounds back to 3.
  if (id == kProgramChangeId && hasProgramList())
    return static_cast<double>(instance_->program()) / (numPrograms_ - 1);
  if (id == kBypassId) return bypass_.load(std::memory_order_relaxed) ? 1.0 : 0.0;
  return 0.0;
}

// The host's value goes to the instance unless it holds it already (hosts
// echo every edit back).
tresult Plugin::setParamNormalized(ParamID id, double value) {
  float normalised;
  if (!normalisedFromHost(value, &normalised)) return kInvalidArgument;
  if (isParameter(id)) {
    if (instance_->parameter(static_cast<int32_t>(id)) != normalised)
      instance_->setParameter(static_cast<int32_t>(id), normalised);
    return kResultOk;
  }
  if (id == kProgramChangeId && hasProgramList()) {
    const auto program = static_cast<int32_t>(std::lround(normalised * (numPrograms_ - 1)));
    // Selecting the current program again does nothing, so an echoed value causes no further round
    // of edits.
    if (instance_->program() == program) return kResultOk;
    // The values are copied before the switch because reportProgramSwitch reports only what
    // differs. This allocates, unlike the path through applyChange, which uses reportAll.
    std::vector<float> before(static_cast<size_t>(numParams_));
    for (int32_t i = 0; i < numParams_; ++i) before[i] = instance_->parameter(i);
    instance_->setProgram(program);
    reportProgramSwitch(before);
    return kResultOk;
  }
  if (id == kBypassId) {
    // Only the flag changes here; the audio side reads it at its next piece and starts the fade.
    bypass_.store(normalised >= 0.5f, std::memory_order_relaxed);
    return kResultOk;
  }
  return kInvalidArgument;
}

// A host that switched programs through the controller has the new values at
// once, each as a gesture of its own. The edits, not restartComponent: a host
// may hold its processing lock while it sets the program (Ardour 7.3 does),
// and a restart it handles under that same lock would never return.
void Plugin::reportProgramSwitch(const std::vector<float>& before) {
  if (!handler_) return;
  for (int32_t i = 0; i < numParams_; ++i) {
    const float now = instance_->parameter(i);
    // Compares the values as stored, so a parameter on which both programs agree produces no
    // gesture.
    if (now == before[i]) continue;
    const ParamID id = static_cast<ParamID>(i);
    handler_->beginEdit(id);
    handler_->performEdit(id, normalisedForHost(now));
    handler_->endEdit(id);
  }
}

}  // namespace orbivane_vst3
