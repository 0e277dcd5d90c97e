// orbivane-law-table: every pan law of the built Orbivane Plus module
// measured from renders: a mono noise source (the same on both inputs) held
// at 201 pan positions from hard left to hard right, the power L^2 + R^2 and
// the mono sum L + R of the output against the source's, and the worst
// deviation of each from its value at the centre. Prints the README's table.
//   orbivane-law-table [--plugin orbivane-plus.so]
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "plus_parameters.h"
#include "vst_host.h"

namespace {

constexpr float kRate = 44100.0f;
constexpr int kSettle = 256, kMeasured = 8192;  // frames per position
constexpr int kPositions = 201;

struct Row {
  const char* name;
  int law;
  int panMode;
};

struct Levels {
  double power, monoSum;  // dB against the source's
};

// Uniform noise in [-1/2, 1/2), the same for every position.
std::vector<float> sourceNoise(int frames) {
  std::vector<float> x(static_cast<size_t>(frames));
  uint32_t state = 12345u;
  for (float& v : x) {
    state = state * 1664525u + 1013904223u;
    v = static_cast<float>(state >> 8) / 16777216.0f - 0.5f;
  }
  return x;
}

// The position is one rectangle LFO held flat at +1 (phase 90 degrees) or -1
// (270 degrees), scaled by the depth; the smoothing is 0, so it holds at once.
Levels measure(vsthost::Plugin& plugin, const Row& row, double position, const std::vector<float>& source) {
  plugin.setParameter(kWaveform1, 1.0f / 3);
  plugin.setParameter(kFrequency1, 0.0f);
  plugin.setParameter(kAmplitude1, 1.0f);
  plugin.setParameter(kAmplitude2, 0.0f);
  plugin.setParameter(kAmplitude3, 0.0f);
  plugin.setParameter(kPhase1, position < 0.0 ? 0.75f : 0.25f);
  plugin.setParameter(kDepth, static_cast<float>(std::fabs(position)));
  plugin.setParameter(kPanLaw, valueFromChoice(row.law, kNumPanLaws));
  plugin.setParameter(kPanMode, valueFromChoice(row.panMode, kNumPanModes));
  plugin.setParameter(kSmoothing, 0.0f);
  plugin.setParameter(kDryWet, 1.0f);
  std::vector<float> inL(source), inR(source), outL(source.size()), outR(source.size());
  float* in[2] = {inL.data(), inR.data()};
  float* out[2] = {outL.data(), outR.data()};
  plugin.processReplacing(in, out, static_cast<VstInt32>(source.size()));
  double source2 = 0.0, power = 0.0, sum = 0.0;
  for (size_t i = kSettle; i < source.size(); ++i) {
    const double x = source[i], l = outL[i], r = outR[i];
    source2 += x * x;
    power += l * l + r * r;
    sum += (l + r) * (l + r);
  }
  return {10.0 * std::log10(power / (2.0 * source2)), 10.0 * std::log10(sum / (4.0 * source2))};
}

std::string decibels(double db) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f dB", std::fabs(db) < 0.005 ? 0.0 : db);
  return text;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "orbivane-law-table: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path = vsthost::modulePathBeside("orbivane-plus");
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc)
      path = argv[++i];
    else
      return fail(std::string("unknown argument ") + argv[i] + " (usage: orbivane-law-table [--plugin MODULE])");
  }
  std::string error;
  auto module = vsthost::Module::load(path, &error);
  if (!module) return fail(path + ": " + error);

  const Row rows[] = {
      {kPanLawNames[kPanLawLinear], kPanLawLinear, kPanAmplitude},
      {kPanLawNames[kPanLawBalance], kPanLawBalance, kPanAmplitude},
      {kPanLawNames[kPanLawConstantPower], kPanLawConstantPower, kPanAmplitude},
      {kPanLawNames[kPanLawConstantPowerUnity], kPanLawConstantPowerUnity, kPanAmplitude},
      {"Pan Mode Delay (0.6 ms)", kPanLawBalance, kPanDelay},
  };
  const std::vector<float> source = sourceNoise(kSettle + kMeasured);
  std::printf("| law | power at the centre | power, lowest to highest | worst power deviation | "
              "mono sum at the centre | mono sum, lowest to highest | worst mono sum deviation |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    auto plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &error);
    if (!plugin || plugin->effect()->uniqueID != 0x4F726250 || plugin->effect()->numParams != kNumPlusParams)
      return fail(path + ": not this build's Orbivane Plus");
    plugin->setSampleRate(kRate);
    plugin->setBlockSize(kSettle + kMeasured);
    plugin->dispatch(effMainsChanged, 0, 1);
    std::vector<Levels> levels;
    for (int k = 0; k < kPositions; ++k) {
      const double position = (k - (kPositions - 1) / 2) / static_cast<double>((kPositions - 1) / 2);
      levels.push_back(measure(*plugin, row, position, source));
    }
    const Levels centre = levels[(kPositions - 1) / 2];
    double lowPower = 1e9, highPower = -1e9, lowSum = 1e9, highSum = -1e9, worstPower = 0.0, worstSum = 0.0;
    for (const Levels& l : levels) {
      lowPower = std::fmin(lowPower, l.power);
      highPower = std::fmax(highPower, l.power);
      lowSum = std::fmin(lowSum, l.monoSum);
      highSum = std::fmax(highSum, l.monoSum);
      if (std::fabs(l.power - centre.power) > std::fabs(worstPower)) worstPower = l.power - centre.power;
      if (std::fabs(l.monoSum - centre.monoSum) > std::fabs(worstSum)) worstSum = l.monoSum - centre.monoSum;
    }
    std::printf("| %s | %s | %s to %s | %s | %s | %s to %s | %s |\n", row.name, decibels(centre.power).c_str(),
                decibels(lowPower).c_str(), decibels(highPower).c_str(), decibels(worstPower).c_str(),
                decibels(centre.monoSum).c_str(), decibels(lowSum).c_str(), decibels(highSum).c_str(),
                decibels(worstSum).c_str());
    plugin->dispatch(effMainsChanged, 0, 0);
  }
  return 0;
}
