#include "plus_stages.h"

#include <cmath>

#include "plus_vector.h"
#include "shapes.h"

namespace {

constexpr double kSqrt2 = 1.41421356237309504880;
constexpr double kAttackRatio = 4.0;      // +12 dB over the average
constexpr double kAttackFloor = 0.0001;   // -80 dBFS
constexpr double kFastTime = 0.001;       // s
constexpr double kSlowTime = 0.050;       // s

}  // namespace

double ownTan(double x) {
  return sinePolynomial<ScalarOps>(x) / sinePolynomial<ScalarOps>((shape::kHalfPi - x));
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

double CrossoverChannel::split(const CrossoverCoefficients& c, double x, double* low) {
  const double y = (c.lowB0 * ((x + (x1 + x1)) + x2) - c.lowA2 * y2) - c.lowA1 * y1;
  const double z = (c.lowB0 * ((y + (y1 + y1)) + y2) - c.lowA2 * z2) - c.lowA1 * z1;
  const double w = (((c.lowA2 * x + c.lowA1 * x1) + x2) - c.lowA2 * w2) - c.lowA1 * w1;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  z2 = z1;
  z1 = z;
  w2 = w1;
  w1 = w;
  *low = z;
  return w - z;
}

void CrossoverChannel::recover() {
  if (!std::isfinite(((x1 + x2) + (y1 + y2)) + ((z1 + z2) + (w1 + w2)))) reset();
}

double FractionalDelay::step(double x, double delay) {
  ring[write] = x;
  const int mask = kDelayFrames - 1;
  const int whole = static_cast<int>(delay);
  const int first = whole > 0 ? whole - 1 : 0;  // nodes first .. first + 3 frames ago
  const double t = delay - first;
  const double p0 = ring[(write - first) & mask], p1 = ring[(write - first - 1) & mask];
  const double p2 = ring[(write - first - 2) & mask], p3 = ring[(write - first - 3) & mask];
  write = (write + 1) & mask;
  const double a = t - 1.0, b = t - 2.0, c = t - 3.0;
  // Lagrange weights for nodes at 0, 1, 2, 3.
  const double w0 = -(a * b * c) / 6.0, w1 = (t * b * c) * 0.5, w2 = -(t * a * c) * 0.5, w3 = (t * a * b) / 6.0;
  return ((w0 * p0 + w1 * p1) + w2 * p2) + w3 * p3;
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
