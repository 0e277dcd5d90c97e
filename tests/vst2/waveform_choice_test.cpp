// Through the module, each LFO's waveform parameter picks its shape by the
// nearest selector position (0 "Sine", 1/3 "Rectangle", 2/3 "Triangle", 1
// "Exponential"), taken at the start of a block with the other settings; a
// value whose position lies outside the four sounds as "Sine".
#include <cmath>
#include <vector>

#include "parameter_index.h"
#include "plugin_fixture.h"

namespace {

constexpr float kFrozenRate = 1e30f;  // Hz; t stays 0 for all purposes: every LFO holds its angle
constexpr int kFrames = 64;

// Each shape at 45 degrees.
const double kSineValue = std::sqrt(0.5);
const double kRectangleValue = 1.0;
const double kTriangleValue = 0.5;
const double kExponentialValue = (std::exp(3.0 * std::sqrt(0.5)) - 1.0) / (std::exp(3.0) - 1.0);

struct Case {
  float waveform;  // stored value
  double shape;    // at 45 degrees
};

const Case kCases[] = {
    {0.0f, kSineValue},          {1.0f / 3.0f, kRectangleValue}, {2.0f / 3.0f, kTriangleValue},
    {1.0f, kExponentialValue},   {0.16f, kSineValue},            {0.17f, kRectangleValue},
    {0.5f, kTriangleValue},      {0.83f, kTriangleValue},        {0.9f, kExponentialValue},
    {1.5f, kSineValue},          {-1.0f, kSineValue},            {100.0f, kSineValue},
};

// m of the next block with LFO `lfo` alone at 45 degrees, from unit input: outR - outL = 2 m.
double panOfNextBlock(vsthost::Plugin& p) {
  std::vector<float> ones(kFrames, 1.0f), outL(kFrames), outR(kFrames);
  float* in[2] = {ones.data(), ones.data()};
  float* out[2] = {outL.data(), outR.data()};
  p.processReplacing(in, out, kFrames);
  for (int i = 1; i < kFrames; ++i) EXPECT_EQ(outL[i], outL[0]);
  return (static_cast<double>(outR[0]) - outL[0]) / 2.0;
}

}  // namespace

TEST_F(PluginTest, WaveformValueSelectsTheShapeOfItsLfo) {
  for (int lfo = 0; lfo < kNumLfos; ++lfo) {
    auto p = createPlugin();
    ASSERT_TRUE(p);
    p->setSampleRate(kFrozenRate);
    for (int k = 0; k < kNumLfos; ++k) p->setParameter(lfoParameter(k, kAmplitude1), k == lfo ? 1.0f : 0.0f);
    p->setParameter(lfoParameter(lfo, kPhase1), 0.125f);
    // The other LFOs' choices must not matter.
    p->setParameter(lfoParameter((lfo + 1) % kNumLfos, kWaveform1), 1.0f / 3.0f);
    for (const Case& c : kCases) {
      p->setParameter(lfoParameter(lfo, kWaveform1), c.waveform);
      EXPECT_NEAR(panOfNextBlock(*p), c.shape / 3.0, 2e-7) << "LFO " << lfo + 1 << ", value " << c.waveform;
    }
  }
}
