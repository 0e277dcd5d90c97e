// The Plus edition's mix-safety stages around the pan kernel, one frame at a
// time in plain double arithmetic (no library call, no fused multiply-add),
// so that every build gives the same bits: a crossover that keeps the bass
// out of the pan, a fractional delay for delay panning, an attack detector
// for the transient hold and the correlation meter's sums.
#pragma once

#include <cstdint>

#include "plus_kernel_types.h"

// A ramp's value at frame i of the chunk it was handed for, as the kernel takes it.
inline double rampAt(const KernelRamp& r, int i) {
  const double e = r.elapsed + static_cast<double>(i);
  return e < r.length ? r.start + e * r.step : r.target;
}

// Fourth-order Linkwitz-Riley crossover: the low band is two cascaded
// second-order Butterworth low-passes, the high band the second-order
// allpass of the same poles less the low band, so that low + high is that
// allpass (flat magnitude). Coefficients from the bilinear transform
// prewarped at the crossover frequency.
struct CrossoverCoefficients {
  double lowB0 = 0.0, lowA1 = 0.0, lowA2 = 0.0;  // low-pass: b1 = 2 b0, b2 = b0
  // The allpass is (a2 + a1 z^-1 + z^-2) / (1 + a1 z^-1 + a2 z^-2) with the same a1, a2.
  void design(double hz, double sampleRate);
};

// Both channels' crossover, the two side by side in one vector where the
// processor has one (the same operations per lane, so the same bits).
struct Crossover {
  // Direct form II: the last two frames' states of the two sections (the
  // allpass shares the first's), per channel.
  double u1[2] = {}, u2[2] = {}, v1[2] = {}, v2[2] = {};
  void reset() { *this = Crossover(); }
  // Resets a state that a non-finite input spoilt, which would ring for ever.
  void recover();
  // Frames 0 .. n - 1 at fixed coefficients: the kernel's input
  // b high + (1 - b) x (as floats) and the low band that joins after the pan,
  // b (low + s (mid - low)) with mid the channels' mean, for the ramps b
  // (amount) and s (sum) at frames first .. first + n - 1.
  void run(const CrossoverCoefficients& c, const KernelRamp& amount, const KernelRamp& sum, int first,
           const float* inL, const float* inR, int n, float* kernelL, float* kernelR, double* lowL, double* lowR);
};

// tan(x) for 0 <= x <= 1.4 rad, from the waveforms' own sine polynomial.
double ownTan(double x);

// A delay line of up to kLongestDelay frames read at a fractional delay with
// four-point Lagrange interpolation: centred on the delay from one frame on,
// and on frames 0 .. 3 below it, so that no future frame is needed (no
// latency) and delay 0 gives the frame itself. The value is continuous in
// the delay, so a moving delay makes no click.
constexpr int kDelayFrames = 2048;
constexpr double kLongestDelay = kDelayFrames - 4;
// Room for a run of frames stored ahead of their reads beyond the longest delay.
constexpr int kDelayRing = 4096;  // a power of two
constexpr int kDelayAhead = 64;   // frames stored at once
static_assert(kDelayRing >= kDelayFrames + kDelayAhead, "a stored run never reaches a frame still read");

// One channel's line: its last frames and where the next one goes; the
// first three frames again after the last, so four nodes always lie side by side.
struct FractionalDelay {
  double ring[kDelayRing + 3] = {};
  int write = 0;
  void reset() {  // in place: no copy of the ring on the audio thread's stack
    for (double& x : ring) x = 0.0;
    write = 0;
  }
};

// Delay panning of frames 0 .. n - 1: both lines store their channel, and the
// far side of pan position m[i] (left for m > 0, right for m < 0) is delayed
// by |m| frames[i] (or |m| fixedFrames where frames is null), the near side not
// at all.
void delayFarSide(FractionalDelay& left, FractionalDelay& right, double* l, double* r, const double* m,
                  const double* frames, double fixedFrames, int n);

// Attack detector: the average of |x| over about 1 ms against that over about
// 50 ms; an attack is the short one passing four times (+12 dB) the long one
// and -80 dBFS.
struct AttackDetector {
  double fast = 0.0, slow = 0.0;
  double fastCoefficient = 0.0, slowCoefficient = 0.0;
  void setSampleRate(double hz);
  void reset() { fast = slow = 0.0; }
  void recover();
  bool attack(double magnitude);
};
