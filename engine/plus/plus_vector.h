// The operations the Plus kernel is written in, once per instruction set. Every
// one is a single IEEE operation or a bit operation, with no fused multiply-add
// anywhere, so a lane of any set gives the bits the scalar form gives.
// Internal linkage throughout: the AVX2 translation unit must not hand the
// linker a copy that baseline code could end up calling.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace {

// One frame at a time; the definition the vector forms follow.
struct ScalarOps {
  static constexpr int kLanes = 1;
  using Vd = double;

  static Vd set(double x) { return x; }
  static Vd load(const double* p) { return *p; }
  static void store(double* p, Vd a) { *p = a; }
  static Vd loadFloats(const float* p) { return static_cast<double>(*p); }
  static void storeFloats(float* p, Vd a) { *p = static_cast<float>(a); }
  static Vd add(Vd a, Vd b) { return a + b; }
  static Vd sub(Vd a, Vd b) { return a - b; }
  static Vd mul(Vd a, Vd b) { return a * b; }
  static Vd div(Vd a, Vd b) { return a / b; }
  // As minpd and maxpd: the second operand unless the comparison holds.
  static Vd min(Vd a, Vd b) { return a < b ? a : b; }
  static Vd max(Vd a, Vd b) { return a > b ? a : b; }
  static Vd abs(Vd a) { return std::fabs(a); }
  static Vd copySign(Vd magnitude, Vd sign) { return std::copysign(magnitude, sign); }
  // a where first < second, else b.
  static Vd selectLess(Vd first, Vd second, Vd a, Vd b) { return first < second ? a : b; }
  // a with its sign flipped where b's lowest mantissa bit is set.
  static Vd flipByLowBit(Vd a, Vd b) {
    uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    x ^= y << 63;
    std::memcpy(&a, &x, sizeof a);
    return a;
  }
  static Vd iota() { return 0.0; }
};

#if defined(__SSE2__)
struct Sse2Ops {
  static constexpr int kLanes = 2;
  using Vd = __m128d;

  static Vd set(double x) { return _mm_set1_pd(x); }
  static Vd load(const double* p) { return _mm_loadu_pd(p); }
  static void store(double* p, Vd a) { _mm_storeu_pd(p, a); }
  static Vd loadFloats(const float* p) {
    return _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
  }
  static void storeFloats(float* p, Vd a) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(_mm_cvtpd_ps(a)));
  }
  static Vd add(Vd a, Vd b) { return _mm_add_pd(a, b); }
  static Vd sub(Vd a, Vd b) { return _mm_sub_pd(a, b); }
  static Vd mul(Vd a, Vd b) { return _mm_mul_pd(a, b); }
  static Vd div(Vd a, Vd b) { return _mm_div_pd(a, b); }
  static Vd min(Vd a, Vd b) { return _mm_min_pd(a, b); }
  static Vd max(Vd a, Vd b) { return _mm_max_pd(a, b); }
  static Vd abs(Vd a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
  static Vd copySign(Vd magnitude, Vd sign) {
    const Vd bit = _mm_set1_pd(-0.0);
    return _mm_or_pd(_mm_andnot_pd(bit, magnitude), _mm_and_pd(bit, sign));
  }
  static Vd selectLess(Vd first, Vd second, Vd a, Vd b) {
    const Vd mask = _mm_cmplt_pd(first, second);
    return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
  }
  static Vd flipByLowBit(Vd a, Vd b) { return _mm_xor_pd(a, _mm_castsi128_pd(_mm_slli_epi64(_mm_castpd_si128(b), 63))); }
  static Vd iota() { return _mm_setr_pd(0.0, 1.0); }
};
#endif

#if defined(__AVX2__)
struct Avx2Ops {
  static constexpr int kLanes = 4;
  using Vd = __m256d;

  static Vd set(double x) { return _mm256_set1_pd(x); }
  static Vd load(const double* p) { return _mm256_loadu_pd(p); }
  static void store(double* p, Vd a) { _mm256_storeu_pd(p, a); }
  static Vd loadFloats(const float* p) { return _mm256_cvtps_pd(_mm_loadu_ps(p)); }
  static void storeFloats(float* p, Vd a) { _mm_storeu_ps(p, _mm256_cvtpd_ps(a)); }
  static Vd add(Vd a, Vd b) { return _mm256_add_pd(a, b); }
  static Vd sub(Vd a, Vd b) { return _mm256_sub_pd(a, b); }
  static Vd mul(Vd a, Vd b) { return _mm256_mul_pd(a, b); }
  static Vd div(Vd a, Vd b) { return _mm256_div_pd(a, b); }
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
  static Vd flipByLowBit(Vd a, Vd b) {
    return _mm256_xor_pd(a, _mm256_castsi256_pd(_mm256_slli_epi64(_mm256_castpd_si256(b), 63)));
  }
  static Vd iota() { return _mm256_setr_pd(0.0, 1.0, 2.0, 3.0); }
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
