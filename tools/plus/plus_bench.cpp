// orbivane-plus-bench: the Plus engine on each instruction set this processor
// has, beside the classic fast path on the fresh program, in ns per stereo
// frame (median of 42 runs of 64 blocks of 512 frames at 44.1 kHz, the paths
// taking turns so that a busy machine slows all alike).
// A plain program, so that it runs under wine as well.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "fast_pan.h"
#include "plus_engine.h"
#include "xorshift.h"

namespace {

constexpr int kFrames = 512;
constexpr int kBlocks = 64;
constexpr double kRate = 44100.0;  // Hz
constexpr int kRounds = 14;
constexpr int kRunsPerRound = 3;

// The same seeded sequence in every run and build.
constexpr uint64_t kSeed = 88172645463325252ull;

struct Buffers {
  std::vector<float> inL, inR, outL, outR;
  Buffers() : inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames) {
    Xorshift64 r(kSeed);
    for (int i = 0; i < kFrames; ++i) inL[i] = 2.0f * r.unit() - 1.0f, inR[i] = 2.0f * r.unit() - 1.0f;
  }
};

enum class Scenario { kFresh, kMixed, kGliding, kBassBoth, kBassDelay };

// One run: kBlocks blocks through a Plus engine that lives across runs.
class PlusRun {
 public:
  PlusRun(Scenario scenario, PlusIsa isa) : scenario(scenario) {
    engine.setIsa(isa);
    engine.setSampleRate(kRate);
    for (int i = 0; i < kNumPlusParams; ++i) values[i] = kPlusParameters[i].defaultValue;
    if (scenario == Scenario::kMixed || scenario == Scenario::kGliding) {
      Xorshift64 r(kSeed);
      for (int i = 0; i < kFirstPlusParams; ++i) values[i] = r.unit();
      values[kSmoothing] = 0.02f;
    }
    // The fresh program with the crossover at 120 Hz and delay panning, beside the amplitude pan or instead of it.
    if (scenario == Scenario::kBassBoth || scenario == Scenario::kBassDelay) {
      values[kBassMono] = 0.3f;
      values[kPanMode] = valueFromChoice(scenario == Scenario::kBassBoth ? kPanBoth : kPanDelay, kNumPanModes);
    }
    time.playing = time.hasBeats = time.hasTempo = scenario == Scenario::kMixed;
    time.tempo = 128.0;
  }
  void operator()() {
    for (int b = 0; b < kBlocks; ++b) {
      if (scenario == Scenario::kGliding) values[kDepth] = (b & 1) ? 0.25f : 0.75f;
      time.beats = time.samplePosition * time.tempo / 60.0 / kRate;
      engine.process(values, &time, io.inL.data(), io.inR.data(), io.outL.data(), io.outR.data(), kFrames, true);
      time.samplePosition += kFrames;
    }
  }

 private:
  Scenario scenario;
  PlusEngine engine;
  float values[kNumPlusParams];
  PlusTimeline time;
  Buffers io;
};

class ClassicRun {
 public:
  explicit ClassicRun(FastIsa isa) : isa(isa) {
    const float f[3] = {0.09f, 0.13f, 0.27f}, a[3] = {0.4f, 0.3f, 0.2f}, zero[3] = {0, 0, 0};
    settings = makeLfoSettings(f, a, zero, zero);
  }
  void operator()() {
    for (int b = 0; b < kBlocks; ++b) {
      const PanBlock block = {io.inL.data(), io.inR.data(), io.outL.data(), io.outR.data(), kFrames, true,
                              &counter,      &rate,         &amount};
      processBlockFast(settings, block, isa);
    }
  }

 private:
  FastIsa isa;
  LfoSettings settings;
  int32_t counter = 0;
  float rate = static_cast<float>(kRate), amount = 1.0f;
  Buffers io;
};

std::vector<double> medians(std::vector<std::function<void()>>& paths) {
  std::vector<std::vector<double>> runs(paths.size());
  for (int round = 0; round < kRounds; ++round) {
    for (size_t p = 0; p < paths.size(); ++p) {
      for (int run = 0; run <= kRunsPerRound; ++run) {
        const auto begin = std::chrono::steady_clock::now();
        paths[p]();
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - begin;
        if (run) runs[p].push_back(spent.count() / (kBlocks * kFrames));
      }
    }
  }
  std::vector<double> result;
  for (std::vector<double>& r : runs) {
    std::nth_element(r.begin(), r.begin() + r.size() / 2, r.end());
    result.push_back(r[r.size() / 2]);
  }
  return result;
}

}  // namespace

int main() {
  const bool avx2 = plusIsaSupported(PlusIsa::kAvx2) && fastIsaSupported(FastIsa::kAvx2);
  std::printf("ns per stereo frame, replacing, median of %d runs of %d blocks of %d frames\n", kRounds * kRunsPerRound,
              kBlocks, kFrames);
  std::printf("%-28s %10s %10s %10s\n", "", "scalar", "sse2", avx2 ? "avx2" : "(no avx2)");
  struct Row {
    const char* name;
    Scenario scenario;
  };
  const Row rows[] = {{"plus fresh program, stopped", Scenario::kFresh},
                      {"plus random settings, rolling", Scenario::kMixed},
                      {"plus depth gliding", Scenario::kGliding},
                      {"plus fresh, bass mono + both", Scenario::kBassBoth},
                      {"plus fresh, bass mono + delay", Scenario::kBassDelay}};
  std::vector<std::function<void()>> classic = {ClassicRun(FastIsa::kSse2)};
  if (avx2) classic.push_back(ClassicRun(FastIsa::kAvx2));
  std::printf("%-28s %10s", "classic fresh program", "-");
  for (double ns : medians(classic)) std::printf(" %10.2f", ns);
  std::printf("\n");
  for (const Row& row : rows) {
    std::vector<std::function<void()>> paths;
    for (PlusIsa isa : {PlusIsa::kScalar, PlusIsa::kSse2, PlusIsa::kAvx2}) {
      if (isa == PlusIsa::kAvx2 && !avx2) continue;
      auto run = std::make_shared<PlusRun>(row.scenario, isa);  // the engine holds atomics: not copied
      paths.push_back([run] { (*run)(); });
    }
    std::printf("%-28s", row.name);
    for (double ns : medians(paths)) std::printf(" %10.2f", ns);
    std::printf("\n");
  }
  return 0;
}
