// orbivane-render-digest: renders seeded noise through the built plug-in module
// as a host does (44.1 kHz, 512-frame blocks, processReplacing and process in
// turn), for each waveform mix with the fresh program's rates and depths, and
// prints one digest of the output bits per second of audio. Two builds that
// print the same lines gave the same samples; a differing line points at the
// second that differs. A plain program, so that it runs under wine as well.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "arguments.h"
#include "bit_cast.h"
#include "parameter_index.h"
#include "scenarios.h"
#include "vst_host.h"

namespace {

constexpr int kRate = 44100;  // Hz
constexpr int kBlock = 512;   // frames

// FNV-1a over the bits of each sample.
struct Digest {
  uint64_t value = 0xcbf29ce484222325ull;
  void add(float x) {
    uint32_t bits = bitcast::bits(x);
    for (int byte = 0; byte < 4; ++byte, bits >>= 8) value = (value ^ (bits & 0xffu)) * 0x100000001b3ull;
  }
};

const char* kUsage = "usage: orbivane-render-digest [--seconds N] [--plugin PATH]\n";

int usage(const std::string& problem) {
  std::fprintf(stderr, "orbivane-render-digest: %s\n", problem.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  long seconds = 600;
  std::string path = vsthost::defaultModulePath();
  std::vector<cli::Argument> args;
  const std::string problem =
      cli::splitArguments({argv + 1, argv + argc}, {"--help"}, {"--seconds", "--plugin"}, &args);
  if (!problem.empty()) return usage(problem);
  for (const cli::Argument& a : args) {
    if (a.option == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a.option.empty()) return usage("unexpected '" + a.value + "'");
    if (a.option == "--plugin") {
      path = a.value;
      continue;
    }
    char* end = nullptr;
    seconds = std::strtol(a.value.c_str(), &end, 10);
    if (end == a.value.c_str() || *end || seconds < 1 || seconds > 100000)
      return usage("--seconds wants a whole number from 1 to 100000, not '" + a.value + "'");
  }
  std::string error;
  const auto module = vsthost::Module::load(path, &error);
  if (!module) {
    std::fprintf(stderr, "orbivane-render-digest: %s\n", error.c_str());
    return 1;
  }
  const std::vector<float> inL = fastpath::noise(kRate, 2), inR = fastpath::noise(kRate, 3);
  std::vector<float> outL(kRate, 0.25f), outR(kRate, 0.25f);
  for (const fastpath::NamedWaveforms& mix : fastpath::kWaveformMixes) {
    auto plugin = vsthost::Plugin::create(*module, {}, &error);
    if (!plugin) {
      std::fprintf(stderr, "orbivane-render-digest: %s\n", error.c_str());
      return 1;
    }
    plugin->setSampleRate(static_cast<float>(kRate));
    for (int k = 0; k < kNumLfos; ++k) plugin->setParameter(lfoParameter(k, kWaveform1), mix.waveforms.value[k]);
    plugin->setParameter(kDryWet, 0.8f);
    bool replacing = true;
    for (long second = 0; second < seconds; ++second) {
      Digest digest;
      for (int done = 0; done < kRate; done += kBlock, replacing = !replacing) {
        const int frames = kRate - done < kBlock ? kRate - done : kBlock;
        float* in[2] = {const_cast<float*>(inL.data()) + done, const_cast<float*>(inR.data()) + done};
        float* out[2] = {outL.data() + done, outR.data() + done};
        if (replacing)
          plugin->processReplacing(in, out, frames);
        else
          plugin->process(in, out, frames);
        for (int i = done; i < done + frames; ++i) {
          digest.add(outL[i]);
          digest.add(outR[i]);
          outL[i] = outR[i] = 0.25f;
        }
      }
      std::printf("%s %ld %016" PRIx64 "\n", mix.name, second, digest.value);
    }
  }
  return 0;
}
