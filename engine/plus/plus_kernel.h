// The Plus audio path for one chunk of frames, written once over the vector
// operations of vector_ops.h. Each frame's result depends only on its own
// inputs and the chunk's settings, never on its lane or on where the chunk
// starts, so every instruction set and every block split give the same bits.
#pragma once

#include <cstdint>

#include "mappings.h"
#include "plus_kernel_types.h"
#include "vector_ops.h"
#include "shapes.h"

namespace {

constexpr double kPiRadians = 2.0 * shape::kHalfPi;  // rad per half cycle
constexpr double kQuarterPi = 0.5 * shape::kHalfPi;  // rad
// x less its nearest whole number of cycles: in [-1/2, 1/2] (|x| < 2^51).
template <class V>
typename V::Vd wrapCycles(typename V::Vd x) {
  return V::sub(x, V::sub(V::add(x, V::set(shape::kRoundShift)), V::set(shape::kRoundShift)));
}

// sin(pi w) for |w| <= 1/2: the waveforms' own sine polynomial.
template <class V>
typename V::Vd sinHalfCycles(typename V::Vd w) {
  return sinePolynomial<V>(V::mul(w, V::set(kPiRadians)));
}

enum class KernelLaw { kMixed, kLinear, kBalance, kPower };

// Whether a ramp reaches any frame of the chunk before its target.
inline bool moves(const KernelRamp& r) { return r.elapsed < r.length; }

// Which single law the weights select, if none of them moves.
inline KernelLaw settledLaw(const KernelPan& pan) {
  for (const KernelRamp& r : pan.law)
    if (moves(r)) return KernelLaw::kMixed;
  const double linear = pan.law[0].target, balance = pan.law[1].target, power = pan.law[2].target;
  if (linear == 1.0 && balance == 0.0 && power == 0.0) return KernelLaw::kLinear;
  if (linear == 0.0 && balance == 1.0 && power == 0.0) return KernelLaw::kBalance;
  if (linear == 0.0 && balance == 0.0 && power > 0.0) return KernelLaw::kPower;
  return KernelLaw::kMixed;
}

// For vector operations O: the frames j, j + 1, ... of the chunk.
template <class O>
typename O::Vd framesFrom(int j) {
  return O::add(O::set(static_cast<double>(j)), O::iota());
}

// A ramp's value at frames of the chunk (a ramp that does not move is its
// target throughout, which is what the formula gives there too).
template <class O, bool kRamping>
typename O::Vd ramped(const KernelRamp& r, typename O::Vd frame) {
  if (!kRamping) return O::set(r.target);
  const typename O::Vd elapsed = O::add(O::set(r.elapsed), frame);
  return O::selectLess(elapsed, O::set(r.length), O::add(O::set(r.start), O::mul(elapsed, O::set(r.step))),
                       O::set(r.target));
}

// One LFO's values for frames first .. first + count - 1 of the chunk, with
// vector operations O (count a multiple of their lanes).
// kFromZero: the time line starts at frame 0 (x - 0 is x, so it needs no
// subtraction).
template <class O, int kShape, bool kOffsetMoves, bool kFromZero>
void lfoValues(const KernelLfo& lfo, int first, int count, double* out) {
  using Vd = typename O::Vd;
  const Vd position = O::set(lfo.position), origin = O::set(lfo.origin), rate = O::set(lfo.cyclesPerSample);
  const Vd fixedPhase = O::set(lfo.phase + lfo.offset.target), phase = O::set(lfo.phase);
  const Vd slope = O::set(lfo.rectangleSlope), roundShift = O::set(shape::kRoundShift);
  for (int j = 0; j < count; j += O::kLanes) {
    const Vd frame = framesFrom<O>(first + j);
    // Cycles on the LFO's time line with the offset, then in half cycles y:
    // with k the nearest integer to y and r = y - k in [-1/2, 1/2],
    // sin(pi y) = (-1)^k sin(pi r), so w = (-1)^k r is the signed distance
    // (half cycles) to the nearest zero crossing and sin(2 pi x) = sin(pi w).
    const Vd time = kFromZero ? O::add(position, frame) : O::sub(O::add(position, frame), origin);
    const Vd offset = kOffsetMoves ? O::add(phase, ramped<O, true>(lfo.offset, frame)) : fixedPhase;
    const Vd x = O::add(O::mul(time, rate), offset);
    const Vd y = O::add(x, x);
    const Vd shifted = O::add(y, roundShift);
    const Vd w = O::flipByLowBit(O::sub(y, O::sub(shifted, roundShift)), shifted);
    Vd value;
    if (kShape == kTriangle) {
      value = O::add(w, w);
    } else if (kShape == kRectangle) {
      value = O::max(O::min(O::mul(w, slope), O::set(1.0)), O::set(-1.0));
    } else if (kShape == kExponential) {
      const Vd s = sinHalfCycles<O>(w);
      value = O::copySign(exponentialPolynomial<O>(O::abs(s)), s);
    } else {
      value = sinHalfCycles<O>(w);
    }
    O::store(out + j, value);
  }
}

// Twice the vectors side by side, where O interleaves some (not for SSE2 on
// i686, where that measured slower).
template <class O>
struct Wider {
  using Ops = O;
};
#if defined(__x86_64__) || defined(__AVX2__)
template <class V, int kCount>
struct Wider<Interleaved<V, kCount>> {
  using Ops = Interleaved<V, 2 * kCount>;
};
#endif

template <class O, bool kOffsetMoves, bool kFromZero>
void lfoValuesOf(const KernelLfo& lfo, int first, int count, double* out) {
  switch (lfo.shape) {
    case kTriangle:
      return lfoValues<O, kTriangle, kOffsetMoves, kFromZero>(lfo, first, count, out);
    case kRectangle:
      return lfoValues<O, kRectangle, kOffsetMoves, kFromZero>(lfo, first, count, out);
    case kExponential: {
      // Its two polynomials make one chain twice a sine's length: twice the
      // vectors side by side keep as many operations ready.
      using E = typename Wider<O>::Ops;
      const int wide = count - count % E::kLanes;
      if (wide > 0) lfoValues<E, kExponential, kOffsetMoves, kFromZero>(lfo, first, wide, out);
      if (wide < count)
        lfoValues<O, kExponential, kOffsetMoves, kFromZero>(lfo, first + wide, count - wide, out + wide);
      return;
    }
    default:
      return lfoValues<O, kSine, kOffsetMoves, kFromZero>(lfo, first, count, out);
  }
}

template <class O>
void lfoValuesFor(const KernelLfo& lfo, int first, int count, double* out) {
  if (moves(lfo.offset))
    lfoValuesOf<O, true, false>(lfo, first, count, out);
  else if (lfo.origin == 0.0)
    lfoValuesOf<O, false, true>(lfo, first, count, out);
  else
    lfoValuesOf<O, false, false>(lfo, first, count, out);
}

// The LFOs that take part: one whose amplitude rests at 0 adds only a zero to
// the sum, which changes no output (the gains see 1 - m and 1 + m, the same
// for +0 and -0), so it is not evaluated at all. Where all three are summed
// regardless, its values are zeros.
struct ActiveLfos {
  int count = 0;
  int index[kNumLfos];
};
constexpr ActiveLfos kAllLfos = {kNumLfos, {0, 1, 2}};

// Pan positions and outputs for frames first .. first + count - 1 of the
// chunk, from the LFOs' values. A settled law uses its own gains alone: the
// same bits as the weighted sum with weights 1, 0, 0 (every gain is at least +0).
// kPlain: stereo input fully wet, with nothing moving; its products by 1 are
// left out (x * 1 is x, NaN and signed zeros included).
template <class O, int kActive, KernelLaw kLaw, bool kRamping, bool kPlain = false>
void panFrames(const KernelChunk& chunk, const ActiveLfos& active, const double (&lfo)[kNumLfos][kKernelChunk],
               int first, int count, double* positions) {
  using Vd = typename O::Vd;
  const KernelPan& pan = chunk.pan;
  const StereoBlock& io = chunk.io;
  const double* values[kNumLfos + 1] = {};
  const KernelRamp* amplitude[kNumLfos + 1] = {};
  for (int i = 0; i < kActive; ++i) {
    values[i] = lfo[active.index[i]] + first;
    amplitude[i] = &pan.amplitude[active.index[i]];
  }
  // Normalised by the amplitudes' total once it passes 1, so one LFO at full
  // amplitude, or all three together, reach a side at full depth. A resting
  // amplitude adds +0 to the total, which leaves it as it is.
  double total = 0.0;
  for (int i = 0; i < kActive; ++i) {
    const double magnitude = amplitude[i]->target < 0.0 ? -amplitude[i]->target : amplitude[i]->target;
    total = i == 0 ? magnitude : total + magnitude;
  }
  const Vd fixedScale = O::set(pan.depth.target / (total > 1.0 ? total : 1.0));
  const Vd one = O::set(1.0), minusOne = O::set(-1.0), half = O::set(0.5), quarterPi = O::set(kQuarterPi);
  const Vd power = O::set(pan.law[2].target);
  const float* const inLeft = io.inL + first;
  const float* const inRight = io.inR + first;
  float* const outLeft = io.outL + first;
  float* const outRight = io.outR + first;
  const bool replacing = io.replacing;
  for (int j = 0; j < count; j += O::kLanes) {
    const Vd frame = framesFrom<O>(first + j);
    Vd a[kNumLfos + 1];
    for (int i = 0; i < kActive; ++i) a[i] = ramped<O, kRamping>(*amplitude[i], frame);
    Vd sum = O::set(0.0);
    for (int i = 0; i < kActive; ++i) {
      const Vd term = O::mul(a[i], O::load(values[i] + j));
      sum = i == 0 ? term : O::add(sum, term);
    }
    Vd scale = fixedScale;
    if (kRamping) {
      Vd magnitudes = O::set(0.0);
      for (int i = 0; i < kActive; ++i) magnitudes = i == 0 ? O::abs(a[0]) : O::add(magnitudes, O::abs(a[i]));
      scale = O::div(ramped<O, kRamping>(pan.depth, frame), O::max(magnitudes, one));
    }
    const Vd m = O::max(O::min(O::mul(sum, scale), one), minusOne);
    O::store(positions + j, m);

    const Vd leftLinear = O::sub(one, m), rightLinear = O::add(one, m);
    Vd gainL, gainR;
    if (kLaw == KernelLaw::kMixed) {
      const Vd linear = ramped<O, kRamping>(pan.law[0], frame);
      const Vd balance = ramped<O, kRamping>(pan.law[1], frame);
      const Vd weight = ramped<O, kRamping>(pan.law[2], frame);
      // Constant power: sin and cos of (m + 1) pi / 4 as sin((1 +- m) pi / 4).
      gainL = O::add(O::add(O::mul(linear, leftLinear), O::mul(balance, O::min(one, leftLinear))),
                     O::mul(weight, sinePolynomial<O>(O::mul(leftLinear, quarterPi))));
      gainR = O::add(O::add(O::mul(linear, rightLinear), O::mul(balance, O::min(one, rightLinear))),
                     O::mul(weight, sinePolynomial<O>(O::mul(rightLinear, quarterPi))));
    } else if (kLaw == KernelLaw::kLinear) {
      gainL = leftLinear;
      gainR = rightLinear;
    } else if (kLaw == KernelLaw::kBalance) {
      gainL = O::min(one, leftLinear);
      gainR = O::min(one, rightLinear);
    } else {
      gainL = O::mul(power, sinePolynomial<O>(O::mul(leftLinear, quarterPi)));
      gainR = O::mul(power, sinePolynomial<O>(O::mul(rightLinear, quarterPi)));
    }

    const Vd inL = O::loadFloats(inLeft + j), inR = O::loadFloats(inRight + j);
    const Vd mono = ramped<O, kRamping>(pan.mono, frame);
    const Vd keep = O::sub(one, mono);
    const Vd sumLR = O::mul(O::add(inL, inR), half);
    const Vd wetL = O::mul(gainL, O::add(kPlain ? inL : O::mul(keep, inL), O::mul(mono, sumLR)));
    const Vd wetR = O::mul(gainR, O::add(kPlain ? inR : O::mul(keep, inR), O::mul(mono, sumLR)));
    const Vd wet = ramped<O, kRamping>(pan.dryWet, frame);
    const Vd dry = O::sub(one, wet);
    Vd outL = O::add(kPlain ? wetL : O::mul(wet, wetL), O::mul(dry, inL));
    Vd outR = O::add(kPlain ? wetR : O::mul(wet, wetR), O::mul(dry, inR));
    if (!replacing) {
      outL = O::add(O::loadFloats(outLeft + j), outL);
      outR = O::add(O::loadFloats(outRight + j), outR);
    }
    O::storeFloats(outLeft + j, outL);
    O::storeFloats(outRight + j, outR);
  }
}

template <class O, int kActive, bool kRamping>
void panFramesFor(const KernelChunk& chunk, const ActiveLfos& active, const double (&lfo)[kNumLfos][kKernelChunk],
                  int first, int count, double* positions) {
  const KernelLaw law = settledLaw(chunk.pan);
  if constexpr (!kRamping) {
    if (chunk.pan.mono.target == 0.0 && chunk.pan.dryWet.target == 1.0) {
      if (law == KernelLaw::kPower)
        return panFrames<O, kActive, KernelLaw::kPower, false, true>(chunk, active, lfo, first, count, positions);
      if (law == KernelLaw::kLinear)
        return panFrames<O, kActive, KernelLaw::kLinear, false, true>(chunk, active, lfo, first, count, positions);
    }
  }
  switch (law) {
    case KernelLaw::kLinear:
      return panFrames<O, kActive, KernelLaw::kLinear, kRamping>(chunk, active, lfo, first, count, positions);
    case KernelLaw::kBalance:
      return panFrames<O, kActive, KernelLaw::kBalance, kRamping>(chunk, active, lfo, first, count, positions);
    case KernelLaw::kPower:
      return panFrames<O, kActive, KernelLaw::kPower, kRamping>(chunk, active, lfo, first, count, positions);
    default:
      return panFrames<O, kActive, KernelLaw::kMixed, kRamping>(chunk, active, lfo, first, count, positions);
  }
}

// Settled: the active LFOs alone, and the plain mix where it serves.
template <class O>
void settledPanFrames(const KernelChunk& chunk, const ActiveLfos& active, const double (&lfo)[kNumLfos][kKernelChunk],
                      int first, int count, double* positions) {
  switch (active.count) {
    case 0:
      return panFramesFor<O, 0, false>(chunk, active, lfo, first, count, positions);
    case 1:
      return panFramesFor<O, 1, false>(chunk, active, lfo, first, count, positions);
    case 2:
      return panFramesFor<O, 2, false>(chunk, active, lfo, first, count, positions);
    default:
      return panFramesFor<O, 3, false>(chunk, active, lfo, first, count, positions);
  }
}

// The LFOs that take part over frames first .. first + count - 1, the others
// as zeros where all three are summed. kGeneral: the one form for any offset
// and origin.
template <class O, bool kGeneral>
void lfoPasses(const KernelChunk& chunk, const ActiveLfos& active, bool zeros, double (&lfo)[kNumLfos][kKernelChunk],
               int first, int count) {
  bool taking[kNumLfos] = {};
  for (int i = 0; i < active.count; ++i) taking[active.index[i]] = true;
  for (int k = 0; k < kNumLfos; ++k) {
    if (!taking[k]) {
      if (zeros)
        for (int j = first; j < first + count; ++j) lfo[k][j] = 0.0;
    } else if constexpr (kGeneral) {
      lfoValuesOf<O, true, false>(chunk.lfo[k], first, count, lfo[k] + first);
    } else {
      lfoValuesFor<O>(chunk.lfo[k], first, count, lfo[k] + first);
    }
  }
}

// The whole chunk for instruction set V: kWide vectors side by side, so that
// independent chains keep the processor busy. Moving ramps sum all three LFOs,
// and the few frames past the last wide step take the one general form (every
// ramp per frame, the laws' weighted sum, all the mix's products), which
// gives the same bits as the shortcuts. Flattened, so that the shapes'
// templates inline into the loops.
//
// GCC for 64-bit Windows places AVX spill slots at multiples of 32 bytes from
// the stack pointer without realigning it, and that system aligns it to 16
// only: entered 16 bytes off, the kernel's spills straddle cache lines. There
// a caller may ask (onStackOf32) for a kernel that returns false at once
// unless its stack pointer is a multiple of 32.
template <class V, int kWide>
__attribute__((flatten, noinline)) bool runChunkAny(const KernelChunk& chunk, double* positions,
                                                    bool onStackOf32 = false) {
#if defined(_WIN32) && defined(__x86_64__)
  if (onStackOf32) {
    uintptr_t stack;
    __asm__ volatile("mov %%rsp, %0" : "=r"(stack));
    if (stack % 32 != 0) return false;
  }
#endif
  // Aligned by hand: 64-bit Windows keeps the stack aligned to 16 bytes only,
  // and a vector across two cache lines costs twice.
  double storage[kNumLfos * kKernelChunk + 8];
  const uintptr_t address = reinterpret_cast<uintptr_t>(storage);
  double (&lfo)[kNumLfos][kKernelChunk] =
      *reinterpret_cast<double (*)[kNumLfos][kKernelChunk]>(storage + ((64 - address % 64) % 64) / sizeof(double));
  ActiveLfos active;
  for (int k = 0; k < kNumLfos; ++k) {
    const KernelRamp& amplitude = chunk.pan.amplitude[k];
    if (moves(amplitude) || amplitude.target != 0.0) active.index[active.count++] = k;
  }
  // At depth 0 every position is a zero.
  if (!moves(chunk.pan.depth) && chunk.pan.depth.target == 0.0) active.count = 0;
  using Wide = Interleaved<V, kWide>;
  const int count = chunk.io.frames, wide = count - count % Wide::kLanes;
  if (wide > 0) {
    lfoPasses<Wide, false>(chunk, active, chunk.ramping, lfo, 0, wide);
    if (chunk.ramping)
      panFramesFor<Wide, kNumLfos, true>(chunk, kAllLfos, lfo, 0, wide, positions);
    else
      settledPanFrames<Wide>(chunk, active, lfo, 0, wide, positions);
  }
  if (wide < count) {
    lfoPasses<V, true>(chunk, active, true, lfo, wide, count - wide);
    panFrames<V, kNumLfos, KernelLaw::kMixed, true>(chunk, kAllLfos, lfo, wide, count - wide, positions + wide);
  }
  if (double* out = chunk.points.values) {
    bool taking[kNumLfos] = {};
    for (int i = 0; i < active.count; ++i) taking[active.index[i]] = true;
    for (int j = chunk.points.first; j < count; j += chunk.points.step)
      for (int k = 0; k < kNumLfos; ++k) *out++ = taking[k] ? lfo[k][j] : 0.0;
  }
  return true;
}

}  // namespace
