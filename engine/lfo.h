// The LFO bank: three oscillators without state of their own, evaluated afresh
// for every sample from the running sample count. Rounding points are part of
// the sound: t is held as a float, the sum is formed in double in a fixed order.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "mappings.h"
#include "parameter_index.h"
#include "shapes.h"

struct LfoSettings {
  float frequency[kNumLfos];  // Hz
  float amplitude[kNumLfos];
  float phase[kNumLfos];      // rad
  int waveform[kNumLfos];     // Waveform; any other index sounds as kSine
  double rampHalfWidth[kNumLfos];  // rad of the LFO's angle, for kRectangle's edges
};

constexpr double kHalfPi = 1.57079632679489661923;  // rad
constexpr double kRectangleEdgeTime = 0.003;        // s, one whole edge

// The angle F t advances 2 pi F rad per second whatever the sample rate, so a
// 3 ms edge spans 2 pi F * 0.003 rad. An edge takes at most half a period, a
// cap that only frequencies far above the parameter range reach.
inline double rectangleRampHalfWidth(float frequency) {
  const double halfWidth = kHalfPi * 2.0 * std::fabs(static_cast<double>(frequency)) * kRectangleEdgeTime;
  return halfWidth < kHalfPi ? halfWidth : kHalfPi;
}

inline LfoSettings makeLfoSettings(const float frequencyValue[kNumLfos], const float amplitudeValue[kNumLfos],
                                   const float phaseValue[kNumLfos], const float waveformValue[kNumLfos]) {
  LfoSettings settings;
  for (int k = 0; k < kNumLfos; ++k) {
    settings.frequency[k] = static_cast<float>(frequencyFromValue(frequencyValue[k]));
    settings.amplitude[k] = static_cast<float>(amplitudeFromValue(amplitudeValue[k]));
    settings.phase[k] = radiansFromValue(phaseValue[k]);
    settings.waveform[k] = waveformFromValue(waveformValue[k]);
    settings.rampHalfWidth[k] = rectangleRampHalfWidth(settings.frequency[k]);
  }
  return settings;
}

// rad per Hz reached at sample n: n * 2 * pi / fs in double, rounded to float.
inline float lfoTime(int32_t n, float sampleRate) {
  return static_cast<float>(static_cast<double>(n) * 2.0 * static_cast<double>(kPi) /
                            static_cast<double>(sampleRate));
}

// One LFO's value for its angle (rad); every waveform shares the sine's period,
// phase origin and peak of +-1. "Sine" is the platform's double sine; the
// others are our own arithmetic (shapes.h), the same bits on every build.
inline double lfoShape(int waveform, double angle, double rampHalfWidth) {
  switch (waveform) {
    case kRectangle:
      return rectangleShape<ScalarLane>(reduceAngle<ScalarLane>(angle), rampHalfWidth, -rampHalfWidth,
                                        1.0 / rampHalfWidth);
    case kTriangle:
      return triangleShape<ScalarLane>(reduceAngle<ScalarLane>(angle));
    case kExponential:
      return exponentialShape(angle);
    default:
      return std::sin(angle);
  }
}

// Pan position m for time t: ((A1 s1 + A2 s2) + A3 s3) / 3, rounded to float.
inline float panPosition(const LfoSettings& s, float t) {
  const double time = static_cast<double>(t);
  double sum = 0.0;
  for (int k = 0; k < kNumLfos; ++k) {
    const double angle = static_cast<double>(s.frequency[k]) * time + static_cast<double>(s.phase[k]);
    const double value = lfoShape(s.waveform[k], angle, s.rampHalfWidth[k]);
    const double weighted = static_cast<double>(s.amplitude[k]) * value;
    sum = k == 0 ? weighted : sum + weighted;
  }
  return static_cast<float>(sum / 3.0);
}

// The one rule for a rate (Hz) the LFOs can run on, for every form of the
// plug-in: a request for any other keeps the previous rate. The time base
// must stay finite over the whole counter range, which any rate from 1 Hz up
// guarantees (|t| <= 2^31 * 2 pi rad/Hz); below that, a tiny or subnormal rate
// makes t infinite and every output NaN. NaN fails both comparisons.
inline bool isUsableSampleRate(double hz) { return hz >= 1.0 && hz <= std::numeric_limits<double>::max(); }

// Two's-complement wrap after 2^31 - 1 without signed overflow.
inline int32_t nextSampleCount(int32_t n) {
  return static_cast<int32_t>(static_cast<uint32_t>(n) + 1u);
}
