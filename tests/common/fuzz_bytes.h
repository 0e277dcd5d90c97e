// The fuzz input read as the choices of a host session: bytes and words in
// order, zeros once it runs out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fuzz {

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : p(data), n(size) {}
  bool empty() const { return n == 0; }
  uint8_t u8() {
    if (!n) return 0;
    --n;
    return *p++;
  }
  uint32_t u16() { return static_cast<uint32_t>(u8()) << 8 | u8(); }
  uint32_t u32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | u8();
    return v;
  }

 private:
  const uint8_t* p;
  size_t n;
};

template <typename T, size_t N>
constexpr size_t count(const T (&)[N]) {
  return N;
}

// Mostly one of the values that matter; now and then any float at all.
template <size_t N>
float pickFloat(Bytes& b, const float (&table)[N]) {
  const uint8_t k = b.u8();
  if (k < 224) return table[k % N];
  const uint32_t bits = b.u32();
  float v;
  std::memcpy(&v, &bits, sizeof(v));
  return v;
}

}  // namespace fuzz
