// The VST3 form's process() beside the VST 2 module's processReplacing, at 32,
// 512 and 4096 frames a block: with no changes, and with all thirteen
// parameters changed at thirteen offsets (the VST 2 side cut at the same
// offsets, as a host does). per_frame is in seconds per stereo frame; the
// difference is the adapter's cost: reading the host's queues and the pieces.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "built_module.h"
#include "stereo_blocks.h"
#include "vst3_host.h"
#include "vst_host.h"

namespace {

constexpr double kRate = 44100.0;  // Hz

const vst3host::Module& bundle() {
  static std::unique_ptr<vst3host::Module> loaded = [] {
    std::string error;
    auto m = vst3host::Module::load(vst3host::builtBundle(), &error);
    if (!m) {
      std::fprintf(stderr, "orbivane_vst3_bench: %s\n", error.c_str());
      std::exit(1);
    }
    return m;
  }();
  return *loaded;
}

// Parameter i changes at offset (i + 1) * frames / 14, to a value near where it was.
float changedValue(int i, int64_t round) { return 0.3f + 0.01f * static_cast<float>((round + i) % 8); }

void vst3Process(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const bool changes = state.range(1) != 0;
  std::string error;
  auto instance = vst3host::Instance::create(bundle(), 0, &error);
  if (!instance || !instance->start(kRate, frames)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Buffers b(frames);
  float* in[2] = {b.inL.data(), b.inR.data()};
  float* out[2] = {b.outL.data(), b.outR.data()};
  vst3host::ParamChanges queues;
  for (int i = 0; i < 13; ++i) queues.add(static_cast<v3::ParamID>(i), (i + 1) * frames / 14, 0.3);
  vst3host::ParamChanges none;
  int64_t round = 0;
  for (auto _ : state) {
    if (changes)
      for (int i = 0; i < 13; ++i) queues.queues[i]->points[0].second = changedValue(i, round);
    instance->process(in, out, frames, changes ? &queues : &none);
    benchmark::ClobberMemory();
    ++round;
  }
  reportFrames(state, frames);
}
BENCHMARK(vst3Process)->ArgsProduct({{32, 512, 4096}, {0, 1}})->ArgNames({"frames", "changes"});

void vst2Process(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  const bool changes = state.range(1) != 0;
  std::string error;
  auto plugin = vsthost::Plugin::create(builtModule("orbivane_vst3_bench"), {}, &error);
  if (!plugin) {
    state.SkipWithError(error.c_str());
    return;
  }
  plugin->setSampleRate(static_cast<float>(kRate));
  Buffers b(frames);
  int64_t round = 0;
  for (auto _ : state) {
    if (!changes) {
      float* in[2] = {b.inL.data(), b.inR.data()};
      float* out[2] = {b.outL.data(), b.outR.data()};
      plugin->processReplacing(in, out, frames);
    } else {
      int position = 0;
      for (int i = 0; i <= 13; ++i) {
        const int end = i < 13 ? (i + 1) * frames / 14 : frames;
        float* in[2] = {b.inL.data() + position, b.inR.data() + position};
        float* out[2] = {b.outL.data() + position, b.outR.data() + position};
        plugin->processReplacing(in, out, end - position);
        if (i < 13) plugin->setParameter(i, changedValue(i, round));
        position = end;
      }
    }
    benchmark::ClobberMemory();
    ++round;
  }
  reportFrames(state, frames);
}
BENCHMARK(vst2Process)->ArgsProduct({{32, 512, 4096}, {0, 1}})->ArgNames({"frames", "changes"});

}  // namespace

BENCHMARK_MAIN();
