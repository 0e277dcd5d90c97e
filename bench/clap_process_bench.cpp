// The CLAP form's process() beside the VST 2 module's processReplacing, both
// editions, at 32, 512 and 4096 frames a block: with no events, and with
// thirteen parameters changed at thirteen offsets (the VST 2 side cut at the
// same offsets, as a host does). per_frame is in seconds per stereo frame;
// the difference is the adapter's cost: reading the events and the pieces.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clap_host.h"
#include "stereo_blocks.h"
#include "vst_host.h"

namespace {

constexpr double kRate = 44100.0;  // Hz
const char* const kIds[] = {"harvelt.orbivane", "harvelt.orbivane-plus"};
const char* const kVst2Stems[] = {"orbivane", "orbivane-plus"};

const claphost::Module& clapModule() {
  static std::unique_ptr<claphost::Module> loaded = [] {
    std::string error;
    auto m = claphost::Module::load(claphost::builtModule(), &error);
    if (!m) {
      std::fprintf(stderr, "orbivane_clap_bench: %s\n", error.c_str());
      std::exit(1);
    }
    return m;
  }();
  return *loaded;
}

const vsthost::Module& vst2Module(int edition) {
  static std::unique_ptr<vsthost::Module> loaded[2];
  if (!loaded[edition]) {
    std::string error;
    loaded[edition] = vsthost::Module::load(vsthost::modulePathBeside(kVst2Stems[edition]), &error);
    if (!loaded[edition]) {
      std::fprintf(stderr, "orbivane_clap_bench: %s\n", error.c_str());
      std::exit(1);
    }
  }
  return *loaded[edition];
}

// Parameter i changes at offset (i + 1) * frames / 14, to a value near where it was.
float changedValue(int i, int64_t round) { return 0.3f + 0.01f * static_cast<float>((round + i) % 8); }

void clapProcess(benchmark::State& state) {
  const int edition = static_cast<int>(state.range(0));
  const int frames = static_cast<int>(state.range(1));
  const bool changes = state.range(2) != 0;
  std::string error;
  claphost::Host host;
  auto instance = claphost::Instance::create(clapModule(), kIds[edition], host, &error);
  if (!instance || !instance->start(kRate, 1, static_cast<uint32_t>(frames))) {
    state.SkipWithError(error.c_str());
    return;
  }
  Buffers b(frames);
  const float* in[2] = {b.inL.data(), b.inR.data()};
  float* out[2] = {b.outL.data(), b.outR.data()};
  // The plain values of the VST 2 side's normalised ones, from the advertised ranges.
  double low[13], range[13];
  for (clap::Id i = 0; i < 13; ++i) {
    const clap::ParamInfo info = instance->paramInfo(i);
    low[i] = info.min_value;
    range[i] = info.max_value - info.min_value;
  }
  std::vector<claphost::EventList> rounds(8);
  for (int r = 0; r < 8; ++r)
    for (int i = 0; i < 13; ++i)
      rounds[r].value(static_cast<uint32_t>((i + 1) * frames / 14), static_cast<clap::Id>(i),
                      low[i] + range[i] * changedValue(i, r));
  claphost::EventList none;
  int64_t round = 0;
  for (auto _ : state) {
    instance->process(in, out, static_cast<uint32_t>(frames), changes ? &rounds[round % 8] : &none);
    benchmark::ClobberMemory();
    ++round;
  }
  reportFrames(state, frames);
}
BENCHMARK(clapProcess)->ArgsProduct({{0, 1}, {32, 512, 4096}, {0, 1}})->ArgNames({"edition", "frames", "changes"});

void vst2Process(benchmark::State& state) {
  const int edition = static_cast<int>(state.range(0));
  const int frames = static_cast<int>(state.range(1));
  const bool changes = state.range(2) != 0;
  std::string error;
  auto plugin = vsthost::Plugin::create(vst2Module(edition), {}, &error);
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
        if (i < 13) plugin->setParameter(i, changedValue(i, round % 8));
        position = end;
      }
    }
    benchmark::ClobberMemory();
    ++round;
  }
  reportFrames(state, frames);
}
BENCHMARK(vst2Process)->ArgsProduct({{0, 1}, {32, 512, 4096}, {0, 1}})->ArgNames({"edition", "frames", "changes"});

}  // namespace

BENCHMARK_MAIN();
