#include "fast_pan.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include "fast_pan_kernel.h"
#include "fast_pan_verify.h"

extern const FastKernels kAvx2FastKernels;

namespace {

constexpr int kChunk = 64;  // frames per pass: one bit each in a mask
constexpr int kMaxLanes = 4;

// How far the platform's sin can be from sin(x), absolute: errorAtZero +
// errorPerRadian * |x|.
#if defined(_WIN32)
// mingw's sin (both targets) is the x87 fsin, whose reduction uses a pi of
// 66 bits: its error grows with the angle, by about 2^-69 per rad as measured.
// Allowing for a pi held to only 64 bits keeps a wide margin.
constexpr double kPlatformSineErrorPerRadian = 0x1p-63;
#else
// glibc's sin is within 1 ulp.
constexpr double kPlatformSineErrorPerRadian = 0.0;
#endif
// An ulp of a value in [-1, 1] is at most 2^-53; x87's result is rounded to
// double once more.
constexpr double kPlatformSineErrorAtZero = 0x1p-52;

const FastKernels kSse2FastKernels = fastKernels<Sse2>();

constexpr double kNaN = __builtin_nan("");

uint64_t firstFrames(int count) { return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1; }

int roundUpToStep(int count) { return (count + kPositionStep - 1) & ~(kPositionStep - 1); }

bool overlapsPartly(const float* a, const float* b, int32_t frames) {
  const uintptr_t x = reinterpret_cast<uintptr_t>(a);
  const uintptr_t y = reinterpret_cast<uintptr_t>(b);
  const uintptr_t bytes = static_cast<uintptr_t>(frames) * sizeof(float);
  return x != y && x < y + bytes && y < x + bytes;
}

bool soundsAsSine(int waveform) { return waveform == kSine || !isWaveform(waveform); }

// The block's LFO settings as the stages want them, with the reach of the
// pan position bounds fitted to the times at hand.
class FastLfos {
 public:
  explicit FastLfos(const LfoSettings& s) {
    timeLimit = std::numeric_limits<float>::max();
    fast.allSines = true;
    bool anySine = false;
    double amplitudes = 0.0;
    for (int k = 0; k < kNumLfos; ++k) {
      const double frequency = static_cast<double>(s.frequency[k]);
      const double phase = static_cast<double>(s.phase[k]);
      const double halfWidth = s.rampHalfWidth[k];
      for (int lane = 0; lane < 4; ++lane) {
        fast.frequency[k][lane] = frequency;
        fast.phase[k][lane] = phase;
        fast.amplitudeThird[k][lane] = static_cast<double>(s.amplitude[k]) / 3.0;
        fast.amplitude[k][lane] = static_cast<double>(s.amplitude[k]);
        // As lfoShape forms them.
        fast.rampHalfWidth[k][lane] = halfWidth;
        fast.negativeRampHalfWidth[k][lane] = -halfWidth;
        fast.rampSlope[k][lane] = 1.0 / halfWidth;
      }
      const bool sine = soundsAsSine(s.waveform[k]);
      fast.waveform[k] = sine ? kSine : s.waveform[k];
      fast.allSines &= sine;
      anySine |= sine;
      const double amplitude = std::fabs(static_cast<double>(s.amplitude[k]));
      amplitudes += amplitude;
      if (!sine) continue;
      // |F t + P| <= |F| |t| + |P| stays within the vector sine's range.
      const double room = kVectorSineRange - std::fabs(phase);
      if (frequency != 0.0 || room < 0.0) timeLimit = std::min(timeLimit, room / std::fabs(frequency) * (1.0 - kSlack));
      reachAtZero +=
          amplitude * (kVectorSineError + kPlatformSineErrorAtZero + kPlatformSineErrorPerRadian * std::fabs(phase));
      reachPerTime += amplitude * kPlatformSineErrorPerRadian * std::fabs(frequency);
    }
    // The shapes are the reference's own arithmetic: without a sine, nothing
    // is bracketed.
    if (anySine) reachAtZero += amplitudes * kSumRounding;
  }

  // For times with |t| <= largest; false where a sine's angle could leave the
  // vector sine's range (NaN included).
  bool prepare(double largest) {
    if (!(largest <= timeLimit)) return false;
    const double reach = (reachAtZero + reachPerTime * largest) / 3.0 * (1.0 + kSlack);  // see panPositions
    for (double& lane : fast.reach) lane = reach;
    // |F t + P| <= |P| + |t| |F|.
    for (int k = 0; k < kNumLfos; ++k)
      fast.piecesExact[k] =
          std::fabs(fast.phase[k][0]) + largest * std::fabs(fast.frequency[k][0]) <= shape::kPieceExactAngle;
    return true;
  }

  const FastSettings& settings() const { return fast; }

 private:
  // Room for the roundings of the limit, of the angles and of the reach.
  static constexpr double kSlack = 0x1p-40;
  // The roundings on either side, in units of sum |A_k| (see panPositions).
  static constexpr double kSumRounding = 9.0 * 0x1p-53;

  FastSettings fast;
  double timeLimit;  // rad/Hz
  double reachAtZero = 0.0;
  double reachPerTime = 0.0;  // per rad/Hz
};

// Where an angle could leave the vector sine's range: the reference's own
// pan positions, for count times padded to whole vectors.
void referencePositions(const LfoSettings& settings, const float* times, int count, float* lows, float* highs) {
  for (int i = 0; i < count; ++i) lows[i] = highs[i] = panPosition(settings, times[i]);
  for (int i = count; i < roundUpToStep(count); ++i) lows[i] = highs[i] = 0.0f;
}

// The count i frames after n0, wrapping.
int32_t countAt(int32_t n0, int i) {
  return static_cast<int32_t>(static_cast<uint32_t>(n0) + static_cast<uint32_t>(i));
}

// Far into a run t's float spacing exceeds a frame and consecutive frames share
// it. Where they share it four times or more (a guess from the ends; either
// answer gives the same output), computing each pan position once pays.
bool sharesTimes(float firstTime, float lastTime, int count) {
  const uint32_t first = floatBits(firstTime);
  const uint32_t last = floatBits(lastTime);
  if ((first ^ last) >> 31) return false;
  const uint32_t steps = first > last ? first - last : last - first;
  return 4 * steps < static_cast<uint32_t>(count - 1);
}

const FastKernels& kernelsFor(FastIsa isa) { return isa == FastIsa::kAvx2 ? kAvx2FastKernels : kSse2FastKernels; }

class FastBlock {
 public:
  FastBlock(const LfoSettings& settings, const PanBlock& block, FastIsa isa, FastPathStats* stats)
      : settings(settings), block(block), kernels(kernelsFor(isa)), lfos(settings), stats(stats) {}

  // A chunk runs on the rate and the amount read at its start, up to the
  // first frame that sees either changed; the next chunk starts there.
  void run() {
    for (int32_t done = 0; done < block.frames;) {
      const int count = block.frames - done < kChunk ? static_cast<int>(block.frames - done) : kChunk;
      const int32_t n0 = *block.sampleCounter;
      const float rate = liveValue(block.sampleRate);
      const float amount = liveValue(block.dryWet);
      positions(n0, count, rate);
      const int settled = outputs(done, count, n0, rate, amount);
      if (settled == 0) {
        // Changed again since the start of the chunk: one frame the reference's
        // way, so that a busy writer cannot hold the block up.
        const PanBlock frame = {block.inL + done, block.inR + done, block.outL + done, block.outR + done, 1,
                                block.replacing,  block.sampleCounter, block.sampleRate, block.dryWet};
        processBlockReference(settings, frame);
        if (stats) ++stats->frames, ++stats->referenceFrames;
        ++done;
        continue;
      }
      done += settled;
      *block.sampleCounter = countAt(n0, settled);
    }
  }

 private:
  void positions(int32_t n0, int count, float rate) {
    const int padded = roundUpToStep(count);
    const float firstTime = lfoTime(n0, rate), lastTime = lfoTime(countAt(n0, count - 1), rate);
    // t is monotone in n for one rate, so its ends hold the largest |t|, unless
    // the count wraps on the way. Only a rate of 0 (or a subnormal one, which
    // may act as 0) or NaN gives NaN times, which the ends could miss.
    const bool wraps = countAt(n0, count - 1) < n0;
    const double largest =
        !std::isnormal(rate) ? kNaN
        : wraps              ? std::fabs(static_cast<double>(lfoTime(INT32_MIN, rate)))
                : std::max(std::fabs(static_cast<double>(firstTime)), std::fabs(static_cast<double>(lastTime)));
    const bool fast = lfos.prepare(largest);
    if (fast && !sharesTimes(firstTime, lastTime, count)) {
      kernels.panPositionsAt(lfos.settings(), n0, rate, padded, t, low, high);
      return;
    }
    kernels.lfoTimes(n0, rate, padded, t);
    if (!fast) {
      referencePositions(settings, t, count, low, high);
      if (stats) stats->referencePositions += static_cast<uint64_t>(count);
      return;
    }
    // One pan position per run of equal t, which is one run per few dozen
    // frames by then.
    const uint64_t starts = runStarts(count);
    float times[kChunk], lows[kChunk], highs[kChunk];
    int distinct = 0;
    for (uint64_t rest = starts; rest; rest &= rest - 1) times[distinct++] = t[__builtin_ctzll(rest)];
    for (int i = distinct; i < roundUpToStep(distinct); ++i) times[i] = times[distinct - 1];
    kernels.panPositions(lfos.settings(), times, roundUpToStep(distinct), lows, highs);
    int run = 0;
    for (uint64_t rest = starts; rest; rest &= rest - 1, ++run) {
      const uint64_t later = rest & (rest - 1);
      const int begin = __builtin_ctzll(rest), end = later ? __builtin_ctzll(later) : count;
      std::fill(low + begin, low + end, lows[run]);
      std::fill(high + begin, high + end, highs[run]);
    }
    for (int i = count; i < padded; ++i) low[i] = high[i] = 0.0f;
  }

  // Bit i set where frame i's t differs from frame i - 1's.
  uint64_t runStarts(int count) const {
    uint64_t starts = 1;
    for (int i = 1; i < count; i += 4) {
      const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i - 1));
      const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(now, before)));
      starts |= static_cast<uint64_t>(~same & 0xf) << i;
    }
    return starts & firstFrames(count);
  }

  // Returns how many of the count frames it wrote: all, unless the rate or the
  // amount changed on the way.
  int outputs(int32_t done, int count, int32_t n0, float rate, float amount) {
    const FastFrames frames = {block.inL + done, block.inR + done, block.outL + done, block.outR + done};
    const LiveSettings live = {block.sampleRate, block.dryWet, floatBits(rate), floatBits(amount)};
    const int whole = count & ~(kMaxLanes - 1);
    int settled = 0;
    uint64_t unsettled =
        whole ? kernels.panOutputs(frames, whole, low, high, amount, block.replacing, live, &settled) : 0;
    if (settled == whole && whole < count) {
      int tail = 0;
      unsettled |= tailOutputs(frames, whole, count - whole, amount, live, &tail) << whole;
      settled += tail;
    }
    // The reference's own code for these frames: a NaN's bits depend on how
    // the compiler ordered the operands, so only the same code gives the same
    // bits.
    for (uint64_t rest = unsettled; rest; rest &= rest - 1) {
      const int i = __builtin_ctzll(rest);
      int32_t n = countAt(n0, i);
      const std::atomic<float> frameRate{rate}, frameAmount{amount};
      const PanBlock frame = {frames.inL + i, frames.inR + i, frames.outL + i, frames.outR + i, 1, block.replacing, &n,
                              &frameRate,     &frameAmount};
      processBlockReference(settings, frame);
    }
    if (stats) {
      stats->frames += static_cast<uint64_t>(settled);
      stats->referenceFrames += static_cast<uint64_t>(__builtin_popcountll(unsettled));
      for (int i = 0; i < settled; ++i) stats->positionsChecked += low[i] != high[i];
    }
    return settled;
  }

  // The last frames of a block, short of a whole vector, through copies.
  uint64_t tailOutputs(const FastFrames& frames, int first, int count, float amount, const LiveSettings& live,
                       int* done) {
    float inL[kMaxLanes] = {}, inR[kMaxLanes] = {}, outL[kMaxLanes] = {}, outR[kMaxLanes] = {};
    for (int i = 0; i < count; ++i) {
      inL[i] = frames.inL[first + i];
      inR[i] = frames.inR[first + i];
      outL[i] = frames.outL[first + i];
      outR[i] = frames.outR[first + i];
    }
    const FastFrames copies = {inL, inR, outL, outR};
    int settled = 0;
    const uint64_t unsettled =
        kernels.panOutputs(copies, kMaxLanes, low + first, high + first, amount, block.replacing, live, &settled) &
        firstFrames(count);
    *done = std::min(settled, count);
    for (int i = 0; i < *done; ++i) {
      if (unsettled & (uint64_t{1} << i)) continue;
      frames.outL[first + i] = outL[i];
      frames.outR[first + i] = outR[i];
    }
    return unsettled;
  }

  const LfoSettings& settings;
  const PanBlock& block;
  const FastKernels& kernels;
  FastLfos lfos;
  FastPathStats* stats;
  float t[kChunk + 4] = {};  // read four at a time
  float low[kChunk];
  float high[kChunk];
};

}  // namespace

double platformSineErrorBound(double x) {
  return kPlatformSineErrorAtZero + kPlatformSineErrorPerRadian * std::fabs(x);
}

bool fastIsaSupported(FastIsa isa) {
  if (isa == FastIsa::kSse2) return true;
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

FastIsa bestFastIsa() { return fastIsaSupported(FastIsa::kAvx2) ? FastIsa::kAvx2 : FastIsa::kSse2; }

bool fastPathApplies(const LfoSettings& s, const PanBlock& block) {
  if (block.frames <= 0) return false;
  for (int k = 0; k < kNumLfos; ++k)
    if (!std::isfinite(s.frequency[k]) || !std::isfinite(s.amplitude[k]) || !std::isfinite(s.phase[k])) return false;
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
  FastLfos lfos(settings);
  float times[kChunk], lows[kChunk], highs[kChunk];
  for (int done = 0; done < count; done += kChunk) {
    const int n = count - done < kChunk ? count - done : kChunk;
    double largest = 0.0;
    bool nan = false;
    for (int i = 0; i < roundUpToStep(n); ++i) {
      times[i] = t[done + (i < n ? i : n - 1)];
      nan |= std::isnan(times[i]);
      largest = std::max(largest, std::fabs(static_cast<double>(times[i])));
    }
    if (!nan && lfos.prepare(largest))
      kernelsFor(isa).panPositions(lfos.settings(), times, roundUpToStep(n), lows, highs);
    else
      referencePositions(settings, times, n, lows, highs);
    std::memcpy(low + done, lows, sizeof(float) * static_cast<size_t>(n));
    std::memcpy(high + done, highs, sizeof(float) * static_cast<size_t>(n));
  }
}
