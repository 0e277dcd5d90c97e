// The "Rectangle", "Triangle" and "Exponential" waveforms by our own
// arithmetic: an exact reduction of the angle and our own polynomials, no call
// into the platform's math library. Each shape is written once, as a template
// over a lane type of vector_ops.h: ScalarLane for the reference, the vector
// sets for several frames at once. Every operation is an IEEE-rounded
// add, subtract or multiply, a compare, a select or a bit operation, in the
// same order for every lane type, so every build and path gives the same bits.
// No fused multiply-add: a scalar one would be a library call on some targets.
//
// Reduction: j = nearest integer to angle * 2/pi (by the shift trick), and
// rho = angle - j pi/2 with pi/2 = high + middle + low (kHalfPiParts).
//   - High and middle hold 17 significant bits each, so for |j| < 2^36
//     (|angle| < 1.08e11 rad) j times either is exact. angle and j high
//     lie within a factor of 2 of each other, so their difference is exact;
//     subtracting j middle is exact too, as both are multiples of
//     2^-53 or coarser and the result is below 1.
//   - The low part leaves pi/2 - high - middle - low < 2^-88; j low is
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

#include "vector_ops.h"

namespace shape {

constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;  // rad, pi/2 rounded
constexpr double kHalfPiParts[] = {0x1.921fp+0, 0x1.6a88p-17, 0x1.0b4611a626331p-34};
// Adding 1.5 * 2^52 rounds to the nearest integer and leaves it in the low
// mantissa bits: the quadrant is j mod 4.
constexpr double kRoundShift = 6755399441055744.0;
constexpr double kReducedBound = 0x1.929fb54442d18p-1;  // rad, pi/4 + 2^-10

// Orbivane Plus's own polynomials (its shapes and pan laws):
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

// The "Exponential" in pieces: the angle reduced by c = pi/32 (the step split
// into parts of 13, 13 and 53 significant bits, so that j times each of the
// first two is exact for |j| < 2^40, and so are the first two subtractions, as
// for the quadrants above), piece j mod 64 of the period evaluated at x, the
// angle's distance from j c. A piece is c0 + x P(v), P of
// degree 6 and v = x, except at the zero crossings (j = 0, 32), where the shape
// is x P(|x|): it is odd there but not smooth. Pieces 0..16 are fitted (minimax
// on |x| <= kPieceBound, tools/fastpath/sine_coefficients.py shape-exp-pieces;
// |error| < 1.19e-13 with the coefficients as rounded here), the rest follow
// exactly from the shape's symmetries: E(pi - a) = E(a), E(a + pi) = -E(a). The
// peak piece is 1 + x^2 R(x^2), exactly 1 at the peak.
constexpr int kPiecesPerQuarter = 16;
constexpr int kPieces = 4 * kPiecesPerQuarter;
constexpr int kPieceTerms = 7;                          // of P
constexpr double kPieceInverse = 0x1.45f306dc9c883p+3;  // 32/pi
constexpr double kPieceStep[] = {0x1.922p-4, -0x1.2afp-22, 0x1.0b4611a626331p-38};
// rad, c/2 + 2^-14: x never exceeds c/2 + 2.4e-5 where |j| < 2^40, which
// holds for every angle up to kPieceExactAngle.
constexpr double kPieceBound = 0x1.929fb54442d18p-5;
constexpr double kPieceExactAngle = 1e11;  // rad
// c0, then P's coefficients from the constant term up.
constexpr double kExponentialPieces[kPiecesPerQuarter + 1][1 + kPieceTerms] = {
    {0x0.0p+0, 0x1.41eb4e052542ap-3, 0x1.e2e0f507fdf54p-3, 0x1.ad39bd2be3cc0p-3, 0x1.92664140155fep-4,
     -0x1.578e1e74424f4p-7, -0x1.bc3b24e8d1cacp-5, -0x1.576b43f49f871p-5},
    {0x1.2576c8743ba8ap-6, 0x1.ade35b60b15e5p-3, 0x1.36474b461f0c6p-2, 0x1.f7c8cf2a28a26p-3, 0x1.5776fc2224a82p-4,
     -0x1.a23cd1e971d24p-5, -0x1.57b80e1a7b786p-4, -0x1.6c187c653d1f2p-5},
    {0x1.557071b991904p-5, 0x1.1b723d9a50f01p-2, 0x1.84cf33e93231cp-2, 0x1.16ccc39f5e4bcp-2, 0x1.7254f6cd2b1fdp-5,
     -0x1.bf9d29beb36ffp-4, -0x1.ce7fcd19e98f7p-4, -0x1.3348a9f451678p-5},
    {0x1.2a1622240fef6p-4, 0x1.6ff788c83d338p-2, 0x1.d85f715edb575p-2, 0x1.1be3be7768c39p-2, -0x1.a7cfb699fa631p-6,
     -0x1.75082cbd9733ep-3, -0x1.0cf6592e6b0f4p-3, -0x1.9cdcb09f74a99p-7},
    {0x1.cddb065bee579p-4, 0x1.d4bb3f9b8e4c4p-2, 0x1.143ff363ef5ddp-1, 0x1.f9e40e90caf5bp-3, -0x1.1338db37188bdp-3,
     -0x1.09a656adba35bp-2, -0x1.00223da901a43p-3, 0x1.1b84493088d2dp-5},
    {0x1.4e0fb40f81657p-3, 0x1.23f04de0bcfb6p-1, 0x1.342d9c478317bp-1, 0x1.560dcee310ca3p-3, -0x1.1ce25ccad558cp-2,
     -0x1.49cdca66d3577p-2, -0x1.4415cb4276f30p-4, 0x1.a069c090f56c0p-4},
    {0x1.ccd9e9ebacb46p-3, 0x1.624de95c1c7a5p-1, 0x1.438548f86e3e3p-1, 0x1.a363a84c269ebp-6, -0x1.c67ab48f39ccfp-2,
     -0x1.5f97f4ee382c5p-2, 0x1.0a3a7649754c9p-6, 0x1.66ce4738691a9p-3},
    {0x1.3235796b25d2fp-2, 0x1.a144064c92fa3p-1, 0x1.389b077840ca8p-1, -0x1.726e0dfd53b16p-3, -0x1.351d48d08dd6ep-1,
     -0x1.2d5467c4612a9p-2, 0x1.425fb003fa2adp-3, 0x1.d6c3ed2bb5139p-3},
    {0x1.89edf44db94dcp-2, 0x1.dabbaf7213b11p-1, 0x1.0a29f9be22ab2p-1, -0x1.c534aba973d23p-2, -0x1.6f6e57023785ep-1,
     -0x1.3abd2efc90370p-3, 0x1.481ff78ffeb4dp-2, 0x1.de2530c47ab29p-3},
    {0x1.ebc690c09880bp-2, 0x1.038325bc60697p+0, 0x1.635d25304dc95p-2, -0x1.76feccc4e4223p-1, -0x1.7a8e5a7ebe393p-1,
     0x1.43b636a53e142p-4, 0x1.d75cbc115db71p-2, 0x1.4680de97289fap-3},
    {0x1.2a2a84192e7f9p-1, 0x1.0ed59a31d1c38p+0, 0x1.708fe738b0014p-4, -0x1.01883086143fep+0, -0x1.426acf4e00003p-1,
     0x1.7eb57696971e5p-2, 0x1.0a785dd7a43e2p-1, 0x1.b11ccb6fc207cp-9},
    {0x1.5f45e236bc69ep-1, 0x1.0b5a3465e2044p+0, -0x1.e86040910bcd0p-3, -0x1.351eac3e3a196p+0, -0x1.7d50f6e161befp-2,
     0x1.5618b30df3253p-1, 0x1.cf8cb72dc5592p-2, -0x1.a330de892316fp-3},
    {0x1.91fdc7788fd6ep-1, 0x1.ec4df67aa3accp-1, -0x1.37ab4134e31e3p-1, -0x1.481360ec66392p+0, 0x1.a08f05a8b3c62p-7,
     0x1.c29544f39e810p-1, 0x1.eef9800eff8cfp-3, -0x1.9a9fb54399967p-2},
    {0x1.beb4041caf50cp-1, 0x1.9c601517e89d0p-1, -0x1.f42678208ad02p-1, -0x1.3044522ec0c5dp+0, 0x1.dc745e6cbbd9bp-2,
     0x1.dd57deda7e87ap-1, -0x1.3f97810353bd6p-4, -0x1.048d4100e4db2p-1},
    {0x1.e1d16c37303f0p-1, 0x1.29b1e81df96edp-1, -0x1.4a98682e40cabp+0, -0x1.d69521f32c7c8p-1, 0x1.ca16dcbaf8642p-1,
     0x1.90eb862a2bffep-1, -0x1.b2403c06ae994p-2, -0x1.e3107e234e9d4p-2},
    {0x1.f845ac44d5f8ap-1, 0x1.38573754fdd7dp-2, -0x1.80eced8ff1d18p+0, -0x1.00e7c35add7d0p-1, 0x1.3406301f30e4ap+0,
     0x1.ca38caaa76451p-2, -0x1.61f592d95318fp-1, -0x1.229edaed943abp-2},
    {0x1.0000000000000p+0, 0x0.0p+0, -0x1.941eb4dc0e5dep+0, 0x0.0p+0, 0x1.50c417866c117p+0, 0x0.0p+0,
     -0x1.9573b828c8a05p-1, 0x0.0p+0},
};

// Every piece of the period as the lanes read it: each value twice over, so
// that a vector loads it in one step; v is x masked by absMask.
struct alignas(16) ExponentialRow {
  uint64_t absMask[2];
  double constant[2];
  double terms[kPieceTerms][2];
};

struct ExponentialTable {
  ExponentialRow row[kPieces];
};

constexpr ExponentialTable makeExponentialTable() {
  ExponentialTable table{};
  for (int j = 0; j < kPieces; ++j) {
    // Pieces past the peak mirror those before it (x to -x), the second half
    // period negates the first.
    const int inHalf = j % (2 * kPiecesPerQuarter);
    const bool mirrored = inHalf > kPiecesPerQuarter;
    const double* fitted = kExponentialPieces[mirrored ? 2 * kPiecesPerQuarter - inHalf : inHalf];
    const double sign = j >= 2 * kPiecesPerQuarter ? -1.0 : 1.0;
    const uint64_t mask = inHalf == 0 ? ~(uint64_t{1} << 63) : ~uint64_t{0};
    ExponentialRow& row = table.row[j];
    row.absMask[0] = row.absMask[1] = mask;
    row.constant[0] = row.constant[1] = sign * fitted[0];
    for (int i = 0; i < kPieceTerms; ++i) {
      // x P(x) under x -> -x: the coefficient of x^(i+1) changes sign for even i.
      const double term = (mirrored && i % 2 == 0 ? -sign : sign) * fitted[1 + i];
      row.terms[i][0] = row.terms[i][1] = term;
    }
  }
  return table;
}

inline constexpr ExponentialTable kExponentialTable = makeExponentialTable();

}  // namespace shape

// The angle as the shapes see it: d, the signed distance (rad) to the nearest
// zero crossing, and the half period's sign as a sign bit.
template <class V>
struct ReducedAngle {
  typename V::Vd distance;
  typename V::Vd halfPeriodSign;
};

// angle - j step, j the nearest integer to angle / step (its quadrant or piece
// in the low bits of shifted), step the sum of its parts, subtracted one by one
// and held to +-bound; see above for the exactness and the error.
template <class V>
struct Remainder {
  typename V::Vd rest;  // rad
  typename V::Vd shifted;
};

// j, the nearest integer to angle * inverse (by the shift trick), and shifted,
// which holds it in its low bits.
template <class V>
struct NearestCount {
  typename V::Vd j;
  typename V::Vd shifted;
};

template <class V>
NearestCount<V> nearestCount(typename V::Vd angle, double inverse) {
  const typename V::Vd shifted = V::add(V::mul(angle, V::set(inverse)), V::set(shape::kRoundShift));
  return {V::sub(shifted, V::set(shape::kRoundShift)), shifted};
}

template <class V, int parts>
Remainder<V> reduceBy(typename V::Vd angle, double inverse, const double (&step)[parts], double bound) {
  using Vd = typename V::Vd;
  const auto [j, shifted] = nearestCount<V>(angle, inverse);
  Vd rest = angle;
  for (int i = 0; i < parts; ++i) rest = V::sub(rest, V::mul(j, V::set(step[i])));
  // NaN stays NaN: max and min return their second operand then.
  return {V::min(V::set(bound), V::max(V::set(-bound), rest)), shifted};
}

template <class V>
ReducedAngle<V> reduceAngle(typename V::Vd angle) {
  using Vd = typename V::Vd;
  const Remainder<V> q = reduceBy<V>(angle, shape::kTwoOverPi, shape::kHalfPiParts, shape::kReducedBound);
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

// The "Exponential", sign(s) (e^(3|s|) - 1) / (e^3 - 1) of s = sin(angle), in
// pieces (see shape::kExponentialPieces). First the reduction by c, held to
// +-kPieceBound like the others; the piece number j is in shifted's low bits.
template <class V>
Remainder<V> exponentialPiece(typename V::Vd angle) {
  return reduceBy<V>(angle, shape::kPieceInverse, shape::kPieceStep, shape::kPieceBound);
}

inline const shape::ExponentialRow& exponentialRow(uint32_t shiftedLowBits) {
  return shape::kExponentialTable.row[shiftedLowBits % shape::kPieces];
}

// Then the piece at x, its distance from j c: c0 + x P(v) by Horner's rule.
template <class V>
typename V::Vd exponentialPieceValue(const shape::ExponentialRow& row, typename V::Vd x) {
  using Vd = typename V::Vd;
  const Vd v = V::bitAnd(x, V::maskPair(row.absMask));
  Vd p = V::pair(row.terms[shape::kPieceTerms - 1]);
  for (int i = shape::kPieceTerms - 2; i >= 0; --i) p = V::add(V::mul(p, v), V::pair(row.terms[i]));
  return V::add(V::pair(row.constant), V::mul(x, p));
}

// Error against the form: the fit's 1.19e-13 (at the peak; the other pieces
// 1.02e-13), x within 2^-50 + u|x| of the angle's distance from j c for
// |j| < 2^40 (|angle| < 1.08e11 rad; 2^-63 + u|x| for |j| < 2^27), carried by
// a slope of at most 3 e^3 / (e^3 - 1) < 3.2, and Horner's few roundings
// (|x| <= c/2, |x P| < 0.16): under 1.25e-13 in all.
inline double exponentialShape(double angle) {
  const Remainder<ScalarLane> piece = exponentialPiece<ScalarLane>(angle);
  return exponentialPieceValue<ScalarLane>(exponentialRow(ScalarLane::lowWord(piece.shifted)), piece.rest);
}
