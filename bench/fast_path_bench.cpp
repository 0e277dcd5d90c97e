// The reference pan path beside the fast path on each instruction set, in the
// same binary: 64 random 512-frame blocks at 44.1 kHz per iteration, in the
// first minutes of a run, far into it and with cancelling LFOs. per_frame is
// in seconds per stereo frame; the median of the repetitions is the figure.
// tools/fastpath/orbivane-fastpath-bench measures the same where Google
// Benchmark is not built (under wine).
#include <benchmark/benchmark.h>

#include <vector>

#include "fast_pan.h"
#include "scenarios.h"

namespace {

constexpr int kBlocks = 64;

enum Path { kReference, kSse2, kAvx2 };

void panBlocks(benchmark::State& state, fastpath::Scenario scenario, Path path) {
  if (path == kAvx2 && !fastIsaSupported(FastIsa::kAvx2)) {
    state.SkipWithError("no AVX2 and FMA");
    return;
  }
  const std::vector<fastpath::ScenarioBlock> blocks = fastpath::makeBlocks(scenario, kBlocks, 1);
  const std::vector<float> inL = fastpath::noise(fastpath::kBlockFrames, 2);
  const std::vector<float> inR = fastpath::noise(fastpath::kBlockFrames, 3);
  std::vector<float> outL(fastpath::kBlockFrames), outR(fastpath::kBlockFrames);
  float rate = fastpath::kRate;
  for (auto _ : state) {
    for (const fastpath::ScenarioBlock& b : blocks) {
      int32_t counter = b.start;
      const PanBlock block = {inL.data(), inR.data(), outL.data(), outR.data(), fastpath::kBlockFrames,
                              true,       &counter,   &rate,       &b.dryWet};
      if (path == kReference)
        processBlockReference(b.settings, block);
      else
        processBlockFast(b.settings, block, path == kAvx2 ? FastIsa::kAvx2 : FastIsa::kSse2);
    }
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations()) * kBlocks * fastpath::kBlockFrames;
  state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void registerAll() {
  const struct {
    const char* name;
    fastpath::Scenario scenario;
  } scenarios[] = {{"early", fastpath::Scenario::kEarly},
                   {"late", fastpath::Scenario::kLate},
                   {"cancelling", fastpath::Scenario::kCancelling}};
  const struct {
    const char* name;
    Path path;
  } paths[] = {{"reference", kReference}, {"sse2", kSse2}, {"avx2", kAvx2}};
  for (const auto& s : scenarios)
    for (const auto& p : paths)
      benchmark::RegisterBenchmark((std::string("pan/") + s.name + "/" + p.name).c_str(), panBlocks, s.scenario, p.path)
          ->Repetitions(9)
          ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv) {
  registerAll();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
