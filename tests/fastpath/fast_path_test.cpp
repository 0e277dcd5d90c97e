// The fast pan path gives the reference path's output bits and sample count on
// every instruction set the processor has: over ten million random frames with
// the count spread over the whole int32 range, and over the cases that stress
// its checks (cancelling LFOs, extreme and non-finite settings, rates, amounts
// and inputs, the staircase of t, the counter's wrap, rate changes, flushing
// of subnormals), for sines and for every mix of waveforms. Without a sine it
// needs neither bounds nor the reference's help.
#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <array>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "fast_pan_verify.h"
#include "pan_block.h"

namespace {

// [0, 1) in steps of 2^-24.
float unit(audio::Noise& random) { return static_cast<float>(random.next() >> 8) / 16777216.0f; }

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Below the smallest normal float, about 1.18e-38, so it turns to zero once denormals-are-zero is
// set.
constexpr float kSubnormal = 1e-40f;

// SSE2 is the baseline and needs no check. AVX2 joins only where the processor has it, so on other
// machines the tests pass without having run that path.
std::vector<FastIsa> isas() {
  std::vector<FastIsa> all = {FastIsa::kSse2};
  if (fastIsaSupported(FastIsa::kAvx2)) all.push_back(FastIsa::kAvx2);
  return all;
}

const char* isaName(FastIsa isa) { return isa == FastIsa::kAvx2 ? "avx2" : "sse2"; }

using Values = std::array<float, kNumLfos>;

// Builds settings with all three waveforms at 0, "Sine"; withWaveforms swaps the choices in
// afterwards.
LfoSettings lfos(const Values& frequency, const Values& amplitude, const Values& phase) {
  const float sine[kNumLfos] = {0.0f, 0.0f, 0.0f};
  return makeLfoSettings(frequency.data(), amplitude.data(), phase.data(), sine);
}

// Waveform choices as stored values: 0 "Sine", 1/3 "Rectangle", 2/3
// "Triangle", 1 "Exponential", 5 an index that sounds as a sine.
struct WaveformSet {
  const char* name;
  Values values;
};
// The second to fifth sets hold no sine and the others at least one, so both outcomes of hasSine
// occur.
const WaveformSet kWaveformSets[] = {
    {"sines", {0.0f, 0.0f, 0.0f}},
    {"rectangles", {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}},
    {"triangles", {2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f}},
    {"exponentials", {1.0f, 1.0f, 1.0f}},
    {"rectangle, triangle, exponential", {1.0f / 3.0f, 2.0f / 3.0f, 1.0f}},
    {"sine, exponential, rectangle", {0.0f, 1.0f, 1.0f / 3.0f}},
    {"triangle, sine, out-of-range sine", {2.0f / 3.0f, 0.0f, 5.0f}},
};

// Only the waveform indices change. The ramp half widths stay right because makeLfoSettings
// derives them from the frequency, whatever the waveform.
LfoSettings withWaveforms(LfoSettings settings, const Values& waveforms) {
  for (int k = 0; k < kNumLfos; ++k) settings.waveform[k] = waveformFromValue(waveforms[k]);
  return settings;
}

// One sine among the three LFOs is enough, and an index outside the four counts as one because it
// sounds as one. Amplitude plays no part: a sine at amplitude 0 still counts.
bool hasSine(const LfoSettings& settings) {
  for (int waveform : settings.waveform)
    if (waveform == kSine || !isWaveform(waveform)) return true;
  return false;
}

// One block as a host hands it over, run through either path on copies.
struct Block {
  LfoSettings settings;
  int32_t start = 0;
  float rate = 44100.0f;  // Hz
  float dryWet = 1.0f;
  bool replacing = true;
  bool inPlace = false;
  // All four vectors must have the same length, since run takes the frame count from inL alone;
  // fillNoise sizes them together.
  std::vector<float> inL, inR, oldL, oldR;  // old: what the outputs hold before

  struct Result {
    std::vector<float> left, right;
    int32_t counter;
  };

  // Leaves the block untouched, so the same block can go through both paths and be run again. The
  // result's vectors serve as the output buffers and its counter is advanced in place.
  Result run(bool fast, FastIsa isa, FastPathStats* stats = nullptr) const {
    // In place, the outputs start out as the input. Otherwise they start with the old contents,
    // which the accumulating mode adds to.
    Result r{inPlace ? inL : oldL, inPlace ? inR : oldR, start};
    std::vector<float> copyL = inL, copyR = inR;
    // These pointers reach into the result's own vectors, so the vectors must not be resized
    // before the path has run.
    const float* sourceL = inPlace ? r.left.data() : copyL.data();
    const float* sourceR = inPlace ? r.right.data() : copyR.data();
    // The block carries the addresses of the rate and amount, so both must outlive the call. Here
    // they hold still for the whole block.
    const std::atomic<float> liveRate{rate}, liveDryWet{dryWet};
    const PanBlock block = {sourceL,   sourceR,    r.left.data(), r.right.data(), static_cast<int32_t>(inL.size()),
                            replacing, &r.counter, &liveRate,     &liveDryWet};
    if (fast)
      processBlockFast(settings, block, isa, stats);
    else
      processBlockReference(settings, block);
    return r;
  }
};

::testing::AssertionResult sameAsReference(const Block& block, FastIsa isa, FastPathStats* stats = nullptr) {
  // The instruction set is ignored on the reference run; only the fast run reads it and fills the
  // stats.
  const Block::Result want = block.run(false, isa);
  const Block::Result got = block.run(true, isa, stats);
  if (want.counter != got.counter)
    return ::testing::AssertionFailure() << "counter " << got.counter << ", reference " << want.counter;
  for (size_t i = 0; i < want.left.size(); ++i) {
    // Bits are compared rather than floats: == would accept 0.0 for -0.0 and would reject a NaN
    // even when both paths gave the same one.
    if (audio::bitsOf(want.left[i]) != audio::bitsOf(got.left[i]) ||
        audio::bitsOf(want.right[i]) != audio::bitsOf(got.right[i]))
      return ::testing::AssertionFailure()
             << isaName(isa) << " frame " << i << " (n " << block.start << " + " << i << ", rate " << block.rate
             << ", amount " << block.dryWet << ", " << (block.replacing ? "replacing" : "accumulating") << "): in "
             << block.inL[i] << " " << block.inR[i] << ", out " << got.left[i] << " " << got.right[i] << ", reference "
             << want.left[i] << " " << want.right[i];
  }
  return ::testing::AssertionSuccess();
}

// Resizes and overwrites both inputs and both old outputs, so a Block can be reused at any length.
void fillNoise(audio::Noise& random, Block& block, int frames) {
  for (auto* channel : {&block.inL, &block.inR, &block.oldL, &block.oldR}) {
    channel->resize(frames);
    for (float& x : *channel) x = random.sample();
  }
}

// Settings in range (some exactly 0 or 1), a count anywhere in the int32 range,
// common and uncommon rates, any amount, either mode and layout.
void randomBlock(audio::Noise& random, Block& block) {
  static const float kRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f, 22050.0f, 8000.0f};
  Values values[3];
  // Each of the nine values has one chance in eight of being exactly 0 or 1. The 1 has to be put
  // in by hand, as unit stops just short of it.
  for (Values& lfo : values)
    for (float& v : lfo) v = random.below(8) == 0 ? static_cast<float>(random.below(2)) : unit(random);
  block.settings = lfos(values[0], values[1], values[2]);
  // The upper half of the 32-bit draws becomes negative counts, so blocks start on both sides of
  // zero.
  block.start = static_cast<int32_t>(random.next());
  // Three blocks in four use a listed rate, the rest an arbitrary one between 2 and 200 kHz.
  block.rate = random.below(4) ? kRates[random.below(7)] : 2000.0f + 198000.0f * unit(random);
  // Drawn once and tested twice: 0 gives amount 0, 1 and 2 give amount 1, and the other five of
  // eight a random amount.
  const uint32_t amount = random.below(8);
  block.dryWet = amount == 0 ? 0.0f : amount < 3 ? 1.0f : unit(random);
  block.replacing = random.below(2) != 0;
  block.inPlace = random.below(4) == 0;
  fillNoise(random, block, 1 + static_cast<int>(random.below(1024)));
}

TEST(FastPath, TenMillionRandomFramesMatchTheReference) {
  for (FastIsa isa : isas()) {
    // Seeded afresh inside the loop, so each instruction set gets the same blocks.
    audio::Noise random(0x5eed0fa57ull);
    Block block;
    // The count grows by the length of the block just tested, so the run ends on the first block
    // that reaches ten million.
    for (int64_t frames = 0; frames < 10000000; frames += static_cast<int64_t>(block.inL.size())) {
      randomBlock(random, block);
      ASSERT_TRUE(sameAsReference(block, isa));
    }
  }
}

TEST(FastPath, RandomFramesOfEveryWaveformMatchTheReferenceUnaided) {
  for (FastIsa isa : isas()) {
    audio::Noise random(0x5a4e5ull);
    Block block;
    // Tallies add up over the blocks of one instruction set, kept apart by whether a sine takes
    // part.
    FastPathStats shapes, withSines;
    for (int64_t frames = 0; frames < 4000000; frames += static_cast<int64_t>(block.inL.size())) {
      randomBlock(random, block);
      Values waveforms;
      // Three of the five draws are not sines, so a block has none with chance 27/125. That is
      // about 860,000 of the four million frames, well above the 500,000 asked for below.
      for (float& w : waveforms) w = static_cast<float>(random.below(5)) / 3.0f;  // 4/3: out of range, a sine
      block.settings = withWaveforms(block.settings, waveforms);
      ASSERT_TRUE(sameAsReference(block, isa, hasSine(block.settings) ? &withSines : &shapes));
    }
    // Bounds and the reference's code only ever serve the sines.
    EXPECT_GT(shapes.frames, 500000u);
    EXPECT_EQ(shapes.positionsChecked, 0u);
    EXPECT_EQ(shapes.referencePositions, 0u);
    EXPECT_EQ(shapes.referenceFrames, 0u);
    EXPECT_GT(withSines.frames, 1000000u);
  }
}

// Hosts often set flush-to-zero and denormals-are-zero on their audio thread;
// both paths then see the same modes, here with inputs near and below the
// smallest normal float, every waveform set, and now and then a subnormal
// frequency.
TEST(FastPath, FlushToZeroModesMatchTheReference) {
  struct Restore {
    // Saved on construction and put back by the destructor, so a failed ASSERT, which returns at
    // once, cannot leave the modes set for later tests.
    unsigned modes = _mm_getcsr();
    ~Restore() { _mm_setcsr(modes); }
  } restore;
  audio::Noise random(99);
  for (unsigned modes : {0x8000u, 0x0040u, 0x8040u}) {  // FTZ, DAZ, both
    // Starts from the saved modes, not the current ones; otherwise flush-to-zero from the first
    // pass would still be on in the pass for denormals-are-zero alone.
    _mm_setcsr(restore.modes | modes);
    for (FastIsa isa : isas()) {
      Block block;
      for (int b = 0; b < 200; ++b) {
        randomBlock(random, block);
        // Seven sets against every third block: as 7 and 3 share no factor, each set meets the
        // subnormal frequency within 21 blocks.
        block.settings = withWaveforms(block.settings, kWaveformSets[b % std::size(kWaveformSets)].values);
        if (b % 3 == 0) {
          // Written straight into the settings in Hz, because the mapping from a stored value
          // cannot give it: value 0 already means 0.01 Hz.
          block.settings.frequency[0] = kSubnormal;
          // The ramp width still belongs to the old frequency and has to be worked out again to
          // match.
          block.settings.rampHalfWidth[0] = rectangleRampHalfWidth(kSubnormal);
        }
        // The smallest normal float is 2^-126, so samples below 0.5 in magnitude land under it:
        // 0.25 becomes 2^-127.
        for (auto* channel : {&block.inL, &block.inR, &block.oldL, &block.oldR})
          for (float& x : *channel) x *= 0x1p-125f;
        ASSERT_TRUE(sameAsReference(block, isa)) << "modes " << modes;
      }
    }
  }
}

enum class Inputs { kNoise, kSpecial };

struct Case {
  const char* name;
  LfoSettings settings;
  int32_t start;
  float rate;  // Hz
  float dryWet;
  Inputs inputs;
};

std::vector<Case> stressCases() {
  // Equal sines a third of a period apart sum to zero, leaving little but rounding error in the
  // sum.
  const Values same = {0.3f, 0.3f, 0.3f}, thirds = {0.0f, 1.0f / 3.0f, 2.0f / 3.0f}, equal = {0.7f, 0.7f, 0.7f};
  const Values ones = {1.0f, 1.0f, 1.0f}, zeros = {0.0f, 0.0f, 0.0f}, quarters = {0.25f, 0.25f, 0.25f};
  const Values mixed = {0.1f, 0.6f, 0.9f}, phases = {0.1f, 0.45f, 0.8f};
  // With these amplitudes and phases two sines half a period apart cancel, and the third LFO is
  // silent.
  const Values opposite = {0.0f, 0.5f, 0.0f}, pair = {1.0f, 1.0f, 0.0f};
  // Several starts are chosen from t = n * 2 pi / rate held as a float. From 14374000 at 44.1 kHz,
  // t reaches 2048 about 365 frames on; floats there are 2^-12 apart, more than the 0.000142 a
  // frame adds, so neighbours share a t. Near the counter's end the spacing is 2^-5, about 219
  // frames.
  return {
      {"three LFOs cancelling", lfos(same, equal, thirds), 123456789, 44100.0f, 1.0f, Inputs::kNoise},
      {"three LFOs cancelling, late", lfos(same, equal, thirds), 2000000000, 48000.0f, 0.5f, Inputs::kNoise},
      {"two LFOs cancelling", lfos(same, pair, opposite), 5000, 44100.0f, 1.0f, Inputs::kNoise},
      {"amplitudes 0", lfos(mixed, zeros, phases), 777, 44100.0f, 0.8f, Inputs::kNoise},
      {"amplitudes 1 in phase, m reaching 1", lfos(same, ones, quarters), 0, 44100.0f, 1.0f, Inputs::kNoise},
      {"amplitudes 1, far into a run", lfos(mixed, ones, phases), -1500000000, 96000.0f, 1.0f, Inputs::kNoise},
      {"negative and large amplitudes", lfos(mixed, Values{-0.5f, 3.0f, -1e6f}, phases), 99999, 44100.0f, 1.0f,
       Inputs::kNoise},
      {"amplitudes overflowing m", lfos(mixed, Values{3e38f, 3e38f, 3e38f}, zeros), 1000, 44100.0f, 1.0f,
       Inputs::kNoise},
      {"frequencies far out of range", lfos(Values{2e4f, -3e4f, 0.5f}, equal, phases), 1500000000, 44100.0f, 1.0f,
       Inputs::kNoise},
      {"phases far out of range", lfos(mixed, equal, Values{3e6f, -1e7f, 0.5f}), 4000, 44100.0f, 1.0f, Inputs::kNoise},
      {"non-finite frequency", lfos(Values{kNaN, 0.2f, kInf}, equal, phases), 4000, 44100.0f, 1.0f, Inputs::kNoise},
      {"non-finite amplitude", lfos(mixed, Values{kInf, 0.5f, -kInf}, phases), 4000, 44100.0f, 1.0f, Inputs::kNoise},
      {"NaN amplitude and phase", lfos(mixed, Values{kNaN, 0.5f, 0.5f}, Values{0.1f, kNaN, 0.2f}), 4000, 44100.0f, 1.0f,
       Inputs::kNoise},
      {"rate 0", lfos(mixed, equal, phases), -2, 0.0f, 1.0f, Inputs::kNoise},
      {"negative rate", lfos(mixed, equal, phases), 300000, -44100.0f, 1.0f, Inputs::kNoise},
      {"infinite rate", lfos(mixed, equal, phases), 300000, kInf, 1.0f, Inputs::kNoise},
      {"NaN rate", lfos(mixed, equal, phases), 300000, kNaN, 1.0f, Inputs::kNoise},
      {"rate of 1 Hz", lfos(mixed, equal, phases), 300000000, 1.0f, 1.0f, Inputs::kNoise},
      {"subnormal rate", lfos(mixed, equal, phases), 3, kSubnormal, 1.0f, Inputs::kNoise},
      {"amount 0", lfos(mixed, equal, phases), 1234, 44100.0f, 0.0f, Inputs::kNoise},
      {"amount 1e-9", lfos(mixed, equal, phases), 1234, 44100.0f, 1e-9f, Inputs::kNoise},
      {"amount 2", lfos(mixed, equal, phases), 1234, 44100.0f, 2.0f, Inputs::kNoise},
      {"amount -1", lfos(mixed, equal, phases), 1234, 44100.0f, -1.0f, Inputs::kNoise},
      {"NaN amount", lfos(mixed, equal, phases), 1234, 44100.0f, kNaN, Inputs::kNoise},
      {"infinite amount", lfos(mixed, equal, phases), 1234, 44100.0f, kInf, Inputs::kNoise},
      {"zero, subnormal, huge and non-finite inputs", lfos(mixed, equal, phases), 1234, 44100.0f, 0.7f,
       Inputs::kSpecial},
      {"special inputs, LFOs cancelling", lfos(same, equal, thirds), 1234, 44100.0f, 1.0f, Inputs::kSpecial},
      {"t passing 2048: frames begin to share t", lfos(mixed, equal, phases), 14374000, 44100.0f, 1.0f, Inputs::kNoise},
      {"t passing 16384: steps of 13 to 14 frames", lfos(mixed, equal, phases), 114995000, 44100.0f, 1.0f,
       Inputs::kNoise},
      {"t near its end: steps of 200 frames", lfos(mixed, equal, phases), 2147000000, 44100.0f, 0.3f, Inputs::kNoise},
      {"counter wrapping", lfos(mixed, equal, phases), 2147483647 - 300, 44100.0f, 1.0f, Inputs::kNoise},
      {"counter wrapping, LFOs cancelling", lfos(same, equal, thirds), 2147483647 - 300, 44100.0f, 1.0f,
       Inputs::kNoise},
  };
}

// The noise comes first because it sizes the vectors; then about half of the samples, old outputs
// included, are replaced by one of the ten values.
void fillSpecial(audio::Noise& random, Block& block, int frames) {
  static const float kValues[] = {0.0f, -0.0f, kSubnormal, -kSubnormal, 3e38f, -3e38f, kInf, -kInf, kNaN, 1.0f};
  fillNoise(random, block, frames);
  for (auto* channel : {&block.inL, &block.inR, &block.oldL, &block.oldR})
    for (float& x : *channel)
      if (random.below(2)) x = kValues[random.below(10)];
}

TEST(FastPath, StressCasesMatchTheReference) {
  audio::Noise random(42);
  for (const Case& c : stressCases()) {
    for (const WaveformSet& w : kWaveformSets) {
      SCOPED_TRACE(std::string(c.name) + ", " + w.name);
      Block block;
      block.settings = withWaveforms(c.settings, w.values);
      block.start = c.start;
      block.rate = c.rate;
      block.dryWet = c.dryWet;
      // Lengths run from a single frame through 64 and, with three left over, 67. Only 600 is long
      // enough to cross the counter's wrap, 300 frames after the start, or t = 2048.
      for (FastIsa isa : isas())
        for (int frames : {1, 7, 64, 67, 600})
          for (int mode = 0; mode < 4; ++mode) {
            // Bit 0 of mode picks replacing and bit 1 in place, so 0 to 3 cover all four
            // combinations.
            block.replacing = mode & 1;
            block.inPlace = mode & 2;
            if (c.inputs == Inputs::kSpecial)
              fillSpecial(random, block, frames);
            else
              fillNoise(random, block, frames);
            ASSERT_TRUE(sameAsReference(block, isa)) << frames << " frames";
          }
    }
  }
}

TEST(FastPath, RateChangesBetweenBlocksMatchTheReference) {
  const Values mixed = {0.1f, 0.6f, 0.9f}, amplitudes = {0.4f, 0.3f, 0.2f}, phases = {0.1f, 0.45f, 0.8f};
  audio::Noise random(7);
  for (FastIsa isa : isas())
    for (const WaveformSet& w : kWaveformSets) {
      Block block;
      block.settings = withWaveforms(lfos(mixed, amplitudes, phases), w.values);
      block.start = 441000;
      // The count carries on while the rate changes, so t jumps: at n = 441300 it is about 62.9 at
      // 44.1 kHz but 57.8 at 48 kHz. The list also comes back to 44100 after two other rates.
      for (float rate : {44100.0f, 48000.0f, 96000.0f, 44100.0f, 22050.0f, 192000.0f}) {
        block.rate = rate;
        fillNoise(random, block, 300);
        ASSERT_TRUE(sameAsReference(block, isa)) << rate << " Hz, " << w.name;
        // Runs the block once more to learn where it ended, as sameAsReference returns only the
        // verdict. The next block continues from there.
        block.start = block.run(true, isa).counter;
      }
    }
}

}  // namespace
