// Little-endian fields and fixed-size name fields, as the saved formats
// (the Plus chunk, the preset files) lay them out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lebytes {

// The low `n` bytes of v, lowest first.
inline void put(std::vector<uint8_t>& out, uint32_t v, int n) {
  for (int i = 0; i < n; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

inline uint32_t get(const uint8_t* p, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(p[i]) << (8 * i);
  return v;
}

// A float's IEEE bits, and back.
inline uint32_t floatBits(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  return bits;
}

inline float floatFromBits(uint32_t bits) {
  float x;
  std::memcpy(&x, &bits, sizeof x);
  return x;
}

// `from` cut to a field of `size` bytes that keeps at least one zero, zero-padded.
inline void copyName(char* to, const char* from, size_t size) {
  std::memset(to, 0, size);
  const void* end = std::memchr(from, 0, size - 1);
  std::memcpy(to, from, end ? static_cast<size_t>(static_cast<const char*>(end) - from) : size - 1);
}

}  // namespace lebytes
