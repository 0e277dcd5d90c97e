// LFO 1 alone at value 0.5 of its frequency runs at 0.01 + 4.99 * 0.5 =
// 2.505 Hz: at 44100 Hz m crosses zero upward every 44100 / 2.505 = 17604.8
// samples, starting at n = 0, and swings between -1/3 and 1/3.
#include <algorithm>
#include <vector>

#include "parameter_index.h"
#include "plugin_fixture.h"

TEST_F(PluginTest, LfoOneAlonePeaksAtAThirdAndCrossesZeroAtItsPeriod) {
  plugin->setParameter(kFrequency1, 0.5f);
  plugin->setParameter(kAmplitude1, 1.0f);
  plugin->setParameter(kAmplitude2, 0.0f);
  plugin->setParameter(kAmplitude3, 0.0f);

  constexpr int kBlock = 4096;
  constexpr int kFrames = 18 * kBlock;  // four periods and a little
  std::vector<float> ones(kBlock, 1.0f), outL(kFrames), outR(kFrames);
  for (int done = 0; done < kFrames; done += kBlock) {
    float* in[2] = {ones.data(), ones.data()};
    float* out[2] = {outL.data() + done, outR.data() + done};
    plugin->processReplacing(in, out, kBlock);
  }

  // With unit input, outL = 1 - m and outR = 1 + m.
  std::vector<double> m(kFrames);
  for (int i = 0; i < kFrames; ++i) m[i] = (static_cast<double>(outR[i]) - outL[i]) / 2.0;
  EXPECT_EQ(m[0], 0.0);

  std::vector<int> upward;
  for (int i = 1; i < kFrames; ++i)
    if (m[i - 1] <= 0.0 && m[i] > 0.0) upward.push_back(i);
  ASSERT_EQ(upward.size(), 4u + 1u);
  EXPECT_EQ(upward[0], 1);
  for (size_t k = 1; k < upward.size(); ++k) {
    EXPECT_NEAR(upward[k], k * 44100.0 / 2.505, 1.0) << k;
    const int gap = upward[k] - upward[k - 1];
    EXPECT_TRUE(gap == 17604 || gap == 17605) << gap;
  }
  EXPECT_NEAR(*std::max_element(m.begin(), m.end()), 1.0 / 3.0, 1e-7);
  EXPECT_NEAR(*std::min_element(m.begin(), m.end()), -1.0 / 3.0, 1e-7);
}
