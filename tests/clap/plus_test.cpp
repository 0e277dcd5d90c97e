// Orbivane Plus through CLAP on the host's transport: the block's transport
// and transport events inside a block (a loop's wrap, a tempo change) sound
// exactly as the VST 2 module on the same timeline cut at the same frames,
// with value events at offsets on the way; a free-running host (no
// transport) and one whose unflagged fields hold poison harm nothing.
#include <cmath>
#include <vector>

#include "bit_cast.h"
#include "audio_blocks.h"
#include "clap_fixture.h"
#include "plus_fixture.h"

namespace {

constexpr double kRate = 48000.0;
constexpr double kTempo = 175.78125;      // a quarter note is 2^14 frames: beats are exact in fixed point
constexpr double kSlowTempo = 87.890625;  // 2^15 frames

// The VST 2 host's timeline at its position, as a CLAP host writes it.
clap::EventTransport transportOf(const vsthost::Timeline& timeline, uint32_t time) {
  const VstTimeInfo info = timeline.info(kVstPpqPosValid | kVstTempoValid | kVstTimeSigValid | kVstBarsValid |
                                         kVstCyclePosValid);
  claphost::Timeline t;
  t.playing = timeline.playing;
  t.beats = info.ppqPos;
  t.seconds = info.samplePos / kRate;
  t.tempo = info.tempo;
  t.barStart = info.barStartPos;
  t.numerator = static_cast<uint16_t>(info.timeSigNumerator);
  t.denominator = static_cast<uint16_t>(info.timeSigDenominator);
  t.looping = timeline.looping();
  t.loopStartBeats = info.cycleStartPos;
  t.loopEndBeats = info.cycleEndPos;
  return claphost::transportEvent(t, time);
}

struct Change {
  clap::Id id;
  uint32_t offset;
  float value;  // normalised
};

struct Block {
  uint32_t frames;
  bool playing;
  std::vector<Change> changes;  // sorted by offset
  uint32_t tempoAt = 0;        // > 0: the tempo changes to kSlowTempo at this frame
};

class ClapPlusTest : public PlusTest {
 protected:
  void SetUp() override {
    PlusTest::SetUp();
    instance = createClap(host, kPlusId);
    ASSERT_TRUE(instance);
    ASSERT_TRUE(instance->start(kRate, 1, 4096));
    plugin->setSampleRate(static_cast<float>(kRate));
    plugin->timeline().sampleRate = kRate;
  }
  // The plain value of a normalised one, from the advertised range.
  double plain(clap::Id id, float normalised) {
    const clap::ParamInfo info = instance->paramInfo(id);
    if (info.flags & clap::kParamIsStepped) return std::floor(normalised * info.max_value + 0.5);
    return info.min_value + normalised * (info.max_value - info.min_value);
  }
  // One block through both: CLAP with the transport at its start and an event
  // wherever the timeline jumps or changes tempo; VST 2 cut at those frames
  // and at the changes.
  void run(const Block& block, audio::Noise& noise, size_t b) {
    vsthost::Timeline& timeline = plugin->timeline();
    timeline.playing = block.playing;
    std::vector<float> inL(block.frames), inR(block.frames), outL(block.frames), outR(block.frames),
        wantL(block.frames), wantR(block.frames);
    for (uint32_t i = 0; i < block.frames; ++i) {
      inL[i] = noise.sample();
      inR[i] = noise.sample();
    }
    // Where the timeline starts over within the block.
    std::vector<uint32_t> cuts;
    claphost::EventList events;
    const clap::EventTransport start = transportOf(timeline, 0);
    vsthost::Timeline probe = timeline;
    for (uint32_t i = 1; i < block.frames; ++i) {
      const double before = probe.position();
      probe.advance(1);
      if (block.tempoAt == i) probe.setTempo(kSlowTempo);
      if (block.tempoAt == i || (probe.playing && probe.position() != before + 1)) {
        cuts.push_back(i);
        ++transportEvents_;
        events.transport(i, transportOf(probe, i));
      }
    }
    for (const Change& c : block.changes) events.value(c.offset, c.id, plain(c.id, c.value));
    const float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    ASSERT_EQ(instance->process(in, out, block.frames, &events, nullptr, &start), clap::kProcessContinue);

    uint32_t position = 0;
    size_t next = 0;
    while (position < block.frames) {
      while (next < block.changes.size() && block.changes[next].offset <= position) {
        plugin->setParameter(static_cast<VstInt32>(block.changes[next].id), block.changes[next].value);
        ++next;
      }
      if (block.tempoAt && position == block.tempoAt) timeline.setTempo(kSlowTempo);
      uint32_t end = next < block.changes.size() ? block.changes[next].offset : block.frames;
      for (uint32_t cut : cuts)
        if (cut > position && cut < end) end = cut;
      float* i2[2] = {inL.data() + position, inR.data() + position};
      float* o2[2] = {wantL.data() + position, wantR.data() + position};
      plugin->processOnTimeline(i2, o2, static_cast<VstInt32>(end - position));  // splits at the loop's end
      position = end;
    }
    for (uint32_t i = 0; i < block.frames; ++i) {
      ASSERT_EQ(bitcast::bits(outL[i]), bitcast::bits(wantL[i])) << "block " << b << ", frame " << i;
      ASSERT_EQ(bitcast::bits(outR[i]), bitcast::bits(wantR[i])) << "block " << b << ", frame " << i;
    }
  }
  claphost::Host host;
  std::unique_ptr<claphost::Instance> instance;
  int transportEvents_ = 0;  // events inside blocks so far
};

float choice(clap::Id id, int c) { return valueFromChoice(c, kPlusParameters[id].choiceCount); }

TEST_F(ClapPlusTest, RendersAsTheVst2ModuleOnATimelineWithATempoChangeAndALoop) {
  vsthost::Timeline& timeline = plugin->timeline();
  timeline.setTempo(kTempo);
  timeline.jump(3.0 * 16384.0 + 1000.0);  // into the fourth quarter note
  // A loop of half a quarter that the run reaches in its sixth block, and goes round again.
  timeline.setLoop(4.0 * 16384.0, 4.5 * 16384.0);
  // LFO 1 and 3 locked to the song, LFO 2 free; then changes, a stop and a start.
  const std::vector<Change> settings = {
      {1, 0, 0.9f}, {9, 0, 0.6f}, {13, 0, choice(13, 9)}, {15, 0, choice(15, 13)}, {17, 0, 1.0f}};
  std::vector<Block> blocks = {
      {4096, true, settings},
      {4096, true, {{0, 100, 0.7f}, {14, 350, choice(14, 5)}, {16, 600, 0.5f}}},
      {4096, true, {}},
      {4096, true, {}},
      {4096, true, {{12, 0, 0.75f}}},
      {4096, true, {}},
      {4096, true, {}},
      {4096, true, {}},
      {256, false, {}},
      {300, true, {{18, 299, 1.0f}}},
  };
  audio::Noise noise(16);
  for (size_t b = 0; b < blocks.size(); ++b) {
    run(blocks[b], noise, b);
    if (HasFatalFailure()) return;
  }
  // The run went round the loop, within blocks.
  EXPECT_LT(timeline.position(), 4.5 * 16384.0);
  EXPECT_GE(transportEvents_, 2);
  // Then the tempo halves mid-block, past the loop.
  timeline.clearLoop();
  timeline.jump(20.0 * 16384.0);
  for (size_t b = 0; b < 4; ++b) {
    run(Block{2048, true, {}, b == 1 ? 700u : 0u}, noise, 100 + b);
    if (HasFatalFailure()) return;
  }
  EXPECT_GE(transportEvents_, 3);
}

// A modulation of Depth glides in and, ended, glides back out as any change
// of it does: the VST 2 module given base + offset and then the base again.
TEST_F(ClapPlusTest, AModulationGlidesInAndOutAsAChangeDoes) {
  const clap::Id depth = 16, lfo = 1, smoothing = 19;
  claphost::EventList base;
  base.value(0, depth, plain(depth, 0.5f));
  base.value(0, lfo, plain(lfo, 1.0f));
  base.value(0, smoothing, plain(smoothing, 0.25f));  // changes glide over 125 ms
  instance->flush(base);
  plugin->setParameter(depth, 0.5f);
  plugin->setParameter(lfo, 1.0f);
  plugin->setParameter(smoothing, 0.25f);
  const clap::ParamInfo info = instance->paramInfo(depth);
  const double range = info.max_value - info.min_value;
  claphost::EventList events;
  events.mod(100, depth, 0.25 * range);
  events.mod(1500, depth, 0.0);
  constexpr uint32_t kFrames = 4096;
  std::vector<float> inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames), wantL(kFrames), wantR(kFrames);
  audio::Noise noise(12);
  for (uint32_t i = 0; i < kFrames; ++i) {
    inL[i] = noise.sample();
    inR[i] = noise.sample();
  }
  const float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
  ASSERT_EQ(instance->process(in, out, kFrames, &events), clap::kProcessContinue);
  const struct {
    uint32_t from, to;
    float depth;
  } pieces[] = {{0, 100, 0.5f}, {100, 1500, 0.75f}, {1500, kFrames, 0.5f}};
  for (const auto& p : pieces) {
    plugin->setParameter(depth, p.depth);
    float* i2[2] = {inL.data() + p.from, inR.data() + p.from};
    float* o2[2] = {wantL.data() + p.from, wantR.data() + p.from};
    plugin->processReplacing(i2, o2, static_cast<VstInt32>(p.to - p.from));
  }
  for (uint32_t i = 0; i < kFrames; ++i) {
    ASSERT_EQ(bitcast::bits(outL[i]), bitcast::bits(wantL[i])) << i;
    ASSERT_EQ(bitcast::bits(outR[i]), bitcast::bits(wantR[i])) << i;
  }
  EXPECT_EQ(instance->value(depth), plain(depth, 0.5f));
}

TEST_F(ClapPlusTest, NoTransportOrPoisonedFieldsHarmNothing) {
  std::vector<float> l(512, 0.5f), r(512, -0.5f);
  float* io[2] = {l.data(), r.data()};
  // A free-running host.
  ASSERT_EQ(instance->process(io, io, 512), clap::kProcessContinue);
  // Every field unflagged: each holds the poison a validator writes.
  claphost::Timeline t;
  t.hasBeats = t.hasSeconds = t.hasTempo = t.hasMeter = t.hasBar = false;
  const clap::EventTransport poisoned = claphost::transportEvent(t);
  claphost::EventList events;
  events.transport(100, poisoned);
  ASSERT_EQ(instance->process(io, io, 512, &events, nullptr, &poisoned), clap::kProcessContinue);
  // Flags set on zero tempo and a zero meter denominator.
  claphost::Timeline zero;
  zero.tempo = 0.0;
  zero.denominator = 0;
  const clap::EventTransport odd = claphost::transportEvent(zero);
  ASSERT_EQ(instance->process(io, io, 512, nullptr, nullptr, &odd), clap::kProcessContinue);
  for (int i = 0; i < 512; ++i) {
    ASSERT_TRUE(std::isfinite(l[i]) && std::isfinite(r[i])) << i;
    ASSERT_FALSE(audio::isSubnormal(l[i]) || audio::isSubnormal(r[i])) << i;
  }
}

}  // namespace
