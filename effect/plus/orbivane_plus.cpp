/*
 * Connects the Plus engine to VST2 hosts and to its own editor. Parameter values are atomics held
 * twice: per program in values, and as the sounding state in current. For each block processBlock
 * copies current, adds the host's timeline and hands both to the engine. Hosts save and restore
 * programs as chunks built from the same arrays. After construction stateMutex guards the names
 * and the chunk buffers, and presetsMutex the user presets; processBlock itself takes neither.
 */
#include "orbivane_plus.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "lfo.h"
#include "orbivane_plus_editor.h"
#include "vst2/editor_bridge.h"
#include "vst2_module.h"

namespace {

// Differs from the plain Orbivane's 'OrbV', so hosts can load both effects and tell their saved
// projects apart.
constexpr VstInt32 kUniqueId = fourCharCode('O', 'r', 'b', 'P');
constexpr VstInt32 kVendorVersion = 1000;
constexpr const char* kEffectName = "Orbivane Plus";
constexpr const char* kVendor = "harvelt";

// Program names reach hosts cut to 23 characters and the zero, the 24 bytes
// the smallest host buffer holds.
void copyProgramName(char* text, const char* name) {
  size_t n = 0;
  while (n < kVstMaxProgNameLen - 1 && name[n]) ++n;
  std::memcpy(text, name, n);
  text[n] = 0;
}

}  // namespace

OrbivanePlus::OrbivanePlus(audioMasterCallback audioMaster)
    : AudioEffectX(audioMaster, kNumPrograms, kNumPlusParams), currentProgram(0), scale(100) {
  for (int p = 0; p < kNumPrograms; ++p) takeProgram(p, factoryProgram(p));
  // Copies program 0 because currentProgram starts at 0; the two must agree from the start.
  for (int i = 0; i < kNumPlusParams; ++i)
    current[i].store(values[0][i].load(std::memory_order_relaxed), std::memory_order_relaxed);
  // Gives the engine the base class's starting rate, so it has one even before the host calls
  // setSampleRate.
  engine.setSampleRate(sampleRate);
  setNumInputs(2);
  setNumOutputs(2);
  setUniqueID(kUniqueId);
  canProcessReplacing(true);
  // Makes hosts save and restore through getChunk and setChunk instead of parameter by parameter.
  programsAreChunks(true);
  setFlag(effFlagsHasEditor, true);
  if (!EditorBridge::attach(this, kNumPlusParams, [this](EditorBridge* link) {
        return new (std::nothrow) OrbivanePlusEditor(link, this);
      }))
    outOfMemory = true;
}

// Takes no lock itself: getChunk calls it with stateMutex held, and locking a std::mutex twice on
// one thread would hang or worse.
PlusProgram OrbivanePlus::storedProgram(int program) {
  PlusProgram p;
  for (int i = 0; i < kNumPlusParams; ++i) p.values[i] = values[program][i].load(std::memory_order_relaxed);
  std::memcpy(p.name, names[program], sizeof p.name);
  return p;
}

// Changes the stored program only; current follows when setProgram runs. setChunk holds stateMutex
// around it, and in the constructor no other thread has the object yet.
void OrbivanePlus::takeProgram(int program, const PlusProgram& from) {
  for (int i = 0; i < kNumPlusParams; ++i) values[program][i].store(from.values[i], std::memory_order_relaxed);
  std::memcpy(names[program], from.name, sizeof names[program]);
}

// The editor goes first: closing, it still tells this effect, its link, to stop the meter and the mono check.
OrbivanePlus::~OrbivanePlus() {
  delete editor;
  // Cleared so that anything later that tests editor does not reach the deleted object.
  editor = nullptr;
}

// Must stay free of stateMutex: setChunk arrives here through setProgram with that mutex already
// held.
void OrbivanePlus::setParameter(VstInt32 index, float value) {
  if (!isPlusParameter(index)) return;
  values[currentProgram.load(std::memory_order_relaxed)][index].store(value, std::memory_order_relaxed);
  current[index].store(value, std::memory_order_relaxed);
  if (editor) static_cast<EditorBridge*>(editor)->parameterChanged(index);
}

float OrbivanePlus::getParameter(VstInt32 index) {
  return isPlusParameter(index) ? current[index].load(std::memory_order_relaxed) : 0.0f;
}

void OrbivanePlus::setProgram(VstInt32 program) {
  if (static_cast<uint32_t>(program) >= static_cast<uint32_t>(kNumPrograms)) return;
  // Has to precede the loop: setParameter also writes to the current program, so the other order
  // would overwrite the program being left.
  currentProgram.store(program, std::memory_order_relaxed);
  for (int i = 0; i < kNumPlusParams; ++i) setParameter(i, values[program][i].load(std::memory_order_relaxed));
}

void OrbivanePlus::setProgramName(char* name) {
  std::lock_guard<std::mutex> lock(stateMutex);
  char* stored = names[currentProgram.load(std::memory_order_relaxed)];
  size_t n = 0;
  while (n < kPlusNameSize - 1 && name[n]) ++n;
  std::memcpy(stored, name, n);
  // Zeroes the whole rest of the record, since storedProgram copies all its bytes and would
  // otherwise carry the tail of a longer old name. n stops at kPlusNameSize - 1, so at least one
  // zero is written.
  std::memset(stored + n, 0, kPlusNameSize - n);
}

void OrbivanePlus::getProgramName(char* name) {
  std::lock_guard<std::mutex> lock(stateMutex);
  copyProgramName(name, names[currentProgram.load(std::memory_order_relaxed)]);
}

bool OrbivanePlus::getProgramNameIndexed(VstInt32, VstInt32 index, char* text) {
  if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kNumPrograms)) return false;
  std::lock_guard<std::mutex> lock(stateMutex);
  copyProgramName(text, names[index]);
  return true;
}

void OrbivanePlus::getParameterLabel(VstInt32 index, char* label) {
  if (isPlusParameter(index)) std::strcpy(label, kPlusParameters[index].label);
}

void OrbivanePlus::getParameterDisplay(VstInt32 index, char* text) {
  if (!isPlusParameter(index)) return;
  const float value = current[index].load(std::memory_order_relaxed);
  // Full names belong to the forms that carry them: here every list entry is
  // short, and numbers read as their rounded digits.
  const int choices = kPlusParameters[index].choiceCount;
  // A count above zero marks a parameter that picks from a list; the others show a number.
  if (choices > 0) {
    const int choice = kPlusParameters[index].kind == PlusParameterKind::kWaveform ? waveformFromValue(value)
                                                                                   : choiceFromValue(value, choices);
    // With no name for the choice, text is left untouched.
    if (const char* name = plusShortChoiceName(index, choice)) std::strcpy(text, name);
  } else if (index < kNumParams) {
    // float2string steps in only for values that writeRoundedNumber declines.
    parameterText(index, value, text, [this](float v, char* t) {
      if (!writeRoundedNumber(v, t)) float2string(v, t);
    });
  } else {
    plusParameterText(index, value, text);
  }
}

void OrbivanePlus::getParameterName(VstInt32 index, char* text) {
  if (isPlusParameter(index)) std::strcpy(text, kPlusParameters[index].name);
}

void OrbivanePlus::setSampleRate(float rate) {
  if (!isUsableSampleRate(rate)) return;
  AudioEffectX::setSampleRate(rate);
  engine.setSampleRate(rate);
}

// The host reads the bytes after the call, when the lock is gone, so they must outlive it. Each
// calling thread therefore has a slot in handed, and its next call replaces only that slot's
// bytes. A pointer holds until its thread asks again or, once kHandedThreads slots are in use,
// until a new thread takes the slot over.
VstInt32 OrbivanePlus::getChunk(void** data, bool isPreset) {
  std::lock_guard<std::mutex> lock(stateMutex);
  const VstInt32 program = currentProgram.load(std::memory_order_relaxed);
  std::vector<uint8_t> bytes;
  if (isPreset) {
    bytes = programChunk(storedProgram(program));
  } else {
    PlusBank bank;
    for (int p = 0; p < kNumPrograms; ++p) bank.programs[p] = storedProgram(p);
    bank.current = program;
    bank.editorScale = editorScale();
    bytes = bankChunk(bank);
  }
  const std::thread::id self = std::this_thread::get_id();
  HandedChunk* mine = nullptr;
  for (HandedChunk& h : handed)
    if (h.thread == self) mine = &h;
  if (!mine && handed.size() >= kHandedThreads) {
    // Threads come and go: the one that asked longest ago gives up its slot.
    mine = &handed.front();
    for (HandedChunk& h : handed)
      if (h.asked < mine->asked) mine = &h;
    mine->thread = self;
  }
  if (!mine) {
    handed.push_back(HandedChunk{self, 0, {}});
    // Taken after push_back, which may move the slots and leave earlier pointers to them dangling.
    mine = &handed.back();
  }
  // The running count serves as a clock: the slot with the smallest value was used longest ago,
  // which is what the search above looks for.
  mine->asked = ++chunksHanded;
  // A vector's move keeps its bytes in place, so other threads' pointers hold.
  mine->bytes = std::move(bytes);
  *data = mine->bytes.data();
  return static_cast<VstInt32>(mine->bytes.size());
}

VstInt32 OrbivanePlus::setChunk(void* data, VstInt32 byteSize, bool isPreset) {
  if (byteSize <= 0) return 0;
  const size_t size = static_cast<size_t>(byteSize);
  std::lock_guard<std::mutex> lock(stateMutex);
  if (isPreset) {
    PlusProgram program;
    // Parsed into a local first, so a refused chunk leaves the stored program as it was.
    if (!readProgramChunk(data, size, &program)) return 0;
    const VstInt32 at = currentProgram.load(std::memory_order_relaxed);
    takeProgram(at, program);
    // takeProgram changed only the stored values; selecting the same program again brings them
    // into current and tells the editor.
    setProgram(at);
    return 1;
  }
  PlusBank bank;
  if (!readBankChunk(data, size, &bank)) return 0;
  for (int p = 0; p < kNumPrograms; ++p) takeProgram(p, bank.programs[p]);
  setEditorScale(bank.editorScale);
  // Comes after the loop because setProgram reads the values it makes current from the arrays just
  // filled.
  setProgram(bank.current);
  return 1;
}

void OrbivanePlus::setEditorScale(int percent) {
  if (isEditorScale(percent)) scale.store(percent, std::memory_order_relaxed);
}

int OrbivanePlus::readMotion(uint64_t* cursor, MotionPoint* out, int capacity) {
  return engine.motion().readSince(cursor, out, capacity);
}

// Rescans before counting, so an index obtained earlier may stand for another preset afterwards.
// userPresetName checks against the list as it stands, without a rescan.
int OrbivanePlus::userPresetCount() {
  std::lock_guard<std::mutex> lock(presetsMutex);
  return userPresets.rescan();
}

bool OrbivanePlus::userPresetName(int preset, char* name, int size) {
  std::lock_guard<std::mutex> lock(presetsMutex);
  if (preset < 0 || preset >= userPresets.count() || size <= 0) return false;
  // Cuts a long name to size - 1 characters and ends it with a zero. Going through "%s" keeps a
  // percent sign in a name from being read as a format.
  std::snprintf(name, static_cast<size_t>(size), "%s", userPresets.name(preset).c_str());
  return true;
}

bool OrbivanePlus::loadUserPreset(int preset, float* out, char* message, int size) {
  std::lock_guard<std::mutex> lock(presetsMutex);
  Preset read;
  std::string reason;
  if (!userPresets.load(preset, &read, &reason)) {
    // At most 24 characters of the name are shown, which leaves more of the message for the
    // reason. On this path out is not written.
    std::snprintf(message, static_cast<size_t>(size), "'%.24s' not loaded: %s", userPresets.name(preset).c_str(),
                  reason.c_str());
    return false;
  }
  std::memcpy(out, read.values, sizeof(float) * kNumPlusParams);
  return true;
}

PlusServices::PresetSave OrbivanePlus::saveUserPreset(const char* name, const float* in, bool replace,
                                                        char* message, int size) {
  std::lock_guard<std::mutex> lock(presetsMutex);
  std::string reason;
  // message is written only for a refusal, the one case that leaves the switch; kExists goes back
  // without text, and the caller may try again with replace set.
  switch (userPresets.save(name, in, replace, &reason)) {
    case presets::SaveOutcome::kSaved: return PresetSave::kSaved;
    case presets::SaveOutcome::kExists: return PresetSave::kExists;
    case presets::SaveOutcome::kRefused: break;
  }
  std::snprintf(message, static_cast<size_t>(size), "Not saved: %s", reason.c_str());
  return PresetSave::kRefused;
}

VstIntPtr OrbivanePlus::vendorSpecific(VstInt32 index, VstIntPtr value, void*, float opt) {
  // Written as a negated range so that a NaN, which fails both comparisons, is turned away too.
  if (index != kHostScaleIndex || value != kHostScaleValue || !(opt > 0.0f && opt < 100.0f)) return 0;
  // The host sends a factor and the editor works in percent: 1.5 is compared as 150. The strict
  // comparison keeps the earlier entry when two scales are equally near.
  int nearest = kEditorScales[0];
  for (int s : kEditorScales)
    if (std::fabs(opt * 100.0f - s) < std::fabs(opt * 100.0f - nearest)) nearest = s;
  setEditorScale(nearest);
  return 1;
}

bool OrbivanePlus::getEffectName(char* name) {
  std::strcpy(name, kEffectName);
  return true;
}

bool OrbivanePlus::getVendorString(char* text) {
  std::strcpy(text, kVendor);
  return true;
}

bool OrbivanePlus::getProductString(char* text) {
  std::strcpy(text, kEffectName);
  return true;
}

VstInt32 OrbivanePlus::getVendorVersion() { return kVendorVersion; }

// A host that hears "supportsViewDpiScaling" sends its UI scale (vendorSpecific).
VstInt32 OrbivanePlus::canDo(char* text) {
  // The || binds tighter than the ?, so a match with either string gives 1.
  return std::strcmp(text, "receiveVstTimeInfo") == 0 || std::strcmp(text, "supportsViewDpiScaling") == 0 ? 1 : 0;
}

void OrbivanePlus::process(float** inputs, float** outputs, VstInt32 sampleFrames) {
  processBlock(inputs, outputs, sampleFrames, false);
}

void OrbivanePlus::processReplacing(float** inputs, float** outputs, VstInt32 sampleFrames) {
  processBlock(inputs, outputs, sampleFrames, true);
}

void OrbivanePlus::processBlock(float** inputs, float** outputs, VstInt32 sampleFrames, bool replacing) {
  if (sampleFrames <= 0) return;
  float values[kNumPlusParams];
  // One snapshot per block: a parameter changed while the block runs is heard from the next one.
  // The local array hides the member values, the stored programs.
  for (int i = 0; i < kNumPlusParams; ++i) values[i] = current[i].load(std::memory_order_relaxed);
  PlusTimeline timeline;
  const PlusTimeline* time = nullptr;
  // The flags only ask; the host may return null or leave some fields invalid. On null, time stays
  // null and the engine gets no timeline; otherwise info->flags decides field by field what
  // counts.
  if (const VstTimeInfo* info = getTimeInfo(kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid)) {
    timeline.playing = (info->flags & kVstTransportPlaying) != 0;
    timeline.samplePosition = info->samplePos;
    timeline.hasBeats = (info->flags & kVstPpqPosValid) != 0;
    timeline.beats = info->ppqPos;
    timeline.hasTempo = (info->flags & kVstTempoValid) != 0;
    timeline.tempo = info->tempo;
    // Hosts may send a zero denominator, so both numbers are checked before the division below.
    timeline.hasMeter = (info->flags & kVstTimeSigValid) && info->timeSigNumerator > 0 && info->timeSigDenominator > 0;
    // Bar length in quarter notes: 6/8 gives 4 * 6 / 8 = 3, and 7/8 gives 3.5, which integer
    // division would cut to 3.
    if (timeline.hasMeter) timeline.barQuarters = 4.0 * info->timeSigNumerator / info->timeSigDenominator;
    time = &timeline;
  }
  // Both switches are passed on before process, so they already apply to this block.
  engine.setListenMono(listenMono.load(std::memory_order_relaxed));
  engine.setMetering(metering.load(std::memory_order_relaxed));
  engine.process(values, time, inputs[0], inputs[1], outputs[0], outputs[1], sampleFrames, replacing);
}

AudioEffect* createEffectInstance(audioMasterCallback audioMaster) { return new OrbivanePlus(audioMaster); }
