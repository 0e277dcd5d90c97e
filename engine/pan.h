// The linear pan law and the dry/wet crossfade, per sample. Written again,
// operation for operation, as the fast path's output chain (panChain in
// fastpath/fast_pan_kernel.h, whose bracketing relies on these being monotone
// in m); measured from outside by the render tool's gain probes
// (tools/render/gain_probes.h). A change here changes both.
#pragma once

// Formed in double, handed on as a float.
inline float dryWetMix(float dry, float wet, float amount) {
  return static_cast<float>(static_cast<double>(amount) * static_cast<double>(wet) +
                            (1.0 - static_cast<double>(amount)) * static_cast<double>(dry));
}

// Left gain 1 - m, right gain 1 + m; each wet sample rounded to float.
inline float pannedLeft(float in, float m) {
  return static_cast<float>(static_cast<double>(in) * (1.0 - static_cast<double>(m)));
}
inline float pannedRight(float in, float m) {
  return static_cast<float>(static_cast<double>(in) * (static_cast<double>(m) + 1.0));
}

// Accumulating mode: the mix, a float, added to what the host's buffer holds,
// the sum rounded once to float. (The double sum of two floats rounded to
// float equals the float sum: 53 >= 2 * 24 + 2 bits make the rounding exact
// twice over.)
inline float accumulated(float existing, float mix) {
  return static_cast<float>(static_cast<double>(existing) + static_cast<double>(mix));
}
