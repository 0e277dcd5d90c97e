// Each waveform choice shapes its LFO from the sine's angle, with the sine's
// period, phase origin and peak: "Sine" is the double sine bit for bit, as is
// any index outside the four; "Triangle" is (2/pi) asin(sin); "Rectangle" is
// +1 on the first half period and -1 on the second, each edge a linear ramp
// of 3 ms centred on the switch point, or half a period if that is shorter;
// "Exponential" is sign(s) (e^(3|s|) - 1) / (e^3 - 1) of s = sin. The three
// are within 1e-12 of those forms, worked out in 40 digits, at every angle an
// LFO reaches, and keep to their peaks beyond.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "lfo.h"
#include "shape_values.h"

namespace {

constexpr double kPiD = 3.14159265358979323846;

// Half an edge (rad) at F Hz: the angle advances 2 pi F rad per second.
double halfEdge(double hertz) { return 2.0 * kPiD * hertz * 0.003 / 2.0; }

// The LFO settings for LFO 1 at the given frequency value; its ramp width
// comes from there.
LfoSettings settingsAt(float frequencyValue) {
  const float f[kNumLfos] = {frequencyValue, 0.0f, 0.0f};
  const float zero[kNumLfos] = {0.0f, 0.0f, 0.0f};
  return makeLfoSettings(f, zero, zero, zero);
}

double exponential(double s) { return std::copysign((std::exp(3.0 * std::fabs(s)) - 1.0) / (std::exp(3.0) - 1.0), s); }

TEST(WaveformShapes, SineAndUnknownChoicesAreTheDoubleSine) {
  const double angles[] = {0.0, 1e-300, 0.5, -2.5, kPiD, 7.25, 2048.123, -1e4, 1.5e6};
  for (int waveform : {static_cast<int>(kSine), -1, 4, 5}) {
    for (double angle : angles) {
      const double got = lfoShape(waveform, angle, 0.05);
      const double want = std::sin(angle);
      EXPECT_EQ(std::memcmp(&got, &want, sizeof(got)), 0) << waveform << " at " << angle;
    }
  }
}

TEST(WaveformShapes, ValuesAtCharacteristicAngles) {
  const double h = halfEdge(5.0);  // rad, at 5 Hz
  const double fiveHz = settingsAt(1.0f).rampHalfWidth[0];
  struct Case {
    int waveform;
    double angle;  // rad
    double value;
  };
  const Case cases[] = {
      {kTriangle, 0.0, 0.0},
      {kTriangle, kPiD / 6, 1.0 / 3},
      {kTriangle, kPiD / 4, 0.5},
      {kTriangle, kPiD / 2, 1.0},
      {kTriangle, 5 * kPiD / 6, 1.0 / 3},
      {kTriangle, kPiD, 0.0},
      {kTriangle, 7 * kPiD / 6, -1.0 / 3},
      {kTriangle, 3 * kPiD / 2, -1.0},
      {kTriangle, -kPiD / 4, -0.5},
      {kTriangle, 20 * kPiD + kPiD / 4, 0.5},
      {kExponential, 0.0, 0.0},
      {kExponential, kPiD / 6, exponential(0.5)},  // about 0.18: lingers near the centre
      {kExponential, -kPiD / 6, -exponential(0.5)},
      {kExponential, kPiD / 4, exponential(std::sqrt(0.5))},
      {kExponential, kPiD / 2, 1.0},
      {kExponential, 5 * kPiD / 6, exponential(0.5)},
      {kExponential, 3 * kPiD / 2, -1.0},
      {kRectangle, 0.0, 0.0},
      {kRectangle, h / 2, 0.5},
      {kRectangle, -h / 2, -0.5},
      {kRectangle, h, 1.0},
      {kRectangle, kPiD / 2, 1.0},
      {kRectangle, kPiD - h / 2, 0.5},
      {kRectangle, kPiD, 0.0},
      {kRectangle, kPiD + h / 2, -0.5},
      {kRectangle, kPiD + h, -1.0},
      {kRectangle, 3 * kPiD / 2, -1.0},
      {kRectangle, 2 * kPiD - h / 4, -0.25},
      {kRectangle, 20 * kPiD + h / 4, 0.25},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(lfoShape(c.waveform, c.angle, fiveHz), c.value, 1e-9) << c.waveform << " at " << c.angle;
}

TEST(WaveformShapes, RectangleEdgeLastsThreeMillisecondsOrHalfAPeriod) {
  struct Case {
    float frequencyValue;
    double halfWidth;  // rad
  };
  const Case cases[] = {
      {0.0f, halfEdge(0.01f)},
      {0.09f, halfEdge(0.4591f)},
      {1.0f, halfEdge(5.0)},
      // 499 Hz: 3 ms would outlast half a period, the edge is the whole half period.
      {100.0f, kPiD / 2},
      {-100.0f, kPiD / 2},
  };
  for (const Case& c : cases) EXPECT_NEAR(settingsAt(c.frequencyValue).rampHalfWidth[0], c.halfWidth, 1e-7) << c.frequencyValue;

  // With edges of half a period each, "Rectangle" becomes "Triangle".
  const double cap = settingsAt(100.0f).rampHalfWidth[0];
  for (double angle = -7.0; angle < 7.0; angle += 0.37)
    EXPECT_NEAR(lfoShape(kRectangle, angle, cap), lfoShape(kTriangle, angle, cap), 1e-12) << angle;

  // A standing LFO (frequency 0 Hz) switches without an edge.
  EXPECT_EQ(lfoShape(kRectangle, 0.0, 0.0), 1.0);
  EXPECT_EQ(lfoShape(kRectangle, -1e-9, 0.0), -1.0);
  EXPECT_EQ(lfoShape(kRectangle, kPiD + 1e-9, 0.0), -1.0);
  EXPECT_EQ(lfoShape(kRectangle, kPiD - 1e-9, 0.0), 1.0);
}

TEST(WaveformShapes, WithinOneInATrillionOfTheExactForms) {
  int checked = 0;
  for (const shapevalues::Value& v : shapevalues::kValues) {
    const double got = lfoShape(v.waveform, v.angle, rectangleRampHalfWidth(v.frequency));
    EXPECT_NEAR(got, v.value, 1e-12) << v.waveform << " at " << v.angle << " rad, " << v.frequency << " Hz";
    ++checked;
  }
  EXPECT_GT(checked, 600);
}

TEST(WaveformShapes, BeyondTheReachOfAnLfoTheShapesKeepToTheirPeaks) {
  const double inf = std::numeric_limits<double>::infinity();
  const double angles[] = {1.1e11, -3.3e13, 1e16, 2.5e19, -1e40, 1.7e77};
  for (int waveform : {static_cast<int>(kRectangle), static_cast<int>(kTriangle), static_cast<int>(kExponential)}) {
    for (double angle : angles) {
      const double got = lfoShape(waveform, angle, halfEdge(5.0));
      EXPECT_LE(std::fabs(got), 1.0 + 1e-12) << waveform << " at " << angle;
    }
    for (double angle : {inf, -inf, std::nan("")}) EXPECT_TRUE(std::isnan(lfoShape(waveform, angle, 0.05))) << waveform;
  }
}

}  // namespace
