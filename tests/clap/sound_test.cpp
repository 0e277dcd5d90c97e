// The classic's sound through CLAP: the reference vectors bit for bit, in one
// block, in pieces and in place; value events at frame offsets sound exactly
// as the VST 2 module cut at the same frames; a modulation is heard as the
// VST 2 module with base + offset set, leaves the stored value, the state and
// the host's view alone, and its end returns the sound to the base value.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "bit_cast.h"
#include "audio_blocks.h"
#include "clap_fixture.h"
#include "reference_vectors.h"
#include "vector_check.h"

namespace {

constexpr int kParams = 13;

// A parameter's plain value for a normalised one, from the range the plug-in
// advertises (a list's entries are 0 .. steps).
double plainFor(const claphost::Instance& instance, clap::Id id, double normalised) {
  const clap::ParamInfo info = instance.paramInfo(id);
  if (info.flags & clap::kParamIsStepped) return std::floor(normalised * info.max_value + 0.5);
  return info.min_value + normalised * (info.max_value - info.min_value);
}

// The normalised value a VST 2 host sets for a plain one.
float normalisedFor(const claphost::Instance& instance, clap::Id id, double plain) {
  const clap::ParamInfo info = instance.paramInfo(id);
  return static_cast<float>((plain - info.min_value) / (info.max_value - info.min_value));
}

void advance(claphost::Instance& instance, int frames) {
  std::vector<float> zeros(4096, 0.0f);
  float* io[2] = {zeros.data(), zeros.data()};
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, 4096);
    std::fill(zeros.begin(), zeros.end(), 0.0f);
    ASSERT_EQ(instance.process(io, io, static_cast<uint32_t>(n)), clap::kProcessContinue);
    done += n;
  }
}

struct Schedule {
  const char* name;
  std::vector<int> blocks;  // frames per block, repeated; empty: the whole run at once
  bool inPlace;
};

TEST_F(ClapTest, ReferenceVectorsInEverySchedule) {
  const Schedule schedules[] = {
      {"one block", {}, false},
      {"blocks of 100, 300, 112", {100, 300, 112}, false},
      {"in place, blocks of 1, 255, 64", {1, 255, 64}, true},
  };
  int ran = 0;
  for (const reference::Vector& v : reference::kShortRun) {
    // Values are held to the advertised range: a vector beyond 0..1 has no CLAP form.
    if (std::any_of(v.values, v.values + kParams, [](float x) { return x < 0.0f || x > 1.0f; })) continue;
    for (const Schedule& s : schedules) {
      claphost::Host h;
      auto clap = createClap(h);
      ASSERT_TRUE(clap);
      ASSERT_TRUE(clap->start(v.sampleRate, 1, 4096));
      advance(*clap, v.start);
      std::vector<float> inL(reference::kInputLeft, reference::kInputLeft + v.frames);
      std::vector<float> inR(reference::kInputRight, reference::kInputRight + v.frames);
      std::vector<float> outL(v.frames), outR(v.frames);
      float* const left = s.inPlace ? inL.data() : outL.data();
      float* const right = s.inPlace ? inR.data() : outR.data();
      for (int done = 0, b = 0; done < v.frames; ++b) {
        int n = s.blocks.empty() ? v.frames : s.blocks[b % s.blocks.size()];
        n = std::min(n, v.frames - done);
        claphost::EventList events;
        if (done == 0)
          for (clap::Id i = 0; i < kParams; ++i) events.value(0, i, plainFor(*clap, i, v.values[i]));
        const float* in[2] = {inL.data() + done, inR.data() + done};
        float* out[2] = {left + done, right + done};
        ASSERT_EQ(clap->process(in, out, static_cast<uint32_t>(n), &events), clap::kProcessContinue);
        done += n;
      }
      expectBits(std::string(v.name) + ", " + s.name, left, right, v.replacedLeft, v.replacedRight, v.frames);
      ++ran;
    }
  }
  EXPECT_GT(ran, 10);
}

struct Point {
  clap::Id id;
  uint32_t offset;
  double value;  // normalised, as the VST 2 host sets it
};

struct Block {
  uint32_t frames;
  std::vector<Point> points;  // sorted by offset
};

// What a VST 2 host does for the same changes: cut at every offset, set the
// values due there, run the piece.
void runVst2(vsthost::Plugin& plugin, const Block& block, const std::vector<float>& values, float** in,
             float** out) {
  uint32_t position = 0;
  size_t next = 0;
  while (position < block.frames) {
    while (next < block.points.size() && block.points[next].offset <= position) {
      plugin.setParameter(static_cast<VstInt32>(block.points[next].id), values[next]);
      ++next;
    }
    const uint32_t end = next < block.points.size() ? block.points[next].offset : block.frames;
    float* i[2] = {in[0] + position, in[1] + position};
    float* o[2] = {out[0] + position, out[1] + position};
    plugin.processReplacing(i, o, static_cast<VstInt32>(end - position));
    position = end;
  }
}

TEST_F(ClapTest, ValueEventsAtOffsetsSoundAsTheVst2ModuleCutAtThem) {
  std::vector<std::vector<Block>> scenarios = {
      {{256, {{0, 0, 0.8}}}, {256, {}}},
      {{512, {{0, 200, 0.01}, {4, 37, 0.95}, {12, 100, 0.3}, {12, 400, 0.6}}}, {300, {{2, 150, 1.0 / 3}}}},
      {{400, {{1, 128, 0.9}, {5, 128, 0.1}, {9, 399, 0.7}}}, {200, {{9, 0, 0.2}}}},
      {{600, {{3, 1, 0.5}, {6, 599, 1.0}, {10, 300, 2.0 / 3}, {11, 300, 0.25}}}},
      {{1, {{0, 0, 0.5}}}, {1, {}}, {300, {{8, 299, 0.99}}}},
  };
  // Seeded automation: every parameter, points at random offsets.
  audio::Noise seed(19);
  std::vector<Block> automation;
  for (int b = 0; b < 8; ++b) {
    Block block{64 + seed.below(960), {}};
    for (clap::Id id = 0; id < kParams; ++id)
      for (uint32_t k = seed.below(4); k > 0; --k)
        block.points.push_back({id, seed.below(block.frames), (seed.next() >> 8) / 16777216.0});
    std::stable_sort(block.points.begin(), block.points.end(),
                     [](const Point& a, const Point& b) { return a.offset < b.offset; });
    automation.push_back(block);
  }
  scenarios.push_back(automation);
  for (auto& blocks : scenarios)
    for (Block& block : blocks)
      std::stable_sort(block.points.begin(), block.points.end(),
                       [](const Point& a, const Point& b) { return a.offset < b.offset; });

  for (size_t s = 0; s < scenarios.size(); ++s) {
    claphost::Host h;
    auto clap = createClap(h);
    auto vst2 = createPlugin();
    ASSERT_TRUE(clap && vst2);
    ASSERT_TRUE(clap->start(48000.0, 1, 2048));
    vst2->setSampleRate(48000.0f);
    audio::Noise noise(7);
    for (size_t b = 0; b < scenarios[s].size(); ++b) {
      const Block& block = scenarios[s][b];
      std::vector<float> inL(block.frames), inR(block.frames), outL(block.frames), outR(block.frames),
          wantL(block.frames), wantR(block.frames);
      for (uint32_t i = 0; i < block.frames; ++i) {
        inL[i] = noise.sample();
        inR[i] = noise.sample();
      }
      claphost::EventList events;
      std::vector<float> values;
      for (const Point& p : block.points) {
        const double plain = plainFor(*clap, p.id, p.value);
        events.value(p.offset, p.id, plain);
        const clap::ParamInfo info = clap->paramInfo(p.id);
        values.push_back(info.flags & clap::kParamIsStepped ? static_cast<float>(plain / info.max_value)
                                                             : normalisedFor(*clap, p.id, plain));
      }
      const float* in[2] = {inL.data(), inR.data()};
      float* out[2] = {outL.data(), outR.data()};
      float* in2[2] = {inL.data(), inR.data()};
      float* want[2] = {wantL.data(), wantR.data()};
      ASSERT_EQ(clap->process(in, out, block.frames, &events), clap::kProcessContinue);
      runVst2(*vst2, block, values, in2, want);
      for (uint32_t i = 0; i < block.frames; ++i) {
        ASSERT_EQ(bitcast::bits(outL[i]), bitcast::bits(wantL[i])) << "scenario " << s << ", block " << b << ", frame " << i;
        ASSERT_EQ(bitcast::bits(outR[i]), bitcast::bits(wantR[i])) << "scenario " << s << ", block " << b << ", frame " << i;
      }
    }
  }
}

TEST_F(ClapTest, ModulationIsHeardButNeverStored) {
  auto vst2 = createPlugin();
  ASSERT_TRUE(instance->start(44100.0, 1, 1024));
  vst2->setSampleRate(44100.0f);
  // Dry/wet (12) at 0.5, LFO 1's depth (1) at 0.25; offsets of a quarter and
  // an eighth of each range, exact in float arithmetic.
  const clap::Id mix = 12, depth = 1;
  const clap::ParamInfo mixInfo = instance->paramInfo(mix), depthInfo = instance->paramInfo(depth);
  ASSERT_NE(mixInfo.flags & clap::kParamIsModulatable, 0u);
  ASSERT_NE(depthInfo.flags & clap::kParamIsModulatable, 0u);
  const double mixRange = mixInfo.max_value - mixInfo.min_value, depthRange = depthInfo.max_value - depthInfo.min_value;
  claphost::EventList base;
  base.value(0, mix, mixInfo.min_value + 0.5 * mixRange);
  base.value(0, depth, depthInfo.min_value + 0.25 * depthRange);
  instance->flush(base);
  vst2->setParameter(mix, 0.5f);
  vst2->setParameter(depth, 0.25f);
  const double mixBase = instance->value(mix), depthBase = instance->value(depth);
  std::vector<uint8_t> stateBefore;
  ASSERT_TRUE(instance->save(&stateBefore));

  audio::Noise noise(3);
  struct Step {
    uint32_t frames;
    uint32_t at;                  // the modulation events' frame
    double mixOffset, depthOffset;  // fractions of the ranges
    float vst2Mix, vst2Depth;     // what the VST 2 module is set to from `at`
  };
  const Step steps[] = {
      {300, 100, 0.25, 0.125, 0.75f, 0.375f},
      {300, 0, 0.25, -0.125, 0.75f, 0.125f},
      {300, 10, 1.0, 0.0, 1.0f, 0.25f},   // held to the range's end
      {300, 200, 0.0, 0.0, 0.5f, 0.25f},  // ended: the base values again
  };
  for (const Step& step : steps) {
    std::vector<float> inL(step.frames), inR(step.frames), outL(step.frames), outR(step.frames),
        wantL(step.frames), wantR(step.frames);
    for (uint32_t i = 0; i < step.frames; ++i) {
      inL[i] = noise.sample();
      inR[i] = noise.sample();
    }
    claphost::EventList events;
    events.mod(step.at, mix, step.mixOffset * mixRange);
    events.mod(step.at, depth, step.depthOffset * depthRange);
    const float* in[2] = {inL.data(), inR.data()};
    float* out[2] = {outL.data(), outR.data()};
    ASSERT_EQ(instance->process(in, out, step.frames, &events), clap::kProcessContinue);
    float* i2[2] = {inL.data(), inR.data()};
    float* o2[2] = {wantL.data(), wantR.data()};
    vst2->processReplacing(i2, o2, static_cast<VstInt32>(step.at));
    vst2->setParameter(mix, step.vst2Mix);
    vst2->setParameter(depth, step.vst2Depth);
    float* i3[2] = {inL.data() + step.at, inR.data() + step.at};
    float* o3[2] = {wantL.data() + step.at, wantR.data() + step.at};
    vst2->processReplacing(i3, o3, static_cast<VstInt32>(step.frames - step.at));
    for (uint32_t i = 0; i < step.frames; ++i) {
      ASSERT_EQ(bitcast::bits(outL[i]), bitcast::bits(wantL[i])) << "offset " << step.mixOffset << ", frame " << i;
      ASSERT_EQ(bitcast::bits(outR[i]), bitcast::bits(wantR[i])) << "offset " << step.mixOffset << ", frame " << i;
    }
    // The host's view and the state keep the base values.
    EXPECT_EQ(instance->value(mix), mixBase);
    EXPECT_EQ(instance->value(depth), depthBase);
    std::vector<uint8_t> state;
    ASSERT_TRUE(instance->save(&state));
    EXPECT_EQ(state, stateBefore);
  }
}

TEST_F(ClapTest, AValueEventUnderModulationMovesTheBaseAndKeepsTheOffset) {
  auto vst2 = createPlugin();
  ASSERT_TRUE(instance->start(44100.0, 1, 1024));
  vst2->setSampleRate(44100.0f);
  const clap::Id mix = 12;
  const clap::ParamInfo info = instance->paramInfo(mix);
  const double range = info.max_value - info.min_value;
  claphost::EventList events;
  events.mod(0, mix, 0.25 * range);
  events.value(50, mix, info.min_value + 0.25 * range);  // heard: 0.5
  events.value(120, mix, info.min_value + 0.5 * range);  // heard: 0.75
  std::vector<float> inL(200), inR(200), outL(200), outR(200), wantL(200), wantR(200);
  audio::Noise noise(5);
  for (int i = 0; i < 200; ++i) {
    inL[i] = noise.sample();
    inR[i] = noise.sample();
  }
  const float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
  ASSERT_EQ(instance->process(in, out, 200, &events), clap::kProcessContinue);
  const struct {
    int from, to;
    float heard;
  } pieces[] = {{0, 50, std::min(1.0f, normalisedFor(*instance, mix, info.default_value) + 0.25f)},
                {50, 120, 0.5f},
                {120, 200, 0.75f}};
  for (const auto& p : pieces) {
    vst2->setParameter(mix, p.heard);
    float* i2[2] = {inL.data() + p.from, inR.data() + p.from};
    float* o2[2] = {wantL.data() + p.from, wantR.data() + p.from};
    vst2->processReplacing(i2, o2, p.to - p.from);
  }
  for (int i = 0; i < 200; ++i) {
    ASSERT_EQ(bitcast::bits(outL[i]), bitcast::bits(wantL[i])) << i;
    ASSERT_EQ(bitcast::bits(outR[i]), bitcast::bits(wantR[i])) << i;
  }
  EXPECT_EQ(instance->value(mix), info.min_value + 0.5 * range);
}

TEST_F(ClapTest, EventsAHostShouldNotSendHarmNothing) {
  ASSERT_TRUE(instance->start(44100.0, 1, 512));
  const double before = instance->value(0);
  claphost::EventList odd;
  odd.value(0, 77, 0.5);          // no such parameter
  odd.value(0, 0, NAN);           // no value
  odd.mod(0, 3, NAN);
  clap::EventParamValue foreign{};
  foreign.header = clap::EventHeader{sizeof foreign, 0, 1, clap::kEventParamValue, 0};  // another space
  foreign.param_id = 0;
  foreign.value = instance->paramInfo(0).max_value;
  odd.add(foreign.header);
  clap::EventParamValue tooShort = foreign;
  tooShort.header = clap::EventHeader{16, 0, 0, clap::kEventParamValue, 0};  // a bare header
  odd.add(tooShort.header);
  odd.value(900, 12, instance->paramInfo(12).min_value);  // past the block: at its last frame
  std::vector<float> l(64, 0.5f), r(64, -0.5f);
  float* io[2] = {l.data(), r.data()};
  ASSERT_EQ(instance->process(io, io, 64, &odd), clap::kProcessContinue);
  EXPECT_EQ(instance->value(0), before);
  EXPECT_EQ(instance->value(12), instance->paramInfo(12).min_value);
  // Out of range: the nearest end.
  claphost::EventList far;
  far.value(0, 1, 1e9);
  far.value(0, 5, -1e9);
  instance->flush(far);
  EXPECT_EQ(instance->value(1), instance->paramInfo(1).max_value);
  EXPECT_EQ(instance->value(5), instance->paramInfo(5).min_value);
  // No output buffers: refused, nothing written.
  clap::Process none{};
  none.frames_count = 64;
  claphost::Host::AudioScope audio;  // the call a host makes on its audio thread
  EXPECT_EQ(instance->plugin()->process(instance->plugin(), &none), clap::kProcessError);
}

}  // namespace
