// orbivane-fastpath-bench: the reference pan path beside the fast path on each
// instruction set this processor has, in ns per stereo frame (median of 42
// runs of 64 random 512-frame blocks at 44.1 kHz, the paths taking turns),
// for the scenarios: sines early in a run, each other waveform and two mixes,
// sines late in a run and cancelling.
// A plain program, so that it runs under wine as well.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fast_pan.h"
#include "scenarios.h"

namespace {

constexpr int kRounds = 14;
constexpr int kRunsPerRound = 3;  // after one run that warms the path up
constexpr int kRuns = kRounds * kRunsPerRound;

using fastpath::Path;

// The paths take turns, a few runs each, so that a busy machine slows all
// alike; the medians per path, in ns per frame.
std::vector<double> nsPerFrame(const fastpath::NamedScenario& scenario, const std::vector<Path>& paths,
                               bool replacing) {
  fastpath::ScenarioRun blocks(scenario.scenario, scenario.waveforms);
  std::vector<std::vector<double>> runs(paths.size());
  for (int round = 0; round < kRounds; ++round) {
    for (size_t p = 0; p < paths.size(); ++p) {
      for (int run = 0; run <= kRunsPerRound; ++run) {
        const auto begin = std::chrono::steady_clock::now();
        blocks.process(paths[p], replacing);
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
        if (run) runs[p].push_back(spent.count() / fastpath::ScenarioRun::frames());
      }
    }
  }
  std::vector<double> medians;
  for (std::vector<double>& r : runs) {
    std::nth_element(r.begin(), r.begin() + kRuns / 2, r.end());
    medians.push_back(r[kRuns / 2]);
  }
  return medians;
}

}  // namespace

int main(int argc, char** argv) {
  bool replacing = true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--accumulating") == 0) {
      replacing = false;
    } else {
      std::fprintf(stderr, "orbivane-fastpath-bench: unknown argument '%s' (usage: [--accumulating])\n", argv[i]);
      return 2;
    }
  }
  const bool avx2 = fastIsaSupported(FastIsa::kAvx2);
  std::vector<Path> paths = {Path::kReference, Path::kSse2};
  if (avx2) paths.push_back(Path::kAvx2);
  std::printf("ns per stereo frame, %s, median of %d runs of %d blocks of %d frames\n",
              replacing ? "replacing" : "accumulating", kRuns, fastpath::ScenarioRun::kBlocks, fastpath::kBlockFrames);
  std::printf("%-12s %10s %10s %10s\n", "scenario", "reference", "sse2", avx2 ? "avx2" : "(no avx2)");
  for (const fastpath::NamedScenario& row : fastpath::kScenarios) {
    std::printf("%-12s", row.name);
    for (double ns : nsPerFrame(row, paths, replacing)) std::printf(" %10.2f", ns);
    std::printf("\n");
  }
  return 0;
}
