#include "fast_pan.h"

#include <cmath>
#include <cstring>

#include "fast_pan_kernel.h"

extern const FastKernels kAvx2FastKernels;

namespace {

constexpr int kChunk = 64;    // frames per pass: one bit each in a mask
constexpr int kMaxLanes = 4;  // counts handed to the stages are multiples of this

// How far the platform's sin can be from sin(x), absolute: errorAtZero +
// errorPerRadian * |x|.
#if defined(_WIN32)
// mingw's sin is the x87 fsin, whose reduction uses a pi of 66 bits: its
// error grows with the angle (2^-69.4 per rad measured). Allowing for a pi
// held to only 64 bits keeps a wide margin.
constexpr double kPlatformSineErrorPerRadian = 0x1p-63;
#else
// glibc's sin is within 1 ulp, and an ulp of a value in [-1, 1] is at most 2^-53.
constexpr double kPlatformSineErrorPerRadian = 0.0;
#endif
constexpr double kPlatformSineErrorAtZero = 0x1p-52;
// Rounding of sine +- error and of the error itself.
constexpr double kIntervalRounding = 0x1p-52;

const FastKernels kSse2FastKernels = fastKernels<Sse2>();

uint32_t bitsOf(float x) {
  uint32_t bits;
  std::memcpy(&bits, &x, sizeof(bits));
  return bits;
}

uint64_t firstFrames(int count) { return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }

int roundUpToLanes(int count) { return (count + kMaxLanes - 1) & ~(kMaxLanes - 1); }

bool overlapsPartly(const float* a, const float* b, int32_t frames) {
  const uintptr_t x = reinterpret_cast<uintptr_t>(a);
  const uintptr_t y = reinterpret_cast<uintptr_t>(b);
  const uintptr_t bytes = static_cast<uintptr_t>(frames) * sizeof(float);
  return x != y && x < y + bytes && y < x + bytes;
}

FastSettings fastSettings(const LfoSettings& s) {
  FastSettings fast;
  for (int k = 0; k < kNumLfos; ++k) {
    fast.frequency[k] = static_cast<double>(s.frequency[k]);
    fast.phase[k] = static_cast<double>(s.phase[k]);
    fast.amplitude[k] = static_cast<double>(s.amplitude[k]);
    fast.errorSign[k] = std::signbit(s.amplitude[k]) ? -0.0 : 0.0;
  }
  fast.errorAtZero = kVectorSineError + kPlatformSineErrorAtZero + kIntervalRounding;
  fast.errorPerRadian = kPlatformSineErrorPerRadian;
  return fast;
}

// Far into a run t's float spacing exceeds a frame and consecutive frames share
// it (a guess from the ends; either answer gives the same output).
bool sharesTimes(const float* t, int count) {
  const uint32_t first = bitsOf(t[0]);
  const uint32_t last = bitsOf(t[count - 1]);
  if ((first ^ last) >> 31) return false;
  const uint32_t steps = first > last ? first - last : last - first;
  return 4 * steps < 3 * static_cast<uint32_t>(count - 1);
}

const FastKernels& kernelsFor(FastIsa isa) { return isa == FastIsa::kAvx2 ? kAvx2FastKernels : kSse2FastKernels; }

// Pan position bounds for count times (at most 64); entries beyond the vector
// sine's range get the reference's own value. Returns how many did.
int settlePositions(const FastKernels& kernels, const FastSettings& fast, const LfoSettings& settings,
                    const float* times, int count, float* lows, float* highs) {
  const uint64_t outside = kernels.panPositions(fast, times, roundUpToLanes(count), lows, highs) & firstFrames(count);
  for (uint64_t rest = outside; rest; rest &= rest - 1) {
    const int i = __builtin_ctzll(rest);
    lows[i] = highs[i] = panPosition(settings, times[i]);
  }
  return __builtin_popcountll(outside);
}

class FastBlock {
 public:
  FastBlock(const LfoSettings& settings, const PanBlock& block, FastIsa isa, FastPathStats* stats)
      : settings(settings),
        block(block),
        kernels(kernelsFor(isa)),
        fast(fastSettings(settings)),
        stats(stats) {}

  void run() {
    for (int32_t done = 0; done < block.frames;) {
      const int count = block.frames - done < kChunk ? static_cast<int>(block.frames - done) : kChunk;
      const int32_t n0 = *block.sampleCounter;
      const float rate = *block.sampleRate;
      const float amount = *block.dryWet;
      kernels.lfoTimes(n0, rate, roundUpToLanes(count), t);
      if (sharesTimes(t, count))
        positionsOfDistinctTimes(count);
      else
        positions(t, count, low, high);
      outputs(done, count, n0, rate, amount);
      done += count;
      *block.sampleCounter = static_cast<int32_t>(static_cast<uint32_t>(n0) + static_cast<uint32_t>(count));
    }
  }

 private:
  void positions(const float* times, int count, float* lows, float* highs) {
    const int outside = settlePositions(kernels, fast, settings, times, count, lows, highs);
    if (stats) stats->referencePositions += static_cast<uint64_t>(outside);
  }

  void positionsOfDistinctTimes(int count) {
    float times[kChunk], lows[kChunk], highs[kChunk];
    uint8_t entry[kChunk];
    int last = 0;
    times[0] = t[0];
    entry[0] = 0;
    for (int i = 1; i < count; ++i) {
      last += bitsOf(t[i]) != bitsOf(times[last]);
      times[last] = t[i];
      entry[i] = static_cast<uint8_t>(last);
    }
    const int distinct = last + 1;
    for (int i = distinct; i < roundUpToLanes(distinct); ++i) times[i] = times[last];
    positions(times, distinct, lows, highs);
    for (int i = 0; i < count; ++i) {
      low[i] = lows[entry[i]];
      high[i] = highs[entry[i]];
    }
    for (int i = count; i < roundUpToLanes(count); ++i) low[i] = high[i] = 0.0f;
  }

  void outputs(int32_t done, int count, int32_t n0, float rate, float amount) {
    const FastFrames frames = {block.inL + done, block.inR + done, block.outL + done, block.outR + done};
    const int whole = count & ~(kMaxLanes - 1);
    uint64_t unsettled = whole ? kernels.panOutputs(frames, whole, low, high, amount, block.replacing) : 0;
    if (whole < count) unsettled |= tailOutputs(frames, whole, count - whole, amount) << whole;
    // The reference's own code for these frames: a NaN's bits depend on how
    // the compiler ordered the operands, so only the same code gives the same bits.
    for (uint64_t rest = unsettled; rest; rest &= rest - 1) {
      const int i = __builtin_ctzll(rest);
      int32_t n = static_cast<int32_t>(static_cast<uint32_t>(n0) + static_cast<uint32_t>(i));
      const PanBlock frame = {frames.inL + i, frames.inR + i, frames.outL + i, frames.outR + i, 1,
                              block.replacing, &n, &rate, &amount};
      processBlockReference(settings, frame);
    }
    if (stats) {
      stats->frames += static_cast<uint64_t>(count);
      stats->referenceFrames += static_cast<uint64_t>(__builtin_popcountll(unsettled));
      for (int i = 0; i < count; ++i) stats->positionsChecked += low[i] != high[i];
    }
  }

  // The last frames of a block, short of a whole vector, through copies.
  uint64_t tailOutputs(const FastFrames& frames, int first, int count, float amount) {
    float inL[kMaxLanes] = {}, inR[kMaxLanes] = {}, outL[kMaxLanes] = {}, outR[kMaxLanes] = {};
    for (int i = 0; i < count; ++i) {
      inL[i] = frames.inL[first + i];
      inR[i] = frames.inR[first + i];
      outL[i] = frames.outL[first + i];
      outR[i] = frames.outR[first + i];
    }
    const FastFrames copies = {inL, inR, outL, outR};
    const uint64_t unsettled =
        kernels.panOutputs(copies, kMaxLanes, low + first, high + first, amount, block.replacing) & firstFrames(count);
    for (int i = 0; i < count; ++i) {
      if (unsettled & (uint64_t{1} << i)) continue;
      frames.outL[first + i] = outL[i];
      frames.outR[first + i] = outR[i];
    }
    return unsettled;
  }

  const LfoSettings& settings;
  const PanBlock& block;
  const FastKernels& kernels;
  const FastSettings fast;
  FastPathStats* stats;
  float t[kChunk];
  float low[kChunk];
  float high[kChunk];
};

}  // namespace

bool fastIsaSupported(FastIsa isa) {
  if (isa == FastIsa::kSse2) return true;
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

FastIsa bestFastIsa() { return fastIsaSupported(FastIsa::kAvx2) ? FastIsa::kAvx2 : FastIsa::kSse2; }

bool fastPathApplies(const LfoSettings& s, const PanBlock& block) {
  if (block.frames <= 0) return false;
  for (int k = 0; k < kNumLfos; ++k) {
    if (s.waveform[k] != kSine) return false;
    if (!std::isfinite(s.frequency[k]) || !std::isfinite(s.amplitude[k]) || !std::isfinite(s.phase[k])) return false;
  }
  if (block.outL == block.outR || overlapsPartly(block.outL, block.outR, block.frames)) return false;
  const float* const outputs[] = {block.outL, block.outR};
  const float* const inputs[] = {block.inL, block.inR};
  for (const float* out : outputs)
    for (const float* in : inputs)
      if (overlapsPartly(out, in, block.frames)) return false;
  return true;
}

void processBlockFast(const LfoSettings& settings, const PanBlock& block, FastIsa isa, FastPathStats* stats) {
  FastBlock(settings, block, isa, stats).run();
}

void fastPanPositions(const LfoSettings& settings, const float* t, int count, float* low, float* high, FastIsa isa) {
  float times[kChunk];
  for (int done = 0; done < count; done += kChunk) {
    const int n = count - done < kChunk ? count - done : kChunk;
    for (int i = 0; i < roundUpToLanes(n); ++i) times[i] = t[done + (i < n ? i : n - 1)];
    float lows[kChunk], highs[kChunk];
    settlePositions(kernelsFor(isa), fastSettings(settings), settings, times, n, lows, highs);
    std::memcpy(low + done, lows, sizeof(float) * static_cast<size_t>(n));
    std::memcpy(high + done, highs, sizeof(float) * static_cast<size_t>(n));
  }
}
