#include "demo_signal.h"

#include <cmath>
#include <cstdint>

namespace render {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A soft A minor 9 chord under short bursts of pink-ish noise, four a second.
// Peaks stay below 0.5, so even a full pan (gain 2) does not clip.
class DemoSignal : public AudioSource {
 public:
  int channels() const override { return 2; }
  int sampleRate() const override { return kDemoSampleRate; }
  int64_t frames() const override { return kFrames; }
  std::string name() const override { return "built-in demo"; }

  int64_t read(float* interleaved, int64_t count) override {
    int64_t done = 0;
    for (; done < count && position_ < kFrames; ++done, ++position_) {
      const float sample = static_cast<float>(next(position_));
      interleaved[2 * done] = sample;
      interleaved[2 * done + 1] = sample;
    }
    return done;
  }

 private:
  static constexpr int64_t kFrames = int64_t{kDemoSampleRate} * kDemoSeconds;

  double next(int64_t frame) {
    const double t = static_cast<double>(frame) / kDemoSampleRate;  // s
    const double end = static_cast<double>(kDemoSeconds);
    const double fade = std::fmin(1.0, std::fmin(t / 0.05, (end - t) / 0.5));  // 50 ms in, 500 ms out

    static const double kChord[] = {110.0, 164.814, 220.0, 261.626, 391.995, 493.883};  // Hz
    double chord = 0.0;
    for (double f : kChord)
      for (int harmonic = 1; harmonic <= 3; ++harmonic)
        chord += std::sin(kTwoPi * f * harmonic * t) / (harmonic * harmonic);
    const double swell = 0.75 + 0.25 * std::sin(kTwoPi * 0.25 * t);
    chord *= 0.045 * swell * std::fmin(1.0, t / 0.6);

    // Three one-pole low-passes of white noise, summed: a slope close to pink.
    const double white = nextNoise();
    low1_ = 0.997 * low1_ + 0.029 * white;
    low2_ = 0.963 * low2_ + 0.097 * white;
    low3_ = 0.57 * low3_ + 0.44 * white;
    const double pink = low1_ + low2_ + low3_ + 0.19 * white;
    const double sinceBurst = std::fmod(t, 0.25);  // s
    const double burst = 0.22 * std::exp(-sinceBurst / 0.03);

    return fade * (chord + burst * pink);
  }

  // Uniform in -1..1 from a fixed-seed xorshift, the same on every run.
  double nextNoise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<double>(noise_) / 2147483648.0 - 1.0;
  }

  int64_t position_ = 0;
  uint32_t noise_ = 0x2545F491u;
  double low1_ = 0.0, low2_ = 0.0, low3_ = 0.0;
};

}  // namespace

std::unique_ptr<AudioSource> demoSignal() { return std::unique_ptr<AudioSource>(new DemoSignal()); }

}  // namespace render
