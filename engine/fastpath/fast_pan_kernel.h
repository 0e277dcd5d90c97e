// The vector stages of the fast pan path, written once for every instruction
// set. The times, the output chain and the Rectangle, Triangle and Exponential
// shapes repeat the reference's own operations in the same order and with the
// same roundings; where a sine takes part, the pan position is bracketed
// instead, by proved bounds on the sines and on the sum.
#pragma once

#include <cstdint>

#include "mappings.h"
#include "pan_block.h"
#include "parameter_index.h"
#include "shapes.h"
#include "vector_sine.h"

// The block's LFO settings as the stages use them: each value four times
// over, to be loaded as a vector.
struct FastSettings {
  alignas(16) double frequency[kNumLfos][4];       // Hz
  alignas(16) double phase[kNumLfos][4];           // rad
  alignas(16) double amplitudeThird[kNumLfos][4];  // A_k / 3
  alignas(16) double amplitude[kNumLfos][4];
  alignas(16) double rampHalfWidth[kNumLfos][4];  // rad
  alignas(16) double negativeRampHalfWidth[kNumLfos][4];
  alignas(16) double rampSlope[kNumLfos][4];  // 1/rad
  // For the times at hand, how far the reference's m before its rounding to
  // float can be from the stage's (see panPositions and shapePositions); 0
  // where no LFO is a sine.
  alignas(16) double reach[4];
  int waveform[kNumLfos];  // kSine for any index that sounds as one
  // Where no angle at hand exceeds shape::kPieceExactAngle.
  bool piecesExact[kNumLfos];
  bool allSines;
};

struct FastFrames {
  const float* inL;
  const float* inR;
  float* outL;
  float* outR;
};

// The effect's rate and amount, which may change while a block runs, and the
// bits of the values the stages were given.
struct LiveSettings {
  const std::atomic<float>* sampleRate;
  const std::atomic<float>* dryWet;
  uint32_t rateBits;
  uint32_t amountBits;
};

// Frames per step of the position stages, whose counts are multiples of it;
// other counts are multiples of 4. All are at most 64, so a mask has a bit
// per frame.
constexpr int kPositionStep = 16;

// One instruction set's stages.
struct FastKernels {
  // t for the counts n0, n0 + 1, ... (wrapping).
  void (*lfoTimes)(int32_t n0, float sampleRate, int count, float* t);
  // For each t, two floats that enclose the reference's pan position, given
  // that every angle lies within the vector sine's range.
  void (*panPositions)(const FastSettings& settings, const float* t, int count, float* low, float* high);
  // Both at once.
  void (*panPositionsAt)(const FastSettings& settings, int32_t n0, float sampleRate, int count, float* t, float* low,
                         float* high);
  // Writes the frames whose outputs are settled; returns the others, whose
  // outputs are left as they were. Reads the live rate and amount at every
  // frame and stops at the first that sees either changed: *done frames.
  uint64_t (*panOutputs)(const FastFrames& frames, int count, const float* low, const float* high, float amount,
                         bool replacing, const LiveSettings& live, int* done);
};

namespace {

template <class V>
__m128 lfoTimeVector(int32_t n0, int i, typename V::Vd rate) {
  using Vd = typename V::Vd;
  const Vd n = V::counts(static_cast<int32_t>(static_cast<uint32_t>(n0) + static_cast<uint32_t>(i)));
  // n * 2 and 2 * pi are both exact, so (n * 2) * pi is one rounding of n * (2 pi).
  return V::toFloat(V::div(V::mul(n, V::set(2.0 * static_cast<double>(kPi))), rate));
}

template <class V>
void lfoTimes(int32_t n0, float sampleRate, int count, float* t) {
  const typename V::Vd rate = V::set(static_cast<double>(sampleRate));
  for (int i = 0; i < count; i += V::kLanes) V::storeFloats(t + i, lfoTimeVector<V>(n0, i, rate));
}

// The reference forms D = ((A1 s1 + A2 s2) + A3 s3) / 3 in five roundings and
// a division; the stage forms (A1/3) s'1 + (A2/3) s'2 + (A3/3) s'3 with
// |s'k - sk| <= Ek, three roundings and the A_k/3 rounded. With u = 2^-53 and
// every partial sum below sum |A_k| (|s| <= 1):
//   reference's sum, rounded three ways: 3u sum|A|, its division: u sum|A| / 3;
//   the sines: sum |A_k| E_k / 3;
//   the stage's A_k/3: u sum|A| / 3, its three roundings: u sum|A|;
//   rounding the two ends: u sum|A| / 3 each side.
// So D lies within reach = (sum |A_k| E_k + 9u sum |A_k|) / 3 of the stage's
// value, and as rounding to float is monotone, the reference's m lies between
// the floats of the two ends. The products of floats and sines stay far above
// the subnormal range, so these relative bounds hold.
template <class V, int n>
void panPosition(const FastSettings& s, const __m128 (&t)[n], float* low, float* high) {
  using Vd = typename V::Vd;
  Vd time[n];
  for (int j = 0; j < n; ++j) time[j] = V::toDouble(t[j]);
  Vd sine[kNumLfos * n];
  for (int k = 0; k < kNumLfos; ++k)
    for (int j = 0; j < n; ++j) sine[k * n + j] = V::fma(V::load(s.frequency[k]), time[j], V::load(s.phase[k]));
  vectorSines<V>(sine);
  for (int j = 0; j < n; ++j) {
    Vd sum = V::mul(V::load(s.amplitudeThird[0]), sine[j]);
    for (int k = 1; k < kNumLfos; ++k) sum = V::fma(V::load(s.amplitudeThird[k]), sine[k * n + j], sum);
    V::storeFloats(low + j * V::kLanes, V::toFloat(V::sub(sum, V::load(s.reach))));
    V::storeFloats(high + j * V::kLanes, V::toFloat(V::add(sum, V::load(s.reach))));
  }
}

// One LFO's values at count times, a pass of one waveform over the chunk.
// The angle F t + P: F t, a product of two floats, is exact in double, so
// fused or not the angle is rounded once after it, as in the reference.
template <class V, int waveform>
typename V::Vd lfoValue(const FastSettings& s, int k, typename V::Vd angle) {
  if constexpr (waveform == kSine) {
    typename V::Vd sine[1] = {angle};
    vectorSines<V>(sine);
    return sine[0];
  } else if constexpr (waveform == kRectangle) {
    return rectangleShape<V>(reduceAngle<V>(angle), V::load(s.rampHalfWidth[k]), V::load(s.negativeRampHalfWidth[k]),
                             V::load(s.rampSlope[k]));
  } else {
    static_assert(waveform == kTriangle, "the Exponential has a pass of its own");
    return triangleShape<V>(reduceAngle<V>(angle));
  }
}

// The angle at the frames from t on.
template <class V>
typename V::Vd lfoAngle(typename V::Vd frequency, typename V::Vd phase, const float* t) {
  return V::fma(frequency, V::toDouble(V::loadFloats(t)), phase);
}

template <class V, int waveform>
void lfoValues(const FastSettings& s, int k, const float* t, int count, double* values) {
  using Vd = typename V::Vd;
  // Four vectors at a time: independent chains side by side.
  constexpr int kStep = 4;
  static_assert(kPositionStep % (kStep * V::kLanes) == 0, "steps must fit the counts");
  const Vd frequency = V::load(s.frequency[k]), phase = V::load(s.phase[k]);
  for (int i = 0; i < count; i += kStep * V::kLanes) {
    Vd value[kStep];
    for (int j = 0; j < kStep; ++j)
      value[j] = lfoValue<V, waveform>(s, k, lfoAngle<V>(frequency, phase, t + i + j * V::kLanes));
    for (int j = 0; j < kStep; ++j) V::storeDoubles(values + i + j * V::kLanes, value[j]);
  }
}

// The Exponential's reduction where every angle is below kPieceExactAngle:
// there j times either of the step's first two parts is exact, so a fused
// multiply-subtract rounds as the reference's product and difference do, and
// the reference's clamp holds x as it is.
template <class V>
Remainder<V> exponentialPieceInRange(typename V::Vd angle) {
  using Vd = typename V::Vd;
  const auto [j, shifted] = nearestCount<V>(angle, shape::kPieceInverse);
  const Vd x = V::fnma(j, V::set(shape::kPieceStep[1]), V::fnma(j, V::set(shape::kPieceStep[0]), angle));
  return {V::sub(x, V::mul(j, V::set(shape::kPieceStep[2]))), shifted};
}

// The Exponential's pass: each vector's piece is its first lane's, which is
// every lane's nearly always (a piece spans 1/64 of a period); a vector whose
// lanes reach into another piece is worked out again frame by frame by the
// reference's own function.
template <class V, bool exact>
void exponentialValues(const FastSettings& s, int k, const float* t, int count, double* values) {
  using Vd = typename V::Vd;
  constexpr int kStep = 4;
  static_assert(kPositionStep % (kStep * V::kLanes) == 0, "steps must fit the counts");
  const Vd frequency = V::load(s.frequency[k]), phase = V::load(s.phase[k]);
  for (int i = 0; i < count; i += kStep * V::kLanes) {
    Remainder<V> piece[kStep];
    int mixed = 0;
    for (int j = 0; j < kStep; ++j) {
      const Vd angle = lfoAngle<V>(frequency, phase, t + i + j * V::kLanes);
      piece[j] = exact ? exponentialPieceInRange<V>(angle) : exponentialPiece<V>(angle);
      if (!V::sameInAllLanes(piece[j].shifted)) mixed |= 1 << j;
    }
    for (int j = 0; j < kStep; ++j)
      V::storeDoubles(values + i + j * V::kLanes,
                      exponentialPieceValue<V>(exponentialRow(V::lowWord(piece[j].shifted)), piece[j].rest));
    if (mixed == 0) continue;
    for (int j = 0; j < kStep; ++j) {
      if (!(mixed & (1 << j))) continue;
      for (int lane = 0; lane < V::kLanes; ++lane) {
        const int n = i + j * V::kLanes + lane;
        values[n] = exponentialShape(s.frequency[k][0] * static_cast<double>(t[n]) + s.phase[k][0]);
      }
    }
  }
}

// Blocks where not every LFO is a sine: each LFO's values in a pass of its
// own, then the reference's sum, ((A1 v1 + A2 v2) + A3 v3) / 3, in its order.
// Without a sine every operation is the reference's own and m comes out as its
// float; with one, the sines' error and both sums' roundings (at most 8/3 u
// sum |A_k| between them, within kSumRounding) make the reach.
template <class V>
void shapePositions(const FastSettings& s, const float* t, int count, float* low, float* high) {
  using Vd = typename V::Vd;
  constexpr int kMostFrames = 64;
  alignas(32) double values[kNumLfos][kMostFrames];
  for (int k = 0; k < kNumLfos; ++k) {
    switch (s.waveform[k]) {
      case kRectangle:
        lfoValues<V, kRectangle>(s, k, t, count, values[k]);
        break;
      case kTriangle:
        lfoValues<V, kTriangle>(s, k, t, count, values[k]);
        break;
      case kExponential:
        if (s.piecesExact[k]) {
          exponentialValues<V, true>(s, k, t, count, values[k]);
        } else {
          exponentialValues<V, false>(s, k, t, count, values[k]);
        }
        break;
      default:
        lfoValues<V, kSine>(s, k, t, count, values[k]);
    }
  }
  const bool exact = s.reach[0] == 0.0;
  for (int i = 0; i < count; i += V::kLanes) {
    Vd sum = V::mul(V::load(s.amplitude[0]), V::loadDoubles(values[0] + i));
    for (int k = 1; k < kNumLfos; ++k)
      sum = V::add(sum, V::mul(V::load(s.amplitude[k]), V::loadDoubles(values[k] + i)));
    const Vd m = V::div(sum, V::set(3.0));
    if (exact) {
      V::storeFloats(low + i, V::toFloat(m));
      V::storeFloats(high + i, V::toFloat(m));
    } else {
      V::storeFloats(low + i, V::toFloat(V::sub(m, V::load(s.reach))));
      V::storeFloats(high + i, V::toFloat(V::add(m, V::load(s.reach))));
    }
  }
}

template <class V>
void panPositions(const FastSettings& s, const float* t, int count, float* low, float* high) {
  if (!s.allSines) {
    shapePositions<V>(s, t, count, low, high);
    return;
  }
  for (int i = 0; i < count; i += V::kLanes) {
    const __m128 time[1] = {V::loadFloats(t + i)};
    panPosition<V>(s, time, low + i, high + i);
  }
}

template <class V>
void panPositionsAt(const FastSettings& s, int32_t n0, float sampleRate, int count, float* t, float* low, float* high) {
  if (!s.allSines) {
    lfoTimes<V>(n0, sampleRate, count, t);
    shapePositions<V>(s, t, count, low, high);
    return;
  }
  const typename V::Vd rate = V::set(static_cast<double>(sampleRate));
  // Four vectors at a time: twelve independent chains side by side.
  constexpr int kStep = 4;
  static_assert(kPositionStep % (kStep * V::kLanes) == 0, "steps must fit the counts");
  for (int i = 0; i < count; i += kStep * V::kLanes) {
    __m128 time[kStep];
    for (int j = 0; j < kStep; ++j) {
      time[j] = lfoTimeVector<V>(n0, i + j * V::kLanes, rate);
      V::storeFloats(t + i + j * V::kLanes, time[j]);
    }
    panPosition<V>(s, time, low + i, high + i);
  }
}

struct FastOutput {
  __m128 left;
  __m128 right;
};

// The reference's output chain for pan position m: pannedLeft, pannedRight,
// dryWetMix and accumulated of pan.h, in the same order and roundings.
template <class V, bool replacing>
FastOutput panChain(__m128 m, typename V::Vd dryL, typename V::Vd dryR, typename V::Vd oldL, typename V::Vd oldR,
                    typename V::Vd amount, typename V::Vd rest) {
  using Vd = typename V::Vd;
  const Vd position = V::toDouble(m);
  const Vd one = V::set(1.0);
  const Vd wetL = V::toDouble(V::toFloat(V::mul(dryL, V::sub(one, position))));
  const Vd wetR = V::toDouble(V::toFloat(V::mul(dryR, V::add(position, one))));
  // amount * wet is a product of two floats and exact in double, so fusing it
  // with the addition rounds once, as the reference does; (1 - amount) * dry
  // is rounded on its own first, as there.
  const __m128 left = V::toFloat(V::fma(amount, wetL, V::mul(rest, dryL)));
  const __m128 right = V::toFloat(V::fma(amount, wetR, V::mul(rest, dryR)));
  if constexpr (replacing) return {left, right};
  // The mix, a float, added to the old output and rounded once more.
  return {V::toFloat(V::add(oldL, V::toDouble(left))), V::toFloat(V::add(oldR, V::toDouble(right)))};
}

// The output chain is monotone in m for a fixed frame (pan.h's 1 - m and
// m + 1, each scaled, crossfaded and rounded by monotone steps), so where
// both ends of m's interval give the same output bits, so does the
// reference's m. A
// non-finite output is left to the reference, which also fixes NaN payloads.
inline uint32_t floatBits(float x) {
  uint32_t bits;
  __builtin_memcpy(&bits, &x, sizeof(bits));
  return bits;
}

// Lanes of a vector whose frames saw the rate and the amount unchanged: each
// frame reads both after its input, as the reference does.
template <class V>
int unchangedLanes(const LiveSettings& live) {
  inputReadFirst();
  for (int lane = 0; lane < V::kLanes; ++lane)
    if (floatBits(liveValue(live.sampleRate)) != live.rateBits || floatBits(liveValue(live.dryWet)) != live.amountBits)
      return (1 << lane) - 1;
  return V::kAllLanes;
}

template <class V, bool replacing>
uint64_t panOutputsIn(const FastFrames& f, int count, const float* low, const float* high, float amount,
                      const LiveSettings& live, int* done) {
  using Vd = typename V::Vd;
  const Vd a = V::set(static_cast<double>(amount));
  const Vd rest = V::set(1.0 - static_cast<double>(amount));
  uint64_t unsettled = 0;
  for (int i = 0; i < count; i += V::kLanes) {
    const Vd dryL = V::toDouble(V::loadFloats(f.inL + i));
    const Vd dryR = V::toDouble(V::loadFloats(f.inR + i));
    const Vd oldL = replacing ? dryL : V::toDouble(V::loadFloats(f.outL + i));
    const Vd oldR = replacing ? dryR : V::toDouble(V::loadFloats(f.outR + i));
    const int unchanged = unchangedLanes<V>(live);
    const __m128 mLow = V::loadFloats(low + i);
    const __m128 mHigh = V::loadFloats(high + i);
    const FastOutput out = panChain<V, replacing>(mLow, dryL, dryR, oldL, oldR, a, rest);
    int settled = finiteLanes(out.left, out.right) & unchanged;
    // Equal as numbers: +0 and -0 give the same 1 - m and m + 1.
    const int same = _mm_movemask_ps(_mm_cmpeq_ps(mLow, mHigh)) & V::kAllLanes;
    if (same != V::kAllLanes) {
      const FastOutput other = panChain<V, replacing>(mHigh, dryL, dryR, oldL, oldR, a, rest);
      settled &= same | (sameBits(out.left, other.left) & sameBits(out.right, other.right));
    }
    if (settled == V::kAllLanes) {
      V::storeFloats(f.outL + i, out.left);
      V::storeFloats(f.outR + i, out.right);
      continue;
    }
    float left[4], right[4];
    _mm_storeu_ps(left, out.left);
    _mm_storeu_ps(right, out.right);
    for (int lane = 0; lane < V::kLanes; ++lane) {
      if (settled & (1 << lane)) {
        f.outL[i + lane] = left[lane];
        f.outR[i + lane] = right[lane];
      }
    }
    unsettled |= static_cast<uint64_t>(~settled & unchanged) << i;
    if (unchanged != V::kAllLanes) {
      *done = i + __builtin_popcount(static_cast<unsigned>(unchanged));
      return unsettled;
    }
  }
  *done = count;
  return unsettled;
}

template <class V>
uint64_t panOutputs(const FastFrames& f, int count, const float* low, const float* high, float amount, bool replacing,
                    const LiveSettings& live, int* done) {
  return replacing ? panOutputsIn<V, true>(f, count, low, high, amount, live, done)
                   : panOutputsIn<V, false>(f, count, low, high, amount, live, done);
}

template <class V>
constexpr FastKernels fastKernels() {
  return {&lfoTimes<V>, &panPositions<V>, &panPositionsAt<V>, &panOutputs<V>};
}

}  // namespace
