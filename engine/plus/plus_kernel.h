// The Plus audio path for one chunk of frames, written once over the vector
// operations of plus_vector.h. Each frame's result depends only on its own
// inputs and the chunk's settings, never on its lane or on where the chunk
// starts, so every instruction set and every block split give the same bits.
#pragma once

#include <cstdint>

#include "mappings.h"
#include "plus_kernel_types.h"
#include "plus_vector.h"

namespace {

// sin(pi w) ~ w P(w^2) for |w| <= 1/2, error below 2^-35
// (tools/plus/fit_coefficients.py).
constexpr double kSinPiCoefficients[] = {
    0x1.921fb54425516p+1,  -0x1.4abbce51c31dap+2, 0x1.466bc06900900p+1,
    -0x1.32d12ebe6b560p-1, 0x1.5014072bd9ca2p-4,  -0x1.cc9b5f3456b49p-8,
};
// e^y - 1 ~ y Q(y) for 0 <= y <= 3/8, relative error below 2^-44.
constexpr double kExpm1Coefficients[] = {
    0x1.ffffffffffea8p-1, 0x1.000000001cb2cp-1, 0x1.5555553c42694p-3, 0x1.55555daada9cdp-5,
    0x1.110fb57fe649cp-7, 0x1.6c540ecce40c8p-10, 0x1.9a25dc7bf9e2ap-13, 0x1.ec0945fbdda29p-16,
};
constexpr double kInverseExpm1Of3 = 1.0 / 19.085536923187667741;  // 1 / (e^3 - 1)
// Adding and taking away 1.5 * 2^52 rounds to the nearest integer (|x| < 2^51).
constexpr double kRoundShift = 6755399441055744.0;

// x less its nearest whole number of cycles: in [-1/2, 1/2].
template <class V>
typename V::Vd wrapCycles(typename V::Vd x) {
  return V::sub(x, V::sub(V::add(x, V::set(kRoundShift)), V::set(kRoundShift)));
}

template <class V, int n>
typename V::Vd polynomial(const double (&c)[n], typename V::Vd x) {
  typename V::Vd p = V::set(c[n - 1]);
  for (int i = n - 2; i >= 0; --i) p = V::add(V::mul(p, x), V::set(c[i]));
  return p;
}

template <class V>
typename V::Vd sinPi(typename V::Vd w) {
  return V::mul(w, polynomial<V>(kSinPiCoefficients, V::mul(w, w)));
}

// e^x - 1 for 0 <= x <= 3: the polynomial at x / 8, then doubled three times
// by e^(2y) - 1 = a (2 + a), which keeps the relative error small.
template <class V>
typename V::Vd expm1UpTo3(typename V::Vd x) {
  const typename V::Vd y = V::mul(x, V::set(0.125));
  typename V::Vd a = V::mul(y, polynomial<V>(kExpm1Coefficients, y));
  for (int i = 0; i < 3; ++i) a = V::mul(a, V::add(V::set(2.0), a));
  return a;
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
    const Vd shifted = V::add(y, V::set(kRoundShift));
    const Vd w = V::flipByLowBit(V::sub(y, V::sub(shifted, V::set(kRoundShift))), shifted);
    Vd value;
    if (kShape == kTriangle) {
      value = V::add(w, w);
    } else if (kShape == kRectangle) {
      value = V::max(V::min(V::mul(w, V::set(lfo.rectangleSlope)), one), V::set(-1.0));
    } else if (kShape == kExponential) {
      const Vd s = sinPi<V>(w);
      value = V::copySign(V::mul(expm1UpTo3<V>(V::mul(V::abs(s), V::set(3.0))), V::set(kInverseExpm1Of3)), s);
    } else {
      value = sinPi<V>(w);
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
  const Vd one = V::set(1.0), quarter = V::set(0.25);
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
      // Constant power: sin and cos of (m + 1) pi / 4, both through sin(pi w).
      gainL = V::add(V::add(V::mul(linear, leftLinear), V::mul(balance, V::min(one, leftLinear))),
                     V::mul(power, sinPi<V>(V::mul(leftLinear, quarter))));
      gainR = V::add(V::add(V::mul(linear, rightLinear), V::mul(balance, V::min(one, rightLinear))),
                     V::mul(power, sinPi<V>(V::mul(rightLinear, quarter))));
    } else if (kLaw == KernelLaw::kLinear) {
      gainL = leftLinear;
      gainR = rightLinear;
    } else if (kLaw == KernelLaw::kBalance) {
      gainL = V::min(one, leftLinear);
      gainR = V::min(one, rightLinear);
    } else {
      const Vd power = V::set(pan.law[2].target);
      gainL = V::mul(power, sinPi<V>(V::mul(leftLinear, quarter)));
      gainR = V::mul(power, sinPi<V>(V::mul(rightLinear, quarter)));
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
