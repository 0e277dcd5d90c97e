// The mix stages around the Plus pan: the crossover against a long double
// model of its transfer function, the low band under a sweeping pan, delay
// panning measured by correlation, the largest sample step while the delay
// moves, the transient hold, and the stages' bits under every instruction set
// and block split.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine_run.h"
#include "plus_stages.h"

namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;
constexpr double kRate = 44100.0;

// One LFO held at a hard side: a rectangle at a hundredth of a hertz starts
// flat at +1 (phase 90 degrees) or -1 (270 degrees) for the first 50 s.
Settings hardSide(bool right) {
  Settings s;
  s.set(kWaveform1, 1.0f / 3).set(kFrequency1, 0.0f).set(kAmplitude1, 1.0f).set(kPhase1, right ? 0.25f : 0.75f);
  s.set(kAmplitude2, 0.0f).set(kAmplitude3, 0.0f);
  return s;
}

Stereo runSettings(const Stereo& in, const Settings& s, const std::vector<int>& blocks = {512},
                   PlusIsa isa = PlusIsa::kScalar) {
  return run(isa, in, s, s, 0, blocks, nullptr);
}

// |sum h[n] e^(-i w n)| in dB.
long double responseDb(const std::vector<float>& h, long double hz) {
  const long double w = 2.0L * kPi * hz / kRate;
  long double re = 0.0L, im = 0.0L;
  for (size_t n = 0; n < h.size(); ++n) {
    re += h[n] * std::cos(w * n);
    im -= h[n] * std::sin(w * n);
  }
  return 10.0L * std::log10(re * re + im * im);
}

// The model: the fourth-order Linkwitz-Riley low-pass, the square of the
// bilinear transform (prewarped at fc) of 1 / (s^2 + sqrt2 s + 1), evaluated
// on the unit circle.
long double lowPassDb(long double fc, long double hz) {
  const long double k = std::tan(kPi * fc / kRate), w = 2.0L * kPi * hz / kRate;
  // s on the circle: j tan(w / 2) / k.
  const long double s = std::tan(w / 2.0L) / k;
  const long double re = 1.0L - s * s, im = std::sqrt(2.0L) * s;
  return -20.0L * std::log10(re * re + im * im);
}

std::vector<long double> sweep() {
  std::vector<long double> hz;
  for (int i = 0; i <= 120; ++i) hz.push_back(20.0L * std::pow(1000.0L, i / 120.0L));
  return hz;
}

Stereo impulse(size_t frames) {
  Stereo s(frames);
  s.left[0] = s.right[0] = 1.0f;
  return s;
}

double largestStep(const std::vector<float>& x, size_t from) {
  double step = 0.0;
  for (size_t i = from + 1; i < x.size(); ++i) step = std::max(step, std::fabs(static_cast<double>(x[i]) - x[i - 1]));
  return step;
}

Stereo sine(size_t frames, double hz, double amplitude) {
  Stereo s(frames);
  for (size_t i = 0; i < frames; ++i)
    s.left[i] = s.right[i] = static_cast<float>(amplitude * std::sin(2.0 * 3.14159265358979323846 * hz * i / kRate));
  return s;
}

}  // namespace

TEST(PlusStages, OwnTanMatchesTheLibrary) {
  for (double x = 0.0; x <= 1.25; x += 0.001) EXPECT_NEAR(ownTan(x), std::tan(static_cast<long double>(x)), 4e-13 * (1 + ownTan(x)));
}

// Centred at the balance law's unity gains, the two bands sum to the
// allpass: flat within 0.01 dB from 20 Hz to 20 kHz at every crossover; at a
// hard left side the right channel carries the low band alone, which
// follows the model within 0.01 dB down to -60 dB.
TEST(PlusStages, CrossoverSumsFlatAndItsLowBandFollowsTheModel) {
  for (float value : {0.1f, 0.3f, 1.0f}) {
    const long double fc = value * 400.0L;
    SCOPED_TRACE(static_cast<double>(fc));
    Settings centred;
    centred.set(kBassMono, value).set(kDepth, 0.0f).set(kPanLaw, 1.0f / 3);
    const Stereo flat = runSettings(impulse(1 << 13), centred);
    Settings left = hardSide(false);
    left.set(kBassMono, value).set(kPanLaw, 1.0f / 3);
    const Stereo sides = runSettings(impulse(1 << 13), left);
    for (long double hz : sweep()) {
      EXPECT_NEAR(static_cast<double>(responseDb(flat.left, hz)), 0.0, 0.01) << static_cast<double>(hz);
      EXPECT_NEAR(static_cast<double>(responseDb(flat.right, hz)), 0.0, 0.01) << static_cast<double>(hz);
      EXPECT_NEAR(static_cast<double>(responseDb(sides.left, hz)), 0.0, 0.01) << static_cast<double>(hz);
      const long double model = lowPassDb(fc, hz);
      if (model > -60.0L) {
        EXPECT_NEAR(static_cast<double>(responseDb(sides.right, hz)), static_cast<double>(model), 0.01)
            << static_cast<double>(hz);
      }
    }
  }
}

// A 50 Hz tone under a 200 Hz crossover stays centred while a full-depth
// LFO sweeps (what leaks is the high band's -48 dB at 50 Hz); Sum makes a
// one-sided bass mono; without the crossover the same sweep moves it.
TEST(PlusStages, TheLowBandStaysPutWhileTheLfosSweep) {
  Settings s;
  s.set(kFrequency1, static_cast<float>((4.0 - 0.01) / 4.99)).set(kAmplitude1, 1.0f).set(kPanLaw, 1.0f);
  const Stereo in = sine(44100, 50.0, 0.5);
  auto widest = [](const Stereo& out) {
    double d = 0.0;
    for (size_t i = 4410; i < out.left.size(); ++i) d = std::max(d, std::fabs(static_cast<double>(out.left[i]) - out.right[i]));
    return d;
  };
  EXPECT_GT(widest(runSettings(in, s)), 0.3);
  s.set(kBassMono, 0.5f);
  EXPECT_LT(widest(runSettings(in, s)), 0.005);
  Stereo oneSided = in;
  std::fill(oneSided.right.begin(), oneSided.right.end(), 0.0f);
  s.set(kBassMonoMode, 1.0f);
  EXPECT_LT(widest(runSettings(oneSided, s)), 0.005);
}

// Delay panning at a hard right side: the left channel is the right one
// 0.6 ms later (26.46 frames), by the peak of the cross-correlation of noise
// and by the phase of a 1 kHz tone; the right channel is the input itself.
TEST(PlusStages, TheInterauralDelayAtAHardSideIsTheSetDelay) {
  for (float maxDelay : {5.0f / 9.0f, 0.0f, 1.0f}) {
    const double expected = (0.1 + 0.9 * maxDelay) * 0.001 * kRate;
    SCOPED_TRACE(expected);
    Settings s = hardSide(true);
    s.set(kPanMode, 0.5f).set(kMaxDelay, maxDelay);
    // Noise smoothed twice over three frames, for a correlation peak a few frames wide.
    Stereo in = noise(20000, 3);
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = in.left.size() - 1; i >= 2; --i) in.left[i] = (in.left[i] + in.left[i - 1] + in.left[i - 2]) / 3.0f;
    in.right = in.left;
    const Stereo out = runSettings(in, s);
    for (size_t i = 0; i < in.left.size(); ++i) ASSERT_EQ(out.right[i], in.right[i]) << i;
    auto correlation = [&](int lag) {
      double c = 0.0;
      for (size_t i = 2000; i < out.left.size(); ++i) c += static_cast<double>(out.left[i]) * out.right[i - lag];
      return c;
    };
    int best = 0;
    for (int lag = 0; lag < 60; ++lag)
      if (correlation(lag) > correlation(best)) best = lag;
    const double a = correlation(best - 1), b = correlation(best), c = correlation(best + 1);
    EXPECT_NEAR(best + 0.5 * (a - c) / (a - 2 * b + c), expected, 0.1);

    const Stereo tone = runSettings(sine(20000, 1000.0, 0.5), s);
    auto phase = [&](const std::vector<float>& x) {
      double re = 0.0, im = 0.0;
      for (size_t i = 4410; i < 4410 + 441 * 30; ++i) {
        re += x[i] * std::cos(2.0 * 3.14159265358979323846 * 1000.0 * i / kRate);
        im += x[i] * std::sin(2.0 * 3.14159265358979323846 * 1000.0 * i / kRate);
      }
      return std::atan2(im, re);
    };
    double lag = (phase(tone.left) - phase(tone.right)) / (2.0 * 3.14159265358979323846) * 44.1;
    while (lag < expected - 22.05) lag += 44.1;
    EXPECT_NEAR(lag, expected, 0.02);
  }
}

// While a 5 Hz LFO sweeps the delay over its full 1 ms range, and while the
// mode switches from Amplitude to Delay or Both, no sample steps further
// than the tone's own largest step at the largest gain (plus the pitch shift
// of the moving delay); the
// mono sum at the centre is the input's level.
TEST(PlusStages, DelayPanningMovesWithoutClicks) {
  const Stereo in = sine(44100, 100.0, 0.5);
  const double toneStep = largestStep(in.left, 0);
  Settings sweeping;
  sweeping.set(kFrequency1, static_cast<float>((5.0 - 0.01) / 4.99)).set(kAmplitude1, 1.0f);
  sweeping.set(kAmplitude2, 0.0f).set(kAmplitude3, 0.0f).set(kPanMode, 0.5f).set(kMaxDelay, 1.0f);
  const Stereo out = runSettings(in, sweeping);
  EXPECT_LT(largestStep(out.left, 0), toneStep * 1.05);
  EXPECT_LT(largestStep(out.right, 0), toneStep * 1.05);

  Settings amplitude = sweeping;
  amplitude.set(kPanMode, 0.0f).set(kPanLaw, 1.0f);
  Settings both = amplitude;
  both.set(kPanMode, 1.0f);
  for (const Settings* later : {&sweeping, &both}) {
    Settings first = amplitude;
    const Stereo switched = run(PlusIsa::kScalar, in, first, *later, 20000, {512}, nullptr);
    // The amplitude pan's near side reaches sqrt 2 under the 0 dB law.
    EXPECT_LT(largestStep(switched.left, 0), toneStep * std::sqrt(2.0) * 1.05);
    EXPECT_LT(largestStep(switched.right, 0), toneStep * std::sqrt(2.0) * 1.05);
  }

  Settings centre = sweeping;
  centre.set(kDepth, 0.0f);
  const Stereo noiseIn = noise(20000, 9);
  const Stereo mono = runSettings(noiseIn, centre);
  double inPower = 0.0, sumPower = 0.0;
  for (size_t i = 0; i < noiseIn.left.size(); ++i) {
    const double x = static_cast<double>(noiseIn.left[i]) + noiseIn.right[i];
    const double y = static_cast<double>(mono.left[i]) + mono.right[i];
    inPower += x * x;
    sumPower += y * y;
  }
  EXPECT_NEAR(10.0 * std::log10(sumPower / inPower), 0.0, 0.5);
}

// A click into a hard-left pan: with a 20 ms hold it sounds from the centre
// (equal in both channels); without, from the left alone. 60 ms on, a tone
// that fades in (no attack) is back at the left.
TEST(PlusStages, TransientHoldKeepsAClickAtTheCentre) {
  Stereo in(44100);
  for (size_t i = 10000; i < 10000 + 44; ++i) in.left[i] = in.right[i] = 0.8f;
  for (size_t i = 16000; i < in.left.size(); ++i) {
    const double fade = std::min(1.0, (i - 16000) / 4410.0);
    in.left[i] = in.right[i] = static_cast<float>(0.3 * fade * std::sin(2.0 * 3.14159265358979323846 * 300.0 * i / kRate));
  }
  auto energy = [](const std::vector<float>& x, size_t from, size_t to) {
    double e = 0.0;
    for (size_t i = from; i < to; ++i) e += static_cast<double>(x[i]) * x[i];
    return e;
  };
  Settings s = hardSide(false);
  s.set(kPanLaw, 1.0f);
  const Stereo plain = runSettings(in, s);
  EXPECT_LT(energy(plain.right, 10000, 10044), 1e-6 * energy(plain.left, 10000, 10044));
  s.set(kTransientHold, 0.4f);
  const Stereo held = runSettings(in, s);
  EXPECT_NEAR(energy(held.right, 10000, 10044) / energy(held.left, 10000, 10044), 1.0, 1e-6);
  EXPECT_LT(energy(held.right, 24000, 44100), 1e-6 * energy(held.left, 24000, 44100));
}

// With the stages on and their settings changing, every instruction set and
// block split gives the scalar form's bits.
TEST(PlusStages, EveryInstructionSetAndBlockSplitGivesTheScalarBits) {
  const Stereo in = noise(8000, 11);
  Settings a;
  a.set(kBassMono, 0.3f).set(kPanMode, 1.0f).set(kTransientHold, 0.2f).set(kFrequency1, 0.9f);
  Settings b = a;
  b.set(kBassMono, 0.8f).set(kBassMonoMode, 1.0f).set(kPanMode, 0.5f).set(kMaxDelay, 1.0f).set(kPanLaw, 0.0f);
  const Stereo reference = run(PlusIsa::kScalar, in, a, b, 3000, {512}, nullptr);
  for (PlusIsa isa : {PlusIsa::kScalar, PlusIsa::kSse2, PlusIsa::kAvx2}) {
    if (!plusIsaSupported(isa)) continue;
    for (const std::vector<int>& blocks : {std::vector<int>{512}, {1, 63, 64, 65, 7, 300}, {4096}}) {
      const Stereo out = run(isa, in, a, b, 3000, blocks, nullptr);
      for (size_t i = 0; i < in.left.size(); ++i) {
        ASSERT_EQ(bitcast::bits(out.left[i]), bitcast::bits(reference.left[i])) << i;
        ASSERT_EQ(bitcast::bits(out.right[i]), bitcast::bits(reference.right[i])) << i;
      }
    }
  }
}

// Stages that are off, whatever their other settings, leave today's bits.
TEST(PlusStages, StagesThatAreOffLeaveTheBitsAlone) {
  const Stereo in = noise(6000, 5);
  Settings fresh;
  fresh.set(kFrequency1, 0.7f).set(kAmplitude2, 0.9f);
  Settings off = fresh;
  off.set(kBassMono, 0.0999f).set(kBassMonoMode, 1.0f).set(kMaxDelay, 0.1f).set(kPanMode, 0.2f);
  const Stereo a = runSettings(in, fresh), b = runSettings(in, off);
  for (size_t i = 0; i < in.left.size(); ++i) {
    ASSERT_EQ(bitcast::bits(a.left[i]), bitcast::bits(b.left[i])) << i;
    ASSERT_EQ(bitcast::bits(a.right[i]), bitcast::bits(b.right[i])) << i;
  }
}

// The correlation meter over the last 300 ms of output, and the mono check,
// which plays (L + R) / 2 on both sides; the output is the input itself here
// (the balance law at the centre).
TEST(PlusStages, TheCorrelationMeterAndTheMonoCheck) {
  Settings s;
  s.set(kDepth, 0.0f).set(kPanLaw, 1.0f / 3);
  const Stereo a = noise(22050, 21), b = noise(22050, 22);
  struct Case {
    const char* what;
    std::vector<float> right;
    double correlation;
    double tolerance;
    double monoCorrelation;  // 0: the mono sum is silence
  };
  std::vector<float> inverted(a.left.size());
  for (size_t i = 0; i < inverted.size(); ++i) inverted[i] = -a.left[i];
  const Case cases[] = {{"the same", a.left, 1.0, 1e-6, 1.0}, {"inverted", inverted, -1.0, 1e-6, 0.0},
                        {"independent", b.right, 0.0, 0.05, 1.0}};
  for (const Case& c : cases) {
    PlusEngine engine;
    engine.setMetering(true);
    std::vector<float> outL(a.left.size()), outR(a.left.size());
    engine.process(s.values, nullptr, a.left.data(), c.right.data(), outL.data(), outR.data(), 22050, true);
    EXPECT_NEAR(engine.correlation(), c.correlation, c.tolerance) << c.what;
    for (size_t i = 0; i < outL.size(); ++i) ASSERT_EQ(outR[i], c.right[i]) << c.what;
    engine.setListenMono(true);
    engine.process(s.values, nullptr, a.left.data(), c.right.data(), outL.data(), outR.data(), 22050, true);
    for (size_t i = 0; i < outL.size(); ++i) {
      ASSERT_EQ(outL[i], outR[i]) << c.what;
      ASSERT_EQ(outL[i], static_cast<float>((static_cast<double>(a.left[i]) + c.right[i]) * 0.5)) << c.what;
    }
    EXPECT_NEAR(engine.correlation(), c.monoCorrelation, 1e-6) << c.what;
  }
}
