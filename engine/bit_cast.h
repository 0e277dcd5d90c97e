// The bit patterns of floats and doubles, for the saved formats and for
// comparisons that must tell apart what == does not (signed zeros, NaNs).
#pragma once

#include <cstdint>
#include <cstring>

namespace bitcast {

inline uint32_t bits(float x) {
  uint32_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

inline uint64_t bits(double x) {
  uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

inline float floatFrom(uint32_t b) {
  float x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

inline double doubleFrom(uint64_t b) {
  double x;
  std::memcpy(&x, &b, sizeof x);
  return x;
}

}  // namespace bitcast
