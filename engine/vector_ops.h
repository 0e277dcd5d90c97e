// The operations the reference shapes, the classic's fast path and the Plus
// kernel are written in, once per instruction set, so that one template serves
// every set. Each operation is one IEEE operation or a bit operation; fma is
// the one exception (fused on AVX2 with FMA, two roundings on SSE2), and only
// the fast path, which proves its bounds for both, uses it.
#pragma once

#include <cmath>
#include <cstdint>

#include "bit_cast.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// One double as a lane: the definition the vector forms follow. Compares, min
// and max have the vector instructions' meaning, NaN included (min and max
// return their second operand unless the comparison holds).
struct ScalarLane {
  static constexpr int kLanes = 1;
  using Vd = double;
  using Mask = bool;

  static Vd set(double x) { return x; }
  static Vd load(const double* p) { return *p; }
  static void store(double* p, Vd a) { *p = a; }
  static Vd loadFloats(const float* p) { return static_cast<double>(*p); }
  static void storeFloats(float* p, Vd a) { *p = static_cast<float>(a); }
  static Vd add(Vd a, Vd b) { return a + b; }
  static Vd sub(Vd a, Vd b) { return a - b; }
  static Vd mul(Vd a, Vd b) { return a * b; }
  static Vd div(Vd a, Vd b) { return a / b; }
  static Vd min(Vd a, Vd b) { return a < b ? a : b; }
  static Vd max(Vd a, Vd b) { return a > b ? a : b; }
  static Vd abs(Vd a) { return std::fabs(a); }
  static Vd copySign(Vd magnitude, Vd sign) { return std::copysign(magnitude, sign); }
  // a where first < second, else b.
  static Vd selectLess(Vd first, Vd second, Vd a, Vd b) { return first < second ? a : b; }
  static Mask greaterEqual(Vd a, Vd b) { return a >= b; }
  static Mask lessEqual(Vd a, Vd b) { return a <= b; }
  static Vd select(Mask mask, Vd a, Vd b) { return mask ? a : b; }
  static Vd bitXor(Vd a, Vd b) { return fromBits(bitcast::bits(a) ^ bitcast::bits(b)); }
  static Vd signOf(Vd a) { return fromBits(bitcast::bits(a) & kSignBit); }
  static Vd bitAnd(Vd a, Vd mask) { return fromBits(bitcast::bits(a) & bitcast::bits(mask)); }
  // A table value stored twice over (see shape::ExponentialRow), as a lane.
  static Vd pair(const double* p) { return *p; }
  static Vd maskPair(const uint64_t* p) { return fromBits(*p); }
  static uint32_t lowWord(Vd a) { return static_cast<uint32_t>(bitcast::bits(a)); }
  // The lowest mantissa bit as a mask or moved to the sign bit; the one above it
  // moved to the sign bit.
  static Mask lowBit(Vd a) { return (bitcast::bits(a) & 1u) != 0; }
  static Vd secondBitToSign(Vd a) { return fromBits((bitcast::bits(a) << 62) & kSignBit); }
  static Vd lowBitToSign(Vd a) { return fromBits(bitcast::bits(a) << 63); }
  // a with its sign flipped where b's lowest mantissa bit is set.
  static Vd flipByLowBit(Vd a, Vd b) { return bitXor(a, lowBitToSign(b)); }
  static Vd iota() { return 0.0; }

 private:
  static constexpr uint64_t kSignBit = uint64_t{1} << 63;
  static double fromBits(uint64_t b) { return bitcast::doubleFrom(b); }
};

// The vector sets have internal linkage: an AVX2 translation unit must not hand
// the linker a copy of anything that baseline code could end up calling.
namespace {

#if defined(__SSE2__)
// Two doubles per vector.
struct Sse2 {
  static constexpr int kLanes = 2;
  static constexpr int kAllLanes = 0x3;
  using Vd = __m128d;
  // All ones or all zeros per lane.
  using Mask = __m128d;

  static Vd set(double x) { return _mm_set1_pd(x); }
  static Vd load(const double* p) { return _mm_loadu_pd(p); }
  static Vd loadAligned(const double* p) { return _mm_load_pd(p); }  // 16-byte aligned
  static void store(double* p, Vd a) { _mm_storeu_pd(p, a); }
  // Floats as they are, in the low lanes, and floats converted to and from lanes.
  static __m128 loadFloatLanes(const float* p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  static void storeFloatLanes(float* p, __m128 a) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(a));
  }
  static __m128 toFloat(Vd a) { return _mm_cvtpd_ps(a); }
  static Vd toDouble(__m128 a) { return _mm_cvtps_pd(a); }
  static Vd loadFloats(const float* p) { return toDouble(loadFloatLanes(p)); }
  static void storeFloats(float* p, Vd a) { storeFloatLanes(p, toFloat(a)); }
  static Vd add(Vd a, Vd b) { return _mm_add_pd(a, b); }
  static Vd sub(Vd a, Vd b) { return _mm_sub_pd(a, b); }
  static Vd mul(Vd a, Vd b) { return _mm_mul_pd(a, b); }
  static Vd div(Vd a, Vd b) { return _mm_div_pd(a, b); }
  // No fused multiply-add here: fma rounds twice.
  static Vd fma(Vd a, Vd b, Vd c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
  static Vd fnma(Vd a, Vd b, Vd c) { return _mm_sub_pd(c, _mm_mul_pd(a, b)); }
  static Vd min(Vd a, Vd b) { return _mm_min_pd(a, b); }
  static Vd max(Vd a, Vd b) { return _mm_max_pd(a, b); }
  static Vd abs(Vd a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static Vd copySign(Vd magnitude, Vd sign) {
    const Vd bit = _mm_set1_pd(-0.0);
    return _mm_or_pd(_mm_andnot_pd(bit, magnitude), _mm_and_pd(bit, sign));
  }
  static Vd selectLess(Vd first, Vd second, Vd a, Vd b) { return select(_mm_cmplt_pd(first, second), a, b); }
  static Mask greaterEqual(Vd a, Vd b) { return _mm_cmpge_pd(a, b); }
  static Mask lessEqual(Vd a, Vd b) { return _mm_cmple_pd(a, b); }
  static Vd select(Mask mask, Vd a, Vd b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }
  static Vd bitXor(Vd a, Vd b) { return _mm_xor_pd(a, b); }
  static Vd signOf(Vd a) { return _mm_and_pd(a, _mm_set1_pd(-0.0)); }
  static Vd bitAnd(Vd a, Vd b) { return _mm_and_pd(a, b); }
  // A table value stored twice over, 16-byte aligned.
  static Vd pair(const double* p) { return _mm_load_pd(p); }
  static Vd maskPair(const uint64_t* p) { return _mm_load_pd(reinterpret_cast<const double*>(p)); }
  // The low 32 bits of the first lane, and whether every lane has its bits.
  static uint32_t lowWord(Vd a) { return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_castpd_si128(a))); }
  static bool sameInAllLanes(Vd a) {
    const __m128i bits = _mm_castpd_si128(a);
    return _mm_movemask_epi8(_mm_cmpeq_epi32(bits, _mm_shuffle_epi32(bits, _MM_SHUFFLE(1, 0, 1, 0)))) == 0xffff;
  }
  static Mask lowBit(Vd a) {
    const __m128i bit = _mm_and_si128(_mm_castpd_si128(a), _mm_set1_epi64x(1));
    return _mm_castsi128_pd(_mm_sub_epi64(_mm_setzero_si128(), bit));
  }
  static Vd secondBitToSign(Vd a) { return signOf(_mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(a), 62))); }
  static Vd lowBitToSign(Vd a) { return _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(a), 63)); }
  static Vd flipByLowBit(Vd a, Vd b) { return bitXor(a, lowBitToSign(b)); }
  static Vd iota() { return _mm_setr_pd(0.0, 1.0); }
  // The counts first, first + 1, ... with two's-complement wrap.
  static Vd counts(int32_t first) {
    return _mm_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(first), _mm_setr_epi32(0, 1, 0, 0)));
  }
};

// Lanes whose floats have equal bits.
inline int sameBits(__m128 a, __m128 b) {
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(a), _mm_castps_si128(b))));
}

// Lanes where neither holds an infinity or a NaN.
inline int finiteLanes(__m128 a, __m128 b) {
  const __m128 sign = _mm_set1_ps(-0.0f), largest = _mm_set1_ps(3.40282347e38f);
  return _mm_movemask_ps(
      _mm_and_ps(_mm_cmple_ps(_mm_andnot_ps(sign, a), largest), _mm_cmple_ps(_mm_andnot_ps(sign, b), largest)));
}
#endif

#if defined(__AVX2__)
// Four doubles per vector; fma and fnma are fused, and exist only where the
// translation unit is built with FMA.
struct Avx2 {
  static constexpr int kLanes = 4;
  static constexpr int kAllLanes = 0xf;
  using Vd = __m256d;
  // Masks count by their sign bits alone, which is what blendv reads.
  using Mask = __m256d;

  static Vd set(double x) { return _mm256_set1_pd(x); }
  static Vd load(const double* p) { return _mm256_loadu_pd(p); }
  static Vd loadAligned(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, Vd a) { _mm256_storeu_pd(p, a); }
  static __m128 loadFloatLanes(const float* p) { return _mm_loadu_ps(p); }
  static void storeFloatLanes(float* p, __m128 a) { _mm_storeu_ps(p, a); }
  static __m128 toFloat(Vd a) { return _mm256_cvtpd_ps(a); }
  static Vd toDouble(__m128 a) { return _mm256_cvtps_pd(a); }
  static Vd loadFloats(const float* p) { return toDouble(loadFloatLanes(p)); }
  static void storeFloats(float* p, Vd a) { storeFloatLanes(p, toFloat(a)); }
  static Vd add(Vd a, Vd b) { return _mm256_add_pd(a, b); }
  static Vd sub(Vd a, Vd b) { return _mm256_sub_pd(a, b); }
  static Vd mul(Vd a, Vd b) { return _mm256_mul_pd(a, b); }
  static Vd div(Vd a, Vd b) { return _mm256_div_pd(a, b); }
#if defined(__FMA__)
  static Vd fma(Vd a, Vd b, Vd c) { return _mm256_fmadd_pd(a, b, c); }
  static Vd fnma(Vd a, Vd b, Vd c) { return _mm256_fnmadd_pd(a, b, c); }
#endif
  static Vd min(Vd a, Vd b) { return _mm256_min_pd(a, b); }
  static Vd max(Vd a, Vd b) { return _mm256_max_pd(a, b); }
  static Vd abs(Vd a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  static Vd copySign(Vd magnitude, Vd sign) {
    const Vd bit = _mm256_set1_pd(-0.0);
    return _mm256_or_pd(_mm256_andnot_pd(bit, magnitude), _mm256_and_pd(bit, sign));
  }
  static Vd selectLess(Vd first, Vd second, Vd a, Vd b) {
    return _mm256_blendv_pd(b, a, _mm256_cmp_pd(first, second, _CMP_LT_OQ));
  }
  static Mask greaterEqual(Vd a, Vd b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static Mask lessEqual(Vd a, Vd b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static Vd select(Mask mask, Vd a, Vd b) { return _mm256_blendv_pd(b, a, mask); }
  static Vd bitXor(Vd a, Vd b) { return _mm256_xor_pd(a, b); }
  static Vd signOf(Vd a) { return _mm256_and_pd(a, _mm256_set1_pd(-0.0)); }
  static Vd bitAnd(Vd a, Vd b) { return _mm256_and_pd(a, b); }
  static Vd pair(const double* p) { return _mm256_broadcast_pd(reinterpret_cast<const __m128d*>(p)); }
  static Vd maskPair(const uint64_t* p) { return pair(reinterpret_cast<const double*>(p)); }
  static uint32_t lowWord(Vd a) {
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(_mm256_castpd_si256(a))));
  }
  static bool sameInAllLanes(Vd a) {
    const __m256i bits = _mm256_castpd_si256(a);
    return _mm256_movemask_epi8(_mm256_cmpeq_epi64(bits, _mm256_permute4x64_epi64(bits, 0))) == -1;
  }
  static Mask lowBit(Vd a) { return lowBitToSign(a); }
  static Vd secondBitToSign(Vd a) { return signOf(_mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(a), 62))); }
  static Vd lowBitToSign(Vd a) { return _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(a), 63)); }
  static Vd flipByLowBit(Vd a, Vd b) { return bitXor(a, lowBitToSign(b)); }
  static Vd iota() { return _mm256_setr_pd(0.0, 1.0, 2.0, 3.0); }
  static Vd counts(int32_t first) {
    return _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(first), _mm_setr_epi32(0, 1, 2, 3)));
  }
};
#endif

// Four vectors of an instruction set side by side, every operation applied to
// each in turn: four independent chains in flight, where one chain alone
// leaves the processor waiting on its latencies. The same bits per frame.
template <class V, int kCount = 4>
struct Interleaved {
  static constexpr int kLanes = kCount * V::kLanes;
  struct Vd {
    typename V::Vd v[kCount];
  };

  template <class F>
  static Vd each(F f) {
    Vd r;
    for (int i = 0; i < kCount; ++i) r.v[i] = f(i);
    return r;
  }
  static Vd set(double x) {
    return each([&](int) { return V::set(x); });
  }
  static Vd load(const double* p) {
    return each([&](int i) { return V::load(p + i * V::kLanes); });
  }
  static void store(double* p, Vd a) {
    for (int i = 0; i < kCount; ++i) V::store(p + i * V::kLanes, a.v[i]);
  }
  static Vd loadFloats(const float* p) {
    return each([&](int i) { return V::loadFloats(p + i * V::kLanes); });
  }
  static void storeFloats(float* p, Vd a) {
    for (int i = 0; i < kCount; ++i) V::storeFloats(p + i * V::kLanes, a.v[i]);
  }
  static Vd add(Vd a, Vd b) {
    return each([&](int i) { return V::add(a.v[i], b.v[i]); });
  }
  static Vd sub(Vd a, Vd b) {
    return each([&](int i) { return V::sub(a.v[i], b.v[i]); });
  }
  static Vd mul(Vd a, Vd b) {
    return each([&](int i) { return V::mul(a.v[i], b.v[i]); });
  }
  static Vd div(Vd a, Vd b) {
    return each([&](int i) { return V::div(a.v[i], b.v[i]); });
  }
  static Vd min(Vd a, Vd b) {
    return each([&](int i) { return V::min(a.v[i], b.v[i]); });
  }
  static Vd max(Vd a, Vd b) {
    return each([&](int i) { return V::max(a.v[i], b.v[i]); });
  }
  static Vd abs(Vd a) {
    return each([&](int i) { return V::abs(a.v[i]); });
  }
  static Vd copySign(Vd magnitude, Vd sign) {
    return each([&](int i) { return V::copySign(magnitude.v[i], sign.v[i]); });
  }
  static Vd selectLess(Vd first, Vd second, Vd a, Vd b) {
    return each([&](int i) { return V::selectLess(first.v[i], second.v[i], a.v[i], b.v[i]); });
  }
  static Vd flipByLowBit(Vd a, Vd b) {
    return each([&](int i) { return V::flipByLowBit(a.v[i], b.v[i]); });
  }
  static Vd iota() {
    return each([&](int i) { return V::add(V::iota(), V::set(static_cast<double>(i * V::kLanes))); });
  }
};

}  // namespace
