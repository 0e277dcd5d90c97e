// From stored normalised values to physical ones. Every mapping works in double
// precision from single-precision constants; callers round to float exactly
// where a value is stored or handed on as a float.
#pragma once

#include <cmath>

constexpr float kMinFrequency = 0.01f;  // Hz; the float nearest 0.01, just below it
constexpr float kMaxFrequency = 5.0f;   // Hz
constexpr float kMinAmplitude = 0.0f;
constexpr float kMaxAmplitude = 1.0f;
constexpr float kPi = 3.14159265358979323846f;

enum Waveform { kSine = 0, kRectangle, kTriangle, kExponential, kNumWaveforms };

// Hz
inline double frequencyFromValue(float value) {
  return static_cast<double>(kMinFrequency) +
         (static_cast<double>(kMaxFrequency) - static_cast<double>(kMinFrequency)) * static_cast<double>(value);
}

inline double amplitudeFromValue(float value) {
  return static_cast<double>(kMinAmplitude) +
         (static_cast<double>(kMaxAmplitude) - static_cast<double>(kMinAmplitude)) * static_cast<double>(value);
}

// rad, rounded to float as the LFO holds it
inline float radiansFromValue(float value) {
  return static_cast<float>((static_cast<double>(value) + static_cast<double>(value)) * static_cast<double>(kPi));
}

// degrees, rounded to float before it is turned into text
inline float degreesFromValue(float value) { return static_cast<float>(static_cast<double>(value) * 360.0); }

// The nearest of the selector positions 0, 1/3, 2/3, 1. Values far outside
// 0..1 (and NaN) give an index outside the four waveforms; callers check.
inline int waveformFromValue(float value) {
  const double position = static_cast<double>(value) * 3.0 + 0.5;
  if (!(position > -2.0 && position < 2.0 + kNumWaveforms)) return -1;
  return static_cast<int>(position);  // cut toward zero
}

inline bool isWaveform(int waveform) { return waveform >= 0 && waveform < kNumWaveforms; }
