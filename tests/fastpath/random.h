// Deterministic random numbers for the fast path tests.
#pragma once

#include <cstdint>

// Each draw advances one 64-bit xorshift state and uses its top 32 bits, so equal seeds repeat the
// sequence; a state of zero would stay zero.
class Random {
 public:
  explicit Random(uint64_t seed) : state(seed) {}
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 32);
  }
  float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }  // [0, 1)
  float sample() { return 2.0f * unit() - 1.0f; }                        // [-1, 1)
  uint32_t below(uint32_t bound) { return next() % bound; }

 private:
  uint64_t state;
};
