// The "Rectangle", "Triangle" and "Exponential" waveforms by our own
// arithmetic: an exact reduction of the angle and our own polynomials, no call
// into the platform's math library. Each shape is written once, as a template
// over a lane type: ScalarLane here for the reference, the vector types of the
// fast path for several frames at once. Every operation is an IEEE-rounded
// add, subtract or multiply, a compare, a select or a bit operation, in the
// same order for every lane type, so every build and path gives the same bits.
// No fused multiply-add: a scalar one would be a library call on some targets.
//
// Reduction: j = nearest integer to angle * 2/pi (by the shift trick), and
// rho = angle - j pi/2 with pi/2 = kHalfPiHigh + kHalfPiMiddle + kHalfPiLow.
//   - High and middle hold 17 significant bits each, so for |j| < 2^36
//     (|angle| < 1.08e11 rad) j times either is exact. angle and j kHalfPiHigh
//     lie within a factor of 2 of each other, so their difference is exact;
//     subtracting j kHalfPiMiddle is exact too, as both are multiples of
//     2^-53 or coarser and the result is below 1.
//   - The low part leaves pi/2 - high - middle - low < 2^-88; j kHalfPiLow is
//     below 4.3 and rounds by at most 2^-51, the last subtraction by u |rho|.
//   So rho is within 2^-50 + u |rho| of angle - j pi/2 (2^-66 at |j| < 2^20,
//   the whole count range at 44.1 kHz and 5 Hz), and |rho| <= pi/4 + 2.4e-5 rad
//   (angle * 2/pi is off by at most 2^-52 |angle| 2/pi before j is taken).
// Triangle and Rectangle are odd about the zero crossings and even about the
// peaks, where the Triangle has a kink, so each depends only on the signed
// distance d from the angle to the nearest zero crossing (rho in even
// quadrants, pi/2 - |rho| in odd ones; |d| <= pi/2) and on the sign of the
// half period (quadrants 2 and 3 negative). A quadrant chosen one off at a
// boundary (|rho| near pi/4) gives the same d there.
// Beyond |j| < 2^36 the reduction loses accuracy, and beyond 2^51 j is no
// longer the nearest integer; there rho is held to pi/4 + 2^-10 so that the
// shapes stay within their peaks. A non-finite angle gives NaN.
#pragma once

#include <cstdint>
#include <cstring>

namespace shape {

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;  // rad, pi/2 rounded
constexpr double kHalfPiHigh = 0x1.921f000000000p+0;
constexpr double kHalfPiMiddle = 0x1.6a88000000000p-17;
constexpr double kHalfPiLow = 0x1.0b4611a626331p-34;
// Adding 1.5 * 2^52 rounds to the nearest integer and leaves it in the low
// mantissa bits: the quadrant is j mod 4.
constexpr double kRoundShift = 6755399441055744.0;
constexpr double kReducedBound = 0x1.929fb54442d18p-1;  // rad, pi/4 + 2^-10
// The same parts doubled, for the Exponential's reduction by pi.
constexpr double kInvPi = 0x1.45f306dc9c883p-2;
constexpr double kPiHigh = 2.0 * kHalfPiHigh;
constexpr double kPiMiddle = 2.0 * kHalfPiMiddle;
constexpr double kPiLow = 2.0 * kHalfPiLow;
constexpr double kHalfPeriodBound = 0x1.925fb54442d18p+0;  // rad, pi/2 + 2^-10

// sin(a) ~ a + a^3 P(a^2) on [0, pi/2], minimax (tools/fastpath/sine_coefficients.py
// shape-sine): |error| < 4.99e-14 with the coefficients as rounded here.
constexpr double kSine[] = {
    -0x1.555555553e14ep-3, 0x1.11111107d289ep-7,   -0x1.a019fc5c69e73p-13,
    0x1.71dccadbdfd7dp-19, -0x1.adfc57679d15bp-26, 0x1.525f8bd4a325ep-33,
};
// (e^(3s) - 1) / (e^3 - 1) ~ s Q(s) on [0, 1], minimax (shape-exp): |error| <
// 1.05e-13 with the coefficients as rounded here.
constexpr double kExponential[] = {
    0x1.41eb4e060653ep-3,  0x1.e2e0f4c33ebfap-3,   0x1.e2e0fc5049faep-3,  0x1.6a2853fadb56bp-3, 0x1.b29d8d3eade53p-4,
    0x1.b256325998321p-5,  0x1.7646a1f5fd249p-6,   0x1.0eddd0a6f012cp-7,  0x1.ada3eebfe8800p-9, 0x1.6b6c4faa329f5p-12,
    0x1.489ae692d3f71p-11, -0x1.18e264b3216cap-13, 0x1.0601e37228088p-14,
};

}  // namespace shape

// One double as a lane, with the vector types' operations in plain C++. The
// compares, minOf and maxOf have the vector instructions' meaning, NaN included.
struct ScalarLane {
  using Vd = double;
  using Mask = bool;

  static double set(double x) { return x; }
  static double add(double a, double b) { return a + b; }
  static double sub(double a, double b) { return a - b; }
  static double mul(double a, double b) { return a * b; }
  static double maxOf(double a, double b) { return a > b ? a : b; }
  static double minOf(double a, double b) { return a < b ? a : b; }
  static bool greaterEqual(double a, double b) { return a >= b; }
  static bool lessEqual(double a, double b) { return a <= b; }
  static double select(bool mask, double a, double b) { return mask ? a : b; }
  static double bitXor(double a, double b) { return fromBits(bits(a) ^ bits(b)); }
  static double signOf(double a) { return fromBits(bits(a) & kSignBit); }
  // The lowest mantissa bit as a mask or moved to the sign bit; the one above it
  // moved to the sign bit.
  static bool lowBit(double a) { return (bits(a) & 1u) != 0; }
  static double secondBitToSign(double a) { return fromBits((bits(a) << 62) & kSignBit); }
  static double lowBitToSign(double a) { return fromBits(bits(a) << 63); }

 private:
  static constexpr uint64_t kSignBit = uint64_t{1} << 63;
  static uint64_t bits(double x) {
    uint64_t b;
    std::memcpy(&b, &x, sizeof(b));
    return b;
  }
  static double fromBits(uint64_t b) {
    double x;
    std::memcpy(&x, &b, sizeof(x));
    return x;
  }
};

// The angle as the shapes see it: d, the signed distance (rad) to the nearest
// zero crossing, and the half period's sign as a sign bit.
template <class V>
struct ReducedAngle {
  typename V::Vd distance;
  typename V::Vd halfPeriodSign;
};

// angle - j step, j the nearest integer to angle / step (its quadrant or half
// period in the low bits of shifted), step = high + middle + low, held to
// +-bound; see above for the exactness and the error.
template <class V>
struct Remainder {
  typename V::Vd rest;  // rad
  typename V::Vd shifted;
};

template <class V>
Remainder<V> reduceBy(typename V::Vd angle, double inverse, double high, double middle, double low, double bound) {
  using Vd = typename V::Vd;
  const Vd shifted = V::add(V::mul(angle, V::set(inverse)), V::set(shape::kRoundShift));
  const Vd j = V::sub(shifted, V::set(shape::kRoundShift));
  Vd rest = V::sub(V::sub(angle, V::mul(j, V::set(high))), V::mul(j, V::set(middle)));
  rest = V::sub(rest, V::mul(j, V::set(low)));
  // NaN stays NaN: maxOf and minOf return their second operand then.
  return {V::minOf(V::set(bound), V::maxOf(V::set(-bound), rest)), shifted};
}

template <class V>
ReducedAngle<V> reduceAngle(typename V::Vd angle) {
  using Vd = typename V::Vd;
  const Remainder<V> q = reduceBy<V>(angle, shape::kTwoOverPi, shape::kHalfPiHigh, shape::kHalfPiMiddle,
                                     shape::kHalfPiLow, shape::kReducedBound);
  const Vd magnitude = V::bitXor(q.rest, V::signOf(q.rest));
  const Vd distance = V::select(V::lowBit(q.shifted), V::sub(V::set(shape::kHalfPi), magnitude), q.rest);
  return {distance, V::secondBitToSign(q.shifted)};
}

// Linear in the angle, peaks +-1: d / (pi/2).
template <class V>
typename V::Vd triangleShape(const ReducedAngle<V>& r) {
  return V::bitXor(V::mul(r.distance, V::set(shape::kTwoOverPi)), r.halfPeriodSign);
}

// +-1 with linear edges: d / halfWidth within halfWidth of a zero crossing
// (rad). slope is 1 / halfWidth; a halfWidth of 0 switches hard, +1 from the
// crossing itself on.
template <class V>
typename V::Vd rectangleShape(const ReducedAngle<V>& r, typename V::Vd halfWidth, typename V::Vd negativeHalfWidth,
                              typename V::Vd slope) {
  using Vd = typename V::Vd;
  const Vd edge = V::select(V::lessEqual(r.distance, negativeHalfWidth), V::set(-1.0), V::mul(r.distance, slope));
  return V::bitXor(V::select(V::greaterEqual(r.distance, halfWidth), V::set(1.0), edge), r.halfPeriodSign);
}

// sin(a) for |a| <= pi/2 by Horner's rule (the polynomial is odd, so a may be
// negative).
template <class V>
typename V::Vd sinePolynomial(typename V::Vd a) {
  using Vd = typename V::Vd;
  constexpr int kSineTerms = sizeof(shape::kSine) / sizeof(shape::kSine[0]);
  const Vd z = V::mul(a, a);
  Vd p = V::set(shape::kSine[kSineTerms - 1]);
  for (int i = kSineTerms - 2; i >= 0; --i) p = V::add(V::mul(p, z), V::set(shape::kSine[i]));
  return V::add(a, V::mul(V::mul(a, z), p));
}

// (e^(3s) - 1) / (e^3 - 1) for 0 <= s <= 1, by Horner's rule.
template <class V>
typename V::Vd exponentialPolynomial(typename V::Vd s) {
  using Vd = typename V::Vd;
  constexpr int kExponentialTerms = sizeof(shape::kExponential) / sizeof(shape::kExponential[0]);
  Vd q = V::set(shape::kExponential[kExponentialTerms - 1]);
  for (int i = kExponentialTerms - 2; i >= 0; --i) q = V::add(V::mul(q, s), V::set(shape::kExponential[i]));
  return V::mul(s, q);
}

// sign(s) (e^(3|s|) - 1) / (e^3 - 1) of s = sin(angle). The sine is smooth at
// its peaks, so this shape needs no quadrants: r = angle - k pi by the same
// parts doubled (exact for |k| < 2^36, within 2^-50 + 4.8e-16 + u |r|), |r| <=
// pi/2 + 2.4e-5 in range (the sine polynomial holds its error there) and held
// to pi/2 + 2^-10 beyond; s = sin(|r|) signed by r and by (-1)^k.
template <class V>
typename V::Vd exponentialShape(typename V::Vd angle) {
  using Vd = typename V::Vd;
  const Remainder<V> half =
      reduceBy<V>(angle, shape::kInvPi, shape::kPiHigh, shape::kPiMiddle, shape::kPiLow, shape::kHalfPeriodBound);
  const Vd sign = V::signOf(half.rest);
  const Vd a = V::bitXor(half.rest, sign);
  return V::bitXor(exponentialPolynomial<V>(sinePolynomial<V>(a)), V::bitXor(sign, V::lowBitToSign(half.shifted)));
}
