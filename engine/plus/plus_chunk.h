// The Plus edition's saved state, the same bytes on every build.
//
// Little-endian throughout. A 16-byte header:
//   0  4  magic, the bytes 'O' 'r' 'b' 'P'
//   4  2  format version (kPlusChunkVersion)
//   6  2  kind: 1 bank, 2 one program
//   8  4  payload bytes that follow the header
//  12  4  CRC-32 of the payload (the IEEE 802.3 polynomial, as zlib computes it)
// N, the parameters per program: 25 in version 2, 20 in version 1 (which
// ends at Smoothing; read, its programs have the later parameters' defaults,
// each of them off). A program record is 32 + 4 N bytes (132 in version 2).
// A bank's payload, 8 + 16 x (32 + 4 N) bytes (2192 in version 2):
//   u16 parameters per program (N), u16 programs (16),
//   u16 current program (0 .. 15), u16 editor scale in % (100, 150 or 200),
//   then 16 program records.
// A program's payload, 4 + 32 + 4 N bytes (136 in version 2):
//   u16 parameters (N), u16 zero, one program record.
// A program record: the name in 32 bytes (zero-padded, at least one zero),
// then the N normalised values as IEEE single floats, stored exactly.
// Writers write version 2. A reader takes a chunk only when every field is as
// above for its version; anything else (short, long, foreign, a wrong CRC, a
// newer version) is refused whole. A value that is NaN or outside 0..1 is read
// as the sound uses it: NaN as 0, the rest held to 0..1 (the VST 2 form stores
// what a host sets, so its own chunks may hold such values; refusing them
// would lose a saved project).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "editor_scales.h"
#include "plus_programs.h"

constexpr uint16_t kPlusChunkVersion = 2;

struct PlusBank {
  PlusProgram programs[kNumPrograms];
  int current;      // 0 .. kNumPrograms - 1
  int editorScale;  // one of kEditorScales
};

bool isEditorScale(int percent);

std::vector<uint8_t> bankChunk(const PlusBank& bank);
std::vector<uint8_t> programChunk(const PlusProgram& program);

// On success fill the result and answer true; on refusal leave it untouched.
bool readBankChunk(const void* data, size_t size, PlusBank* bank);
// valuesHeld, where given, tells whether a stored value was NaN or outside 0..1
// and so was read as the sound takes it.
bool readProgramChunk(const void* data, size_t size, PlusProgram* program, bool* valuesHeld = nullptr);

uint32_t crc32(const uint8_t* data, size_t size);
