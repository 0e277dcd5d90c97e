// A fresh Orbivane Plus instance from the built module at 44.1 kHz, and renders
// of it on our host's timeline. The input at a song frame depends on that frame
// alone, so renders from different start points hear the same music.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "bit_cast.h"
#include "plugin_fixture.h"
#include "plus_parameters.h"

namespace plus {

constexpr double kRate = 44100.0;  // Hz

// Uniform in [-1, 1) in steps of 2^-23, from the song frame.
inline float musicAt(int64_t frame, int channel) {
  uint64_t x = static_cast<uint64_t>(frame) * 2 + static_cast<uint64_t>(channel) + 0x9E3779B97F4A7C15ull;
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ull;
  x ^= x >> 33;
  return static_cast<float>(static_cast<int32_t>(x >> 40) - (1 << 23)) / 8388608.0f;
}

struct Render {
  std::vector<float> left, right;
  std::vector<double> songFrame;  // the timeline's position at each output frame
};

// `frames` frames in blocks of `block`, starting wherever the timeline is;
// input from musicAt, or the constants `dc` when dc is given.
inline Render render(vsthost::Plugin& plugin, int64_t frames, int block, const float* dc = nullptr) {
  Render out;
  std::vector<float> inL(static_cast<size_t>(block)), inR(inL.size()), outL(inL.size()), outR(inL.size());
  for (int64_t done = 0; done < frames;) {
    const int n = static_cast<int>(frames - done < block ? frames - done : block);
    // Blocks split at a loop's end, so the input is laid out frame by frame of the timeline.
    vsthost::Timeline probe = plugin.timeline();
    for (int i = 0; i < n; ++i) {
      const int64_t at = static_cast<int64_t>(probe.position());
      out.songFrame.push_back(probe.position());
      inL[static_cast<size_t>(i)] = dc ? dc[0] : musicAt(at, 0);
      inR[static_cast<size_t>(i)] = dc ? dc[1] : musicAt(at, 1);
      probe.advance(1);
    }
    float* in[2] = {inL.data(), inR.data()};
    float* o[2] = {outL.data(), outR.data()};
    plugin.processOnTimeline(in, o, n);
    out.left.insert(out.left.end(), outL.begin(), outL.begin() + n);
    out.right.insert(out.right.end(), outR.begin(), outR.begin() + n);
    done += n;
  }
  return out;
}

using bitcast::bits;

}  // namespace plus

class PlusTest : public ModuleTest<kPlusModule> {
 protected:
  void SetUp() override {
    ModuleTest<kPlusModule>::SetUp();
    plugin->setSampleRate(static_cast<float>(plus::kRate));
    plugin->timeline().sampleRate = plus::kRate;
  }
  std::unique_ptr<vsthost::Plugin> freshPlugin() {
    auto p = createPlugin();
    p->setSampleRate(static_cast<float>(plus::kRate));
    p->timeline().sampleRate = plus::kRate;
    return p;
  }
};
