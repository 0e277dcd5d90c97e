#!/usr/bin/env python3
"""Fits the Plus engine's two polynomials by Chebyshev approximation (mpmath's
chebyfit, 40 digits), rounds the coefficients to double and measures the error
those rounded coefficients leave on a fine grid. Needs python3-mpmath.

  sin(pi w) ~ w P(w^2),             |w| <= 1/2      (P of degree 5)
  e^y - 1   ~ y Q(y),               0 <= y <= 3/8   (Q of degree 7)
"""
import mpmath as mp

mp.mp.dps = 40


def fit(f, interval, terms):
    poly, _ = mp.chebyfit(f, interval, terms, error=True)
    return [float(c) for c in reversed(poly)]  # lowest degree first


def horner(coefficients, x):
    value = mp.mpf(0)
    for c in reversed(coefficients):
        value = value * x + mp.mpf(c)
    return value


def main():
    sine = fit(lambda z: mp.pi if z == 0 else mp.sin(mp.pi * mp.sqrt(z)) / mp.sqrt(z), [0, mp.mpf(1) / 4], 6)
    worst = max(abs(w * horner(sine, w * w) - mp.sin(mp.pi * w)) for w in (mp.mpf(i) / 80000 for i in range(40001)))
    print("sinPi P:", ", ".join(c.hex() for c in sine))
    print("  max |error| 2^%.2f" % float(mp.log(worst, 2)))

    expm1 = fit(lambda y: 1 if y == 0 else mp.expm1(y) / y, [0, mp.mpf(3) / 8], 8)
    worst = max(abs(y * horner(expm1, y) / mp.expm1(y) - 1)
                for y in (mp.mpf(3) * i / 8 / 40000 for i in range(1, 40001)))
    print("expm1 Q:", ", ".join(c.hex() for c in expm1))
    print("  max relative error 2^%.2f" % float(mp.log(worst, 2)))


if __name__ == "__main__":
    main()
