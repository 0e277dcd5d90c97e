// Audio blocks for driving a plug-in as a host does: stereo channels that sit
// between guard zones, so a block that writes outside its frames is caught in
// every build and one that reads outside them is caught by AddressSanitizer.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bit_cast.h"
#include "xorshift.h"

#if defined(__SANITIZE_ADDRESS__)
#define AUDIO_BLOCKS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AUDIO_BLOCKS_ASAN 1
#endif
#endif
#ifdef AUDIO_BLOCKS_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace audio {

// Deterministic white noise: sample() is uniform in [-1, 1) in steps of 2^-23.
using Noise = Xorshift64;

inline bool isSubnormal(float value) { return std::fpclassify(value) == FP_SUBNORMAL; }

// One channel of up to `capacity` frames with a guard zone on either side of
// the frames of the current block.
class GuardedChannel {
 public:
  static constexpr int kGuard = 64;  // frames
  static constexpr uint32_t kCanary = 0x7FA5A5A5u;  // a NaN that no arithmetic produces

  explicit GuardedChannel(int capacity) : storage(static_cast<size_t>(capacity) + 2 * kGuard) { setFrames(0); }
  ~GuardedChannel() { unpoison(); }
  GuardedChannel(const GuardedChannel&) = delete;
  GuardedChannel& operator=(const GuardedChannel&) = delete;

  int capacity() const { return static_cast<int>(storage.size()) - 2 * kGuard; }
  int frames() const { return count; }
  float* data() { return storage.data() + kGuard; }
  const float* data() const { return storage.data() + kGuard; }

  // Lays out a block of n frames (n <= capacity) with fresh canaries around it.
  void setFrames(int n) {
    unpoison();
    count = n;
    for (float& sample : storage) std::memcpy(&sample, &kCanary, sizeof(kCanary));
    poison();
  }

  bool guardsIntact() {
    unpoison();
    bool intact = true;
    for (size_t i = 0; i < storage.size(); ++i) {
      const bool guard = i < static_cast<size_t>(kGuard) || i >= static_cast<size_t>(kGuard + count);
      if (guard && bitcast::bits(storage[i]) != kCanary) intact = false;
    }
    poison();
    return intact;
  }

 private:
  void poison() {
#ifdef AUDIO_BLOCKS_ASAN
    ASAN_POISON_MEMORY_REGION(storage.data(), kGuard * sizeof(float));
    ASAN_POISON_MEMORY_REGION(data() + count, (storage.size() - kGuard - count) * sizeof(float));
#endif
  }
  void unpoison() {
#ifdef AUDIO_BLOCKS_ASAN
    ASAN_UNPOISON_MEMORY_REGION(storage.data(), storage.size() * sizeof(float));
#endif
  }

  std::vector<float> storage;
  int count = 0;
};

// Two input and two output channels, separate or in place (each output the
// same memory as its channel's input).
class StereoBlock {
 public:
  explicit StereoBlock(int capacity) : inL(capacity), inR(capacity), outL(capacity), outR(capacity) {}

  // Lays out n frames; the caller fills the inputs, separate outputs hold `outValue`.
  void prepare(int n, bool inPlace, float outValue = 0.0f) {
    place = inPlace;
    for (GuardedChannel* c : {&inL, &inR, &outL, &outR}) c->setFrames(n);
    for (int i = 0; i < n; ++i) outL.data()[i] = outR.data()[i] = outValue;
  }
  void fillInputs(Noise& noise) {
    for (int i = 0; i < frames(); ++i) {
      inL.data()[i] = noise.sample();
      inR.data()[i] = noise.sample();
    }
  }
  // The output samples' bits, interleaved left, right.
  void appendOutputBits(std::vector<uint32_t>& bits) {
    for (int i = 0; i < frames(); ++i) {
      bits.push_back(bitcast::bits(outLeft()[i]));
      bits.push_back(bitcast::bits(outRight()[i]));
    }
  }
  float* left() { return inL.data(); }
  float* right() { return inR.data(); }
  float** inputs() {
    in[0] = inL.data();
    in[1] = inR.data();
    return in;
  }
  float** outputs() {
    out[0] = place ? inL.data() : outL.data();
    out[1] = place ? inR.data() : outR.data();
    return out;
  }
  const float* outLeft() { return outputs()[0]; }
  const float* outRight() { return outputs()[1]; }
  int frames() const { return inL.frames(); }
  bool guardsIntact() {
    bool intact = true;
    for (GuardedChannel* c : {&inL, &inR, &outL, &outR}) intact = c->guardsIntact() && intact;
    return intact;
  }

 private:
  GuardedChannel inL, inR, outL, outR;
  bool place = false;
  float* in[2] = {nullptr, nullptr};
  float* out[2] = {nullptr, nullptr};
};

// One block through the routine a test chose: process adds onto the outputs,
// processReplacing overwrites them. For our host library's plug-ins and for
// effect objects alike.
template <class Plugin>
void processBlock(Plugin& plugin, bool accumulate, float** in, float** out, int32_t frames) {
  if (accumulate)
    plugin.process(in, out, frames);
  else
    plugin.processReplacing(in, out, frames);
}

// Lays out n frames of noise from `seed` with separate outputs.
inline void fillNoise(StereoBlock& block, int n, uint64_t seed) {
  Noise noise(seed);
  block.prepare(n, false);
  block.fillInputs(noise);
}

// The output bits of one replacing block of n frames of noise from `seed`.
template <class Plugin>
std::vector<uint32_t> noiseResponse(Plugin& plugin, int n, uint64_t seed) {
  StereoBlock block(n);
  fillNoise(block, n, seed);
  plugin.processReplacing(block.inputs(), block.outputs(), n);
  std::vector<uint32_t> bits;
  block.appendOutputBits(bits);
  return bits;
}

}  // namespace audio
