// orbivane-plus-bench: the Plus engine on each instruction set this processor
// has, beside the classic fast path on the fresh program, in ns per stereo
// frame (median of 42 runs of 64 blocks of 512 frames at 44.1 kHz, the paths
// taking turns so that a busy machine slows all alike): the fresh program,
// random settings, every factory program, and settings that take the parts
// of the audio path away one by one (--parts), to show where the time goes.
// A plain program, so that it runs under wine as well.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fast_pan.h"
#include "plus_engine.h"
#include "plus_programs.h"
#include "xorshift.h"

namespace {

constexpr int kFrames = 512;
constexpr int kBlocks = 64;
constexpr double kRate = 44100.0;  // Hz
constexpr int kRounds = 14;
// 14 rounds of 3 timed runs give the 42 values behind each median.
constexpr int kRunsPerRound = 3;

// The same seeded sequence in every run and build.
constexpr uint64_t kSeed = 88172645463325252ull;

// Left and right draw alternately from one sequence, so the two channels carry different noise,
// while each Buffers object starts from the same seed and holds the same input.
struct Buffers {
  std::vector<float> inL, inR, outL, outR;
  Buffers() : inL(kFrames), inR(kFrames), outL(kFrames), outR(kFrames) {
    Xorshift64 r(kSeed);
    for (int i = 0; i < kFrames; ++i) inL[i] = 2.0f * r.unit() - 1.0f, inR[i] = 2.0f * r.unit() - 1.0f;
  }
};

// What a row runs: its parameter values, whether the transport rolls, and
// whether Depth glides in every block.
struct Setting {
  float values[kNumPlusParams];
  bool rolling = false;
  bool gliding = false;
};

Setting programSetting(int program, bool rolling) {
  Setting s;
  const PlusProgram p = factoryProgram(program);
  std::memcpy(s.values, p.values, sizeof s.values);
  s.rolling = rolling;
  return s;
}

// Every parameter of the first edition drawn at random (the mix-safety stages
// stay off), 20 ms of smoothing; draw n of the sequence.
Setting randomSetting(int n, bool rolling) {
  Setting s;
  for (int i = 0; i < kNumPlusParams; ++i) s.values[i] = kPlusParameters[i].defaultValue;
  Xorshift64 r(kSeed);
  for (int d = 0; d <= n; ++d)
    for (int i = 0; i < kFirstPlusParams; ++i) s.values[i] = r.unit();
  s.values[kSmoothing] = 0.02f;
  s.rolling = rolling;
  return s;
}

// The fresh program with the crossover at 120 Hz and delay panning, beside the
// amplitude pan (both) or instead of it.
Setting bassMonoSetting(int panMode) {
  Setting s = programSetting(0, false);
  s.values[kBassMono] = 0.3f;
  s.values[kPanMode] = valueFromChoice(panMode, kNumPanModes);
  return s;
}

// One run: kBlocks blocks through a Plus engine that lives across runs.
class PlusRun {
 public:
  PlusRun(const Setting& setting, PlusIsa isa) : setting(setting) {
    engine.setIsa(isa);
    engine.setSampleRate(kRate);
    time.playing = time.hasBeats = time.hasTempo = setting.rolling;
    time.tempo = 128.0;
  }
  void operator()() {
    for (int b = 0; b < kBlocks; ++b) {
      if (setting.gliding) setting.values[kDepth] = (b & 1) ? 0.25f : 0.75f;
      time.beats = time.samplePosition * time.tempo / 60.0 / kRate;
      engine.process(setting.values, &time, io.inL.data(), io.inR.data(), io.outL.data(), io.outR.data(), kFrames,
                     true);
      time.samplePosition += kFrames;
    }
  }

 private:
  Setting setting;
  PlusEngine engine;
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
    const std::atomic<float> liveRate{rate}, liveAmount{amount};
    for (int b = 0; b < kBlocks; ++b) {
      const PanBlock block = {io.inL.data(), io.inR.data(), io.outL.data(), io.outR.data(), kFrames, true,
                              &counter,      &liveRate,     &liveAmount};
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

// Times each path in turn and returns one median per path, in the order given, in nanoseconds per
// stereo frame. The paths keep their state between calls.
std::vector<double> medians(std::vector<std::function<void()>>& paths) {
  std::vector<std::vector<double>> runs(paths.size());
  for (int round = 0; round < kRounds; ++round) {
    for (size_t p = 0; p < paths.size(); ++p) {
      // Four runs a turn, of which run 0 is not recorded: it brings the path's code and data back
      // into the caches after another path has used them.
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
    // Only the middle element need be in place, so no full sort. With 42 values this picks index
    // 21, the upper of the two middle ones.
    std::nth_element(r.begin(), r.begin() + r.size() / 2, r.end());
    result.push_back(r[r.size() / 2]);
  }
  return result;
}

// The parts of the audio path, added one at a time: the rows' differences are
// their costs.
std::vector<std::pair<std::string, Setting>> partRows() {
  const auto make = [](int lfos, int waveform, int law, bool gliding) {
    Setting s = programSetting(0, false);
    for (int k = 0; k < kNumLfos; ++k) {
      s.values[lfoParameter(k, kAmplitude1)] = k < lfos ? 0.3f : 0.0f;
      s.values[lfoParameter(k, kWaveform1)] = valueFromChoice(waveform, kNumWaveforms);
    }
    s.values[kPanLaw] = panLawValue(static_cast<PanLaw>(law));
    s.gliding = gliding;
    return s;
  };
  return {{"no LFO, linear law", make(0, kSine, kPanLawLinear, false)},
          {"1 triangle, linear", make(1, kTriangle, kPanLawLinear, false)},
          {"1 sine, linear", make(1, kSine, kPanLawLinear, false)},
          {"3 sines, linear", make(3, kSine, kPanLawLinear, false)},
          {"3 sines, constant power", make(3, kSine, kPanLawConstantPower, false)},
          {"3 sines, power, gliding", make(3, kSine, kPanLawConstantPower, true)},
          {"1 exponential, linear", make(1, kExponential, kPanLawLinear, false)},
          {"3 exponentials, power", make(3, kExponential, kPanLawConstantPower, false)}};
}

void runRow(const std::string& name, const Setting& setting, bool avx2) {
  std::vector<std::function<void()>> paths;
  for (PlusIsa isa : {PlusIsa::kScalar, PlusIsa::kSse2, PlusIsa::kAvx2}) {
    if (isa == PlusIsa::kAvx2 && !avx2) continue;
    auto run = std::make_shared<PlusRun>(setting, isa);  // the engine holds atomics: not copied
    paths.push_back([run] { (*run)(); });
  }
  std::printf("%-40s", name.c_str());
  for (double ns : medians(paths)) std::printf(" %10.2f", ns);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const bool parts = argc == 2 && std::strcmp(argv[1], "--parts") == 0;
  if (argc > 1 && !parts) {
    std::fprintf(stderr, "orbivane-plus-bench: unknown argument \"%s\" (the only one is --parts)\n",
                 argc > 2 && std::strcmp(argv[1], "--parts") == 0 ? argv[2] : argv[1]);
    return 2;
  }
  const bool avx2 = plusIsaSupported(PlusIsa::kAvx2) && fastIsaSupported(FastIsa::kAvx2);
  std::printf("ns per stereo frame, replacing, median of %d runs of %d blocks of %d frames\n", kRounds * kRunsPerRound,
              kBlocks, kFrames);
  std::printf("%-40s %10s %10s %10s\n", "", "scalar", "sse2", avx2 ? "avx2" : "(no avx2)");
  std::vector<std::function<void()>> classic = {ClassicRun(FastIsa::kSse2)};
  if (avx2) classic.push_back(ClassicRun(FastIsa::kAvx2));
  std::printf("%-40s %10s", "classic fresh program", "-");
  for (double ns : medians(classic)) std::printf(" %10.2f", ns);
  std::printf("\n");
  if (parts) {
    for (const auto& row : partRows()) runRow(row.first, row.second, avx2);
    return 0;
  }
  runRow("plus fresh program, stopped", programSetting(0, false), avx2);
  for (int n = 0; n < 4; ++n)
    runRow("plus random settings " + std::to_string(n + 1) + ", rolling", randomSetting(n, true), avx2);
  Setting gliding = randomSetting(0, false);
  gliding.gliding = true;
  runRow("plus depth gliding, random settings 1", gliding, avx2);
  runRow("plus fresh, bass mono + both", bassMonoSetting(kPanBoth), avx2);
  runRow("plus fresh, bass mono + delay", bassMonoSetting(kPanDelay), avx2);
  for (int p = 0; p < kNumPrograms; ++p)
    runRow("program " + std::to_string(p) + " " + factoryProgram(p).name + ", rolling", programSetting(p, true), avx2);
  return 0;
}
