// A vectorised double-precision sine with a proved absolute error bound, for
// |x| <= kVectorSineRange. It need not match any library's sine: callers only
// need to know how far from sin(x) it can be.
//
// Reduction: k = nearest integer to x/pi (|k| < 2^25), r = x - k*pi, and
// sin(x) = (-1)^k sin(r).
//   - kPiHigh holds 28 significant bits, so k*kPiHigh is exact. x and
//     k*kPiHigh are both multiples of ulp(x) (|x| >= 1 where k != 0) and
//     differ by less than 2, so x - k*kPiHigh is exact too.
//   - kPiLow = pi - kPiHigh rounded, |kPiLow| < 2^-28, and pi - kPiHigh - kPiLow
//     < 2^-84. Rounding k*kPiLow costs at most 2^-57 and the subtraction at most
//     2^-53 (|r| < 2); the constant's own error adds k*2^-84 < 2^-59.
//   So r is within 1.1*2^-53 of x - k*pi, and |r| <= pi/2 + 2^-26 (x/pi is
//   rounded once before k is taken).
// Polynomial: sin(r) ~ r + r^3 P(r^2), P of degree 5, fitted by minimax on
// [0, pi/2 + 2^-20] (tools/fastpath/sine_coefficients.py); with the
// coefficients as rounded here, |error| < 2^-44.19 (evaluated in 50 digits on
// 40001 points, the error curve equioscillating).
// Evaluation, with u = 2^-53, z = r^2 <= 2.47, |P| <= 1/6, sum |c_j| z^j <= 0.19:
//   z carries u relative, moving P by under 0.03u; Horner's 5 steps of at most
//   two roundings each stay within 10u * 0.19 = 1.9u of P; r*z adds u relative;
//   so r*z*P lands within 3.9 * (2u/6 + 1.9u) = 8.7u of r^3 P, the product's
//   rounding adds 0.5u and the final sum u.
// Total: 2^-44.19 + (1.1 + 8.7 + 1.5)u < 2^-44. kVectorSineError doubles that.
// The sign flip is exact. The degree is a trade: a wider bound leaves more pan
// positions unsettled, and a higher degree costs every frame.
#pragma once

#include "vector_ops.h"

constexpr double kVectorSineRange = 67108864.0;  // rad, 2^26
constexpr double kVectorSineError = 0x1p-43;     // absolute

namespace {

constexpr double kInvPi = 0x1.45f306dc9c883p-2;
constexpr double kPiHigh = 0x1.921fb54000000p+1;
constexpr double kPiLow = 0x1.10b4611a62633p-29;
// Adding 1.5 * 2^52 rounds to the nearest integer and leaves it in the low
// mantissa bits, where the parity of k is the lowest bit.
constexpr double kRoundShift = 6755399441055744.0;
constexpr double kSineCoefficients[] = {
    -0x1.555555553e14dp-3, 0x1.11111107d2863p-7,   -0x1.a019fc5c683dcp-13,
    0x1.71dccadb89027p-19, -0x1.adfc5757491d7p-26, 0x1.525f8aadd0906p-33,
};
constexpr int kSineTerms = sizeof(kSineCoefficients) / sizeof(kSineCoefficients[0]);

// The sines of n vectors in place, each step taken for all of them before the
// next, so that the processor finds n independent chains side by side.
template <class V, int n>
void vectorSines(typename V::Vd (&x)[n]) {
  using Vd = typename V::Vd;
  Vd shifted[n], r[n], z[n], p[n];
  for (int i = 0; i < n; ++i) shifted[i] = V::add(V::mul(x[i], V::set(kInvPi)), V::set(kRoundShift));
  for (int i = 0; i < n; ++i) {
    const Vd k = V::sub(shifted[i], V::set(kRoundShift));
    r[i] = V::fnma(k, V::set(kPiLow), V::fnma(k, V::set(kPiHigh), x[i]));
  }
  for (int i = 0; i < n; ++i) z[i] = V::mul(r[i], r[i]);
  for (int i = 0; i < n; ++i) p[i] = V::set(kSineCoefficients[kSineTerms - 1]);
  for (int j = kSineTerms - 2; j >= 0; --j)
    for (int i = 0; i < n; ++i) p[i] = V::fma(p[i], z[i], V::set(kSineCoefficients[j]));
  for (int i = 0; i < n; ++i) x[i] = V::bitXor(V::fma(V::mul(r[i], z[i]), p[i], r[i]), V::lowBitToSign(shifted[i]));
}

}  // namespace
