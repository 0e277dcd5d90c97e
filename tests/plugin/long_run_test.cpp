// Far into a run, beyond what a test can reach by processing: once t, held as
// a float, passes 2048 (5.4 minutes at 44100 Hz) consecutive samples share it,
// beyond 16384 (43.5 minutes) it advances once every 13 to 14 samples, and the
// counter wraps from 2147483647 to -2147483648 without a signed overflow; the
// output samples match the reference vectors bit for bit all the while.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "classic_instance.h"
#include "effects.h"
#include "reference_vectors.h"
#include "vector_check.h"

struct OrbivaneTestAccess {
  static void setSampleCounter(Orbivane& effect, int32_t n) {
    static_cast<ClassicInstance&>(effect.instance()).setSampleCounter(n);
  }
  static int32_t sampleCounter(Orbivane& effect) {
    return static_cast<ClassicInstance&>(effect.instance()).sampleCounter();
  }
};

namespace {

int32_t wrapped(int64_t n) { return static_cast<int32_t>(static_cast<uint32_t>(n)); }

TEST(LongRun, OutputMatchesReferenceVectors) {
  for (const reference::Vector& v : reference::kLongRun) {
    for (bool accumulate : {false, true}) {
      if (accumulate && !v.addedLeft) continue;
      Orbivane effect(nullptr);
      for (int i = 0; i < kNumParams; ++i) effect.setParameter(i, v.values[i]);
      effect.setSampleRate(v.sampleRate);
      OrbivaneTestAccess::setSampleCounter(effect, v.start);

      std::vector<float> inL(reference::kInputLeft, reference::kInputLeft + v.frames);
      std::vector<float> inR(reference::kInputRight, reference::kInputRight + v.frames);
      std::vector<float> outL(v.frames, 0.25f), outR(v.frames, 0.25f);
      float* in[2] = {inL.data(), inR.data()};
      float* out[2] = {outL.data(), outR.data()};
      audio::processBlock(effect, accumulate, in, out, v.frames);

      const std::string what = std::string(v.name) + (accumulate ? ", added onto 0.25" : ", replacing");
      expectBits(what, outL.data(), outR.data(), accumulate ? v.addedLeft : v.replacedLeft,
                 accumulate ? v.addedRight : v.replacedRight, v.frames);
      EXPECT_EQ(OrbivaneTestAccess::sampleCounter(effect), wrapped(static_cast<int64_t>(v.start) + v.frames)) << what;
    }
  }
}

TEST(LongRun, TimeHeldAsFloatMakesAStaircase) {
  struct Case {
    const char* name;
    int32_t start;
    int shortestStep, longestStep;  // samples sharing one t
  };
  const Case cases[] = {
      {"t just below 2048", 14300000, 1, 1},
      {"t just past 2048", 14400000, 1, 2},
      {"t past 16384", 115200000, 13, 14},
  };
  constexpr int kFrames = 1024;
  for (const Case& c : cases) {
    Orbivane effect(nullptr);
    // LFO 1 alone at 5 Hz and full depth, so each new t moves m well clear of a float step.
    effect.setParameter(kFrequency1, 1.0f);
    effect.setParameter(kAmplitude1, 1.0f);
    effect.setParameter(kAmplitude2, 0.0f);
    effect.setParameter(kAmplitude3, 0.0f);
    OrbivaneTestAccess::setSampleCounter(effect, c.start);
    std::vector<float> ones(kFrames, 1.0f), outL(kFrames), outR(kFrames);
    float* in[2] = {ones.data(), ones.data()};
    float* out[2] = {outL.data(), outR.data()};
    effect.processReplacing(in, out, kFrames);

    // Lengths of the runs of equal samples, leaving out the cut-off first and last.
    std::vector<int> runs;
    int length = 1;
    for (int i = 1; i < kFrames; ++i) {
      if (outL[i] == outL[i - 1]) {
        ++length;
      } else {
        runs.push_back(length);
        length = 1;
      }
    }
    ASSERT_GT(runs.size(), 2u) << c.name;
    int shortest = kFrames, longest = 0;
    for (size_t r = 1; r < runs.size(); ++r) {
      shortest = std::min(shortest, runs[r]);
      longest = std::max(longest, runs[r]);
    }
    EXPECT_EQ(shortest, c.shortestStep) << c.name;
    EXPECT_EQ(longest, c.longestStep) << c.name;
  }
}

}  // namespace
