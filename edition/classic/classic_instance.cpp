/*
 * Keeps every value twice: in the program it belongs to, and in current_, which the sound and the
 * editor read. Edits, program changes and automation all end in setParameter, which writes both
 * copies and posts the change for the editor. Loading a state fills the programs first and then
 * selects one, which brings current_ up to date. Processing cuts the block at the automation
 * frames and hands each piece to processEffectBlock.
 */
#include "classic_instance.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "classic_edition.h"
#include "le_bytes.h"
#include "lfo.h"
#include "timed_changes.h"
#include "value_text.h"

namespace {

// The saved bytes: "OrbC", the format's version, the scope, then per program
// the thirteen values (IEEE bits) and the 32-byte name, all little-endian.
constexpr uint32_t kStateMagic = 0x4362724F;  // "OrbC"
// loadState accepts exactly this number, so raising it shuts out states saved before unless
// loadState learns to read both.
constexpr uint32_t kStateVersion = 1;
constexpr size_t kHeaderBytes = 12;
// 4 * 13 + 32 = 84 bytes, so a single program's state is 12 + 84 = 96 bytes and a bank's is 12 +
// 16 * 84 = 1356.
constexpr size_t kProgramBytes = 4 * kNumParams + kProgramNameSize;

// Cuts the text to fit and ends it with a zero; with size 0 the buffer is not touched. The "%s"
// keeps percent signs in a name from being read as formats.
void copyText(char* text, size_t size, const char* from) {
  if (size) std::snprintf(text, size, "%s", from);
}

}  // namespace

ClassicInstance::ClassicInstance() {
  for (Program& p : programs_) {
    for (int i = 0; i < kNumParams; ++i) p.values[i].store(kParameters[i].defaultValue, std::memory_order_relaxed);
    lebytes::copyName(p.name, "Init", sizeof p.name);
  }
  // Fills current_ from the first program; until then only the programs hold the defaults.
  setProgram(0);
}

const contract::ParameterSpec& ClassicInstance::parameterSpec(int32_t index) const {
  return kClassicParameterSpecs[isParameter(index) ? index : 0];
}

float ClassicInstance::parameter(int32_t index) const {
  return isParameter(index) ? current_[index].load(std::memory_order_relaxed) : 0.0f;
}

void ClassicInstance::setParameter(int32_t index, float value) {
  if (!isParameter(index)) return;
  // Writing into the current program as well is what makes an edit survive a switch to another
  // program and back.
  programs_[program()].values[index].store(value, std::memory_order_relaxed);
  current_[index].store(value, std::memory_order_relaxed);
  changed_.post(index);
}

bool ClassicInstance::takeChanged(int32_t index) {
  return isParameter(index) && changed_.take(index);
}

void ClassicInstance::parameterText(int32_t index, float value, contract::TextForm, char* text, size_t size) const {
  if (!isParameter(index) || size == 0) return;
  // Every classic text fits the short form: numbers in eight characters, the waveform names.
  char shown[contract::kTextSize] = {};
  ::parameterText(index, value, shown, [](float v, char* t) { writeTruncatedNumber(v, t); });
  // A value that names nothing (a choice out of the list) leaves the text as it was.
  if (shown[0]) copyText(text, size, shown);
}

bool ClassicInstance::parameterFromText(int32_t index, const char* text, float* value) const {
  double normalised;
  if (!isParameter(index) || !text || !valueFromText(index, text, &normalised)) return false;
  *value = static_cast<float>(normalised);
  return true;
}

void ClassicInstance::setProgram(int32_t program) {
  if (static_cast<uint32_t>(program) >= static_cast<uint32_t>(kNumPrograms)) return;
  // Must come before the loop: setParameter writes into whichever program is current, so with the
  // old number still in place the new values would overwrite the old program. The unsigned
  // comparison above also turns away negative numbers.
  program_.store(program, std::memory_order_relaxed);
  for (int i = 0; i < kNumParams; ++i) setParameter(i, programs_[program].values[i].load(std::memory_order_relaxed));
}

bool ClassicInstance::programName(int32_t program, char* text, size_t size) const {
  if (static_cast<uint32_t>(program) >= static_cast<uint32_t>(kNumPrograms)) return false;
  copyText(text, size, programs_[program].name);
  return true;
}

// A program never named shows its number: "Init 3".
void ClassicInstance::currentProgramName(char* text, size_t size) const {
  const int32_t at = program();
  if (std::strcmp(programs_[at].name, "Init") == 0)
    std::snprintf(text, size, "Init %d", static_cast<int>(at + 1));
  else
    copyText(text, size, programs_[at].name);
}

void ClassicInstance::setProgramName(const char* name) {
  // Names longer than the record holds keep their first 31 characters.
  char* stored = programs_[program()].name;
  std::strncpy(stored, name, kProgramNameSize - 1);
  stored[kProgramNameSize - 1] = 0;
}

std::vector<uint8_t> ClassicInstance::saveState(contract::StateScope scope) {
  const bool bank = scope == contract::StateScope::kBank;
  std::vector<uint8_t> bytes;
  lebytes::put(bytes, kStateMagic, 4);
  lebytes::put(bytes, kStateVersion, 4);
  // Bit 16 marks a bank and the low half holds the current program: program 2 gives 0x10002. A
  // single program writes 0.
  lebytes::put(bytes, bank ? static_cast<uint32_t>(program()) | 0x10000u : 0u, 4);
  const int32_t first = bank ? 0 : program(), last = bank ? kNumPrograms : first + 1;
  for (int32_t p = first; p < last; ++p) {
    for (int i = 0; i < kNumParams; ++i) lebytes::put(bytes, lebytes::floatBits(programs_[p].values[i].load(std::memory_order_relaxed)), 4);
    const size_t at = bytes.size();
    bytes.resize(at + kProgramNameSize);
    lebytes::copyName(reinterpret_cast<char*>(bytes.data() + at), programs_[p].name, kProgramNameSize);
  }
  return bytes;
}

bool ClassicInstance::loadState(contract::StateScope scope, const void* data, size_t size) {
  const bool bank = scope == contract::StateScope::kBank;
  const size_t programs = bank ? kNumPrograms : 1;
  // The exact size is checked first, so the reads at fixed offsets below stay within the data. All
  // checks come before the first store, and a refused state changes nothing.
  if (!data || size != kHeaderBytes + programs * kProgramBytes) return false;
  const uint8_t* p = static_cast<const uint8_t*>(data);
  const uint32_t scopeField = lebytes::get(p + 8, 4);
  if (lebytes::get(p, 4) != kStateMagic || lebytes::get(p + 4, 4) != kStateVersion) return false;
  if (bank ? (scopeField >> 16) != 1u || (scopeField & 0xffffu) >= kNumPrograms : scopeField != 0) return false;
  const uint8_t* record = p + kHeaderBytes;
  const int32_t first = bank ? 0 : program();
  for (size_t k = 0; k < programs; ++k, record += kProgramBytes) {
    Program& to = programs_[first + static_cast<int32_t>(k)];
    for (int i = 0; i < kNumParams; ++i) to.values[i].store(lebytes::floatFromBits(lebytes::get(record + 4 * i, 4)), std::memory_order_relaxed);
    lebytes::copyName(to.name, reinterpret_cast<const char*>(record + 4 * kNumParams), kProgramNameSize);
  }
  // Needed for a single program too: the loop wrote only to programs_, and this copies the values
  // to current_ and tells the editor.
  setProgram(bank ? static_cast<int32_t>(scopeField & 0xffffu) : first);
  return true;
}

void ClassicInstance::prepare(double sampleRate, int32_t) {
  // The rate is the float the LFOs use; one no float holds is refused.
  const float hz = static_cast<float>(sampleRate);
  if (isUsableSampleRate(hz)) sampleRate_.store(hz, std::memory_order_relaxed);
}

void ClassicInstance::process(const contract::ProcessBlock& block) {
  contract::runWithChanges(
      block, static_cast<double>(sampleRate_.load(std::memory_order_relaxed)),
      [this](const contract::ParameterChange& c) { setParameter(c.index, c.value); },
      [this](const contract::ProcessBlock& piece) {
        // The counter goes in by address, so all pieces of a block, and the blocks after it, share
        // one time base. The null is the dryWet that processEffectBlock fills in.
        processEffectBlock(current_, {piece.in[0], piece.in[1], piece.out[0], piece.out[1], piece.frames,
                                      piece.replacing, &sampleCounter_, &sampleRate_, nullptr});
      });
}
