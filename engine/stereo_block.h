// A block of stereo float audio as every processor takes it.
#pragma once

#include <cstdint>

struct StereoBlock {
  const float* inL;
  const float* inR;
  float* outL;
  float* outR;
  int32_t frames;
  bool replacing;  // write the output; else add to what it holds
};
