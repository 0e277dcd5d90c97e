// A block of 0 or -5 frames, through either routine, writes no sample, not
// even next to the buffers, and leaves the sample count where it was: the
// next block sounds as a fresh instance's first.
#include <vector>

#include "audio_blocks.h"
#include "plugin_fixture.h"

namespace {

constexpr int kFrames = 256;  // of the block that follows

void firstBlock(vsthost::Plugin& p, std::vector<float>& left, std::vector<float>& right) {
  std::vector<float> inL(kFrames), inR(kFrames);
  for (int i = 0; i < kFrames; ++i) {
    inL[i] = 0.5f - static_cast<float>(i) / kFrames;
    inR[i] = static_cast<float>(i) / kFrames;
  }
  left.assign(kFrames, 0.0f);
  right.assign(kFrames, 0.0f);
  float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {left.data(), right.data()};
  p.processReplacing(in, out, kFrames);
}

}  // namespace

TEST_F(PluginTest, EmptyAndNegativeBlocksTouchNothing) {
  std::vector<float> freshL, freshR;
  firstBlock(*plugin, freshL, freshR);

  for (VstInt32 frames : {0, -5}) {
    for (bool accumulate : {false, true}) {
      auto p = createPlugin();
      ASSERT_TRUE(p);
      for (int repeat = 0; repeat < 3; ++repeat) {
        audio::GuardedChannel inL(0), inR(0), outL(0), outR(0);
        float* in[2] = {inL.data(), inR.data()};
        float* out[2] = {outL.data(), outR.data()};
        audio::processBlock(*p, accumulate, in, out, frames);
        EXPECT_TRUE(inL.guardsIntact() && inR.guardsIntact() && outL.guardsIntact() && outR.guardsIntact())
            << frames << (accumulate ? " frames added" : " frames replaced");
      }
      std::vector<float> left, right;
      firstBlock(*p, left, right);
      EXPECT_EQ(left, freshL) << frames;
      EXPECT_EQ(right, freshR) << frames;
    }
  }
}
