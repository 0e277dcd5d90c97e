#!/usr/bin/env python3
"""Writes a constant stereo input (`dc OUT FRAMES RATE`), or finds an Ardour
render inside a longer VST 2 render of that input (`find ARDOUR VST2`): the
classic runs on from wherever its time base stood when the export began, so
the Ardour render must equal some stretch of the VST 2 render, bit for bit;
or compares the two from their first frames on (`same ARDOUR VST2`), for
motion locked to the song position."""
import struct
import sys


def float_frames(path):
    data = open(path, 'rb').read()
    pos, fmt, body = 12, None, None
    while pos + 8 <= len(data):
        chunk, size = data[pos:pos + 4], struct.unpack('<I', data[pos + 4:pos + 8])[0]
        if chunk == b'fmt ':
            fmt = struct.unpack('<HHIIHH', data[pos + 8:pos + 24])
        elif chunk == b'data':
            body = data[pos + 8:pos + 8 + size]
        pos += 8 + size + (size & 1)
    if not fmt or fmt[0] not in (3, 0xFFFE) or fmt[1] != 2 or fmt[5] != 32 or body is None:
        sys.exit(f'{path}: not a stereo 32-bit float WAV')
    return body


def main():
    if sys.argv[1] == 'dc':
        frames, rate = int(sys.argv[3]), int(sys.argv[4])
        body = struct.pack('<ff', 0.5, -0.25) * frames
        header = (b'RIFF' + struct.pack('<I', 36 + len(body)) + b'WAVEfmt ' +
                  struct.pack('<IHHIIHH', 16, 3, 2, rate, rate * 8, 8, 32) + b'data' + struct.pack('<I', len(body)))
        open(sys.argv[2], 'wb').write(header + body)
        return 0
    ardour, vst2 = float_frames(sys.argv[2]), float_frames(sys.argv[3])
    if sys.argv[1] == 'same':
        frames = min(len(ardour), len(vst2)) // 8
        a = struct.unpack(f'<{2 * frames}f', ardour[:8 * frames])
        b = struct.unpack(f'<{2 * frames}f', vst2[:8 * frames])
        differing = sum(1 for i in range(frames) if a[2 * i:2 * i + 2] != b[2 * i:2 * i + 2])
        largest = max(abs(x - y) for x, y in zip(a, b))
        print(f'{frames} frames against the VST 2 render from frame 0: {differing} differ (largest {largest:.3g})')
        return 0 if frames >= 4800 and differing == 0 else 1
    if len(ardour) < 8 * 4800:
        sys.exit('the Ardour render is too short to compare')
    at = vst2.find(ardour[:8 * 256])
    while at >= 0 and at % 8:
        at = vst2.find(ardour[:8 * 256], at + 1)
    if at < 0:
        sys.exit('the Ardour render does not start anywhere in the VST 2 render')
    same = vst2[at:at + len(ardour)] == ardour
    print(f'Ardour render = VST 2 render from frame {at // 8} on, {len(ardour) // 8} frames: '
          f'{"bit-identical" if same else "DIFFERENT"}')
    return 0 if same else 1


sys.exit(main())
