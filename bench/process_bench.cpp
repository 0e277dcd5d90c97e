// processReplacing of the built module, as a host calls it, at 32, 512 and
// 4096 frames a block, beside the floor of exact arithmetic: per frame the
// three double sines and the roundings that fix the sound, nothing else. The
// per_frame counter is in seconds per stereo frame; the ratio of the two at
// one block size is the cost of everything around the arithmetic.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "built_module.h"
#include "lfo.h"
#include "stereo_blocks.h"
#include "vst_host.h"

namespace {

constexpr float kRate = 44100.0f;  // Hz

const vsthost::Module& module() { return builtModule("orbivane_bench"); }

// The fresh defaults: three sines of different frequencies, fully wet.
void processReplacing(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  std::string error;
  auto plugin = vsthost::Plugin::create(module(), {}, &error);
  if (!plugin) {
    state.SkipWithError(error.c_str());
    return;
  }
  plugin->setSampleRate(kRate);
  Buffers b(frames);
  float* in[2] = {b.inL.data(), b.inR.data()};
  float* out[2] = {b.outL.data(), b.outR.data()};
  for (auto _ : state) {
    plugin->processReplacing(in, out, frames);
    benchmark::ClobberMemory();
  }
  reportFrames(state, frames);
}

// The same sound computed with nothing but what fixes its bits: t to float,
// three double sines, m to float, the wet samples and the outputs to float.
void exactFloor(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  Buffers b(frames);
  const double frequency[3] = {static_cast<float>(frequencyFromValue(0.09f)),
                               static_cast<float>(frequencyFromValue(0.13f)),
                               static_cast<float>(frequencyFromValue(0.27f))};  // Hz
  const double amplitude[3] = {0.4f, 0.3f, 0.2f};
  const double phase[3] = {0.0, 0.0, 0.0};  // rad
  const double amount = 1.0;
  const double radiansPerSample = 2.0 * static_cast<double>(kPi);
  uint32_t n = 0;
  for (auto _ : state) {
    const float* inL = b.inL.data();
    const float* inR = b.inR.data();
    float* outL = b.outL.data();
    float* outR = b.outR.data();
    for (int i = 0; i < frames; ++i) {
      const double t = static_cast<float>(static_cast<double>(static_cast<int32_t>(n)) * radiansPerSample /
                                          static_cast<double>(kRate));
      const double sum = (amplitude[0] * std::sin(frequency[0] * t + phase[0]) +
                          amplitude[1] * std::sin(frequency[1] * t + phase[1])) +
                         amplitude[2] * std::sin(frequency[2] * t + phase[2]);
      const double m = static_cast<float>(sum / 3.0);
      const double wetL = static_cast<float>(inL[i] * (1.0 - m));
      const double wetR = static_cast<float>(inR[i] * (m + 1.0));
      outL[i] = static_cast<float>(amount * wetL + (1.0 - amount) * inL[i]);
      outR[i] = static_cast<float>(amount * wetR + (1.0 - amount) * inR[i]);
      ++n;
    }
    benchmark::ClobberMemory();
  }
  reportFrames(state, frames);
}

}  // namespace

BENCHMARK(processReplacing)->Arg(32)->Arg(512)->Arg(4096);
BENCHMARK(exactFloor)->Arg(32)->Arg(512)->Arg(4096);

BENCHMARK_MAIN();
