// The Plus audio path for one chunk of frames, written once over the vector
// operations of plus_vector.h. Each frame's result depends only on its own
// inputs and the chunk's settings, never on its lane or on where the chunk
// starts, so every instruction set and every block split give the same bits.
#pragma once

#include <cstdint>

#include "mappings.h"
#include "plus_kernel_types.h"
#include "plus_vector.h"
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

// Which single law settled weights select, if any.
inline KernelLaw settledLaw(const KernelPan& pan) {
  const double linear = pan.law[0].target, balance = pan.law[1].target, power = pan.law[2].target;
  if (linear == 1.0 && balance == 0.0 && power == 0.0) return KernelLaw::kLinear;
  if (linear == 0.0 && balance == 1.0 && power == 0.0) return KernelLaw::kBalance;
  if (linear == 0.0 && balance == 0.0 && power > 0.0) return KernelLaw::kPower;
  return KernelLaw::kMixed;
}

// A ramp's value at a frame of the chunk (frame: 0, 1, ... per lane).
template <class V, bool kRamping>
typename V::Vd ramped(const KernelRamp& r, typename V::Vd frame) {
  if (!kRamping) return V::set(r.target);
  const typename V::Vd elapsed = V::add(V::set(r.elapsed), frame);
  return V::selectLess(elapsed, V::set(r.length), V::add(V::set(r.start), V::mul(elapsed, V::set(r.step))),
                       V::set(r.target));
}

// One LFO's values for frames 0 .. count - 1 of the chunk (count a multiple of
// the lanes).
template <class V, int kShape, bool kRamping>
void lfoValues(const KernelLfo& lfo, int count, double* out) {
  using Vd = typename V::Vd;
  const Vd one = V::set(1.0);
  for (int j = 0; j < count; j += V::kLanes) {
    const Vd frame = V::add(V::set(static_cast<double>(j)), V::iota());
    // Cycles on the LFO's time line with the offset, then in half cycles y:
    // with k the nearest integer to y and r = y - k in [-1/2, 1/2],
    // sin(pi y) = (-1)^k sin(pi r), so w = (-1)^k r is the signed distance
    // (half cycles) to the nearest zero crossing and sin(2 pi x) = sin(pi w).
    const Vd position = V::add(V::set(lfo.position), frame);
    const Vd phase = kRamping ? V::add(V::set(lfo.phase), ramped<V, kRamping>(lfo.offset, frame))
                              : V::set(lfo.phase + lfo.offset.target);
    const Vd x = V::add(V::mul(V::sub(position, V::set(lfo.origin)), V::set(lfo.cyclesPerSample)), phase);
    const Vd y = V::add(x, x);
    const Vd shifted = V::add(y, V::set(shape::kRoundShift));
    const Vd w = V::flipByLowBit(V::sub(y, V::sub(shifted, V::set(shape::kRoundShift))), shifted);
    Vd value;
    if (kShape == kTriangle) {
      value = V::add(w, w);
    } else if (kShape == kRectangle) {
      value = V::max(V::min(V::mul(w, V::set(lfo.rectangleSlope)), one), V::set(-1.0));
    } else if (kShape == kExponential) {
      const Vd s = sinHalfCycles<V>(w);
      value = V::copySign(exponentialPolynomial<V>(V::abs(s)), s);
    } else {
      value = sinHalfCycles<V>(w);
    }
    V::store(out + j, value);
  }
}

// Pan positions and outputs for the chunk, from the three LFOs' values. A
// settled law uses its own gains alone: the same bits as the weighted sum
// with weights 1, 0, 0 (every gain is at least +0).
template <class V, bool kRamping, KernelLaw kLaw>
void panFrames(const KernelPan& pan, const KernelIo& io, const double (&lfo)[kNumLfos][kKernelChunk],
               double* positions) {
  using Vd = typename V::Vd;
  const Vd one = V::set(1.0), quarterPi = V::set(kQuarterPi);
  for (int j = 0; j < io.count; j += V::kLanes) {
    const Vd frame = V::add(V::set(static_cast<double>(j)), V::iota());
    const Vd a0 = ramped<V, kRamping>(pan.amplitude[0], frame);
    const Vd a1 = ramped<V, kRamping>(pan.amplitude[1], frame);
    const Vd a2 = ramped<V, kRamping>(pan.amplitude[2], frame);
    const Vd sum = V::add(V::add(V::mul(a0, V::load(lfo[0] + j)), V::mul(a1, V::load(lfo[1] + j))),
                          V::mul(a2, V::load(lfo[2] + j)));
    // Normalised by the amplitudes' total once it passes 1, so one LFO at full
    // amplitude, or all three together, reach a side at full depth.
    const Vd total = V::add(V::add(V::abs(a0), V::abs(a1)), V::abs(a2));
    const Vd scale = V::div(ramped<V, kRamping>(pan.depth, frame), V::max(total, one));
    const Vd m = V::max(V::min(V::mul(sum, scale), one), V::set(-1.0));
    V::store(positions + j, m);

    const Vd leftLinear = V::sub(one, m), rightLinear = V::add(one, m);
    Vd gainL, gainR;
    if (kLaw == KernelLaw::kMixed) {
      const Vd linear = ramped<V, kRamping>(pan.law[0], frame);
      const Vd balance = ramped<V, kRamping>(pan.law[1], frame);
      const Vd power = ramped<V, kRamping>(pan.law[2], frame);
      // Constant power: sin and cos of (m + 1) pi / 4 as sin((1 +- m) pi / 4).
      gainL = V::add(V::add(V::mul(linear, leftLinear), V::mul(balance, V::min(one, leftLinear))),
                     V::mul(power, sinePolynomial<V>(V::mul(leftLinear, quarterPi))));
      gainR = V::add(V::add(V::mul(linear, rightLinear), V::mul(balance, V::min(one, rightLinear))),
                     V::mul(power, sinePolynomial<V>(V::mul(rightLinear, quarterPi))));
    } else if (kLaw == KernelLaw::kLinear) {
      gainL = leftLinear;
      gainR = rightLinear;
    } else if (kLaw == KernelLaw::kBalance) {
      gainL = V::min(one, leftLinear);
      gainR = V::min(one, rightLinear);
    } else {
      const Vd power = V::set(pan.law[2].target);
      gainL = V::mul(power, sinePolynomial<V>(V::mul(leftLinear, quarterPi)));
      gainR = V::mul(power, sinePolynomial<V>(V::mul(rightLinear, quarterPi)));
    }

    const Vd inL = V::loadFloats(io.inL + j), inR = V::loadFloats(io.inR + j);
    const Vd mono = ramped<V, kRamping>(pan.mono, frame);
    const Vd keep = V::sub(one, mono);
    const Vd sumLR = V::mul(V::add(inL, inR), V::set(0.5));
    const Vd wetL = V::mul(gainL, V::add(V::mul(keep, inL), V::mul(mono, sumLR)));
    const Vd wetR = V::mul(gainR, V::add(V::mul(keep, inR), V::mul(mono, sumLR)));
    const Vd wet = ramped<V, kRamping>(pan.dryWet, frame);
    const Vd dry = V::sub(one, wet);
    Vd outL = V::add(V::mul(wet, wetL), V::mul(dry, inL));
    Vd outR = V::add(V::mul(wet, wetR), V::mul(dry, inR));
    if (!io.replacing) {
      outL = V::add(V::loadFloats(io.outL + j), outL);
      outR = V::add(V::loadFloats(io.outR + j), outR);
    }
    V::storeFloats(io.outL + j, outL);
    V::storeFloats(io.outR + j, outR);
  }
}

template <class V, bool kRamping>
void lfoValuesFor(const KernelLfo& lfo, int count, double* out) {
  switch (lfo.shape) {
    case kTriangle:
      return lfoValues<V, kTriangle, kRamping>(lfo, count, out);
    case kRectangle:
      return lfoValues<V, kRectangle, kRamping>(lfo, count, out);
    case kExponential:
      return lfoValues<V, kExponential, kRamping>(lfo, count, out);
    default:
      return lfoValues<V, kSine, kRamping>(lfo, count, out);
  }
}

template <class V, bool kRamping>
void runChunk(const KernelChunk& chunk, double* positions) {
  double lfo[kNumLfos][kKernelChunk];
  for (int k = 0; k < kNumLfos; ++k) lfoValuesFor<V, kRamping>(chunk.lfo[k], chunk.io.count, lfo[k]);
  if (kRamping) return panFrames<V, true, KernelLaw::kMixed>(chunk.pan, chunk.io, lfo, positions);
  switch (settledLaw(chunk.pan)) {
    case KernelLaw::kLinear:
      return panFrames<V, false, KernelLaw::kLinear>(chunk.pan, chunk.io, lfo, positions);
    case KernelLaw::kBalance:
      return panFrames<V, false, KernelLaw::kBalance>(chunk.pan, chunk.io, lfo, positions);
    case KernelLaw::kPower:
      return panFrames<V, false, KernelLaw::kPower>(chunk.pan, chunk.io, lfo, positions);
    default:
      return panFrames<V, false, KernelLaw::kMixed>(chunk.pan, chunk.io, lfo, positions);
  }
}

template <class V>
void runChunkAny(const KernelChunk& chunk, double* positions) {
  if (chunk.ramping)
    runChunk<V, true>(chunk, positions);
  else
    runChunk<V, false>(chunk, positions);
}

}  // namespace
