// Stereo input of fixed noise and room for the output, one block long, and the
// per_frame counter (seconds per stereo frame) the processing benchmarks report.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

struct Buffers {
  explicit Buffers(int frames) : inL(frames), inR(frames), outL(frames), outR(frames) {
    uint32_t state = 12345;
    for (int i = 0; i < frames; ++i) {
      state = state * 1664525u + 1013904223u;
      inL[i] = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
      state = state * 1664525u + 1013904223u;
      inR[i] = static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
  }
  std::vector<float> inL, inR, outL, outR;
};

inline void reportFrames(benchmark::State& state, int frames) {
  const double total = static_cast<double>(state.iterations()) * frames;
  state.SetItemsProcessed(static_cast<int64_t>(total));
  state.counters["per_frame"] = benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
