#!/usr/bin/env python3
"""Fits polynomial coefficients by minimax in absolute error (Remez exchange in
50 digits) and prints them rounded to double beside the error those rounded
coefficients leave, measured on a fine grid. Needs python3-mpmath.

  vector-sine [TERMS]  the fast path's vector sine: sin(r) ~ r + r^3 P(r^2) on
                       [0, pi/2 + 2^-20] (TERMS of P, default 6: degree 13)
  shape-sine [TERMS]   the shapes' sine: the same form on [0, pi/2] (default 6)
  shape-exp [TERMS]    the "Exponential" shape's (e^(3s) - 1) / (e^3 - 1) ~ s Q(s)
                       on [0, 1] (TERMS of Q, default 13: degree 13)

usage: sine_coefficients.py [vector-sine|shape-sine|shape-exp] [TERMS]
"""
import sys

import mpmath as mp

mp.mp.dps = 50


def sine_fit(end):
    """sin(r) - r by r^3 r^(2j), j = 0, 1, ..."""
    return (lambda r: mp.sin(r) - r, lambda j, r: r**3 * r ** (2 * j), lambda r: r, end)


def exp_fit():
    """(e^(3s) - 1) / (e^3 - 1) by s^(j + 1)."""
    scale = mp.expm1(3)
    return (lambda s: mp.expm1(3 * s) / scale, lambda j, s: s ** (j + 1), lambda s: 0, mp.mpf(1))


FITS = {
    "vector-sine": (lambda: sine_fit(mp.pi / 2 + mp.mpf(2) ** -20), 6),
    "shape-sine": (lambda: sine_fit(mp.pi / 2), 6),
    "shape-exp": (exp_fit, 13),
}


def error_of(fit, coefficients):
    target, basis, fixed, _ = fit
    return lambda x: fixed(x) + sum(c * basis(j, x) for j, c in enumerate(coefficients)) - (target(x) + fixed(x))


def extrema(error, points):
    """The points where |error| peaks, one per run of equal sign."""
    values = [error(x) for x in points]
    peaks = []
    for x, v in zip(points, values):
        if peaks and mp.sign(v) == mp.sign(peaks[-1][1]):
            if abs(v) > abs(peaks[-1][1]):
                peaks[-1] = (x, v)
        else:
            peaks.append((x, v))
    return [x for x, _ in peaks]


def remez(fit, terms):
    target, basis, _, end = fit
    count = terms + 1
    reference = [end * mp.sin(mp.pi / 2 * (i + 1) / count) for i in range(count)]
    grid = [end * i / 4000 for i in range(1, 4001)]
    for _ in range(30):
        rows = [[basis(j, x) for j in range(terms)] + [(-1) ** i] for i, x in enumerate(reference)]
        solution = mp.lu_solve(mp.matrix(rows), mp.matrix([target(x) for x in reference]))
        coefficients = [solution[j] for j in range(terms)]
        peaks = extrema(error_of(fit, coefficients), grid)
        while len(peaks) > count:
            error = error_of(fit, coefficients)
            peaks.pop(0 if abs(error(peaks[0])) < abs(error(peaks[-1])) else -1)
        if len(peaks) < count:
            break
        reference = peaks
    return coefficients


def main():
    args = sys.argv[1:]
    name = args.pop(0) if args and args[0] in FITS else "vector-sine"
    make, default_terms = FITS[name]
    terms = int(args[0]) if args else default_terms
    fit = make()
    rounded = [float(c) for c in remez(fit, terms)]
    error = error_of(fit, [mp.mpf(c) for c in rounded])
    end = fit[3]
    largest = max(abs(error(end * i / 40000)) for i in range(40001))
    print("coefficients:", ", ".join(c.hex() for c in rounded))
    print("max |error| with them: 2^%.2f (%s)" % (float(mp.log(largest, 2)), mp.nstr(largest, 3)))


if __name__ == "__main__":
    main()
