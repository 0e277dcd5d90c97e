#!/usr/bin/env python3
"""Fits polynomial coefficients by minimax in absolute error (Remez exchange in
50 digits) and prints them rounded to double beside the error those rounded
coefficients leave, measured on a fine grid. Needs python3-mpmath.

  vector-sine [TERMS]  the fast path's vector sine: sin(r) ~ r + r^3 P(r^2) on
                       [0, pi/2 + 2^-20] (TERMS of P, default 6: degree 13)
  shape-sine [TERMS]   the shapes' sine: the same form on [0, pi/2] (default 6)
  shape-exp [TERMS]    the "Exponential" shape's (e^(3s) - 1) / (e^3 - 1) ~ s Q(s)
                       on [0, 1] (TERMS of Q, default 13: degree 13)
  shape-exp-pieces [TERMS]
                       the classic "Exponential" E(a) = sign(sin a) (e^(3|sin a|)
                       - 1) / (e^3 - 1) in pieces of pi/32: for j = 0..16,
                       E(j pi/32 + x) ~ c0 + x P(x) on |x| <= pi/64 + 2^-14 (TERMS
                       of P, default 7); j = 0 is x P(|x|), j = 16 (the peak)
                       1 + x^2 R(x^2). One row per piece: c0, then P's terms.

usage: sine_coefficients.py [vector-sine|shape-sine|shape-exp|shape-exp-pieces] [TERMS]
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


def remez(fit, terms, start=None):
    """On (0, end], or on [start, end] where a start is given."""
    target, basis, _, end = fit
    count = terms + 1
    if start is None:
        reference = [end * mp.sin(mp.pi / 2 * (i + 1) / count) for i in range(count)]
        grid = [end * i / 4000 for i in range(1, 4001)]
    else:
        reference = [start + (end - start) * (1 - mp.cos(mp.pi * (i + 0.5) / count)) / 2 for i in range(count)]
        grid = [start + (end - start) * i / 4000 for i in range(4001)]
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


def exponential_pieces(terms):
    """Rows of c0 and P's terms, and the largest error of any piece."""
    scale = mp.expm1(3)

    def shape(a):
        s = mp.sin(a)
        return mp.sign(s) * mp.expm1(3 * abs(s)) / scale

    step = mp.pi / 32
    bound = step / 2 + mp.mpf(2) ** -14
    rows, worst = [], 0
    for j in range(17):
        centre = j * step
        if j == 0:
            # odd but not smooth at the crossing: x P(|x|), fitted for x >= 0
            fit = (lambda x: shape(x), lambda i, x: x ** (i + 1), lambda x: 0, bound)
            row = [0.0] + [float(c) for c in remez(fit, terms)]
        elif j == 16:
            # even about the peak: 1 + x^2 R(x^2), R in the odd terms of P
            even = (terms - 1) // 2
            fit = (lambda x: shape(centre + x) - 1, lambda i, x: x ** (2 * i + 2), lambda x: 0, bound)
            row = [1.0] + [0.0] * terms
            for i, c in enumerate(remez(fit, even)):
                row[2 + 2 * i] = float(c)
        else:
            fit = (lambda x, c=centre: shape(c + x), lambda i, x: x**i, lambda x: 0, bound)
            row = [float(c) for c in remez(fit, terms + 1, -bound)]
        coefficients = [mp.mpf(c) for c in row]

        def value(x, c=coefficients, magnitude=j == 0):
            v = abs(x) if magnitude else x
            return c[0] + x * sum(t * v**i for i, t in enumerate(c[1:]))

        worst = max([worst] + [abs(value(x) - shape(centre + x)) for x in (-bound + bound * i / 2000 for i in range(4001))])
        rows.append(row)
    return rows, worst


def main():
    args = sys.argv[1:]
    if args and args[0] == "shape-exp-pieces":
        rows, worst = exponential_pieces(int(args[1]) if len(args) > 1 else 7)
        for row in rows:
            print("{" + ", ".join(c.hex() for c in row) + "},")
        print("max |error| with them: 2^%.2f (%s)" % (float(mp.log(worst, 2)), mp.nstr(worst, 3)))
        return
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
