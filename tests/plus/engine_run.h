// A Plus engine driven as a format adapter drives it: settings as normalised
// values, stereo blocks of any split, a timeline or none.
#pragma once

#include <cstdint>
#include <vector>

#include "audio_blocks.h"
#include "plus_engine.h"

namespace {

struct Settings {
  float values[kNumPlusParams];
  Settings() {
    for (int i = 0; i < kNumPlusParams; ++i) values[i] = kPlusParameters[i].defaultValue;
  }
  Settings& set(int index, float value) {
    values[index] = value;
    return *this;
  }
};

struct Stereo {
  std::vector<float> left, right;
  explicit Stereo(size_t frames) : left(frames), right(frames) {}
};

Stereo noise(size_t frames, uint64_t seed) {
  audio::Noise n(seed);
  Stereo s(frames);
  for (size_t i = 0; i < frames; ++i) {
    s.left[i] = n.sample();
    s.right[i] = n.sample();
  }
  return s;
}

// Runs `in` through a fresh engine in blocks; settings switch to `later` at frame `switchAt`.
Stereo run(PlusIsa isa, const Stereo& in, const Settings& first, const Settings& later, size_t switchAt,
           const std::vector<int>& blocks, const PlusTimeline* time) {
  PlusEngine engine;
  engine.setIsa(isa);
  Stereo out(in.left.size());
  size_t done = 0;
  for (size_t b = 0; done < in.left.size(); ++b) {
    size_t n = static_cast<size_t>(blocks[b % blocks.size()]);
    if (done < switchAt && done + n > switchAt) n = switchAt - done;
    if (done + n > in.left.size()) n = in.left.size() - done;
    PlusTimeline t;
    if (time) {
      t = *time;
      t.samplePosition += static_cast<double>(done);
      t.beats += static_cast<double>(done) * t.tempo / 60.0 / 44100.0;
    }
    engine.process(done < switchAt ? first.values : later.values, time ? &t : nullptr, &in.left[done],
                   &in.right[done], &out.left[done], &out.right[done], static_cast<int32_t>(n), true);
    done += n;
  }
  return out;
}

}  // namespace
