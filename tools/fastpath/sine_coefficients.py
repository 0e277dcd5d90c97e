#!/usr/bin/env python3
"""Fits the vector sine's polynomial: sin(r) ~ r + r^3 P(r^2) on [0, pi/2 + 2^-20],
minimax in absolute error (Remez exchange in 50 digits), and prints the
coefficients of P rounded to double beside the error those rounded
coefficients leave, measured on a fine grid. Needs python3-mpmath.

usage: sine_coefficients.py [TERMS]   (terms of P, default 6: degree 13)
"""
import sys

import mpmath as mp

mp.mp.dps = 50
END = mp.pi / 2 + mp.mpf(2) ** -20


def error_of(coefficients):
    return lambda r: r + r**3 * sum(c * r ** (2 * j) for j, c in enumerate(coefficients)) - mp.sin(r)


def extrema(error, points):
    """The points where |error| peaks, one per run of equal sign."""
    values = [error(r) for r in points]
    peaks = []
    for r, v in zip(points, values):
        if peaks and mp.sign(v) == mp.sign(peaks[-1][1]):
            if abs(v) > abs(peaks[-1][1]):
                peaks[-1] = (r, v)
        else:
            peaks.append((r, v))
    return [r for r, _ in peaks]


def remez(terms):
    count = terms + 1
    reference = [END * mp.sin(mp.pi / 2 * (i + 1) / count) for i in range(count)]
    grid = [END * i / 4000 for i in range(1, 4001)]
    for _ in range(30):
        rows = [[r**3 * r ** (2 * j) for j in range(terms)] + [(-1) ** i] for i, r in enumerate(reference)]
        solution = mp.lu_solve(mp.matrix(rows), mp.matrix([mp.sin(r) - r for r in reference]))
        coefficients = [solution[j] for j in range(terms)]
        peaks = extrema(error_of(coefficients), grid)
        while len(peaks) > count:
            error = error_of(coefficients)
            peaks.pop(0 if abs(error(peaks[0])) < abs(error(peaks[-1])) else -1)
        if len(peaks) < count:
            break
        reference = peaks
    return coefficients


def main():
    terms = int(sys.argv[1]) if len(sys.argv) > 1 else 6
    rounded = [float(c) for c in remez(terms)]
    error = error_of([mp.mpf(c) for c in rounded])
    largest = max(abs(error(END * i / 40000)) for i in range(40001))
    print("coefficients of P:", ", ".join(c.hex() for c in rounded))
    print("max |error| with them: 2^%.2f" % float(mp.log(largest, 2)))


if __name__ == "__main__":
    main()
