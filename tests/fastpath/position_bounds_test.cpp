// The fast path's first stage: for every t its two pan position bounds enclose
// the reference's m, and for nearly every t they are equal (m settled without
// the outputs' help), over a million random times and settings, including LFOs
// that cancel, where the bounds must stay apart. Without a sine both bounds
// are the reference's m itself, bit for bit, at every t.
#include <gtest/gtest.h>

#include <cstdint>

#include "audio_blocks.h"
#include "fast_pan_verify.h"

namespace {

// [0, 1) in steps of 2^-24.
float unit(audio::Noise& random) { return static_cast<float>(random.next() >> 8) / 16777216.0f; }

struct Tally {
  int64_t times = 0;
  int64_t settled = 0;
};

// The bounds at 64 random times, at 44.1 kHz or a random rate from the lowest
// (Hz) up to 192 kHz.
struct Positions {
  float rate;  // Hz
  float t[64], low[64], high[64];
};

Positions positionsAtRandomTimes(const LfoSettings& settings, audio::Noise& random, FastIsa isa, float lowestRate) {
  Positions p;
  p.rate = random.next() % 2 ? 44100.0f : lowestRate + (192000.0f - lowestRate) * unit(random);
  for (float& x : p.t) x = lfoTime(static_cast<int32_t>(random.next()), p.rate);
  fastPanPositions(settings, p.t, 64, p.low, p.high, isa);
  return p;
}

// Checks one setting over 64 random times; false at the first time whose
// bounds miss the reference.
::testing::AssertionResult enclose(const LfoSettings& settings, audio::Noise& random, FastIsa isa, Tally& tally) {
  const Positions p = positionsAtRandomTimes(settings, random, isa, 8000.0f);
  const float *t = p.t, *low = p.low, *high = p.high;
  for (int i = 0; i < 64; ++i) {
    const float m = panPosition(settings, t[i]);
    if (!(low[i] <= m && m <= high[i]))
      return ::testing::AssertionFailure() << "t " << t[i] << ": m " << m << " outside " << low[i] << " .. " << high[i];
    tally.settled += low[i] == high[i];
  }
  tally.times += 64;
  return ::testing::AssertionSuccess();
}

TEST(PositionBounds, EncloseTheReferenceAndMostlySettleIt) {
  std::vector<FastIsa> isas = {FastIsa::kSse2};
  if (fastIsaSupported(FastIsa::kAvx2)) isas.push_back(FastIsa::kAvx2);
  const float sine[3] = {0.0f, 0.0f, 0.0f};
  for (FastIsa isa : isas) {
    audio::Noise random(isa == FastIsa::kAvx2 ? 2 : 1);
    Tally spread, cancelling;
    for (int round = 0; round < 8000; ++round) {
      float frequency[3], amplitude[3], phase[3];
      for (int k = 0; k < 3; ++k) {
        frequency[k] = unit(random);
        amplitude[k] = unit(random);
        phase[k] = unit(random);
      }
      ASSERT_TRUE(enclose(makeLfoSettings(frequency, amplitude, phase, sine), random, isa, spread));
      // Equal frequencies and amplitudes a third of a period apart: m is rounding noise.
      for (int k = 0; k < 3; ++k) {
        frequency[k] = frequency[0];
        amplitude[k] = amplitude[0];
        phase[k] = static_cast<float>(k) / 3.0f;
      }
      ASSERT_TRUE(enclose(makeLfoSettings(frequency, amplitude, phase, sine), random, isa, cancelling));
    }
    EXPECT_GT(spread.settled, spread.times - spread.times / 1000);
    EXPECT_LT(cancelling.settled, cancelling.times / 10);
  }
}

TEST(PositionBounds, WithoutASineBothAreTheReferenceItself) {
  std::vector<FastIsa> isas = {FastIsa::kSse2};
  if (fastIsaSupported(FastIsa::kAvx2)) isas.push_back(FastIsa::kAvx2);
  for (FastIsa isa : isas) {
    audio::Noise random(3);
    for (int round = 0; round < 4000; ++round) {
      float frequency[3], amplitude[3], phase[3], waveform[3];
      for (int k = 0; k < 3; ++k) {
        frequency[k] = round % 4 ? unit(random) : 40.0f * unit(random) - 20.0f;
        amplitude[k] = unit(random);
        phase[k] = unit(random);
        waveform[k] = static_cast<float>(1 + random.below(3)) / 3.0f;
      }
      const LfoSettings settings = makeLfoSettings(frequency, amplitude, phase, waveform);
      const Positions p = positionsAtRandomTimes(settings, random, isa, 1.0f);
      for (int i = 0; i < 64; ++i) {
        const float m = panPosition(settings, p.t[i]);
        ASSERT_EQ(bitcast::bits(p.low[i]), bitcast::bits(m)) << "t " << p.t[i] << ", rate " << p.rate;
        ASSERT_EQ(bitcast::bits(p.high[i]), bitcast::bits(m)) << "t " << p.t[i] << ", rate " << p.rate;
      }
    }
  }
}

// Angles near and past the end of the Exponential's exact reduction (1e11 rad)
// and far beyond, over consecutive frames, where the lanes of a vector share
// their piece and the vector path does the work: still the reference's bits.
TEST(PositionBounds, ExponentialsAtFarAnglesAreTheReferenceItself) {
  struct Row {
    float frequency, phase;  // stored values
    float rate;              // Hz
  };
  const Row rows[] = {
      {1.0f, 1.59e10f, 44100.0f},  // |P| just below 1e11 rad
      {1.0f, 1.6e10f, 44100.0f},   // just above
      {1.0f, 1e12f, 44100.0f},     // j beyond 2^40: the clamp holds x
      {1.0f, 1e20f, 8000.0f},
      {7e4f, 0.25f, 44100.0f},  // F t near 1.5e11 rad far into a run
  };
  std::vector<FastIsa> isas = {FastIsa::kSse2};
  if (fastIsaSupported(FastIsa::kAvx2)) isas.push_back(FastIsa::kAvx2);
  audio::Noise random(11);
  for (FastIsa isa : isas) {
    for (const Row& row : rows) {
      const float frequency[3] = {row.frequency, 0.3f, row.frequency};
      const float phase[3] = {row.phase, 0.1f, -row.phase};
      const float amplitude[3] = {1.0f, 0.5f, 0.75f}, waveform[3] = {1.0f, 1.0f, 1.0f};
      const LfoSettings settings = makeLfoSettings(frequency, amplitude, phase, waveform);
      for (int run = 0; run < 64; ++run) {
        const int32_t n0 = static_cast<int32_t>(random.next() | 0x40000000u);  // far into a run, either sign
        float t[64], low[64], high[64];
        for (int i = 0; i < 64; ++i) t[i] = lfoTime(static_cast<int32_t>(static_cast<uint32_t>(n0) + i), row.rate);
        fastPanPositions(settings, t, 64, low, high, isa);
        for (int i = 0; i < 64; ++i) {
          const float m = panPosition(settings, t[i]);
          ASSERT_EQ(bitcast::bits(low[i]), bitcast::bits(m)) << row.phase << ", t " << t[i];
          ASSERT_EQ(bitcast::bits(high[i]), bitcast::bits(m)) << row.phase << ", t " << t[i];
        }
      }
    }
  }
}

}  // namespace
