// The one rule for a usable sample rate: from 1 Hz up to the largest finite
// value; at the boundary the time base is still finite over the whole counter
// range, just below it a tiny rate makes it infinite.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "lfo.h"

TEST(SampleRateRule, FromOneHertzUp) {
  const struct {
    double hz;
    bool usable;
  } cases[] = {
      {1.0, true},
      {std::nextafter(1.0, 0.0), false},
      {static_cast<double>(std::nextafter(1.0f, 0.0f)), false},
      {std::nextafter(1.0, 2.0), true},
      {44100.0, true},
      {static_cast<double>(FLT_MAX), true},
      {DBL_MAX, true},
      {0.5, false},
      {1e-40, false},
      {static_cast<double>(FLT_MIN), false},
      {DBL_TRUE_MIN, false},
      {0.0, false},
      {-0.0, false},
      {-44100.0, false},
      {HUGE_VAL, false},
      {-HUGE_VAL, false},
      {std::nan(""), false},
  };
  for (const auto& c : cases) EXPECT_EQ(isUsableSampleRate(c.hz), c.usable) << c.hz;
}

TEST(SampleRateRule, TimeBaseFiniteAtTheBoundaryOnly) {
  // |t| is largest at the ends of the counter: 2^31 * 2 pi / fs rad/Hz.
  for (int32_t n : {INT32_MIN, INT32_MAX}) {
    EXPECT_TRUE(std::isfinite(lfoTime(n, 1.0f))) << n;
    EXPECT_TRUE(std::isfinite(lfoTime(n, FLT_MAX))) << n;
    EXPECT_FALSE(std::isfinite(lfoTime(n, 1e-40f))) << n;
  }
  EXPECT_EQ(lfoTime(INT32_MAX, 1.0f), static_cast<float>(2147483647.0 * 2.0 * static_cast<double>(3.1415927f)));
}
