// processReplacing of the built module with subnormal input beside normal
// input, 512 frames a block: the price a host pays for a silent tail that has
// decayed into the subnormal range. The plug-in neither flushes nor changes
// the floating-point mode, so both runs give the bits the sound is made of.
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "built_module.h"
#include "parameter_index.h"
#include "vst_host.h"

namespace {

constexpr int kFrames = 512;

enum Input { kNormal, kSubnormal, kSubnormalDry };

const vsthost::Module& module() { return builtModule("orbivane_denormal_bench"); }

// White noise in [-1, 1), or the same noise scaled down by 2^-140 into the
// subnormal range.
std::vector<float> noise(bool subnormal, uint32_t seed) {
  std::vector<float> samples(kFrames);
  for (float& s : samples) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
    if (subnormal) s *= 0x1p-140f;
  }
  return samples;
}

void processReplacing(benchmark::State& state, Input input) {
  std::string error;
  auto plugin = vsthost::Plugin::create(module(), {}, &error);
  if (!plugin) {
    state.SkipWithError(error.c_str());
    return;
  }
  // Fully dry, every output sample is the subnormal input sample itself.
  if (input == kSubnormalDry) plugin->setParameter(kDryWet, 0.0f);
  std::vector<float> inL = noise(input != kNormal, 1), inR = noise(input != kNormal, 2);
  std::vector<float> outL(kFrames), outR(kFrames);
  float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
  for (auto _ : state) {
    plugin->processReplacing(in, out, kFrames);
    benchmark::ClobberMemory();
  }
  int subnormalOut = 0;
  for (float v : outL) subnormalOut += (v != 0.0f && v > -FLT_MIN && v < FLT_MIN) ? 1 : 0;
  state.counters["subnormal_out"] = subnormalOut;
  const double total = static_cast<double>(state.iterations()) * kFrames;
  state.SetItemsProcessed(static_cast<int64_t>(total));
  state.counters["per_frame"] = benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_CAPTURE(processReplacing, normal, kNormal);
BENCHMARK_CAPTURE(processReplacing, subnormal, kSubnormal);
BENCHMARK_CAPTURE(processReplacing, subnormal_dry, kSubnormalDry);

BENCHMARK_MAIN();
