#include "plus_stages.h"

#include <cmath>

#include "vector_ops.h"

#if defined(__SSE2__)
#include <immintrin.h>
#endif
#include "shapes.h"

namespace {

constexpr double kSqrt2 = 1.41421356237309504880;
constexpr double kAttackRatio = 4.0;      // +12 dB over the average
constexpr double kAttackFloor = 0.0001;   // -80 dBFS
constexpr double kFastTime = 0.001;       // s
constexpr double kSlowTime = 0.050;       // s

}  // namespace

double ownTan(double x) {
  return sinePolynomial<ScalarLane>(x) / sinePolynomial<ScalarLane>((shape::kHalfPi - x));
}

// Bilinear transform s = (1 - z^-1) / (K (1 + z^-1)), K = tan(pi f / fs), of
// the prototypes 1 / (s^2 + sqrt2 s + 1) and (s^2 - sqrt2 s + 1) / (s^2 + sqrt2 s + 1):
// with n = 1 / (1 + sqrt2 K + K^2), b0 = K^2 n, a1 = 2 (K^2 - 1) n and
// a2 = (1 - sqrt2 K + K^2) n.
void CrossoverCoefficients::design(double hz, double sampleRate) {
  double angle = shape::kHalfPi * 2.0 * hz / sampleRate;
  if (angle > 1.25) angle = 1.25;  // 0.4 of the rate at most
  const double k = ownTan(angle), kk = k * k;
  const double n = 1.0 / ((1.0 + kSqrt2 * k) + kk);
  lowB0 = kk * n;
  lowA1 = 2.0 * (kk - 1.0) * n;
  lowA2 = ((1.0 - kSqrt2 * k) + kk) * n;
}

namespace {

#if defined(__SSE2__)
using Pd = __m128d;
inline Pd pd(double l, double r) { return _mm_set_pd(r, l); }
inline Pd load(const double* p) { return _mm_loadu_pd(p); }
inline void store(double* p, Pd a) { _mm_storeu_pd(p, a); }
inline Pd splat(double x) { return _mm_set1_pd(x); }
inline Pd add(Pd a, Pd b) { return _mm_add_pd(a, b); }
inline Pd sub(Pd a, Pd b) { return _mm_sub_pd(a, b); }
inline Pd mul(Pd a, Pd b) { return _mm_mul_pd(a, b); }
inline double lane(Pd a, int k) {
  double v[2];
  _mm_storeu_pd(v, a);
  return v[k];
}
#else
struct Pd {
  double v[2];
};
inline Pd pd(double l, double r) { return {{l, r}}; }
inline Pd load(const double* p) { return {{p[0], p[1]}}; }
inline void store(double* p, Pd a) { p[0] = a.v[0], p[1] = a.v[1]; }
inline Pd splat(double x) { return {{x, x}}; }
inline Pd add(Pd a, Pd b) { return {{a.v[0] + b.v[0], a.v[1] + b.v[1]}}; }
inline Pd sub(Pd a, Pd b) { return {{a.v[0] - b.v[0], a.v[1] - b.v[1]}}; }
inline Pd mul(Pd a, Pd b) { return {{a.v[0] * b.v[0], a.v[1] * b.v[1]}}; }
inline double lane(Pd a, int k) { return a.v[k]; }
#endif

}  // namespace

void Crossover::run(const CrossoverCoefficients& c, const KernelRamp& amount, const KernelRamp& sum, int first,
                    const float* inL, const float* inR, int n, float* kernelL, float* kernelR, double* lowL,
                    double* lowR) {
  const Pd b0 = splat(c.lowB0), a1 = splat(c.lowA1), a2 = splat(c.lowA2), one = splat(1.0), half = splat(0.5);
  // The low-pass and the allpass share their poles: with u = x / D(z) (D the
  // denominator 1 + a1 z^-1 + a2 z^-2), the first low-pass is
  // b0 (u + 2 u1 + u2) and the allpass a2 u + a1 u1 + u2; the second
  // low-pass is b0 (v + 2 v1 + v2) of v = y / D(z).
  Pd pu1 = load(u1), pu2 = load(u2), pv1 = load(v1), pv2 = load(v2);
  // One frame: the allpass w and the fourth-order low-pass z of x.
  const auto step = [&](Pd x, Pd* w, Pd* z) {
    const Pd u = sub(sub(x, mul(a2, pu2)), mul(a1, pu1));
    const Pd y = mul(b0, add(add(u, add(pu1, pu1)), pu2));
    *w = add(add(mul(a2, u), mul(a1, pu1)), pu2);
    const Pd v = sub(sub(y, mul(a2, pv2)), mul(a1, pv1));
    *z = mul(b0, add(add(v, add(pv1, pv1)), pv2));
    pu2 = pu1, pu1 = u, pv2 = pv1, pv1 = v;
  };
  const bool fixed = amount.elapsed + first >= amount.length && sum.elapsed + first >= sum.length;
  Pd b = splat(amount.target), s = splat(sum.target);
  const auto out = [&](int i, Pd kernel, Pd low) {
    kernelL[i] = static_cast<float>(lane(kernel, 0));
    kernelR[i] = static_cast<float>(lane(kernel, 1));
    lowL[i] = lane(low, 0);
    lowR[i] = lane(low, 1);
  };
  if (fixed && amount.target == 1.0 && sum.target == 0.0) {
    // Split and kept, the usual case: the high band to the kernel, the low band as it is.
    for (int i = 0; i < n; ++i) {
      Pd w, z;
      step(pd(inL[i], inR[i]), &w, &z);
      out(i, sub(w, z), z);
    }
  } else {
    for (int i = 0; i < n; ++i) {
      if (!fixed) {
        b = splat(rampAt(amount, first + i));
        s = splat(rampAt(sum, first + i));
      }
      const Pd x = pd(inL[i], inR[i]);
      Pd w, z;
      step(x, &w, &z);
      // The high band w - z, faded in by b; the low band z, towards the mid by s.
      const Pd mid = mul(add(z, pd(lane(z, 1), lane(z, 0))), half);
      out(i, add(mul(b, sub(w, z)), mul(sub(one, b), x)), mul(b, add(z, mul(s, sub(mid, z)))));
    }
  }
  store(u1, pu1), store(u2, pu2), store(v1, pv1), store(v2, pv2);
}

void Crossover::recover() {
  double total = 0.0;
  for (int k = 0; k < 2; ++k) total += (u1[k] + u2[k]) + (v1[k] + v2[k]);
  if (!std::isfinite(total)) reset();
}

void delayFarSide(FractionalDelay& left, FractionalDelay& right, double* l, double* r, const double* m,
                  const double* frames, double fixedFrames, int n) {
  constexpr int mask = kDelayRing - 1;
  constexpr double sixth = 1.0 / 6.0;
  int now = left.write;  // the two lines move together
  for (int from = 0; from < n; from += kDelayAhead) {
    const int count = n - from < kDelayAhead ? n - from : kDelayAhead;
    double* const ls = l + from;
    double* const rs = r + from;
    const double* const ms = m + from;
    // The far side's delay and its Lagrange weights, frame by frame
    // independently (f |m| is f m on the left and -f m on the right, exactly;
    // 0 for a position of 0 or none).
    double delay[kDelayAhead], w0[kDelayAhead], w1[kDelayAhead], w2[kDelayAhead], w3[kDelayAhead];
    int first[kDelayAhead];
    if (frames) {
      for (int i = 0; i < count; ++i) {
        const double x = std::fabs(ms[i]);
        delay[i] = x > 0.0 ? frames[from + i] * x : 0.0;
      }
    } else {
      for (int i = 0; i < count; ++i) {
        const double x = std::fabs(ms[i]);
        delay[i] = x > 0.0 ? fixedFrames * x : 0.0;
      }
    }
    for (int i = 0; i < count; ++i) {
      const int whole = static_cast<int>(delay[i]);
      first[i] = whole > 0 ? whole - 1 : 0;  // nodes first .. first + 3 frames ago
    }
    for (int i = 0; i < count; ++i) {
      const double t = delay[i] - first[i];
      const double a = t - 1.0, b = t - 2.0, c = t - 3.0;
      // Lagrange weights for nodes at 0, 1, 2, 3: -abc / 6, tbc / 2, -tac / 2, tab / 6.
      const double ab = a * b, tc = t * c;
      w0[i] = (ab * c) * -sixth, w1[i] = (tc * b) * 0.5, w2[i] = (tc * a) * -0.5, w3[i] = (t * ab) * sixth;
    }
    // The run stored first: no frame it reaches is read by this run.
    const int straight = kDelayRing - now < count ? kDelayRing - now : count;
    for (int i = 0; i < straight; ++i) left.ring[now + i] = ls[i], right.ring[now + i] = rs[i];
    for (int i = straight; i < count; ++i) left.ring[now + i - kDelayRing] = ls[i], right.ring[now + i - kDelayRing] = rs[i];
    for (int k = 0; k < 3; ++k) left.ring[kDelayRing + k] = left.ring[k], right.ring[kDelayRing + k] = right.ring[k];
    for (int i = 0; i < count; ++i) {
      if (delay[i] == 0.0) continue;  // the Lagrange weights 1, 0, 0, 0: the frame itself
      const bool toLeft = ms[i] > 0.0;
      // The nodes 3, 2, 1, 0 frames after the oldest, side by side.
      const double* nodes = (toLeft ? left.ring : right.ring) + ((now + i - first[i] - 3) & mask);
      const Pd far = mul(load(nodes), pd(w3[i], w2[i])), near = mul(load(nodes + 2), pd(w1[i], w0[i]));
      (toLeft ? ls : rs)[i] = ((lane(near, 1) + lane(near, 0)) + lane(far, 1)) + lane(far, 0);
    }
    now = (now + count) & mask;
  }
  left.write = right.write = now;
}

// One-pole coefficients 1 / (1 + tau fs), close to 1 - e^(-1 / (tau fs)) and free of exp.
void AttackDetector::setSampleRate(double hz) {
  fastCoefficient = 1.0 / (1.0 + kFastTime * hz);
  slowCoefficient = 1.0 / (1.0 + kSlowTime * hz);
}

void AttackDetector::recover() {
  if (!std::isfinite(fast + slow)) reset();
}

bool AttackDetector::attack(double magnitude) {
  fast += (magnitude - fast) * fastCoefficient;
  const bool hit = fast > kAttackRatio * slow + kAttackFloor;
  slow += (magnitude - slow) * slowCoefficient;
  return hit;
}
