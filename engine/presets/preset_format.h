// One program of either edition as a preset file, the same bytes on every
// build and form. Little-endian throughout. A 24-byte header:
//    0  8  magic, the bytes "OrbvPset"
//    8  4  edition: the plug-in's four-character id, 'O' 'r' 'b' 'V' (Orbivane)
//          or 'O' 'r' 'b' 'P' (Orbivane Plus)
//   12  2  format version (kPresetFormatVersion)
//   14  2  zero
//   16  4  payload bytes that follow the header
//   20  4  CRC-32 of the payload (the IEEE 802.3 polynomial, as zlib computes it)
// Orbivane's payload, 88 bytes: u16 parameters (13), u16 zero, the name in 32
// bytes (zero-padded, at least one zero), the 13 normalised values as IEEE
// single floats. Orbivane Plus's payload is its one-program chunk
// (plus_chunk.h), 152 bytes (116 in its first version, which still loads).
// Every value lies in 0 .. 1.
// A reader takes a file only when every field is as above; anything else
// (short, long, foreign, a wrong CRC, a newer version, a value out of range)
// is refused whole, with the reason.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plus_parameters.h"

constexpr uint16_t kPresetFormatVersion = 1;
constexpr size_t kPresetHeaderBytes = 24;
constexpr int kPresetNameSize = 32;  // 31 characters and the zero
constexpr int kMaxPresetValues = kNumPlusParams;

enum class PresetEdition { kOrbivane, kOrbivanePlus };

struct Preset {
  PresetEdition edition = PresetEdition::kOrbivane;
  char name[kPresetNameSize] = {};
  float values[kMaxPresetValues] = {};  // the edition's count, normalised
};

enum class PresetError {
  kNone,
  kNotAPreset,    // too short for a header, or another magic
  kOtherPlugin,   // a preset of a plug-in that is neither edition
  kNewerVersion,  // written by a newer format version
  kDamaged,       // the length, CRC or a field is wrong
};

// One line for an error, e.g. "damaged (checksum mismatch)".
const char* presetErrorText(PresetError error);

int presetValueCount(PresetEdition edition);                // 13 or 25
const char* presetEditionName(PresetEdition edition);       // "Orbivane", "Orbivane Plus"
const char* presetFileSuffix(PresetEdition edition);        // ".orbivane", ".orbivaneplus"
// The edition of a VST 2 unique id; false for another plug-in's.
bool presetEditionOfId(int32_t uniqueId, PresetEdition* edition);

std::vector<uint8_t> encodePreset(const Preset& preset);
// On success fill *preset and answer kNone; otherwise leave it untouched.
// *detail, if given, gets a few words on what is wrong.
PresetError decodePreset(const void* data, size_t size, Preset* preset, const char** detail = nullptr);

// The edition's factory program p (0 .. kNumPrograms - 1), under the name a
// host lists it by.
Preset factoryPreset(PresetEdition edition, int p);
