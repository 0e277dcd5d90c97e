// The Plus engine against a formula of its own written with the platform's
// long double sin and expm1, and every instruction set and block split against
// the frame-by-frame form, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "audio_blocks.h"
#include "mappings.h"
#include "engine_run.h"
#include "plus_engine.h"
#include "shapes.h"

namespace {

// The audio path's definition, one frame at a time, for settings held from the
// first frame with the transport stopped: every LFO evaluated and summed, the
// law's weighted gains, the input and dry/wet mixes with all their products.
struct Definition {
  // Phase is counted in cycles: rate is cycles per frame and offset a fraction of a cycle. slope
  // belongs to the rectangle alone and works on half cycles, the unit of w in lfo().
  double rate[3], amplitude[3], offset[3], slope[3];
  int shape[3];
  // law holds the weights of the linear, balance and sine gains, and frame() computes all three
  // whatever the law, so a weight of 0 still takes part in the arithmetic.
  double depth, law[3], mono, wet;

  explicit Definition(const float* v) {
    // Both comparisons are false for NaN in the way that matters: NaN fails x > 0 and becomes 0,
    // as does -0.0, which comes out as +0.0.
    const auto unit = [](float x) { return static_cast<double>(x > 0.0f ? (x < 1.0f ? x : 1.0f) : 0.0f); };
    for (int k = 0; k < 3; ++k) {
      const double hz = frequencyFromValue(static_cast<float>(unit(v[lfoParameter(k, kFrequency1)])));
      rate[k] = hz / 44100.0;
      amplitude[k] = amplitudeFromValue(static_cast<float>(unit(v[lfoParameter(k, kAmplitude1)])));
      offset[k] = unit(v[lfoParameter(k, kPhase1)]);
      shape[k] = waveformFromValue(static_cast<float>(unit(v[lfoParameter(k, kWaveform1)])));
      // Half the rectangle's edge, in half cycles. A half cycle lasts 1 / (2 hz) seconds, so 0.003
      // * hz of them is 1.5 ms and the whole swing from -1 to 1 takes 3 ms at any rate. The cap at
      // 0.5 is the largest |w|, so the ramp still reaches full level at its peak.
      const double halfEdge = 0.003 * hz;
      slope[k] = 1.0 / (halfEdge < 0.5 ? halfEdge : 0.5);
    }
    depth = depthFromValue(v[kDepth]);
    const int choice = choiceFromValue(v[kPanLaw], kNumPanLaws);
    law[0] = choice == kPanLawLinear ? 1.0 : 0.0;
    law[1] = choice == kPanLawBalance ? 1.0 : 0.0;
    // The sine gain at centre is sin(pi/4), about 0.707; the unity variant's factor of sqrt(2)
    // brings that to 1.
    law[2] = choice == kPanLawConstantPower ? 1.0 : choice == kPanLawConstantPowerUnity ? 1.41421356237309504880 : 0.0;
    mono = choiceFromValue(v[kInput], kNumInputModes) == kInputMonoSum ? 1.0 : 0.0;
    wet = unit(v[kDryWet]);
  }

  // With a NaN operand, or two zeros of different sign, the comparison is false and b is returned,
  // as the SSE min and max instructions do. Swapping the arguments at a call can therefore change
  // the output bits.
  static double minOf(double a, double b) { return a < b ? a : b; }
  static double maxOf(double a, double b) { return a > b ? a : b; }

  // The LFO's value at a frame, computed from the frame number and not by accumulation, so no
  // rounding error builds up from one frame to the next.
  double lfo(int k, int64_t frame) const {
    const double x = static_cast<double>(frame) * rate[k] + offset[k];
    const double y = x + x;
    // Adding kRoundShift rounds y to a whole number of half cycles, and subtracting it again
    // leaves w as the signed remainder in -0.5..0.5. The expression must be evaluated as written:
    // cancelling the constant algebraically would make w zero.
    const double shifted = y + shape::kRoundShift;
    double w = y - (shifted - shape::kRoundShift);
    uint64_t bits;
    std::memcpy(&bits, &shifted, sizeof bits);
    // The lowest bit of the shifted sum is the parity of the rounded half cycle, and odd half
    // cycles run the other way. For x = 0.375, y = 0.75 rounds to 1, w = -0.25 is flipped to 0.25,
    // and the sine of a quarter of pi is 0.707, which is sin(2 pi * 0.375).
    if (bits & 1) w = -w;
    const double s = sinePolynomial<ScalarLane>(w * (2.0 * shape::kHalfPi));
    switch (shape[k]) {
      case kTriangle:
        return w + w;
      case kRectangle:
        // Within the edge, w * slope is a straight ramp through 0; beyond it the clamps hold the
        // value at 1 or -1.
        return maxOf(minOf(w * slope[k], 1.0), -1.0);
      case kExponential:
        // The curve is evaluated on the magnitude and the sign put back, so both halves of the
        // cycle are mirror images and a negative zero stays negative.
        return std::copysign(exponentialPolynomial<ScalarLane>(std::fabs(s)), s);
      default:
        return s;
    }
  }

  void frame(int64_t n, float inLeft, float inRight, float* outLeft, float* outRight) const {
    // The brackets fix the order of the additions. Floating-point addition is not associative, so
    // another grouping could change the last bit and fail the exact comparisons.
    const double sum = (amplitude[0] * lfo(0, n) + amplitude[1] * lfo(1, n)) + amplitude[2] * lfo(2, n);
    const double total = (std::fabs(amplitude[0]) + std::fabs(amplitude[1])) + std::fabs(amplitude[2]);
    // Amplitudes that add up to more than 1 are scaled back so that the sum stays within Depth:
    // 0.9, 0.9 and 0.2 total 2, so at depth 0.7 the factor is 0.35. A total below 1 is not scaled
    // up.
    const double m = maxOf(minOf(sum * (depth / maxOf(total, 1.0)), 1.0), -1.0);
    const double quarterPi = 0.5 * shape::kHalfPi;
    double gain[2];
    for (int side = 0; side < 2; ++side) {
      // m runs from -1 (left) to 1 (right). Linear lets the nearer side rise to 2, balance holds
      // it at 1, and the sine law takes it to sin(pi/2) = 1 while the far side falls to 0.
      const double linear = side == 0 ? 1.0 - m : 1.0 + m;
      gain[side] = (law[0] * linear + law[1] * minOf(1.0, linear)) +
                   law[2] * sinePolynomial<ScalarLane>(linear * quarterPi);
    }
    // The sum is taken in double, so two inputs of 3e38f do not overflow. The products by 0 are
    // kept on purpose: in stereo, mono * sumLR with an infinite input is 0 * infinity, a NaN that
    // reaches both outputs.
    const double l = inLeft, r = inRight, sumLR = (l + r) * 0.5, keep = 1.0 - mono;
    *outLeft = static_cast<float>(wet * (gain[0] * (keep * l + mono * sumLR)) + (1.0 - wet) * l);
    *outRight = static_cast<float>(wet * (gain[1] * (keep * r + mono * sumLR)) + (1.0 - wet) * r);
  }
};

// Reduces nothing by hand and shares no code with the engine's sine polynomial, so an error in
// that polynomial cannot cancel out in the comparison.
long double sinTurns(long double cycles) { return std::sin(2.0L * 3.14159265358979323846264338327950288L * cycles); }

}  // namespace

// Scalar output in blocks of 512 is the reference, and the switch from a to b at frame 2048 sets
// glides going, so ramps are compared as well as steady settings.
TEST(PlusEngine, EveryInstructionSetAndBlockSplitGivesTheScalarBits) {
  const Stereo in = noise(6000, 7);
  Settings a, b;
  a.set(kWaveform1, 1.0f / 3).set(kWaveform2, 2.0f / 3).set(kWaveform3, 1.0f).set(kFrequency1, 0.9f);
  a.set(kSync3, 5.0f / 23).set(kAmplitude1, 0.8f).set(kPanLaw, 0.0f);
  b = a;
  b.set(kAmplitude2, 0.9f).set(kPhase1, 0.7f).set(kDepth, 0.3f).set(kPanLaw, 1.0f).set(kInput, 1.0f);
  b.set(kDryWet, 0.6f).set(kSync1, 9.0f / 23).set(kSmoothing, 0.01f).set(kFrequency2, 1.0f);
  PlusTimeline rolling;
  rolling.playing = rolling.hasBeats = rolling.hasTempo = true;
  rolling.tempo = 133.0;
  rolling.samplePosition = 123456.0;
  // The beat position matching samplePosition at this tempo: 123456 / 44100 is about 2.80 s, times
  // 133 / 60 gives about 6.21 beats. The two must agree, since run() advances both from here.
  rolling.beats = 123456.0 * 133.0 / 60.0 / 44100.0;
  for (const PlusTimeline* time : {static_cast<const PlusTimeline*>(nullptr), static_cast<const PlusTimeline*>(&rolling)}) {
    const Stereo reference = run(PlusIsa::kScalar, in, a, b, 2048, {512}, time);
    for (PlusIsa isa : {PlusIsa::kScalar, PlusIsa::kSse2, PlusIsa::kAvx2}) {
      if (!plusIsaSupported(isa)) continue;
      // The mixed list puts block ends one frame either side of 64 and at odd offsets. With 4096,
      // run() still cuts at the switch, giving blocks of 2048 and 3952.
      for (const std::vector<int>& blocks : {std::vector<int>{512}, {1, 63, 64, 65, 7, 300}, {4096}}) {
        const Stereo out = run(isa, in, a, b, 2048, blocks, time);
        for (size_t i = 0; i < in.left.size(); ++i) {
          ASSERT_EQ(bitcast::bits(out.left[i]), bitcast::bits(reference.left[i])) << i;
          ASSERT_EQ(bitcast::bits(out.right[i]), bitcast::bits(reference.right[i])) << i;
        }
      }
    }
  }
}

// The shortcuts of settled chunks (LFOs resting at 0 left out, no products by
// 1, a settled law's gains alone) keep the definition's bits, signed zeros,
// infinities and the NaNs they make included, on every instruction set.
TEST(PlusEngine, SettledShortcutsKeepTheDefinitionsBits) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;
  };
  const Case cases[] = {
      {"fresh", {}},
      {"second LFO resting", {{kAmplitude2, 0.0f}, {kWaveform1, 1.0f / 3}, {kWaveform3, 1.0f}, {kPanLaw, 0.0f}}},
      {"first and third resting", {{kAmplitude1, 0.0f}, {kAmplitude3, 0.0f}, {kWaveform2, 2.0f / 3}}},
      {"all resting", {{kAmplitude1, 0.0f}, {kAmplitude2, 0.0f}, {kAmplitude3, 0.0f}}},
      {"depth 0", {{kDepth, 0.0f}, {kPanLaw, 1.0f / 3}}},
      {"mono, unity power, part wet", {{kInput, 1.0f}, {kPanLaw, 1.0f}, {kDryWet, 0.6f}, {kAmplitude1, 1.0f}}},
      {"dry only, balance", {{kDryWet, 0.0f}, {kPanLaw, 1.0f / 3}}},
      {"mono, linear, fully wet", {{kInput, 1.0f}, {kPanLaw, 0.0f}, {kWaveform2, 1.0f}}},
  };
  const int frames = 3000;
  Stereo in = noise(frames, 11);
  const float infinity = std::numeric_limits<float>::infinity();
  const float special[] = {0.0f, -0.0f, infinity, -infinity, 1e-40f, -1e-40f, 3e38f, -3e38f};
  // Every fifth frame gets a special value on both sides. The right index slips by one each 40
  // frames, so the 64 left and right pairings all occur within the first 320 frames; at frame 40,
  // for example, left is 0.0 and right is -0.0.
  for (int i = 0; i < frames; i += 5) {
    in.left[i] = special[(i / 5) % 8];
    in.right[i] = special[(i / 5 + (i / 40)) % 8];
  }
  for (const Case& c : cases) {
    Settings s;
    for (const auto& v : c.set) s.set(v.first, v.second);
    const Definition definition(s.values);
    for (PlusIsa isa : {PlusIsa::kScalar, PlusIsa::kSse2, PlusIsa::kAvx2}) {
      if (!plusIsaSupported(isa)) continue;
      // A switch at frame 0 with the same settings on both sides means s holds from the first
      // frame, which Definition requires, and the null timeline leaves the LFOs running from frame
      // 0.
      const Stereo out = run(isa, in, s, s, 0, {512, 77}, nullptr);
      for (int n = 0; n < frames; ++n) {
        float left, right;
        definition.frame(n, in.left[n], in.right[n], &left, &right);
        // Bits are compared because == would accept 0.0 for -0.0 and reject a NaN that matches.
        ASSERT_EQ(bitcast::bits(out.left[n]), bitcast::bits(left)) << c.what << " isa " << int(isa) << " frame " << n;
        ASSERT_EQ(bitcast::bits(out.right[n]), bitcast::bits(right)) << c.what << " isa " << int(isa) << " frame " << n;
      }
    }
  }
}

TEST(PlusEngine, SteadyOutputFollowsTheFormula) {
  struct Case {
    const char* what;
    int shape1;
    int law;
    int input;
    float depth;
    float dryWet;
    float amplitude1, amplitude2;
  };
  const Case cases[] = {
      {"fresh", 0, 2, 0, 1.0f, 1.0f, 0.4f, 0.3f},        {"linear", 0, 0, 0, 1.0f, 1.0f, 1.0f, 0.0f},
      {"balance", 0, 1, 0, 0.7f, 1.0f, 0.9f, 0.9f},      {"unity power", 0, 3, 1, 1.0f, 0.5f, 0.4f, 0.3f},
      {"triangle", 2, 0, 0, 1.0f, 1.0f, 1.0f, 0.0f},     {"rectangle", 1, 0, 0, 1.0f, 1.0f, 1.0f, 0.0f},
      {"exponential", 3, 2, 1, 0.5f, 1.0f, 1.0f, 0.2f},  {"all off", 0, 2, 0, 1.0f, 1.0f, 0.0f, 0.0f},
  };
  const int frames = 44100;
  const Stereo in = noise(frames, 3);
  for (const Case& c : cases) {
    Settings s;
    // Choice numbers become normalised values by dividing by the highest choice, 3: shape 2, the
    // triangle, is stored as 2/3.
    s.set(kWaveform1, c.shape1 / 3.0f).set(kPanLaw, c.law / 3.0f).set(kInput, static_cast<float>(c.input));
    s.set(kDepth, c.depth).set(kDryWet, c.dryWet).set(kAmplitude1, c.amplitude1).set(kAmplitude2, c.amplitude2);
    s.set(kFrequency1, 0.5f).set(kPhase2, 0.25f);
    const Stereo out = run(PlusIsa::kScalar, in, s, s, 0, {512}, nullptr);
    // Only the first frequency is set by this test, to 0.5, giving 2.505 Hz. The 0.13 and 0.27
    // here, like the 0.2 for the third amplitude below, are the parameter table's defaults written
    // out, so a changed default must be changed here too.
    const long double hz[3] = {0.01L + 4.99L * 0.5L, 0.01L + 4.99L * 0.13L, 0.01L + 4.99L * 0.27L};
    const long double amp[3] = {c.amplitude1, c.amplitude2, 0.2L};
    const long double offset[3] = {0.0L, 0.25L, 0.0L};
    const long double halfEdge = 0.003L * hz[0];
    for (int n = 0; n < frames; n += 37) {
      long double sum = 0.0L;
      for (int k = 0; k < 3; ++k) {
        const long double cycles = hz[k] * n / 44100.0L + offset[k];
        const long double sine = sinTurns(cycles);
        // Folding through asin gives the same quantity as w in Definition by another route: at
        // 0.375 cycles the sine is 0.707, its arcsine pi/4, and the distance 0.25.
        const long double distance = std::asin(sine) / 3.14159265358979323846264338327950288L;  // half cycles
        long double value = sine;
        if (k == 0 && c.shape1 == 2) value = 2.0L * distance;
        if (k == 0 && c.shape1 == 1) value = std::fmax(-1.0L, std::fmin(1.0L, distance / halfEdge));
        // Dividing by expm1(3) makes a full sine give exactly full level; a sine of 0.5 gives
        // about 3.48 / 19.09 = 0.18.
        if (k == 0 && c.shape1 == 3) value = std::copysign(std::expm1(3.0L * std::fabs(sine)) / std::expm1(3.0L), sine);
        sum += amp[k] * value;
      }
      const long double total = amp[0] + amp[1] + amp[2];
      // No clamp is needed: with the total divided out, |m| cannot exceed Depth beyond rounding.
      const long double m = c.depth * sum / (total > 1.0L ? total : 1.0L);
      long double gl = 1.0L - m, gr = 1.0L + m;
      if (c.law == 1) gl = std::fmin(1.0L, gl), gr = std::fmin(1.0L, gr);
      if (c.law >= 2) {
        // theta runs from 0 at full left to pi/2 at full right. cos(theta) equals the sin((1 - m)
        // pi/4) that Definition uses for the left gain.
        const long double theta = (m + 1.0L) * 3.14159265358979323846264338327950288L / 4.0L;
        const long double scale = c.law == 3 ? std::sqrt(2.0L) : 1.0L;
        gl = scale * std::cos(theta), gr = scale * std::sin(theta);
      }
      const long double l = in.left[n], r = in.right[n];
      const long double srcL = c.input ? (l + r) / 2 : l, srcR = c.input ? (l + r) / 2 : r;
      const long double el = c.dryWet * gl * srcL + (1 - c.dryWet) * l;
      const long double er = c.dryWet * gr * srcR + (1 - c.dryWet) * r;
      // Near a rectangle's switch the position is steep: allow for the phase's own rounding there.
      const long double tolerance = c.shape1 == 1 ? 2e-5L : 2e-6L;
      ASSERT_NEAR(out.left[n], el, tolerance) << c.what << " frame " << n;
      ASSERT_NEAR(out.right[n], er, tolerance) << c.what << " frame " << n;
    }
  }
}

// The motion display's feed: one pan position every round(fs / 200) frames,
// the position of that very frame, read by cursor without losing order.
TEST(PlusEngine, MotionRingCarriesEveryStepsPanPosition) {
  Settings s;
  // With the linear law and an input of ones, the fully wet right output is 1 + m, so subtracting
  // 1 recovers the pan position from the audio itself.
  s.set(kPanLaw, 0.0f).set(kAmplitude1, 1.0f).set(kFrequency1, 1.0f);
  PlusEngine engine;
  EXPECT_EQ(engine.motionStep(), 221);  // 44100 / 200 = 220.5, rounded half up
  Stereo ones(5000);
  for (size_t i = 0; i < ones.left.size(); ++i) ones.left[i] = ones.right[i] = 1.0f;
  Stereo out(ones.left.size());
  // 700 is not a multiple of 221, so the step count has to carry over from one call to the next.
  for (size_t at = 0; at < ones.left.size(); at += 700) {
    const int32_t n = static_cast<int32_t>(std::min<size_t>(700, ones.left.size() - at));
    engine.process(s.values, nullptr, &ones.left[at], &ones.right[at], &out.left[at], &out.right[at], n, true);
  }
  uint64_t cursor = 0;
  MotionPoint positions[64];
  const int n = engine.motion().readSince(&cursor, positions, 64);
  ASSERT_EQ(n, 23);  // frames 0, 221, ... 4862
  EXPECT_EQ(cursor, 23u);
  for (int i = 0; i < n; ++i)
    EXPECT_NEAR(positions[i].position, out.right[static_cast<size_t>(221 * i)] - 1.0f, 1e-6) << i;
  // The cursor now stands at the last point written, so a second read finds nothing new.
  EXPECT_EQ(engine.motion().readSince(&cursor, positions, 64), 0);

  // Past the ring's capacity a reader gets the newest positions, in order.
  Stereo long_(MotionRing::kCapacity * 221 + 5000);
  for (size_t i = 0; i < long_.left.size(); ++i) long_.left[i] = long_.right[i] = 1.0f;
  Stereo longOut(long_.left.size());
  // The same engine runs on for kCapacity steps and more in a single block, overwriting points the
  // cursor, still at 23, has not read.
  engine.process(s.values, nullptr, long_.left.data(), long_.right.data(), longOut.left.data(), longOut.right.data(),
                 static_cast<int32_t>(long_.left.size()), true);
  std::vector<MotionPoint> all(2000);
  const int got = engine.motion().readSince(&cursor, all.data(), 2000);
  EXPECT_EQ(got, static_cast<int>(MotionRing::kCapacity));
  std::vector<MotionPoint> newest(10);
  // A new cursor with room for only 10 must be given the latest 10 points, which are the tail of
  // the full read above, and not the oldest ones held.
  uint64_t fresh = 0;
  EXPECT_EQ(engine.motion().readSince(&fresh, newest.data(), 10), 10);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(newest[static_cast<size_t>(i)].position, all[static_cast<size_t>(got - 10 + i)].position);
}

// Each point's LFO terms are what the LFOs did at that frame: the definition's
// amplitude x value, scaled by Depth over the amplitudes' total as the sum is,
// to the bit for settings held from the start; exact zeros for an LFO at
// amplitude 0 or at depth 0; and while glides run, with the transport rolling,
// on every instruction set and block split, terms that add up to the point's
// own position.
TEST(PlusEngine, MotionPointsCarryEachLfosTerm) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, float>> set;
  };
  const Case cases[] = {
      {"fresh", {}},
      {"second LFO at amplitude 0", {{kAmplitude2, 0.0f}, {kWaveform1, 1.0f / 3}, {kWaveform3, 1.0f}, {kAmplitude1, 1.0f}}},
      {"shapes, half depth", {{kWaveform1, 2.0f / 3}, {kWaveform2, 1.0f}, {kDepth, 0.5f}, {kFrequency3, 0.8f}}},
      {"depth 0", {{kDepth, 0.0f}}},
  };
  const int frames = 30000;
  const Stereo in = noise(frames, 5);
  for (const Case& c : cases) {
    Settings s;
    for (const auto& v : c.set) s.set(v.first, v.second);
    const Definition definition(s.values);
    PlusEngine engine;
    Stereo out(frames);
    for (int at = 0; at < frames; at += 512) {
      const int32_t n = std::min(512, frames - at);
      engine.process(s.values, nullptr, &in.left[at], &in.right[at], &out.left[at], &out.right[at], n, true);
    }
    uint64_t cursor = 0;
    std::vector<MotionPoint> points(200);
    const int got = engine.motion().readSince(&cursor, points.data(), 200);
    // The last point is number 135, at 135 * 221 = 29835; the next would fall at 30056, past the
    // end.
    ASSERT_EQ(got, 136) << c.what;  // frames 0, 221, ... 29835
    for (int i = 0; i < got; ++i) {
      const int64_t n = 221 * i;
      const double total =
          (std::fabs(definition.amplitude[0]) + std::fabs(definition.amplitude[1])) + std::fabs(definition.amplitude[2]);
      const double scale = definition.depth / (total > 1.0 ? total : 1.0);
      for (int k = 0; k < 3; ++k) {
        // The product is formed in double in this order and rounded to float once, because the
        // comparison is exact.
        const float expected = static_cast<float>(definition.amplitude[k] * definition.lfo(k, n) * scale);
        ASSERT_EQ(points[i].lfo[k], expected) << c.what << " LFO " << k + 1 << " point " << i;
        if (definition.amplitude[k] == 0.0 || definition.depth == 0.0) {
          // The check above lets -0.0 pass as 0.0, and a negative LFO value times 0 does make
          // expected -0.0; the bits demand positive zero.
          ASSERT_EQ(bitcast::bits(points[i].lfo[k]), 0u) << c.what << " LFO " << k + 1 << " point " << i;
        }
      }
    }
  }

  // Glides of amplitude, phase and depth under way, rolling at 133 BPM with a
  // synced LFO: the terms' sum is the position the kernel made at that frame.
  Settings a, b;
  a.set(kAmplitude1, 0.9f).set(kSync3, 5.0f / 23).set(kWaveform2, 1.0f).set(kSmoothing, 0.3f);
  b = a;
  b.set(kAmplitude1, 0.1f).set(kAmplitude2, 1.0f).set(kPhase3, 0.6f).set(kDepth, 0.4f).set(kWaveform1, 1.0f / 3);
  PlusTimeline rolling;
  rolling.playing = rolling.hasBeats = rolling.hasTempo = true;
  rolling.tempo = 133.0;
  rolling.samplePosition = 123456.0;
  rolling.beats = 123456.0 * 133.0 / 60.0 / 44100.0;
  for (PlusIsa isa : {PlusIsa::kScalar, PlusIsa::kSse2, PlusIsa::kAvx2}) {
    if (!plusIsaSupported(isa)) continue;
    for (const std::vector<int>& blocks : {std::vector<int>{512}, {1, 63, 64, 65, 7, 300}}) {
      PlusEngine engine;
      engine.setIsa(isa);
      Stereo out(frames);
      size_t done = 0;
      for (size_t block = 0; done < static_cast<size_t>(frames); ++block) {
        const size_t n = std::min<size_t>(static_cast<size_t>(blocks[block % blocks.size()]), frames - done);
        PlusTimeline t = rolling;
        t.samplePosition += static_cast<double>(done);
        t.beats += static_cast<double>(done) * t.tempo / 60.0 / 44100.0;
        // Blocks are not cut at the change here, unlike in run(): b starts with the first block
        // that begins at frame 4000 or later, which is 4096 for blocks of 512 and exactly 4000 for
        // the mixed list, whose six sizes add up to 500.
        engine.process(done < 4000 ? a.values : b.values, &t, &in.left[done], &in.right[done], &out.left[done],
                       &out.right[done], static_cast<int32_t>(n), true);
        done += n;
      }
      uint64_t cursor = 0;
      std::vector<MotionPoint> points(200);
      const int got = engine.motion().readSince(&cursor, points.data(), 200);
      ASSERT_EQ(got, 136);
      bool moved[3] = {};
      for (int i = 0; i < got; ++i) {
        const MotionPoint& p = points[i];
        const double sum = static_cast<double>(p.lfo[0]) + p.lfo[1] + p.lfo[2];
        // Each term was rounded to float separately, so the sum can only be near the position, not
        // equal to it.
        ASSERT_NEAR(sum, p.position, 1e-6) << "isa " << int(isa) << " point " << i;
        for (int k = 0; k < 3; ++k) moved[k] = moved[k] || std::fabs(p.lfo[k]) > 0.05f;
      }
      // Guards against an empty pass: terms stuck at 0 beside a position of 0 would satisfy the
      // sum check, so each LFO must have contributed visibly at least once.
      EXPECT_TRUE(moved[0] && moved[1] && moved[2]);
    }
  }
}
