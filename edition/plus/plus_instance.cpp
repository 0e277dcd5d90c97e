/*
 * Connects the Plus engine to the host and the editor. Stored programs live in values_ and names_,
 * while current_ holds the values being heard; setParameter writes both and posts the change. Each
 * block is cut at its parameter changes, and runPiece gives the engine one snapshot of the values
 * with the transport for that piece. stateMutex_ guards names and whole-state loads and saves, and
 * presetsMutex_ guards the user presets; the processing path takes neither lock.
 */
#include "plus_instance.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "lfo.h"
#include "plus_edition.h"
#include "timed_changes.h"
#include "value_text.h"

namespace {

void copyText(char* text, size_t size, const char* from) {
  if (size) std::snprintf(text, size, "%s", from);
}

// The host's transport as the engine follows it.
PlusTimeline timelineOf(const contract::Transport& t) {
  PlusTimeline timeline;
  timeline.playing = t.playing;
  timeline.samplePosition = t.samplePosition;
  timeline.hasBeats = t.hasBeats;
  timeline.beats = t.beats;
  timeline.hasTempo = t.hasTempo;
  timeline.tempo = t.tempo;
  timeline.hasMeter = t.hasMeter && t.meterNumerator > 0 && t.meterDenominator > 0;
  // The bar's length in quarter notes: 6/8 gives 4.0 * 6 / 8 = 3 and 7/8 gives 3.5. Starting with
  // 4.0 keeps the division in double. The check above excludes a zero denominator.
  if (timeline.hasMeter) timeline.barQuarters = 4.0 * t.meterNumerator / t.meterDenominator;
  return timeline;
}

}  // namespace

// Copies program 0 into current_ directly instead of through setProgram, so no parameter is posted
// as changed at the start.
PlusInstance::PlusInstance() {
  for (int p = 0; p < kNumPrograms; ++p) takeProgram(p, factoryProgram(p));
  for (int i = 0; i < kNumPlusParams; ++i)
    current_[i].store(values_[0][i].load(std::memory_order_relaxed), std::memory_order_relaxed);
}

// Takes no lock itself: saveState calls it while holding stateMutex_, and locking a std::mutex
// twice in one thread is not allowed.
PlusProgram PlusInstance::storedProgram(int program) const {
  PlusProgram p;
  for (int i = 0; i < kNumPlusParams; ++i) p.values[i] = values_[program][i].load(std::memory_order_relaxed);
  std::memcpy(p.name, names_[program], sizeof p.name);
  return p;
}

// Replaces only the stored copy. The sound keeps its old values until setProgram copies the
// program into current_, which is why loadState ends with that call.
void PlusInstance::takeProgram(int program, const PlusProgram& from) {
  for (int i = 0; i < kNumPlusParams; ++i) values_[program][i].store(from.values[i], std::memory_order_relaxed);
  std::memcpy(names_[program], from.name, sizeof names_[program]);
}

const contract::ParameterSpec& PlusInstance::parameterSpec(int32_t index) const {
  return kPlusParameterSpecs[isPlusParameter(index) ? index : 0];
}

float PlusInstance::parameter(int32_t index) const {
  return isPlusParameter(index) ? current_[index].load(std::memory_order_relaxed) : 0.0f;
}

void PlusInstance::setParameter(int32_t index, float value) {
  if (!isPlusParameter(index)) return;
  // The stored program follows every edit and automation change, so saveState needs no separate
  // step to collect the current values.
  values_[program()][index].store(value, std::memory_order_relaxed);
  current_[index].store(value, std::memory_order_relaxed);
  changed_.post(index);
}

bool PlusInstance::takeChanged(int32_t index) {
  return isPlusParameter(index) && changed_.take(index);
}

void PlusInstance::parameterText(int32_t index, float value, contract::TextForm form, char* text, size_t size) const {
  if (!isPlusParameter(index) || size == 0) return;
  char shown[contract::kTextSize] = {};
  const int choices = kPlusParameters[index].choiceCount;
  if (choices > 0 && form == contract::TextForm::kFull) {
    // The entry a host's list shows: the nearest of the evenly spaced positions.
    const long choice = std::lround(static_cast<double>(value) * (choices - 1));
    if (const char* name = plusChoiceName(index, static_cast<int>(choice))) copyText(shown, sizeof shown, name);
  } else if (choices > 0) {
    // Short forms: every list entry in eight characters.
    const int choice = kPlusParameters[index].kind == PlusParameterKind::kWaveform ? waveformFromValue(value)
                                                                                   : choiceFromValue(value, choices);
    if (const char* name = plusShortChoiceName(index, choice)) copyText(shown, sizeof shown, name);
  } else if (index < kNumParams) {
    // Numbers read as their rounded digits.
    ::parameterText(index, value, shown, [](float v, char* t) {
      // The truncated form steps in when the rounded writer reports that it could not write the
      // number.
      if (!writeRoundedNumber(v, t)) writeTruncatedNumber(v, t);
    });
  } else {
    plusParameterText(index, value, shown);
  }
  // A value that names nothing (a choice out of the list) leaves the text as it was.
  if (shown[0]) copyText(text, size, shown);
}

bool PlusInstance::parameterFromText(int32_t index, const char* text, float* value) const {
  double normalised;
  // The result is written only after the text has been understood, so a failed call leaves the
  // caller's value as it was.
  if (!isPlusParameter(index) || !text || !plusValueFromText(index, text, &normalised)) return false;
  *value = static_cast<float>(normalised);
  return true;
}

void PlusInstance::setProgram(int32_t program) {
  if (static_cast<uint32_t>(program) >= static_cast<uint32_t>(kNumPrograms)) return;
  // The number changes before the values are copied, because setParameter stores into the current
  // program; the other way round, the old program would be overwritten. loadState calls this with
  // stateMutex_ held, so it must not take that lock.
  currentProgram_.store(program, std::memory_order_relaxed);
  for (int i = 0; i < kNumPlusParams; ++i) setParameter(i, values_[program][i].load(std::memory_order_relaxed));
}

bool PlusInstance::programName(int32_t program, char* text, size_t size) const {
  if (static_cast<uint32_t>(program) >= static_cast<uint32_t>(kNumPrograms)) return false;
  // Keeps the copy from meeting a name half written by setProgramName or loadState.
  std::lock_guard<std::mutex> lock(stateMutex_);
  copyText(text, size, names_[program]);
  return true;
}

void PlusInstance::setProgramName(const char* name) {
  std::lock_guard<std::mutex> lock(stateMutex_);
  char* stored = names_[program()];
  // Counts at most kPlusNameSize - 1 characters, so the fill below writes at least one zero.
  // Clearing the whole remainder also leaves nothing of a longer earlier name in the record.
  size_t n = 0;
  while (n < kPlusNameSize - 1 && name[n]) ++n;
  std::memcpy(stored, name, n);
  std::memset(stored + n, 0, kPlusNameSize - n);
}

std::vector<uint8_t> PlusInstance::saveState(contract::StateScope scope) {
  std::lock_guard<std::mutex> lock(stateMutex_);
  const int32_t at = program();
  // A single program is saved without its number or the editor's scale; only a bank carries those.
  if (scope == contract::StateScope::kProgram) return programChunk(storedProgram(at));
  PlusBank bank;
  for (int p = 0; p < kNumPrograms; ++p) bank.programs[p] = storedProgram(p);
  bank.current = at;
  bank.editorScale = editorScale();
  return bankChunk(bank);
}

bool PlusInstance::loadState(contract::StateScope scope, const void* data, size_t size) {
  if (!data || size == 0) return false;
  std::lock_guard<std::mutex> lock(stateMutex_);
  if (scope == contract::StateScope::kProgram) {
    PlusProgram read;
    // Decoded into a local first, so data that cannot be read leaves the current program as it
    // was. The bank below is handled the same way.
    if (!readProgramChunk(data, size, &read)) return false;
    const int32_t at = program();
    takeProgram(at, read);
    // Selecting the program that is already current is deliberate work: it copies the new values
    // into current_ and posts every parameter to the editor.
    setProgram(at);
    return true;
  }
  PlusBank bank;
  if (!readBankChunk(data, size, &bank)) return false;
  for (int p = 0; p < kNumPrograms; ++p) takeProgram(p, bank.programs[p]);
  setEditorScale(bank.editorScale);
  setProgram(bank.current);
  return true;
}

void PlusInstance::prepare(double sampleRate, int32_t) {
  // An unusable rate is ignored and the engine keeps the one it had.
  if (isUsableSampleRate(sampleRate)) engine_.setSampleRate(sampleRate);
}

// A fresh engine in place: the motion starts over at the same rate, with no allocation.
void PlusInstance::reset() {
  // The rate has to be read before the engine is destroyed. Nothing else may use engine_ until the
  // new one is built and has its rate back, so this must not overlap with process or readMotion.
  const double rate = engine_.sampleRate();
  engine_.~PlusEngine();
  new (&engine_) PlusEngine();
  engine_.setSampleRate(rate);
}

void PlusInstance::process(const contract::ProcessBlock& block) {
  contract::runWithChanges(
      block, engine_.sampleRate(), [this](const contract::ParameterChange& c) { setParameter(c.index, c.value); },
      [this](const contract::ProcessBlock& piece) { runPiece(piece); });
}

void PlusInstance::runPiece(const contract::ProcessBlock& piece) {
  float now[kNumPlusParams];
  // Read once per piece: a value set from another thread while the engine runs is heard from the
  // next piece on.
  for (int i = 0; i < kNumPlusParams; ++i) now[i] = current_[i].load(std::memory_order_relaxed);
  PlusTimeline timeline;
  if (piece.transport) timeline = timelineOf(*piece.transport);
  engine_.setListenMono(listenMono_.load(std::memory_order_relaxed));
  engine_.setMetering(metering_.load(std::memory_order_relaxed));
  // A null timeline tells the engine that the host gave no transport, which differs from a
  // transport that is stopped.
  engine_.process(now, piece.transport ? &timeline : nullptr, piece.in[0], piece.in[1], piece.out[0], piece.out[1],
                  piece.frames, piece.replacing);
}

void PlusInstance::setEditorScale(int percent) {
  // Other percentages are dropped, so a loaded bank with an unsupported scale leaves the present
  // one in place.
  if (isEditorScale(percent)) scale_.store(percent, std::memory_order_relaxed);
}

int PlusInstance::readMotion(uint64_t* cursor, MotionPoint* out, int capacity) {
  return engine_.motion().readSince(cursor, out, capacity);
}

int PlusInstance::userPresetCount() {
  std::lock_guard<std::mutex> lock(presetsMutex_);
  // Scans again on each call, so the editor should ask for the count before it goes through the
  // names by index.
  return userPresets_.rescan();
}

bool PlusInstance::userPresetName(int preset, char* name, int size) {
  std::lock_guard<std::mutex> lock(presetsMutex_);
  if (preset < 0 || preset >= userPresets_.count() || size <= 0) return false;
  std::snprintf(name, static_cast<size_t>(size), "%s", userPresets_.name(preset).c_str());
  return true;
}

bool PlusInstance::loadUserPreset(int preset, float* out, char* message, int size) {
  std::lock_guard<std::mutex> lock(presetsMutex_);
  Preset read;
  std::string reason;
  if (!userPresets_.load(preset, &read, &reason)) {
    std::snprintf(message, static_cast<size_t>(size), "'%.24s' not loaded: %s", userPresets_.name(preset).c_str(),
                  reason.c_str());
    return false;
  }
  // Hands the values to the caller and changes nothing in the instance; they are heard only once
  // they are set as parameters. On failure out is untouched and message holds the reason.
  std::memcpy(out, read.values, sizeof(float) * kNumPlusParams);
  return true;
}

PlusServices::PresetSave PlusInstance::saveUserPreset(const char* name, const float* in, bool replace, char* message,
                                                      int size) {
  std::lock_guard<std::mutex> lock(presetsMutex_);
  std::string reason;
  // kExists returns without writing a message, so the caller can ask and call again with replace
  // set. Only a refusal falls through to the text below.
  switch (userPresets_.save(name, in, replace, &reason)) {
    case presets::SaveOutcome::kSaved: return PresetSave::kSaved;
    case presets::SaveOutcome::kExists: return PresetSave::kExists;
    case presets::SaveOutcome::kRefused: break;
  }
  std::snprintf(message, static_cast<size_t>(size), "Not saved: %s", reason.c_str());
  return PresetSave::kRefused;
}
