/*
 * Turns a preset into the bytes of a file and back, for both editions. Encoding builds the payload
 * first, since the header in front of it carries its length and CRC. Decoding runs the other way:
 * it settles the header, then length and checksum, and only then parses the payload by edition, so
 * the first failing check decides the error and its detail text. The Plus payload is delegated to
 * the one-program chunk functions, while Orbivane's fixed layout is read and written here. Nothing
 * is kept between calls.
 */
#include "preset_format.h"

#include <cstdio>
#include <cstring>

#include "le_bytes.h"
#include "parameters.h"
#include "plus_chunk.h"

namespace {

// Listed byte by byte rather than as a string, so there is no closing zero and sizeof gives the 8
// bytes compared and written.
constexpr uint8_t kMagic[8] = {'O', 'r', 'b', 'v', 'P', 's', 'e', 't'};
constexpr uint8_t kOrbivaneId[4] = {'O', 'r', 'b', 'V'};
constexpr uint8_t kPlusId[4] = {'O', 'r', 'b', 'P'};
constexpr size_t kClassicPayload = 4 + kPresetNameSize + 4 * kNumParams;  // 88

// Both bounds are inclusive, and a count of 0 passes.
bool inRange(const float* values, int count) {
  for (int i = 0; i < count; ++i)
    if (!(values[i] >= 0.0f && values[i] <= 1.0f)) return false;  // NaN fails too
  return true;
}

// Hands the error back so that a failing check can set the detail and return in one statement;
// detail may be null.
PresetError refuse(PresetError error, const char* why, const char** detail) {
  if (detail) *detail = why;
  return error;
}

}  // namespace

const char* presetErrorText(PresetError error) {
  switch (error) {
    case PresetError::kNone: return "a preset";
    case PresetError::kNotAPreset: return "not an Orbivane preset";
    case PresetError::kOtherPlugin: return "a preset of another plug-in";
    case PresetError::kNewerVersion: return "written by a newer version of Orbivane";
    case PresetError::kDamaged: return "damaged";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "damaged";
}

// Tells how many slots of Preset::values are in use; a decoded Orbivane preset leaves those past
// its count at zero.
int presetValueCount(PresetEdition edition) {
  return edition == PresetEdition::kOrbivanePlus ? static_cast<int>(kNumPlusParams) : static_cast<int>(kNumParams);
}

const char* presetEditionName(PresetEdition edition) {
  return edition == PresetEdition::kOrbivanePlus ? "Orbivane Plus" : "Orbivane";
}

const char* presetFileSuffix(PresetEdition edition) {
  return edition == PresetEdition::kOrbivanePlus ? ".orbivaneplus" : ".orbivane";
}

// The id's first character is its top byte, so 0x4F726256 reads as 'O' 'r' 'b' 'V'. *edition is
// written only on a match.
bool presetEditionOfId(int32_t uniqueId, PresetEdition* edition) {
  const uint32_t id = static_cast<uint32_t>(uniqueId);
  const uint8_t bytes[4] = {static_cast<uint8_t>(id >> 24), static_cast<uint8_t>(id >> 16),
                            static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id)};
  if (std::memcmp(bytes, kOrbivaneId, 4) == 0) {
    *edition = PresetEdition::kOrbivane;
    return true;
  }
  if (std::memcmp(bytes, kPlusId, 4) == 0) {
    *edition = PresetEdition::kOrbivanePlus;
    return true;
  }
  return false;
}

std::vector<uint8_t> encodePreset(const Preset& preset) {
  std::vector<uint8_t> payload;
  const int count = presetValueCount(preset.edition);
  if (preset.edition == PresetEdition::kOrbivanePlus) {
    PlusProgram program;
    lebytes::copyName(program.name, preset.name, kPresetNameSize);
    // Both arrays hold kNumPlusParams floats, so the sizes agree; changing kMaxPresetValues alone
    // would break this copy and its counterparts below.
    std::memcpy(program.values, preset.values, sizeof program.values);
    payload = programChunk(program);
  } else {
    lebytes::put(payload, static_cast<uint32_t>(count), 2);
    lebytes::put(payload, 0, 2);
    char name[kPresetNameSize];
    lebytes::copyName(name, preset.name, kPresetNameSize);
    payload.insert(payload.end(), name, name + kPresetNameSize);
    for (int i = 0; i < count; ++i) lebytes::put(payload, lebytes::floatBits(preset.values[i]), 4);
  }
  std::vector<uint8_t> out;
  out.reserve(kPresetHeaderBytes + payload.size());
  for (uint8_t c : kMagic) out.push_back(c);
  for (uint8_t c : preset.edition == PresetEdition::kOrbivanePlus ? kPlusId : kOrbivaneId) out.push_back(c);
  lebytes::put(out, kPresetFormatVersion, 2);
  lebytes::put(out, 0, 2);
  lebytes::put(out, static_cast<uint32_t>(payload.size()), 4);
  // The CRC covers the payload alone; a damaged header has to be caught by the decoder's field
  // checks.
  lebytes::put(out, crc32(payload.data(), payload.size()), 4);
  out.insert(out.end(), payload.begin(), payload.end());
  return out;
}

PresetError decodePreset(const void* data, size_t size, Preset* preset, const char** detail) {
  const uint8_t* bytes = static_cast<const uint8_t*>(data);
  if (!bytes || size < kPresetHeaderBytes || std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
    return refuse(PresetError::kNotAPreset, "no preset header", detail);
  // Filled as a local and copied out after the last check, which is how a refusal leaves the
  // caller's preset alone.
  Preset read;
  if (std::memcmp(bytes + 8, kOrbivaneId, 4) == 0)
    read.edition = PresetEdition::kOrbivane;
  else if (std::memcmp(bytes + 8, kPlusId, 4) == 0)
    read.edition = PresetEdition::kOrbivanePlus;
  else
    return refuse(PresetError::kOtherPlugin, "an unknown plug-in id", detail);
  const uint32_t version = lebytes::get(bytes + 12, 2);
  // Tested before the inequality below so that a later version gets its own error: 2 is newer, 0
  // is damaged.
  if (version > kPresetFormatVersion) return refuse(PresetError::kNewerVersion, "a newer format version", detail);
  if (version != kPresetFormatVersion || lebytes::get(bytes + 14, 2) != 0)
    return refuse(PresetError::kDamaged, "an unknown format version", detail);
  const uint32_t length = lebytes::get(bytes + 16, 4);
  // The size check at the top keeps this subtraction from wrapping. A length of 88 needs a file of
  // 112 bytes; with 100 bytes, 88 > 76 reads as cut short.
  if (length != size - kPresetHeaderBytes)
    return refuse(PresetError::kDamaged, length > size - kPresetHeaderBytes ? "cut short" : "bytes past its end",
                  detail);
  const uint8_t* payload = bytes + kPresetHeaderBytes;
  if (crc32(payload, length) != lebytes::get(bytes + 20, 4))
    return refuse(PresetError::kDamaged, "checksum mismatch", detail);

  const int count = presetValueCount(read.edition);
  if (read.edition == PresetEdition::kOrbivanePlus) {
    PlusProgram program;
    bool held = false;
    if (!readProgramChunk(payload, length, &program, &held))
      return refuse(PresetError::kDamaged, "a bad program", detail);
    // A preset file holds only the values a plug-in hands out, all within 0..1.
    if (held) return refuse(PresetError::kDamaged, "a value out of range", detail);
    lebytes::copyName(read.name, program.name, kPresetNameSize);
    std::memcpy(read.values, program.values, sizeof program.values);
  } else {
    // The length is compared first, so the reads after it, up to the last value at bytes 84 to 87,
    // stay inside the payload.
    if (length != kClassicPayload || lebytes::get(payload, 2) != static_cast<uint32_t>(count) ||
        lebytes::get(payload + 2, 2) != 0)
      return refuse(PresetError::kDamaged, "a bad program", detail);
    const uint8_t* name = payload + 4;
    // The name needs a zero within its 32 bytes, or later string reads would run past the array.
    if (!std::memchr(name, 0, kPresetNameSize)) return refuse(PresetError::kDamaged, "a bad program name", detail);
    std::memcpy(read.name, name, kPresetNameSize);
    for (int i = 0; i < count; ++i) read.values[i] = lebytes::floatFromBits(lebytes::get(payload + 4 + kPresetNameSize + 4 * i, 4));
  }
  if (!inRange(read.values, count)) return refuse(PresetError::kDamaged, "a value out of range", detail);
  *preset = read;
  if (detail) *detail = "";
  return PresetError::kNone;
}

Preset factoryPreset(PresetEdition edition, int p) {
  Preset preset;
  preset.edition = edition;
  if (edition == PresetEdition::kOrbivanePlus) {
    const PlusProgram program = factoryProgram(p);
    lebytes::copyName(preset.name, program.name, kPresetNameSize);
    std::memcpy(preset.values, program.values, sizeof program.values);
    return preset;
  }
  // A default-constructed program serves for any p; only the name below depends on it.
  const OrbivaneProgram program;
  for (int i = 0; i < kNumParams; ++i) preset.values[i] = program[i];
  // Every stored program starts as "Init", which hosts are shown numbered.
  std::snprintf(preset.name, sizeof preset.name, "Init %d", (p + 1) % 100);
  return preset;
}
