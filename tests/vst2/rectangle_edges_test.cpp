// A "Rectangle" LFO at 5 Hz makes no click at any sample rate: m steps from
// one sample to the next by no more than its 3 ms edge gives (from -1/3 to
// 1/3 in 0.003 fs samples), holds +-1/3 between the edges, and passes through
// zero where the sine of the same settings does.
#include <algorithm>
#include <cmath>
#include <vector>

#include "parameter_index.h"
#include "plugin_fixture.h"

TEST_F(PluginTest, RectangleEdgesAreThreeMillisecondRampsAtEveryRate) {
  for (float rate : {22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f}) {  // Hz
    auto p = createPlugin();
    ASSERT_TRUE(p);
    p->setSampleRate(rate);
    p->setParameter(kFrequency1, 1.0f);  // 5 Hz
    p->setParameter(kAmplitude1, 1.0f);
    p->setParameter(kWaveform1, 1.0f / 3.0f);
    p->setParameter(kAmplitude2, 0.0f);
    p->setParameter(kAmplitude3, 0.0f);

    const int period = static_cast<int>(rate / 5.0f);  // samples
    const int frames = 2 * period + 1;
    std::vector<float> ones(frames, 1.0f), outL(frames), outR(frames);
    float* in[2] = {ones.data(), ones.data()};
    float* out[2] = {outL.data(), outR.data()};
    p->processReplacing(in, out, frames);

    std::vector<double> m(frames);
    for (int i = 0; i < frames; ++i) m[i] = (static_cast<double>(outR[i]) - outL[i]) / 2.0;

    const double edgeSamples = 0.003 * rate;
    const double rampStep = (2.0 / 3.0) / edgeSamples;
    double largestStep = 0.0;
    int onEdge = 0;
    for (int i = 1; i < frames; ++i) {
      largestStep = std::max(largestStep, std::fabs(m[i] - m[i - 1]));
      if (std::fabs(m[i]) < 1.0 / 3.0 - 1e-6) ++onEdge;
    }
    // t held as a float moves each step by up to its spacing, 2^-22 rad/Hz
    // below 4, against 2 pi / fs a sample.
    const double timeJitter = 0x1p-22 / (2.0 * 3.14159265358979 / rate);
    EXPECT_NEAR(largestStep, rampStep, rampStep * (timeJitter + 1e-4)) << rate;
    EXPECT_NEAR(onEdge, 4 * edgeSamples, 4.0) << rate;
    EXPECT_NEAR(*std::max_element(m.begin(), m.end()), 1.0 / 3.0, 1e-7) << rate;
    EXPECT_NEAR(*std::min_element(m.begin(), m.end()), -1.0 / 3.0, 1e-7) << rate;
    for (int crossing : {0, period / 2, period, 3 * period / 2, 2 * period})
      EXPECT_LT(std::fabs(m[crossing]), rampStep) << rate << " at " << crossing;
  }
}
