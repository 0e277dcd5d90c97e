// Comparison of output samples with reference vectors, bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "audio_blocks.h"

// Reports the first few frames that differ in either channel.
inline void expectBits(const std::string& what, const float* left, const float* right, const uint32_t* wantLeft,
                       const uint32_t* wantRight, int frames) {
  int reported = 0;
  for (int i = 0; i < frames && reported < 4; ++i) {
    if (bitcast::bits(left[i]) != wantLeft[i] || bitcast::bits(right[i]) != wantRight[i]) {
      ++reported;
      ADD_FAILURE() << what << ": frame " << i << " gives " << left[i] << ", " << right[i];
    }
  }
}
