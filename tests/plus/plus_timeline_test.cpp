// Motion locked to the host's timeline, through the built module: renders from
// any start point agree at the same song position, bit for bit; every loop pass
// gives the same bits; stopped blocks leave no trace in the rolling output;
// changes glide within what the smoothing time allows; constant power holds.
#include <algorithm>
#include <cmath>

#include "plus_chunk.h"
#include "plus_fixture.h"

namespace {

constexpr int kBlock = 512;
constexpr double kArdourRounding = 1.0 / 1920.0;  // quarter notes
constexpr int kArdourStoppedBlocks = 186;

void rollFrom(vsthost::Plugin& p, double beat, bool ardour) {
  vsthost::Timeline& t = p.timeline();
  t.beatRounding = ardour ? kArdourRounding : 0.0;
  t.playing = false;
  t.jumpToBeat(beat);
  t.jump(std::floor(t.position() + 0.5));  // hosts stand on whole frames
  if (ardour) plus::render(p, static_cast<int64_t>(kArdourStoppedBlocks) * kBlock, kBlock);
  t.playing = true;
}

int64_t framesOfBeats(double beats, double tempo) { return static_cast<int64_t>(std::llround(beats * 60.0 / tempo * plus::kRate)); }

double largestStep(const std::vector<float>& v, size_t from, size_t to) {
  double largest = 0.0;
  for (size_t i = from + 1; i < to; ++i) largest = std::max(largest, std::fabs(static_cast<double>(v[i]) - v[i - 1]));
  return largest;
}

}  // namespace

TEST_F(PlusTest, RendersFromBarOneAndFromBarNineAgreeFromBarNineOn) {
  struct Case {
    int program;
    double tempo;
    bool ardour;  // beat positions rounded and stopped blocks first, as Ardour 7.3 exports
  };
  const Case cases[] = {{0, 120.0, false}, {0, 120.0, true},  {12, 120.0, true}, {15, 120.0, true},
                        {10, 97.0, true},  {4, 133.0, false}, {11, 120.0, true}};
  for (const Case& c : cases) {
    auto a = freshPlugin(), b = freshPlugin();
    for (auto* p : {a.get(), b.get()}) {
      p->setProgram(c.program);
      p->timeline().setTempo(c.tempo);
    }
    const int64_t bar9 = framesOfBeats(32.0, c.tempo), end = framesOfBeats(44.0, c.tempo);
    rollFrom(*a, 0.0, c.ardour);
    const plus::Render fromStart = plus::render(*a, end, kBlock);
    rollFrom(*b, 32.0, c.ardour);
    const plus::Render fromBar9 = plus::render(*b, end - bar9, kBlock);
    ASSERT_EQ(fromBar9.songFrame.front(), static_cast<double>(bar9));
    for (int64_t i = 0; i < end - bar9; ++i) {
      const size_t j = static_cast<size_t>(bar9 + i), k = static_cast<size_t>(i);
      ASSERT_EQ(plus::bits(fromStart.left[j]), plus::bits(fromBar9.left[k])) << c.program << " frame " << j;
      ASSERT_EQ(plus::bits(fromStart.right[j]), plus::bits(fromBar9.right[k])) << c.program << " frame " << j;
    }
  }
}

TEST_F(PlusTest, EveryLoopPassGivesTheSameBits) {
  for (int program : {12, 6, 2}) {
    auto p = freshPlugin();
    p->setProgram(program);
    vsthost::Timeline& t = p->timeline();
    t.setTempo(93.0);
    const int64_t start = framesOfBeats(6.0, 93.0), end = framesOfBeats(14.5, 93.0);
    t.setLoop(static_cast<double>(start), static_cast<double>(end));
    rollFrom(*p, 0.0, true);
    const int64_t length = end - start;
    const plus::Render r = plus::render(*p, start + 3 * length + 1000, kBlock);
    for (int64_t i = 0; i < length; ++i) {
      const size_t first = static_cast<size_t>(start + i);
      for (int pass = 1; pass < 3; ++pass) {
        const size_t later = first + static_cast<size_t>(pass * length);
        ASSERT_EQ(r.songFrame[later], r.songFrame[first]);
        ASSERT_EQ(plus::bits(r.left[later]), plus::bits(r.left[first])) << program << " pass " << pass << " frame " << i;
        ASSERT_EQ(plus::bits(r.right[later]), plus::bits(r.right[first])) << program << " pass " << pass;
      }
    }
  }
}

TEST_F(PlusTest, StoppedBlocksLeaveNoTraceInTheRollingOutput) {
  auto played = freshPlugin(), fresh = freshPlugin();
  for (auto* p : {played.get(), fresh.get()}) p->setProgram(15);
  // While stopped the motion runs free and settings move; just before the roll
  // they return, their glides still under way.
  vsthost::Timeline& t = played->timeline();
  t.beatRounding = kArdourRounding;
  const float dc[2] = {0.5f, 0.5f};
  const plus::Render stopped = plus::render(*played, 100 * kBlock, kBlock, dc);
  EXPECT_GT(largestStep(stopped.right, 0, stopped.right.size()), 1e-4) << "the motion runs while stopped";
  const float depth = played->getParameter(kDepth), sync = played->getParameter(kSync1);
  played->setParameter(kDepth, 0.1f);
  played->setParameter(kSync1, 0.9f);
  played->setParameter(kFrequency2, 1.0f);
  played->setParameter(kSmoothing, 1.0f);
  plus::render(*played, 86 * kBlock + 100, kBlock);
  played->setParameter(kDepth, depth);
  played->setParameter(kSync1, sync);
  played->setParameter(kFrequency2, fresh->getParameter(kFrequency2));
  played->setParameter(kSmoothing, fresh->getParameter(kSmoothing));
  plus::render(*played, kBlock, kBlock);
  t.playing = true;
  fresh->timeline().playing = true;
  const plus::Render a = plus::render(*played, 20000, kBlock), b = plus::render(*fresh, 20000, kBlock);
  for (size_t i = 0; i < a.left.size(); ++i) {
    ASSERT_EQ(plus::bits(a.left[i]), plus::bits(b.left[i])) << i;
    ASSERT_EQ(plus::bits(a.right[i]), plus::bits(b.right[i])) << i;
  }
}

// Linear law, LFO 1 alone, constant input 1 on both sides: each output is a
// channel gain. A change at a block boundary may move a gain per frame by no
// more than the motion's own speed and the glide's step allow.
TEST_F(PlusTest, ChangesGlideWithinWhatTheSmoothingAllows) {
  constexpr double kTwoPi = 6.283185307179586;
  struct Case {
    const char* what;
    bool rolling;
    int index;
    float from, to;
    double bound;  // largest gain step per frame allowed across the change
    double unsmoothed;  // the same with Smoothing 0 ms, or 0 where the step must jump
  };
  // LFO 1: 0.5 Hz free, or a quarter note at 120 BPM; 20 ms = 882 frames.
  const double lfo = kTwoPi * 0.5 / plus::kRate;
  const Case cases[] = {
      {"depth", false, kDepth, 1.0f, 0.0f, lfo + 1.0 / 882, 0},
      {"rate", false, kFrequency1, 0.0f, 1.0f, kTwoPi * 5.0 / plus::kRate, kTwoPi * 5.0 / plus::kRate},
      {"phase", false, kPhase1, 0.0f, 0.5f, lfo + kTwoPi * 0.5 / 882, 0},
      {"amplitude", false, kAmplitude1, 1.0f, 0.25f, lfo + 0.75 / 882, 0},
      {"law", false, kPanLaw, 0.0f, 1.0f, lfo * 1.2 + 2.0 / 882, 0},
      {"dry/wet", false, kDryWet, 1.0f, 0.0f, lfo + 1.0 / 882, 0},
      // A quarter to a sixteenth (8 Hz) while rolling: the locked phase moves at
      // once, the offset glides the difference (at most half a cycle) away,
      // over 10 ms (441 frames) at least.
      {"sync", true, kSync1, 13.0f / 23, 7.0f / 23, kTwoPi * (8.0 / plus::kRate + 0.5 / 882),
       kTwoPi * (8.0 / plus::kRate + 0.5 / 441)},
  };
  const float dc[2] = {1.0f, 1.0f};
  for (const Case& c : cases) {
    for (bool smoothed : {true, false}) {
      auto p = freshPlugin();
      const float settings[][2] = {{kAmplitude1, 1.0f}, {kAmplitude2, 0.0f}, {kAmplitude3, 0.0f},
                                   {kPanLaw, 0.0f},     {kFrequency1, static_cast<float>((0.5 - 0.01) / 4.99)},
                                   {kSmoothing, smoothed ? 0.04f : 0.0f}};
      for (const auto& s : settings) p->setParameter(static_cast<int>(s[0]), s[1]);
      if (c.rolling) p->setParameter(kSync1, 13.0f / 23);  // "1/4"
      p->setParameter(c.index, c.from);
      p->timeline().playing = c.rolling;
      // The change comes where LFO 1 is near its peak (a quarter of a cycle in).
      const int quarter = c.rolling ? 11025 : 22050;
      const plus::Render before = plus::render(*p, quarter - quarter % kBlock, kBlock, dc);
      p->setParameter(c.index, c.to);
      const plus::Render after = plus::render(*p, 3000, kBlock, dc);
      std::vector<float> left = before.left, right = before.right;
      left.insert(left.end(), after.left.begin(), after.left.end());
      right.insert(right.end(), after.right.begin(), after.right.end());
      const size_t at = before.left.size();
      const double step = std::max(largestStep(left, at - 2000, left.size()), largestStep(right, at - 2000, right.size()));
      if (smoothed)
        EXPECT_LE(step, c.bound * 1.001 + 1e-6) << c.what;
      else if (c.unsmoothed > 0)
        EXPECT_LE(step, c.unsmoothed * 1.001 + 1e-6) << c.what << " unsmoothed";
      else
        EXPECT_GT(step, c.bound * 10) << c.what << " without smoothing jumps";
    }
  }
}

TEST_F(PlusTest, ConstantPowerHoldsAcrossTheField) {
  struct Case {
    float law;
    float input;
    double decibels;  // L^2 + R^2 against the source's power
  };
  const Case cases[] = {{2.0f / 3, 0.0f, 0.0}, {2.0f / 3, 1.0f, 0.0}, {1.0f, 0.0f, 10.0 * std::log10(2.0)},
                        {1.0f, 1.0f, 10.0 * std::log10(2.0)}};
  const float dc[2] = {0.6f, 0.6f};
  for (const Case& c : cases) {
    auto p = freshPlugin();
    p->setParameter(kPanLaw, c.law);
    p->setParameter(kInput, c.input);
    p->setParameter(kAmplitude1, 1.0f);
    p->setParameter(kAmplitude2, 0.0f);
    p->setParameter(kAmplitude3, 0.0f);
    p->setParameter(kFrequency1, static_cast<float>((2.0 - 0.01) / 4.99));
    const plus::Render r = plus::render(*p, 44100, kBlock, dc);
    double lowest = 1e9, highest = -1e9, hardest = 0.0;
    for (size_t i = 0; i < r.left.size(); ++i) {
      const double l = r.left[i], rr = r.right[i];
      const double db = 10.0 * std::log10((l * l + rr * rr) / (0.6 * 0.6));
      lowest = std::min(lowest, db);
      highest = std::max(highest, db);
      hardest = std::max(hardest, std::fabs(l * l - rr * rr) / (l * l + rr * rr));
    }
    EXPECT_NEAR(lowest, c.decibels, 0.01) << c.law << " " << c.input;
    EXPECT_NEAR(highest, c.decibels, 0.01) << c.law << " " << c.input;
    EXPECT_GT(hardest, 0.9999) << "the sweep reaches a hard side";
  }
}

// The Linux module and both DLLs give the same output bits: every factory
// program, rolling at 128 BPM through a loop, then stopped, with a change of
// every kind on the way. The checksum is the Linux module's.
// The checksum of every factory program rolling at 128 BPM through a loop,
// then stopped, with the first `changed` parameters changed on the way.
class PlusBitsTest : public PlusTest {
 protected:
  uint32_t everyProgramChecksum(int changed);
};

uint32_t PlusBitsTest::everyProgramChecksum(int changed) {
  std::vector<uint8_t> bytes;
  for (int program = 0; program < 16; ++program) {
    auto p = freshPlugin();
    p->setProgram(program);
    vsthost::Timeline& t = p->timeline();
    t.setTempo(128.0);
    t.beatRounding = kArdourRounding;
    t.setLoop(30000.0, 70001.0);
    t.playing = true;
    std::vector<plus::Render> parts;
    parts.push_back(plus::render(*p, 50000, 480));
    for (int i = 0; i < changed; ++i) p->setParameter(i, 1.0f - p->getParameter(i) * 0.75f);
    parts.push_back(plus::render(*p, 60000, 333));
    t.playing = false;
    parts.push_back(plus::render(*p, 20000, 1024));
    for (const plus::Render& r : parts)
      for (size_t i = 0; i < r.left.size(); ++i)
        for (float v : {r.left[i], r.right[i]})
          for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(plus::bits(v) >> (8 * b)));
  }
  return crc32(bytes.data(), bytes.size());
}

// The Linux module and both DLLs give the same output bits: every factory
// program, with a change of every kind of the first 20 parameters on the
// way (the later ones off, so these are the bits of the 20-parameter
// edition). The checksum is the Linux module's.
TEST_F(PlusBitsTest, EveryBuildGivesTheSameBits) {
  EXPECT_EQ(everyProgramChecksum(kFirstPlusParams), 3672660803u);
}

// The same with every parameter changed: in the second part Bass Mono comes
// on at 400 Hz, summed, with delay panning of up to 0.625 ms beside the
// amplitude pan (Both) and a 50 ms transient hold.
TEST_F(PlusBitsTest, EveryBuildGivesTheSameBitsWithTheMixStages) {
  EXPECT_EQ(everyProgramChecksum(kNumPlusParams), 2620075811u);
}

// Any rate a host may set, from 1 Hz to the largest float, with glides under
// way and the transport rolling: finite output, no overflow of a frame count.
TEST_F(PlusTest, ExtremeSampleRatesStayFinite) {
  for (float rate : {1.0f, 8000.0f, 384000.0f, 3.4e38f}) {
    auto p = freshPlugin();
    p->setSampleRate(rate);
    p->timeline().sampleRate = rate;
    p->setProgram(12);
    p->timeline().playing = true;
    plus::render(*p, 700, 256);
    for (int i = 0; i < kNumPlusParams; ++i) p->setParameter(i, 0.7f);
    const plus::Render r = plus::render(*p, 700, 256);
    for (size_t i = 0; i < r.left.size(); ++i) {
      ASSERT_TRUE(std::isfinite(r.left[i]) && std::isfinite(r.right[i])) << rate << " frame " << i;
    }
  }
}

namespace {

// LFO 1 alone at a note value, linear law, Smoothing 0: the output at constant
// input 1 is a channel gain, so a click shows as a step.
void gainProbe(vsthost::Plugin& p, const char* sync) {
  const int division = static_cast<int>(std::find_if(std::begin(kNoteDivisions), std::end(kNoteDivisions),
                                                     [sync](const NoteDivision& d) { return std::string(d.name) == sync; }) -
                                        std::begin(kNoteDivisions));
  const float settings[][2] = {{kAmplitude1, 1.0f}, {kAmplitude2, 0.0f}, {kAmplitude3, 0.0f}, {kPanLaw, 0.0f},
                               {kSmoothing, 0.0f},  {kDepth, 1.0f},      {kDryWet, 1.0f}};
  for (const auto& s : settings) p.setParameter(static_cast<int>(s[0]), s[1]);
  p.setParameter(kSync1, valueFromChoice(division + 1, kNumSyncChoices));
}

// Over count frames from a[fromA] and b[fromB].
double largestDifference(const std::vector<float>& a, size_t fromA, const std::vector<float>& b, size_t fromB,
                         size_t count) {
  double largest = 0.0;
  for (size_t i = 0; i < count; ++i)
    largest = std::max(largest, std::fabs(static_cast<double>(a[fromA + i]) - b[fromB + i]));
  return largest;
}

}  // namespace

// Frames advancing exactly at one tempo while the host's beats are cut to a
// coarse grid: the beats lag by up to a grid step, which is rounding, so the
// phase runs on as an exact host's (bit for bit from beat 0, which lies on the
// grid) and takes no step larger than the motion's own.
TEST_F(PlusTest, CoarseBeatsAreRoundingNotJumps) {
  struct Case {
    double grid;  // quarter notes
    int block;
    double startBeat;
  };
  const Case cases[] = {{1.0 / 960, 512, 0.0}, {1.0 / 48, 512, 0.0}, {1.0 / 48, 64, 0.0}, {1.0 / 960, 333, 0.0},
                        {1.0 / 48, 64, 5.3}};
  const float dc[2] = {1.0f, 1.0f};
  for (const Case& c : cases) {
    auto exact = freshPlugin(), coarse = freshPlugin();
    for (auto* p : {exact.get(), coarse.get()}) {
      gainProbe(*p, "1/16");
      rollFrom(*p, c.startBeat, false);
    }
    coarse->timeline().beatRounding = c.grid;
    coarse->timeline().floorsBeats = true;
    const int64_t frames = 20 * 44100;
    const plus::Render a = plus::render(*exact, frames, c.block, dc), b = plus::render(*coarse, frames, c.block, dc);
    const double motion = largestStep(a.right, 0, a.right.size());
    EXPECT_LE(largestStep(b.right, 0, b.right.size()), motion * 1.05) << c.grid << " block " << c.block;
    if (c.startBeat == 0.0) {
      for (size_t i = 0; i < a.right.size(); ++i) ASSERT_EQ(plus::bits(a.right[i]), plus::bits(b.right[i])) << i;
    } else {
      // Off the grid the first reading is off the song's line; the readings
      // that follow bring the line back to it.
      const size_t last = a.right.size() - 44100;
      EXPECT_LT(largestDifference(a.right, last, b.right, last, 44100), 2e-3) << c.startBeat;
    }
  }
  // A loop whose start lies off the grid: every pass takes the line the first
  // one ran on, so every pass gives the same bits.
  auto p = freshPlugin();
  gainProbe(*p, "1/16");
  vsthost::Timeline& t = p->timeline();
  t.beatRounding = 1.0 / 48;
  t.floorsBeats = true;
  const int64_t start = framesOfBeats(6.3, 120.0), end = framesOfBeats(10.0, 120.0), length = end - start;
  t.setLoop(static_cast<double>(start), static_cast<double>(end));
  t.playing = true;
  const plus::Render r = plus::render(*p, start + 3 * length, 64, dc);
  for (int64_t i = 0; i < length; ++i) {
    const size_t first = static_cast<size_t>(start + i);
    for (int pass = 1; pass < 3; ++pass)
      ASSERT_EQ(plus::bits(r.right[first + static_cast<size_t>(pass * length)]), plus::bits(r.right[first]))
          << "pass " << pass << " frame " << i;
  }
}

// Beats rounded to 1/1920 quarter after a tempo change (120 to 90 at beat 16),
// and a frame counter that does not stand at 0 at beat 0: a render started
// near beat 24 sounds as one started at beat 0, once a few positions have
// shown the line (no single rounded position holds the phase for good).
TEST_F(PlusTest, RoundedPositionsConvergeOnTheSongsLine) {
  struct Case {
    const char* what;
    double tempoChangeBeat;  // 0: one tempo
    double frameOffset;
  };
  const Case cases[] = {{"tempo change", 16.0, 0.0}, {"counter offset", 0.0, 100000.0},
                        {"both", 16.0, 33333.0}};
  for (const Case& c : cases) {
    auto a = freshPlugin(), b = freshPlugin();
    int64_t beat24 = 0;
    for (auto* p : {a.get(), b.get()}) {
      gainProbe(*p, "1/4");
      p->setParameter(kPanLaw, 2.0f / 3);
      vsthost::Timeline& t = p->timeline();
      t.beatRounding = kArdourRounding;
      t.frameOffset = c.frameOffset;
      t.setTempo(120.0);
    }
    const int64_t change = framesOfBeats(c.tempoChangeBeat, 120.0);
    a->timeline().playing = true;
    plus::Render first = plus::render(*a, change, kBlock);
    if (c.tempoChangeBeat > 0.0) a->timeline().setTempo(90.0);
    vsthost::Timeline& tb = b->timeline();
    tb.jump(static_cast<double>(change));
    if (c.tempoChangeBeat > 0.0) tb.setTempo(90.0);
    tb.jumpToBeat(24.37);  // off the host's grid: its first reading is rounded
    tb.jump(std::floor(tb.position() + 0.5));
    beat24 = static_cast<int64_t>(tb.position());
    tb.playing = true;
    const int64_t end = beat24 + framesOfBeats(16.0, c.tempoChangeBeat > 0.0 ? 90.0 : 120.0);
    const plus::Render rest = plus::render(*a, end - change, kBlock);
    first.right.insert(first.right.end(), rest.right.begin(), rest.right.end());
    const plus::Render late = plus::render(*b, end - beat24, kBlock);
    // The last 8 beats: within what a 1/4 LFO moves in 2e-5 quarter notes.
    const size_t count = static_cast<size_t>(framesOfBeats(8.0, 90.0));
    const size_t from = static_cast<size_t>(end) - count;
    EXPECT_LT(largestDifference(first.right, from, late.right, from - static_cast<size_t>(beat24), count), 2e-4)
        << c.what << " (a rounded anchor alone leaves up to 0.015)";
  }
}

// Exact beats and a frame counter that stands at a whole frame other than 0
// at beat 0: renders from beat 0 and from beat 24.37 give the same bits.
TEST_F(PlusTest, ExactBeatsOnAnOffsetCounterGiveTheSameBitsFromAnyStart) {
  for (double offset : {100000.0, -4410.0, 12345.0}) {
    auto a = freshPlugin(), b = freshPlugin();
    for (auto* p : {a.get(), b.get()}) {
      p->setProgram(11);
      p->timeline().frameOffset = offset;
      p->timeline().setTempo(97.0);
    }
    a->timeline().playing = true;
    vsthost::Timeline& tb = b->timeline();
    tb.jumpToBeat(24.37);
    tb.jump(std::floor(tb.position() + 0.5));
    tb.playing = true;
    const int64_t start = static_cast<int64_t>(tb.position()), end = start + 3 * 44100;
    ASSERT_GT(start, 0);
    const plus::Render first = plus::render(*a, end, kBlock), late = plus::render(*b, end - start, kBlock);
    for (int64_t i = 0; i < end - start; ++i) {
      const size_t j = static_cast<size_t>(start + i), k = static_cast<size_t>(i);
      ASSERT_EQ(plus::bits(first.left[j]), plus::bits(late.left[k])) << offset << " frame " << i;
      ASSERT_EQ(plus::bits(first.right[j]), plus::bits(late.right[k])) << offset << " frame " << i;
    }
  }
}

// "2 bars", "4 bars" and "8 bars" last bars of the host's time signature; four
// quarter notes to the bar where it tells none.
TEST_F(PlusTest, BarsFollowTheMeter) {
  struct Case {
    int numerator, denominator;
    bool told;
    const char* sync;
    double periodBeats;
  };
  const Case cases[] = {{6, 8, true, "2 bars", 6.0}, {3, 4, true, "4 bars", 12.0}, {7, 8, true, "2 bars", 7.0},
                        {12, 8, true, "2 bars", 12.0}, {6, 8, false, "2 bars", 8.0}, {4, 4, true, "8 bars", 32.0}};
  const float dc[2] = {1.0f, 1.0f};
  for (const Case& c : cases) {
    auto p = freshPlugin();
    gainProbe(*p, c.sync);
    vsthost::Timeline& t = p->timeline();
    t.timeSigNumerator = c.numerator;
    t.timeSigDenominator = c.denominator;
    t.reportsMeter = c.told;
    t.playing = true;
    // At 120 BPM a beat is 22050 frames: the gain after a whole period and half of one.
    const int64_t period = framesOfBeats(c.periodBeats, 120.0);
    const plus::Render r = plus::render(*p, period + 5000, kBlock, dc);
    const double eighth = c.periodBeats / 8.0;
    for (int64_t i = 0; i < 5000; i += 250) {
      const size_t n = static_cast<size_t>(i);
      EXPECT_NEAR(r.right[n + static_cast<size_t>(period)], r.right[n], 1e-5) << c.numerator << "/" << c.denominator;
      // Against the LFO's own form: 1 + sin(2 pi beats / period) on the right.
      const double beats = static_cast<double>(i) / 22050.0 + eighth;
      const size_t at = static_cast<size_t>(framesOfBeats(beats, 120.0));
      EXPECT_NEAR(r.right[at], 1.0 + std::sin(6.283185307179586 * (static_cast<double>(at) / 22050.0) / c.periodBeats),
                  1e-4)
          << c.numerator << "/" << c.denominator << " told " << c.told;
    }
  }
}

// A forward jump while playing is a jump: the locked phases at once and the
// settings at their values, bit for bit as a fresh instance started there.
TEST_F(PlusTest, AForwardJumpIsAJump) {
  for (int program : {2, 6, 12}) {
    auto played = freshPlugin(), fresh = freshPlugin();
    for (auto* p : {played.get(), fresh.get()}) p->setProgram(program);
    rollFrom(*played, 0.0, true);
    plus::render(*played, 10 * kBlock + 17, kBlock);
    const double to = static_cast<double>(framesOfBeats(40.0, 120.0)) + 3.0;
    played->timeline().jump(to);
    for (auto* p : {played.get(), fresh.get()}) {
      p->setParameter(kDepth, 0.2f);
      p->setParameter(kPhase1, 0.3f);
    }
    fresh->timeline().beatRounding = kArdourRounding;
    fresh->timeline().jump(to);
    fresh->timeline().playing = true;
    const plus::Render a = plus::render(*played, 20000, kBlock), b = plus::render(*fresh, 20000, kBlock);
    for (size_t i = 0; i < a.left.size(); ++i) {
      ASSERT_EQ(plus::bits(a.left[i]), plus::bits(b.left[i])) << program << " frame " << i;
      ASSERT_EQ(plus::bits(a.right[i]), plus::bits(b.right[i])) << program << " frame " << i;
    }
  }
}
