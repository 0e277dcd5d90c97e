// The component state an adapter instance saves and restores. Little-endian
// throughout, self-describing so a host may place it anywhere in its stream:
//   bytes 0..3   the edition's four-character VST 2 id ('O' 'r' 'b' 'V')
//   bytes 4..7   format version: 1, or 2 with the flags below
//   bytes 8..11  form: 0 = current values, 1 = the effect's own chunk
//   bytes 12..15 payload bytes that follow the header
//   bytes 16..19 version 2 only: flags, bit 0 = the VST3 bypass switch on
// Values payload: int32 current program, uint32 count, count float32 values.
// A state without bypass is written as version 1, which builds from before
// the switch read too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "vst3/vst3_interface.h"

namespace orbivane_vst3 {

constexpr uint32_t kStateVersion = 1;
constexpr uint32_t kStateVersionWithFlags = 2;
constexpr size_t kStateHeaderBytes = 16;
constexpr size_t kStateFlagsBytes = 4;  // after the header, version 2
constexpr uint32_t kStateFlagBypass = 1;
constexpr uint32_t kMaxChunkBytes = 16u << 20;  // refused above this

enum class StateForm : uint32_t { kValues = 0, kChunk = 1 };

struct SavedState {
  StateForm form = StateForm::kValues;
  int32_t program = 0;
  bool bypassed = false;
  std::vector<float> values;  // form kValues
  std::vector<uint8_t> chunk;  // form kChunk
};

std::vector<uint8_t> encodeState(int32_t uniqueId, const SavedState& state);

// What the effect must match for a state to be taken.
struct StateShape {
  int32_t uniqueId;
  StateForm form;
  int32_t numParams;
  int32_t numPrograms;
};

// False, leaving *state unspecified, for anything this shape did not write:
// wrong id, version, flags or form, a count or program out of range, a value
// that is not a finite number in 0..1, a payload cut short.
bool decodeState(const uint8_t* bytes, size_t size, const StateShape& shape, SavedState* state);

// Stream helpers: the whole blob from the current position, checking the byte
// counts (a host may report success for a short read). False on any shortfall.
bool readStateBlob(v3::IBStream* stream, std::vector<uint8_t>* bytes);
bool writeAll(v3::IBStream* stream, const std::vector<uint8_t>& bytes);

}  // namespace orbivane_vst3
