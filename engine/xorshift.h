// Deterministic noise for the tests, the benchmarks and the fast path's
// verifier: the same numbers from the same seed on every build. The plug-in
// itself never uses it.
#pragma once

#include <cstdint>

class Xorshift64 {
 public:
  explicit Xorshift64(uint64_t seed) : state(seed ? seed : 1) {}

  // The high half of the 64-bit state after one xorshift (13, 7, 17) step.
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<uint32_t>(state >> 32);
  }
  // Uniform in [0, 1) in steps of 2^-24.
  float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }
  // Uniform in [-1, 1) in steps of 2^-23: 2 * unit() - 1, exactly.
  float sample() { return static_cast<float>(static_cast<int32_t>(next() >> 8) - (1 << 23)) / 8388608.0f; }
  // 0 .. bound - 1; 0 for bound 0.
  uint32_t below(uint32_t bound) { return bound ? next() % bound : 0; }

 private:
  uint64_t state;
};
