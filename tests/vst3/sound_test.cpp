// The sound through the VST3 form: the reference vectors (those within 0..1),
// bit for bit, in one block, in pieces and in place; and, with host changes at sample offsets,
// exactly the VST 2 module's output when a VST 2 host cuts its blocks at the
// same offsets and sets the values in between (offset 0, two changes at one
// offset, several points of one parameter, a point at the block's end). Blocks
// of no frames only carry changes; a block without buffers or with values a
// host should not send harms nothing.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "audio_blocks.h"
#include "reference_vectors.h"
#include "vector_check.h"
#include "vst3_fixture.h"

namespace {

using namespace v3;

void advance(vst3host::Instance& instance, int frames) {
  std::vector<float> zeros(4096, 0.0f);
  float* io[2] = {zeros.data(), zeros.data()};
  for (int done = 0; done < frames;) {
    const int n = std::min(frames - done, 4096);
    std::fill(zeros.begin(), zeros.end(), 0.0f);
    instance.process(io, io, n);
    done += n;
  }
}

struct Schedule {
  const char* name;
  std::vector<int> blocks;  // frames per block, repeated; empty: the whole run at once
  bool inPlace;
};

TEST_F(Vst3Test, ReferenceVectorsInEverySchedule) {
  const Schedule schedules[] = {
      {"one block", {}, false},
      {"blocks of 100, 300, 112", {100, 300, 112}, false},
      {"in place, blocks of 100, 300, 112", {100, 300, 112}, true},
  };
  for (const reference::Vector& v : reference::kShortRun) {
    // VST3 values are normalised by definition: a vector beyond 0..1 has no VST3 form.
    if (std::any_of(v.values, v.values + 13, [](float x) { return x < 0.0f || x > 1.0f; })) continue;
    for (const Schedule& s : schedules) {
      auto instance = createInstance();
      ASSERT_TRUE(instance);
      ASSERT_TRUE(instance->start(v.sampleRate, 4096));
      advance(*instance, v.start);
      std::vector<float> inL(reference::kInputLeft, reference::kInputLeft + v.frames);
      std::vector<float> inR(reference::kInputRight, reference::kInputRight + v.frames);
      std::vector<float> outL(v.frames), outR(v.frames);
      float* const left = s.inPlace ? inL.data() : outL.data();
      float* const right = s.inPlace ? inR.data() : outR.data();
      for (int done = 0, b = 0; done < v.frames; ++b) {
        int n = s.blocks.empty() ? v.frames : s.blocks[b % s.blocks.size()];
        n = std::min(n, v.frames - done);
        vst3host::ParamChanges changes;
        if (done == 0)
          for (ParamID i = 0; i < 13; ++i) changes.add(i, 0, v.values[i]);
        float* in[2] = {inL.data() + done, inR.data() + done};
        float* out[2] = {left + done, right + done};
        ASSERT_EQ(instance->process(in, out, n, &changes), kResultOk);
        done += n;
      }
      expectBits(std::string(v.name) + ", " + s.name, left, right, v.replacedLeft, v.replacedRight, v.frames);
    }
  }
}

struct Point {
  ParamID id;
  int32_t offset;
  double value;
};

struct Block {
  int32_t frames;
  std::vector<Point> points;  // in queue order; each parameter's points sorted by offset
};

struct Scenario {
  const char* name;
  std::vector<Block> blocks;
};

// What a VST 2 host does for the same changes: cut at every offset, set the
// values due there (in queue order), run the piece.
void runVst2(vsthost::Plugin& plugin, const Block& block, float** in, float** out) {
  std::vector<Point> due = block.points;
  std::stable_sort(due.begin(), due.end(), [](const Point& a, const Point& b) { return a.offset < b.offset; });
  int32_t position = 0;
  size_t next = 0;
  while (true) {
    while (next < due.size() && due[next].offset <= position) {
      plugin.setParameter(static_cast<VstInt32>(due[next].id), static_cast<float>(due[next].value));
      ++next;
    }
    if (position >= block.frames) break;
    const int32_t end = next < due.size() ? due[next].offset : block.frames;
    float* i[2] = {in[0] + position, in[1] + position};
    float* o[2] = {out[0] + position, out[1] + position};
    plugin.processReplacing(i, o, end - position);
    position = end;
  }
}

std::vector<Scenario> scenarios() {
  std::vector<Scenario> list = {
      {"one change at offset 0", {{256, {{0, 0, 0.8}}}, {256, {}}}},
      {"changes inside the block",
       {{512, {{12, 100, 0.3}, {4, 37, 0.95}, {12, 400, 0.6}, {0, 200, 0.01}}}, {300, {{2, 150, 1.0 / 3}}}}},
      {"two parameters at one offset, and the block's end",
       {{400, {{1, 128, 0.9}, {5, 128, 0.1}, {9, 400, 0.7}}}, {200, {{9, 0, 0.2}}}}},
      {"phase and waveform mid-block", {{600, {{3, 1, 0.5}, {6, 599, 1.0}, {11, 300, 0.25}, {10, 300, 2.0 / 3}}}}},
      {"blocks of one frame and none", {{1, {{0, 0, 0.5}}}, {0, {{12, 0, 0.4}}}, {1, {}}, {300, {{8, 299, 0.99}}}}},
  };
  // Seeded automation: every parameter, points at random sorted offsets.
  audio::Noise noise(19);
  Scenario automation{"seeded automation over eight blocks", {}};
  for (int b = 0; b < 8; ++b) {
    Block block{static_cast<int32_t>(64 + noise.below(960)), {}};
    for (ParamID id = 0; id < 13; ++id) {
      std::vector<int32_t> offsets;
      const uint32_t count = noise.below(4);
      for (uint32_t k = 0; k < count; ++k) offsets.push_back(static_cast<int32_t>(noise.below(block.frames + 1)));
      std::sort(offsets.begin(), offsets.end());
      for (int32_t at : offsets) block.points.push_back({id, at, (noise.next() >> 8) / 16777216.0});
    }
    automation.blocks.push_back(block);
  }
  list.push_back(automation);
  return list;
}

TEST_F(Vst3Test, ChangesAtOffsetsSoundAsTheVst2ModuleCutAtThem) {
  for (const Scenario& scenario : scenarios()) {
    auto instance = createInstance();
    auto vst2 = createPlugin();
    ASSERT_TRUE(instance && vst2);
    ASSERT_TRUE(instance->start(48000.0, 2048));
    vst2->setSampleRate(48000.0f);
    audio::Noise noise(7);
    for (size_t b = 0; b < scenario.blocks.size(); ++b) {
      const Block& block = scenario.blocks[b];
      std::vector<float> inL(block.frames + 1), inR(block.frames + 1);
      for (int32_t i = 0; i < block.frames; ++i) {
        inL[i] = noise.sample();
        inR[i] = noise.sample();
      }
      std::vector<float> outL(block.frames + 1), outR(block.frames + 1), wantL(block.frames + 1),
          wantR(block.frames + 1);
      float* in[2] = {inL.data(), inR.data()};
      float* out[2] = {outL.data(), outR.data()};
      float* want[2] = {wantL.data(), wantR.data()};
      vst3host::ParamChanges changes;
      for (const Point& p : block.points) changes.add(p.id, p.offset, p.value);
      ASSERT_EQ(instance->process(in, out, block.frames, &changes), kResultOk);
      runVst2(*vst2, block, in, want);
      for (int32_t i = 0; i < block.frames; ++i) {
        ASSERT_EQ(bitcast::bits(outL[i]), bitcast::bits(wantL[i]))
            << scenario.name << ", block " << b << ", frame " << i;
        ASSERT_EQ(bitcast::bits(outR[i]), bitcast::bits(wantR[i]))
            << scenario.name << ", block " << b << ", frame " << i;
      }
      for (ParamID id = 0; id < 13; ++id)
        EXPECT_EQ(instance->controller->getParamNormalized(id), vst2->getParameter(static_cast<VstInt32>(id)));
    }
  }
}

TEST_F(Vst3Test, BlocksWithoutAudioOrWithOddValuesHarmNothing) {
  ASSERT_TRUE(instance->start(44100.0, 512));
  IEditController* c = instance->controller;
  // No frames: the changes are taken all the same.
  vst3host::ParamChanges changes;
  changes.add(12, 0, 0.25);
  changes.add(0, 5, 0.5);  // past the block's end: held to it
  ASSERT_EQ(instance->process(nullptr, nullptr, 0, &changes), kResultOk);
  EXPECT_EQ(c->getParamNormalized(12), 0.25f);
  EXPECT_EQ(c->getParamNormalized(0), 0.5f);

  // Values out of range are held to 0..1, NaN and unknown ids are ignored,
  // offsets before the block are taken at its start.
  vst3host::ParamChanges odd;
  odd.add(1, -3, 2.0);
  odd.add(5, 10, -1.0);
  odd.add(9, 0, NAN);
  odd.add(77, 0, 0.5);
  odd.add(0x7FFFFFFF, 0, 0.5);
  std::vector<float> l(64, 0.5f), r(64, -0.5f);
  float* io[2] = {l.data(), r.data()};
  ASSERT_EQ(instance->process(io, io, 64, &odd), kResultOk);
  EXPECT_EQ(c->getParamNormalized(1), 1.0);
  EXPECT_EQ(c->getParamNormalized(5), 0.0);
  EXPECT_EQ(c->getParamNormalized(9), 0.2f);

  // Missing buses, channels or pointers: nothing is read or written.
  AudioBusBuffers none{};
  float* nullChannels[2] = {nullptr, nullptr};
  AudioBusBuffers nulls{};
  nulls.numChannels = 2;
  nulls.channelBuffers32 = nullChannels;
  AudioBusBuffers mono{};
  mono.numChannels = 1;
  mono.channelBuffers32 = io;
  for (AudioBusBuffers* outputs : {static_cast<AudioBusBuffers*>(nullptr), &none, &nulls, &mono}) {
    ProcessData data{};
    data.symbolicSampleSize = kSample32;
    data.numSamples = 64;
    data.numInputs = 1;
    data.numOutputs = outputs ? 1 : 0;
    data.inputs = &none;
    data.outputs = outputs;
    EXPECT_EQ(instance->processor->process(&data), kResultOk);
  }
  // An output without input: the effect runs on silence.
  AudioBusBuffers stereo{};
  stereo.numChannels = 2;
  stereo.channelBuffers32 = io;
  ProcessData data{};
  data.symbolicSampleSize = kSample32;
  data.numSamples = 64;
  data.numOutputs = 1;
  data.outputs = &stereo;
  EXPECT_EQ(instance->processor->process(&data), kResultOk);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(l[i], 0.0f);

  data.symbolicSampleSize = 2;  // no sample size
  EXPECT_EQ(instance->processor->process(&data), kResultFalse);
  data.symbolicSampleSize = kSample32;
  data.numSamples = -1;
  EXPECT_NE(instance->processor->process(&data), kResultOk);
  EXPECT_NE(instance->processor->process(nullptr), kResultOk);
}

}  // namespace
