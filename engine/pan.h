// The linear pan law and the dry/wet crossfade, per sample.
#pragma once

inline double dryWetMix(float dry, float wet, float amount) {
  return static_cast<double>(amount) * static_cast<double>(wet) +
         (1.0 - static_cast<double>(amount)) * static_cast<double>(dry);
}

// Left gain 1 - m, right gain 1 + m; each wet sample rounded to float.
inline float pannedLeft(float in, float m) {
  return static_cast<float>(static_cast<double>(in) * (1.0 - static_cast<double>(m)));
}
inline float pannedRight(float in, float m) {
  return static_cast<float>(static_cast<double>(in) * (static_cast<double>(m) + 1.0));
}

// Accumulating mode: the sum is formed before the rounding to float.
inline float accumulated(float existing, double result) {
  return static_cast<float>(static_cast<double>(existing) + result);
}
