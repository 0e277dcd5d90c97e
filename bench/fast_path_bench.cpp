// The reference pan path beside the fast path on each instruction set, in the
// same binary: 64 random 512-frame blocks at 44.1 kHz per iteration, in the
// first minutes of a run with every waveform mix, far into it and with
// cancelling LFOs. per_frame is
// in seconds per stereo frame; the median of the repetitions is the figure.
// tools/fastpath/orbivane-fastpath-bench measures the same where Google
// Benchmark is not built (under wine).
#include <benchmark/benchmark.h>

#include <string>

#include "fast_pan.h"
#include "scenarios.h"

namespace {

using fastpath::Path;

void panBlocks(benchmark::State& state, const fastpath::NamedScenario& scenario, Path path) {
  if (path == Path::kAvx2 && !fastIsaSupported(FastIsa::kAvx2)) {
    state.SkipWithError("no AVX2 and FMA");
    return;
  }
  fastpath::ScenarioRun blocks(scenario.scenario, scenario.waveforms);
  for (auto _ : state) {
    blocks.process(path, true);
    benchmark::ClobberMemory();
  }
  const double frames = static_cast<double>(state.iterations()) * fastpath::ScenarioRun::frames();
  state.counters["per_frame"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void registerAll() {
  const struct {
    const char* name;
    Path path;
  } paths[] = {{"reference", Path::kReference}, {"sse2", Path::kSse2}, {"avx2", Path::kAvx2}};
  for (const fastpath::NamedScenario& s : fastpath::kScenarios)
    for (const auto& p : paths)
      benchmark::RegisterBenchmark((std::string("pan/") + s.name + "/" + p.name).c_str(), panBlocks, s, p.path)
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
