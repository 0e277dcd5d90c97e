#!/usr/bin/env python3
"""Writes reference_vectors.h: output samples of the pan processor for chosen
settings, worked out here from the rounding rules alone (IEEE doubles, the
platform's correctly rounded sine, an explicit rounding to float wherever the
plug-in stores or hands on a float), apart from the plug-in's own code.

Run: python3 make_reference_vectors.py > reference_vectors.h
"""
import math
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


def lfo_settings(v):
    freq = [f32(MIN_FREQUENCY + (MAX_FREQUENCY - MIN_FREQUENCY) * v[i]) for i in (0, 4, 8)]
    amp = [f32(0.0 + (1.0 - 0.0) * v[i]) for i in (1, 5, 9)]
    phase = [f32((v[i] + v[i]) * PI_F) for i in (3, 7, 11)]
    return freq, amp, phase


def pan_position(n, rate, settings):
    freq, amp, phase = settings
    t = f32(n * 2.0 * PI_F / rate)
    total = amp[0] * math.sin(freq[0] * t + phase[0])
    total = total + amp[1] * math.sin(freq[1] * t + phase[1])
    total = total + amp[2] * math.sin(freq[2] * t + phase[2])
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
        mix_l = amount * wet_l + (1.0 - amount) * dry_l
        mix_r = amount * wet_r + (1.0 - amount) * dry_r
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
     values(f1=1.0, f2=0.8, f3=0.6, a1=1.0, a2=1.0, a3=1.0, p2=0.3, dw=0.5), 1000.0, 5000, 128, False),
]

LONG_RUN = [
    ('t passes 2048 after 5.4 minutes', values(), 44100.0, 14374300, 256, False),
    ('t beyond 16384 after 43.5 minutes', values(f1=1.0, a1=1.0), 44100.0, 115000000, 256, False),
    ('counter wraps from 2147483647 to -2147483648',
     values(f1=0.7, f2=0.2, f3=0.45, a1=1.0, a2=0.5, a3=0.8, p3=0.6), 44100.0, 2**31 - 128, 256, True),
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
    out.append('}  // namespace reference\n')
    print('\n'.join(out), end='')


if __name__ == '__main__':
    main()
