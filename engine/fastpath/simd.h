// Vector operations for the fast pan path, one struct per instruction set, so
// that one template serves both. Everything has internal linkage: the AVX2
// translation unit must not hand the linker a copy of anything that the
// baseline code could end up calling.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace {

// Two doubles per vector; no fused multiply-add, so fma rounds twice.
struct Sse2 {
  static constexpr int kLanes = 2;
  static constexpr int kAllLanes = 0x3;
  using Vd = __m128d;

  static Vd set(double x) { return _mm_set1_pd(x); }
  static Vd load(const double* p) { return _mm_load_pd(p); }  // 16-byte aligned
  static Vd add(Vd a, Vd b) { return _mm_add_pd(a, b); }
  static Vd sub(Vd a, Vd b) { return _mm_sub_pd(a, b); }
  static Vd mul(Vd a, Vd b) { return _mm_mul_pd(a, b); }
  static Vd div(Vd a, Vd b) { return _mm_div_pd(a, b); }
  static Vd fma(Vd a, Vd b, Vd c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
  static Vd fnma(Vd a, Vd b, Vd c) { return _mm_sub_pd(c, _mm_mul_pd(a, b)); }
  static Vd bitXor(Vd a, Vd b) { return _mm_xor_pd(a, b); }
  static Vd abs(Vd a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  // Each lane's lowest bit moved to its sign bit.
  static Vd lowBitToSign(Vd a) { return _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(a), 63)); }

  // What the shapes need (ScalarLane has the same in plain C++). Masks are
  // all ones or all zeros per lane.
  using Mask = __m128d;
  static Vd maxOf(Vd a, Vd b) { return _mm_max_pd(a, b); }
  static Vd minOf(Vd a, Vd b) { return _mm_min_pd(a, b); }
  static Mask greaterEqual(Vd a, Vd b) { return _mm_cmpge_pd(a, b); }
  static Mask lessEqual(Vd a, Vd b) { return _mm_cmple_pd(a, b); }
  static Vd select(Mask mask, Vd a, Vd b) { return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b)); }
  static Vd signOf(Vd a) { return _mm_and_pd(a, _mm_set1_pd(-0.0)); }
  static Mask lowBit(Vd a) {
    const __m128i bit = _mm_and_si128(_mm_castpd_si128(a), _mm_set1_epi64x(1));
    return _mm_castsi128_pd(_mm_sub_epi64(_mm_setzero_si128(), bit));
  }
  static Vd secondBitToSign(Vd a) { return signOf(_mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(a), 62))); }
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
  static Vd loadDoubles(const double* p) { return _mm_loadu_pd(p); }
  static void storeDoubles(double* p, Vd a) { _mm_storeu_pd(p, a); }
  // The counts first, first + 1, ... with two's-complement wrap.
  static Vd counts(int32_t first) {
    return _mm_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(first), _mm_setr_epi32(0, 1, 0, 0)));
  }
  static __m128 toFloat(Vd a) { return _mm_cvtpd_ps(a); }
  static Vd toDouble(__m128 a) { return _mm_cvtps_pd(a); }
  static __m128 loadFloats(const float* p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  }
  static void storeFloats(float* p, __m128 a) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(a)); }
};

#if defined(__AVX2__) && defined(__FMA__)
// Four doubles per vector, with a fused multiply-add.
struct Avx2 {
  static constexpr int kLanes = 4;
  static constexpr int kAllLanes = 0xf;
  using Vd = __m256d;

  static Vd set(double x) { return _mm256_set1_pd(x); }
  static Vd load(const double* p) { return _mm256_loadu_pd(p); }
  static Vd add(Vd a, Vd b) { return _mm256_add_pd(a, b); }
  static Vd sub(Vd a, Vd b) { return _mm256_sub_pd(a, b); }
  static Vd mul(Vd a, Vd b) { return _mm256_mul_pd(a, b); }
  static Vd div(Vd a, Vd b) { return _mm256_div_pd(a, b); }
  static Vd fma(Vd a, Vd b, Vd c) { return _mm256_fmadd_pd(a, b, c); }
  static Vd fnma(Vd a, Vd b, Vd c) { return _mm256_fnmadd_pd(a, b, c); }
  static Vd bitXor(Vd a, Vd b) { return _mm256_xor_pd(a, b); }
  static Vd abs(Vd a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
  static Vd lowBitToSign(Vd a) { return _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(a), 63)); }

  // Masks count by their sign bits alone, which is what blendv reads.
  using Mask = __m256d;
  static Vd maxOf(Vd a, Vd b) { return _mm256_max_pd(a, b); }
  static Vd minOf(Vd a, Vd b) { return _mm256_min_pd(a, b); }
  static Mask greaterEqual(Vd a, Vd b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
  static Mask lessEqual(Vd a, Vd b) { return _mm256_cmp_pd(a, b, _CMP_LE_OQ); }
  static Vd select(Mask mask, Vd a, Vd b) { return _mm256_blendv_pd(b, a, mask); }
  static Vd signOf(Vd a) { return _mm256_and_pd(a, _mm256_set1_pd(-0.0)); }
  static Mask lowBit(Vd a) { return lowBitToSign(a); }
  static Vd secondBitToSign(Vd a) { return signOf(_mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(a), 62))); }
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
  static Vd loadDoubles(const double* p) { return _mm256_loadu_pd(p); }
  static void storeDoubles(double* p, Vd a) { _mm256_storeu_pd(p, a); }
  static Vd counts(int32_t first) {
    return _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(first), _mm_setr_epi32(0, 1, 2, 3)));
  }
  static __m128 toFloat(Vd a) { return _mm256_cvtpd_ps(a); }
  static Vd toDouble(__m128 a) { return _mm256_cvtps_pd(a); }
  static __m128 loadFloats(const float* p) { return _mm_loadu_ps(p); }
  static void storeFloats(float* p, __m128 a) { _mm_storeu_ps(p, a); }
};
#endif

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

}  // namespace
