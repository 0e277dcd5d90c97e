// Runs of blocks for measuring and verifying the fast pan path: random
// settings in range, 512-frame blocks at 44.1 kHz, the three LFOs "Sine" or
// any mix of waveforms.
#pragma once

#include <cstdint>
#include <vector>

#include "fast_pan.h"
#include "lfo.h"
#include "pan_block.h"
#include "xorshift.h"

namespace fastpath {

constexpr int kBlockFrames = 512;
constexpr float kRate = 44100.0f;  // Hz

enum class Scenario {
  kEarly,       // the first two minutes of a run: every frame its own t
  kLate,        // past 50 minutes: t advances once every 13 frames or more
  kCancelling,  // three equal LFOs a third of a period apart: m is rounding noise
};

using Random = Xorshift64;

struct ScenarioBlock {
  LfoSettings settings;
  int32_t start;
  float dryWet;
};

// Stored waveform values: 0 "Sine", 1/3 "Rectangle", 2/3 "Triangle", 1 "Exponential".
struct Waveforms {
  float value[kNumLfos];
};
constexpr Waveforms kSines = {{0.0f, 0.0f, 0.0f}};

inline ScenarioBlock scenarioBlock(Scenario scenario, Random& random, const Waveforms& waveforms = kSines) {
  const float* sine = waveforms.value;
  const bool cancelling = scenario == Scenario::kCancelling;
  float frequency[kNumLfos], amplitude[kNumLfos], phase[kNumLfos];
  for (int k = 0; k < kNumLfos; ++k) {
    frequency[k] = cancelling && k ? frequency[0] : random.unit();
    amplitude[k] = cancelling && k ? amplitude[0] : random.unit();
    phase[k] = cancelling ? static_cast<float>(k) / 3.0f : random.unit();
  }
  const uint32_t early = 44100u * 120u, late = 44100u * 3000u;
  const uint32_t start =
      scenario == Scenario::kLate ? late + random.next() % (2147483647u - late - kBlockFrames) : random.next() % early;
  return {makeLfoSettings(frequency, amplitude, phase, sine), static_cast<int32_t>(start), random.unit()};
}

inline std::vector<ScenarioBlock> makeBlocks(Scenario scenario, int count, uint64_t seed,
                                             const Waveforms& waveforms = kSines) {
  Random random(seed);
  std::vector<ScenarioBlock> blocks;
  for (int b = 0; b < count; ++b) blocks.push_back(scenarioBlock(scenario, random, waveforms));
  return blocks;
}

// Any settings in range, any count, common and uncommon rates, any amount;
// one block in eight with cancelling LFOs, some amplitudes exactly 0 or 1.
inline ScenarioBlock randomBlock(Random& random, float* rate, const Waveforms& waveforms = kSines) {
  static const float kRates[] = {44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f, 22050.0f, 8000.0f};
  const float* sine = waveforms.value;
  const bool cancelling = random.next() % 8 == 0;
  float frequency[kNumLfos], amplitude[kNumLfos], phase[kNumLfos];
  for (int k = 0; k < kNumLfos; ++k) {
    frequency[k] = cancelling && k ? frequency[0] : random.unit();
    amplitude[k] = cancelling && k ? amplitude[0] : random.next() % 8 ? random.unit() : random.next() % 2;
    phase[k] = cancelling ? static_cast<float>(k) / 3.0f : random.unit();
  }
  *rate = random.next() % 4 ? kRates[random.next() % 7] : 2000.0f + 198000.0f * random.unit();
  const uint32_t amount = random.next() % 8;
  return {makeLfoSettings(frequency, amplitude, phase, sine), static_cast<int32_t>(random.next()),
          amount == 0  ? 0.0f
          : amount < 3 ? 1.0f
                       : random.unit()};
}

inline std::vector<float> noise(int frames, uint64_t seed) {
  Random random(seed);
  std::vector<float> samples(static_cast<size_t>(frames));
  for (float& s : samples) s = random.sample();
  return samples;
}

struct NamedWaveforms {
  const char* name;
  Waveforms waveforms;
};
constexpr NamedWaveforms kWaveformMixes[] = {
    {"sine", kSines},
    {"rectangle", {{1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f}}},
    {"triangle", {{2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f}}},
    {"exponential", {{1.0f, 1.0f, 1.0f}}},
    {"rect+tri+exp", {{1.0f / 3.0f, 2.0f / 3.0f, 1.0f}}},
    {"sine+tri+exp", {{0.0f, 2.0f / 3.0f, 1.0f}}},
    {"sine+exp+exp", {{0.0f, 1.0f, 1.0f}}},
};

struct NamedScenario {
  const char* name;
  Scenario scenario;
  Waveforms waveforms;
};
// The early scenario with every waveform mix, then the others with sines.
constexpr NamedScenario kScenarios[] = {
    {"early", Scenario::kEarly, kSines},
    {"rectangle", Scenario::kEarly, kWaveformMixes[1].waveforms},
    {"triangle", Scenario::kEarly, kWaveformMixes[2].waveforms},
    {"exponential", Scenario::kEarly, kWaveformMixes[3].waveforms},
    {"rect+tri+exp", Scenario::kEarly, kWaveformMixes[4].waveforms},
    {"sine+tri+exp", Scenario::kEarly, kWaveformMixes[5].waveforms},
    {"sine+exp+exp", Scenario::kEarly, kWaveformMixes[6].waveforms},
    {"late", Scenario::kLate, kSines},
    {"cancelling", Scenario::kCancelling, kSines},
};

enum class Path { kReference, kSse2, kAvx2 };

// 64 blocks of one scenario and their input, processed by any path.
class ScenarioRun {
 public:
  static constexpr int kBlocks = 64;

  explicit ScenarioRun(Scenario scenario, const Waveforms& waveforms = kSines)
      : blocks(makeBlocks(scenario, kBlocks, 1, waveforms)),
        inL(noise(kBlockFrames, 2)),
        inR(noise(kBlockFrames, 3)),
        outL(kBlockFrames),
        outR(kBlockFrames) {}

  // Every block once, each from its own start.
  void process(Path path, bool replacing) {
    const std::atomic<float> rate{kRate};
    for (const ScenarioBlock& b : blocks) {
      int32_t counter = b.start;
      const std::atomic<float> amount{b.dryWet};
      const PanBlock block = {inL.data(), inR.data(), outL.data(), outR.data(), kBlockFrames,
                              replacing,  &counter,   &rate,       &amount};
      if (path == Path::kReference)
        processBlockReference(b.settings, block);
      else
        processBlockFast(b.settings, block, path == Path::kAvx2 ? FastIsa::kAvx2 : FastIsa::kSse2);
    }
  }

  static constexpr int frames() { return kBlocks * kBlockFrames; }

 private:
  std::vector<ScenarioBlock> blocks;
  std::vector<float> inL, inR, outL, outR;
};

}  // namespace fastpath
