// The value mappings at the points where their rounding shows.
#include <gtest/gtest.h>

#include "mappings.h"

TEST(Mappings, FrequencyIsFormedInDoubleFromFloatConstants) {
  // The float constant 0.01f lies slightly below 0.01, and widening it to double keeps that
  // difference.
  EXPECT_EQ(frequencyFromValue(0.0f), static_cast<double>(0.01f));
  EXPECT_LT(frequencyFromValue(0.0f), 0.01);
  EXPECT_EQ(frequencyFromValue(1.0f), 5.0);
  // Being just under 2.505 is what makes the read-out show 2.50 for the value 0.5.
  EXPECT_LT(frequencyFromValue(0.5f), 2.505);
  EXPECT_GT(static_cast<float>(frequencyFromValue(0.5f)), 2.505f - 1e-6f);
}

TEST(Mappings, WaveformChoiceRoundsToTheNearestPosition) {
  struct Case {
    float value;
    int waveform;
  };
  // The positions are 0, 1/3, 2/3 and 1, so 1/6 and 0.5 are midpoints and go up. A value of -0.4
  // still gives 0, while -0.5 falls outside.
  const Case cases[] = {{0.0f, 0},        {1.0f / 6.0f - 1e-6f, 0}, {1.0f / 6.0f, 1}, {1.0f / 3.0f, 1},
                        {0.5f, 2},        {2.0f / 3.0f, 2},         {0.8334f, 3}, {1.0f, 3},
                        {-0.4f, 0},       {-0.5f, -1},              {1.1667f, 4}, {__builtin_nanf(""), -1},
                        {1e30f, -1},      {-1e30f, -1}};
  for (const Case& c : cases) {
    const int w = waveformFromValue(c.value);
    // For entries of -1 or 4 the exact index does not matter, just that isWaveform rejects it.
    if (c.waveform < 0 || c.waveform >= 4)
      EXPECT_FALSE(isWaveform(w)) << c.value;
    else
      EXPECT_EQ(w, c.waveform) << c.value;
  }
}

TEST(Mappings, PhaseAndDegrees) {
  EXPECT_EQ(radiansFromValue(0.25f), static_cast<float>(0.5 * static_cast<double>(kPi)));
  EXPECT_EQ(degreesFromValue(0.25f), 90.0f);
  EXPECT_EQ(degreesFromValue(1.0f), 360.0f);
}
