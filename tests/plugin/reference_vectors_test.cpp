// Through the module, the output samples equal vectors worked out apart from
// the plug-in's code, bit for bit: whether a run comes as one block or as
// blocks of 100, 300 and 112 frames, through processReplacing or added onto
// 0.25 by process, on separate or in-place buffers; a change of frequency or
// rate takes effect at the sample count reached, so the angle jumps. The
// engine's reference and fast paths, each on its own, give the same bits.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "fast_pan.h"
#include "lfo.h"
#include "pan_block.h"
#include "plugin_fixture.h"
#include "reference_vectors.h"
#include "vector_check.h"

namespace {

struct Schedule {
  const char* name;
  std::vector<int> blocks;  // frames per block, repeated; empty: the whole run at once
  bool accumulate;
  bool inPlace;
};

const Schedule kSchedules[] = {
    {"replacing, one block", {}, false, false},
    {"replacing, blocks of 100, 300, 112", {100, 300, 112}, false, false},
    {"replacing in place, blocks of 100, 300, 112", {100, 300, 112}, false, true},
    {"added onto 0.25, one block", {}, true, false},
    {"added onto 0.25, blocks of 100, 300, 112", {100, 300, 112}, true, false},
};

// Runs the counter up to `frames` with whatever the instance holds.
void advance(vsthost::Plugin& plugin, int frames) {
  std::vector<float> zeros(4096, 0.0f), sink(4096);
  float* in[2] = {zeros.data(), zeros.data()};
  float* out[2] = {sink.data(), sink.data()};
  for (int done = 0; done < frames;) {
    const int n = frames - done < 4096 ? frames - done : 4096;
    plugin.processReplacing(in, out, n);
    done += n;
  }
}

void check(vsthost::Plugin& plugin, const reference::Vector& v, const Schedule& s) {
  advance(plugin, v.start);
  for (int i = 0; i < 13; ++i) plugin.setParameter(i, v.values[i]);
  plugin.setSampleRate(v.sampleRate);

  std::vector<float> inL(reference::kInputLeft, reference::kInputLeft + v.frames);
  std::vector<float> inR(reference::kInputRight, reference::kInputRight + v.frames);
  std::vector<float> outL(v.frames, 0.25f), outR(v.frames, 0.25f);
  float* const left = s.inPlace ? inL.data() : outL.data();
  float* const right = s.inPlace ? inR.data() : outR.data();

  for (int done = 0, b = 0; done < v.frames; ++b) {
    int n = s.blocks.empty() ? v.frames : s.blocks[b % s.blocks.size()];
    if (n > v.frames - done) n = v.frames - done;
    float* in[2] = {inL.data() + done, inR.data() + done};
    float* out[2] = {left + done, right + done};
    audio::processBlock(plugin, s.accumulate, in, out, n);
    done += n;
  }

  if (s.accumulate)
    expectBits(std::string(v.name) + ", " + s.name, left, right, v.addedLeft, v.addedRight, v.frames);
  else
    expectBits(std::string(v.name) + ", " + s.name, left, right, v.replacedLeft, v.replacedRight, v.frames);
}

}  // namespace

TEST_F(PluginTest, OutputMatchesReferenceVectorsInEverySchedule) {
  for (const reference::Vector& v : reference::kShortRun) {
    for (const Schedule& s : kSchedules) {
      if (s.accumulate && !v.addedLeft) continue;
      auto fresh = createPlugin();
      ASSERT_TRUE(fresh);
      check(*fresh, v, s);
    }
  }
}

TEST(EnginePaths, EachMatchesReferenceVectors) {
  enum class Path { kReference, kSse2, kAvx2 };
  const struct {
    const char* name;
    Path path;
  } kPaths[] = {{"reference", Path::kReference}, {"fast, SSE2", Path::kSse2}, {"fast, AVX2", Path::kAvx2}};
  std::vector<reference::Vector> vectors(std::begin(reference::kShortRun), std::end(reference::kShortRun));
  vectors.insert(vectors.end(), std::begin(reference::kLongRun), std::end(reference::kLongRun));
  for (const auto& p : kPaths) {
    if (p.path == Path::kAvx2 && !fastIsaSupported(FastIsa::kAvx2)) continue;
    for (const reference::Vector& v : vectors) {
      for (bool accumulate : {false, true}) {
        if (accumulate && !v.addedLeft) continue;
        const float* x = v.values;
        const float frequency[kNumLfos] = {x[kFrequency1], x[kFrequency2], x[kFrequency3]};
        const float amplitude[kNumLfos] = {x[kAmplitude1], x[kAmplitude2], x[kAmplitude3]};
        const float phase[kNumLfos] = {x[kPhase1], x[kPhase2], x[kPhase3]};
        const float waveform[kNumLfos] = {x[kWaveform1], x[kWaveform2], x[kWaveform3]};
        const LfoSettings settings = makeLfoSettings(frequency, amplitude, phase, waveform);
        std::vector<float> outL(v.frames, 0.25f), outR(v.frames, 0.25f);
        int32_t counter = v.start;
        const std::atomic<float> rate{v.sampleRate}, amount{x[kDryWet]};
        const PanBlock block = {reference::kInputLeft, reference::kInputRight, outL.data(), outR.data(), v.frames,
                                !accumulate,           &counter,             &rate,       &amount};
        if (p.path == Path::kReference) {
          processBlockReference(settings, block);
        } else {
          // Where the fast path does not take a block, the module's reference does.
          const bool sines = waveform[0] == 0.0f && waveform[1] == 0.0f && waveform[2] == 0.0f;
          if (!fastPathApplies(settings, block)) {
            EXPECT_FALSE(sines) << v.name;
            continue;
          }
          processBlockFast(settings, block, p.path == Path::kAvx2 ? FastIsa::kAvx2 : FastIsa::kSse2);
        }
        expectBits(std::string(v.name) + ", " + p.name + (accumulate ? ", added onto 0.25" : ", replacing"),
                   outL.data(), outR.data(), accumulate ? v.addedLeft : v.replacedLeft,
                   accumulate ? v.addedRight : v.replacedRight, v.frames);
      }
    }
  }
}

// The shapes' doubles themselves, before any rounding to float hides their last
// bits: every piece and seam of the Exponential, near and far into a run.
TEST(EnginePaths, ShapeValuesMatchTheirDefinitionBitForBit) {
  int differing = 0;
  for (const reference::ShapeValue& c : reference::kShapeValues) {
    const double got = lfoShape(c.waveform, c.angle, c.halfWidth);
    uint64_t bits;
    std::memcpy(&bits, &got, sizeof(bits));
    if (bits != c.bits && ++differing <= 10)
      ADD_FAILURE() << "waveform " << c.waveform << " at " << c.angle << ": " << got << ", not bits " << std::hex
                    << c.bits;
  }
  EXPECT_EQ(differing, 0);
}
