// An edition's parameters as every form describes them to its hosts: normalised
// values 0..1 as stored, the steps of a list, the unit, what the host may do.
#pragma once

#include <cstdint>

namespace contract {

enum ParameterFlags : uint32_t {
  kAutomatable = 1u << 0,
  kList = 1u << 1,      // a choice of `steps + 1` named entries
  kPeriodic = 1u << 2,  // the value wraps: 0 and 1 are the same (phases)
  kModulatable = 1u << 3,  // a continuous value a host may offset without storing it
};

struct ParameterSpec {
  const char* name;   // as VST 2 answers it; at least 128 bytes in every host
  const char* unit;   // "Hz", "%", "ms", "Deg", or "" where the text carries none
  int32_t steps;      // choices - 1 for a list, 0 for a continuous value
  uint32_t flags;
  float defaultValue;  // normalised, a fresh program's
  int32_t group;       // 1 .. 3: the LFO it belongs to, 0: the output stage
  // The value in the unit, where it is linear in the normalised one (list
  // entries count 0 .. steps): plain = plainOffset + plainScale * normalised,
  // formed in double.
  double plainOffset;
  double plainScale;
  const char* comment;  // what it does, in a sentence, for a host to show
};

// How long a value text may be: VST 2's short buffers, or the full text other forms show.
enum class TextForm { kShort, kFull };
constexpr int32_t kTextSize = 64;  // room for any full text and its zero

}  // namespace contract
