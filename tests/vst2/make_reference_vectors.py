#!/usr/bin/env python3
"""Writes reference_vectors.h: output samples of the pan processor for chosen
settings, worked out here from the rounding rules alone (IEEE doubles, the
platform's correctly rounded sine, an explicit rounding to float wherever the
plug-in stores or hands on a float), apart from the plug-in's own code. The
"Rectangle", "Triangle" and "Exponential" shapes follow their definition step
by step: the reduction of the angle by a three-part pi/2 (by a three-part pi/32
for the Exponential) and the polynomials, every operation one IEEE double
rounding, as written down below. The Exponential's fitted pieces are read from
engine/shapes.h, where they are defined; the rest of the period is built here
from the shape's symmetries.

Run: python3 make_reference_vectors.py > reference_vectors.h
"""
import math
import os
import re
import struct


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def f32_bits(x):
    return struct.unpack('<I', struct.pack('<f', x))[0]


PI_F = f32(math.pi)
MIN_FREQUENCY = f32(0.01)
MAX_FREQUENCY = 5.0
FRAMES = 640

DEFAULTS = [0.09, 0.4, 0.0, 0.0, 0.13, 0.3, 0.0, 0.0, 0.27, 0.2, 0.0, 0.0, 1.0]


def values(**changes):
    """Thirteen stored values: the defaults with changes by index name."""
    names = ['f1', 'a1', 'w1', 'p1', 'f2', 'a2', 'w2', 'p2', 'f3', 'a3', 'w3', 'p3', 'dw']
    v = list(DEFAULTS)
    for name, value in changes.items():
        v[names.index(name)] = value
    return [f32(x) for x in v]


def wrap32(n):
    return (n + 2**31) % 2**32 - 2**31


SINE, RECTANGLE, TRIANGLE, EXPONENTIAL = range(4)
HALF_PI = 1.57079632679489661923  # rad, rounded to double
EDGE_TIME = 0.003  # s, one whole Rectangle edge


def waveform_of(value):
    """Nearest of 0, 1/3, 2/3, 1; anything else sounds as the sine."""
    position = value * 3.0 + 0.5
    index = int(position) if -2.0 < position < 6.0 else -1
    return index if 0 <= index < 4 else SINE


def ramp_half_width(frequency):
    half_width = HALF_PI * 2.0 * abs(frequency) * EDGE_TIME
    return half_width if half_width < HALF_PI else HALF_PI


def lfo_settings(v):
    freq = [f32(MIN_FREQUENCY + (MAX_FREQUENCY - MIN_FREQUENCY) * v[i]) for i in (0, 4, 8)]
    amp = [f32(0.0 + (1.0 - 0.0) * v[i]) for i in (1, 5, 9)]
    phase = [f32((v[i] + v[i]) * PI_F) for i in (3, 7, 11)]
    waveform = [waveform_of(v[i]) for i in (2, 6, 10)]
    return freq, amp, phase, waveform


def bits64(x):
    return struct.unpack('<Q', struct.pack('<d', x))[0]


def negate(x):
    """The sign bit flipped, as the bit operation does (NaN included)."""
    return struct.unpack('<d', struct.pack('<Q', bits64(x) ^ 2**63))[0]


TWO_OVER_PI = float.fromhex('0x1.45f306dc9c883p-1')
HALF_PI_PARTS = [float.fromhex('0x1.921fp+0'), float.fromhex('0x1.6a88p-17'),
                 float.fromhex('0x1.0b4611a626331p-34')]
ROUND_SHIFT = 1.5 * 2**52
REDUCED_BOUND = float.fromhex('0x1.929fb54442d18p-1')  # pi/4 + 2^-10
HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'engine', 'shapes.h')


def header_doubles(name):
    """The hex floats of a constant or table in engine/shapes.h, in order."""
    text = open(HEADER).read()
    body = re.search(r'constexpr double %s\b[^=]*=\s*([^;]*);' % name, text).group(1)
    return [float.fromhex(x) for x in re.findall(r'-?0x[0-9a-fA-F.]+p[-+]?\d+', body)]


PIECE_INVERSE = header_doubles('kPieceInverse')[0]
PIECE_STEP = header_doubles('kPieceStep')
PIECE_BOUND = header_doubles('kPieceBound')[0]
FITTED = header_doubles('kExponentialPieces')
PIECE_TERMS = 7
FITTED_ROWS = [FITTED[i:i + 1 + PIECE_TERMS] for i in range(0, len(FITTED), 1 + PIECE_TERMS)]
QUARTER = len(FITTED_ROWS) - 1  # pieces per quarter period


def exponential_row(j):
    """(uses |x|, c0, P's terms) of piece j of the period: E(pi - a) = E(a)
    mirrors the pieces past the peak, E(a + pi) = -E(a) negates the second half."""
    in_half = j % (2 * QUARTER)
    mirrored = in_half > QUARTER
    fitted = FITTED_ROWS[2 * QUARTER - in_half if mirrored else in_half]
    sign = -1.0 if j >= 2 * QUARTER else 1.0
    # c0 + x P(x) with x -> -x: the term of x^(i+1) flips for even i
    terms = [(-sign if mirrored and i % 2 == 0 else sign) * c for i, c in enumerate(fitted[1:])]
    return in_half == 0, sign * fitted[0], terms


def exponential(angle):
    shifted = angle * PIECE_INVERSE + ROUND_SHIFT
    j = shifted - ROUND_SHIFT
    x = angle
    for part in PIECE_STEP:
        x = x - j * part
    x = -PIECE_BOUND if -PIECE_BOUND > x else x
    x = PIECE_BOUND if PIECE_BOUND < x else x
    uses_magnitude, constant, terms = exponential_row(bits64(shifted) % (4 * QUARTER))
    v = negate(x) if uses_magnitude and bits64(x) >> 63 else x
    p = terms[-1]
    for c in reversed(terms[:-1]):
        p = p * v + c
    return constant + x * p


def reduced(angle):
    """(d, negative): the signed distance to the nearest zero crossing and
    whether the half period is the negative one."""
    shifted = angle * TWO_OVER_PI + ROUND_SHIFT
    j = shifted - ROUND_SHIFT
    rho = (angle - j * HALF_PI_PARTS[0]) - j * HALF_PI_PARTS[1]
    rho = rho - j * HALF_PI_PARTS[2]
    # the vector max and min: the second operand where either is NaN
    rho = -REDUCED_BOUND if -REDUCED_BOUND > rho else rho
    rho = REDUCED_BOUND if REDUCED_BOUND < rho else rho
    quadrant = bits64(shifted)
    magnitude = negate(rho) if bits64(rho) >> 63 else rho
    distance = HALF_PI - magnitude if quadrant & 1 else rho
    return distance, bool(quadrant & 2)


def shape(waveform, angle, half_width):
    if waveform == SINE:
        return math.sin(angle)
    if waveform == EXPONENTIAL:
        return exponential(angle)
    d, negative = reduced(angle)
    if waveform == TRIANGLE:
        value = d * TWO_OVER_PI
    else:
        slope = 1.0 / half_width if half_width else math.inf
        value = 1.0 if d >= half_width else -1.0 if d <= -half_width else d * slope
    return negate(value) if negative else value


def pan_position(n, rate, settings):
    freq, amp, phase, waveform = settings
    t = f32(n * 2.0 * PI_F / rate)
    values = [shape(waveform[k], freq[k] * t + phase[k], ramp_half_width(freq[k])) for k in range(3)]
    total = amp[0] * values[0]
    total = total + amp[1] * values[1]
    total = total + amp[2] * values[2]
    return f32(total / 3.0)


def noise(seed, count):
    state = seed
    out = []
    for _ in range(count):
        state = (state * 6364136223846793005 + 1442695040888963407) % 2**64
        out.append(((state >> 40) - 2**23) / 2**23)
    return out


IN_LEFT = noise(0x5EED1, FRAMES)
IN_RIGHT = noise(0x5EED2, FRAMES)


def render(v, rate, start, frames, preset):
    """Outputs (left, right) in float bits; preset None replaces, else is added onto."""
    settings = lfo_settings(v)
    amount = v[12]
    left, right = [], []
    for i in range(frames):
        m = pan_position(wrap32(start + i), rate, settings)
        dry_l, dry_r = IN_LEFT[i], IN_RIGHT[i]
        wet_l = f32(dry_l * (1.0 - m))
        wet_r = f32(dry_r * (m + 1.0))
        # The mix is handed on as a float; added onto the preset output, the
        # sum of the two floats is rounded once more.
        mix_l = f32(amount * wet_l + (1.0 - amount) * dry_l)
        mix_r = f32(amount * wet_r + (1.0 - amount) * dry_r)
        if preset is None:
            left.append(f32_bits(mix_l))
            right.append(f32_bits(mix_r))
        else:
            left.append(f32_bits(preset + mix_l))
            right.append(f32_bits(preset + mix_r))
    return left, right


# name, values, rate (Hz), first sample count, frames, also added onto 0.25
SHORT_RUN = [
    ("fresh defaults", values(), 44100.0, 0, 640, True),
    ('m = 1/3 at n = 0: LFO 1 alone, phase 90 deg', values(a1=1.0, a2=0.0, a3=0.0, p1=0.25), 44100.0, 0, 64, False),
    ('m = 1 at n = 0: equal frequencies, amplitudes 1, phases 90 deg',
     values(f1=0.09, f2=0.09, f3=0.09, a1=1.0, a2=1.0, a3=1.0, p1=0.25, p2=0.25, p3=0.25), 44100.0, 0, 64, False),
    ('mixed settings, values outside 0..1 used as given',
     values(f1=0.8, f2=0.35, f3=1.5, a1=0.9, a2=0.6, a3=0.35, p1=0.1, p2=0.55, p3=-0.3, dw=0.7), 44100.0, 0, 256,
     True),
    ('frequency 1 set to 2.505 Hz at n = 441000', values(f1=0.5), 44100.0, 441000, 128, False),
    ('rate 48000 Hz from n = 1000', values(), 48000.0, 1000, 128, False),
    ('rate 1000 Hz, fast full-depth LFOs, half dry',
     values(f1=1.0, f2=0.8, f3=0.6, a1=1.0, a2=1.0, a3=1.0, p2=0.3, dw=0.5), 1000.0, 5000, 128, True),
    ('three tenths wet, deep LFOs', values(a1=0.9, a2=0.7, a3=0.5, p2=0.4, dw=0.3), 44100.0, 0, 640, True),
    ('Rectangle at 5 Hz alone, across its first 3 ms edge',
     values(w1=1 / 3, f1=1.0, a1=1.0, a2=0.0, a3=0.0), 44100.0, 0, 256, True),
    ('Triangle, Exponential and Rectangle',
     values(w1=2 / 3, w2=1.0, w3=1 / 3, f1=0.8, f2=0.35, f3=0.6, a1=0.9, a2=0.6, a3=0.35, p1=0.1, p2=0.55, p3=0.3,
            dw=0.7), 44100.0, 0, 512, True),
    ('Exponential between two sines, rate 48000 Hz', values(w2=1.0, a2=1.0), 48000.0, 1000, 128, False),
    ('Rectangle and Triangle at the peaks of a fast Exponential, rate 1000 Hz',
     values(w1=1 / 3, w2=2 / 3, w3=1.0, f1=1.0, f2=0.8, f3=0.6, a1=1.0, a2=1.0, a3=1.0, p2=0.25, dw=0.5), 1000.0,
     5000, 128, False),
]

LONG_RUN = [
    ('t passes 2048 after 5.4 minutes', values(), 44100.0, 14374300, 256, False),
    ('t beyond 16384 after 43.5 minutes', values(f1=1.0, a1=1.0), 44100.0, 115000000, 256, False),
    ('counter wraps from 2147483647 to -2147483648',
     values(f1=0.7, f2=0.2, f3=0.45, a1=1.0, a2=0.5, a3=0.8, p3=0.6), 44100.0, 2**31 - 128, 256, True),
    ('Rectangle, Triangle and Exponential beyond t = 16384',
     values(w1=1 / 3, w2=2 / 3, w3=1.0, f1=1.0, f2=0.6, f3=0.3, a1=1.0, a2=0.7, a3=0.9), 44100.0, 115000000, 256,
     False),
    ('Exponential, Rectangle and Triangle as the counter wraps, rate 8000 Hz',
     values(w1=1.0, w2=1 / 3, w3=2 / 3, f1=0.7, f2=0.2, f3=0.45, a1=1.0, a2=0.5, a3=0.8, p3=0.6), 8000.0,
     2**31 - 128, 256, True),
]


def hex_float(x):
    return float.hex(x) + 'f'


def emit_floats(name, xs):
    body = ',\n'.join('    ' + ', '.join(hex_float(x) for x in xs[i:i + 4]) for i in range(0, len(xs), 4))
    return 'const float %s[%d] = {\n%s};\n' % (name, len(xs), body)


def emit_bits(name, xs):
    body = ',\n'.join('    ' + ', '.join('0x%08xu' % x for x in xs[i:i + 8]) for i in range(0, len(xs), 8))
    return 'const uint32_t %s[%d] = {\n%s};\n' % (name, len(xs), body)


def emit_table(table_name, cases, prefix, out):
    rows = []
    for index, (name, v, rate, start, frames, added) in enumerate(cases):
        tag = '%s%d' % (prefix, index)
        rl, rr = render(v, rate, start, frames, None)
        out.append(emit_bits(tag + 'ReplacedLeft', rl))
        out.append(emit_bits(tag + 'ReplacedRight', rr))
        if added:
            al, ar = render(v, rate, start, frames, 0.25)
            out.append(emit_bits(tag + 'AddedLeft', al))
            out.append(emit_bits(tag + 'AddedRight', ar))
        refs = ('%sReplacedLeft, %sReplacedRight, ' % (tag, tag) +
                ('%sAddedLeft, %sAddedRight' % (tag, tag) if added else 'nullptr, nullptr'))
        rows.append('    {"%s",\n     {%s},\n     %s, %d, %d, %s}' %
                    (name, ', '.join(hex_float(x) for x in v), hex_float(rate), start, frames, refs))
    out.append('const Vector %s[] = {\n%s};\n' % (table_name, ',\n'.join(rows)))


def shape_cases():
    """(waveform, angle, half width) for the shapes' own bits: every piece of the
    Exponential at its centre and both seams, near and far into a run, the zero
    crossings and peaks, a seeded spread up to the reach at 1 Hz and beyond it."""
    import random
    rng = random.Random(1414)
    step = math.pi / 32
    angles = [0.0, -0.0, 1e-300, -1e-300, HALF_PI, -HALF_PI, math.pi, 1e15, -3.5e77]
    for turn in (0, 1000, 2**20 + 7, 2**34 + 1):
        for j in range(64):
            centre = turn * 2 * math.pi + j * step
            angles += [centre, centre + step / 2 - 1e-9, centre + step / 2 + 1e-9]
    angles += [rng.choice((-1, 1)) * 10 ** rng.uniform(-4, 11) for _ in range(120)]
    cases = []
    for angle in angles:
        cases.append((EXPONENTIAL, angle, 0.0))
        cases.append((TRIANGLE, angle, 0.0))
        cases.append((RECTANGLE, angle, ramp_half_width(f32(rng.choice((0.01, 0.7, 5.0))))))
    cases.append((RECTANGLE, 0.25, 0.0))  # 0 Hz: the hard switch
    return cases


def emit_shape_values(out):
    rows = ['    {%d, %s, %s, 0x%016xu}' % (w, a.hex(), h.hex(), bits64(shape(w, a, h)))
            for w, a, h in shape_cases()]
    out.append('''// Shape values for (waveform, angle in rad, Rectangle half width in rad), as
// double bits.
struct ShapeValue {
  int waveform;
  double angle;
  double halfWidth;
  uint64_t bits;
};

const ShapeValue kShapeValues[] = {
%s};
''' % ',\n'.join(rows))


def main():
    out = ['''// Generated by make_reference_vectors.py; do not edit. Output samples of the
// pan processor worked out apart from the plug-in's code, as float bits.
#pragma once

#include <cstdint>

namespace reference {

constexpr int kFrames = %d;  // inputs available to every vector

struct Vector {
  const char* name;
  float values[13];   // stored parameter values, in index order
  float sampleRate;   // Hz
  int32_t start;      // sampleCounter at the first frame
  int frames;
  const uint32_t* replacedLeft;
  const uint32_t* replacedRight;
  const uint32_t* addedLeft;  // onto outputs holding 0.25; null if not worked out
  const uint32_t* addedRight;
};
''' % FRAMES]
    out.append(emit_floats('kInputLeft', IN_LEFT))
    out.append(emit_floats('kInputRight', IN_RIGHT))
    out.append('// Reached through the module by processing up to the first frame.')
    emit_table('kShortRun', SHORT_RUN, 'kShort', out)
    out.append('// Too far into a run to reach by processing: the counter is set.')
    emit_table('kLongRun', LONG_RUN, 'kLong', out)
    emit_shape_values(out)
    out.append('}  // namespace reference\n')
    print('\n'.join(out), end='')


if __name__ == '__main__':
    main()
