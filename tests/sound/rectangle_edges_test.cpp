// A "Rectangle" LFO at 5 Hz and 44100 Hz makes no click: m steps from one
// sample to the next by no more than its 3 ms edge gives (from -1/3 to 1/3 in
// 132.3 samples), holds +-1/3 between the edges, and passes through zero where
// the sine of the same settings does.
#include <algorithm>
#include <cmath>
#include <vector>

#include "parameter_index.h"
#include "plugin_fixture.h"

TEST_F(PluginTest, RectangleEdgesAreThreeMillisecondRamps) {
  plugin->setParameter(kFrequency1, 1.0f);  // 5 Hz: 8820 samples a period
  plugin->setParameter(kAmplitude1, 1.0f);
  plugin->setParameter(kWaveform1, 1.0f / 3.0f);
  plugin->setParameter(kAmplitude2, 0.0f);
  plugin->setParameter(kAmplitude3, 0.0f);

  constexpr int kPeriod = 8820;  // samples
  constexpr int kFrames = 2 * kPeriod + 1;
  std::vector<float> ones(kFrames, 1.0f), outL(kFrames), outR(kFrames);
  float* in[2] = {ones.data(), ones.data()};
  float* out[2] = {outL.data(), outR.data()};
  plugin->processReplacing(in, out, kFrames);

  std::vector<double> m(kFrames);
  for (int i = 0; i < kFrames; ++i) m[i] = (static_cast<double>(outR[i]) - outL[i]) / 2.0;

  const double edgeSamples = 0.003 * 44100.0;
  const double rampStep = (2.0 / 3.0) / edgeSamples;
  double largestStep = 0.0;
  int onEdge = 0;
  for (int i = 1; i < kFrames; ++i) {
    largestStep = std::max(largestStep, std::fabs(m[i] - m[i - 1]));
    if (std::fabs(m[i]) < 1.0 / 3.0 - 1e-6) ++onEdge;
  }
  // t held as a float makes single steps vary by a few tenths of a percent.
  EXPECT_NEAR(largestStep, rampStep, rampStep * 0.005);
  EXPECT_NEAR(onEdge, 4 * edgeSamples, 4.0);
  EXPECT_NEAR(*std::max_element(m.begin(), m.end()), 1.0 / 3.0, 1e-7);
  EXPECT_NEAR(*std::min_element(m.begin(), m.end()), -1.0 / 3.0, 1e-7);
  for (int crossing : {0, kPeriod / 2, kPeriod, 3 * kPeriod / 2, 2 * kPeriod})
    EXPECT_LT(std::fabs(m[crossing]), rampStep) << crossing;
}
