#!/usr/bin/env python3
"""Reads Orbivane Plus's bank chunk from each Ardour session file given and
checks it by the documented format, independently of the plug-in's code:
magic, version, kind, length, CRC-32 (zlib), the sixteen program names, the
current program and two values; with two files, the chunks must be equal."""
import base64
import re
import struct
import sys
import zlib

NAMES = ["Three Orbits", "Slow Drift", "Tempo Swing", "Bar Sweep", "Dotted Ping-Pong", "Triplet Bounce",
         "Tremolo Sweep", "Sixteenth Flutter", "Mono Orbit", "Gentle Balance", "Two Bar Breath", "Three Against Two",
         "Eight Bar Journey", "Half Wet Motion", "Exponential Flick", "Eighth Hop"]


def chunk_of(path):
    text = open(path, encoding="utf-8").read()
    found = re.findall(r"<chunk[^>]*>([A-Za-z0-9+/=\s]+)</chunk>", text)
    if len(found) != 1:
        sys.exit(f"{path}: {len(found)} chunks, expected one")
    return base64.b64decode(found[0])


def check(path, chunk):
    magic, version, kind, length, crc = struct.unpack_from("<4sHHII", chunk, 0)
    payload = chunk[16:]
    problems = []
    if magic != b"OrbP" or version != 2 or kind != 1:
        problems.append(f"header {magic!r} version {version} kind {kind}")
    if length != len(payload) or length != 8 + 16 * 132:
        problems.append(f"payload length {length}, {len(payload)} bytes follow")
    if zlib.crc32(payload) != crc:
        problems.append("CRC-32 does not match")
    params, programs, current, scale = struct.unpack_from("<HHHH", payload, 0)
    if (params, programs, current, scale) != (25, 16, 3, 100):
        problems.append(f"counts {params} {programs}, current {current}, scale {scale}")
    names = []
    for p in range(16):
        record = payload[8 + 132 * p: 8 + 132 * (p + 1)]
        names.append(record[:32].split(b"\0")[0].decode())
        if p == 3:
            depth, sync2 = struct.unpack_from("<f", record, 32 + 4 * 16)[0], struct.unpack_from("<f", record, 32 + 4 * 14)[0]
            if (depth, sync2) != (0.375, 0.5):
                problems.append(f"program 3 holds depth {depth} and sync 2 {sync2}")
    if names != NAMES:
        problems.append(f"names {names}")
    if problems:
        sys.exit(f"{path}: " + "; ".join(problems))
    print(f"{path}: the bank chunk holds the 16 programs and their names, program 3 current with its changes")


def main():
    chunks = [chunk_of(path) for path in sys.argv[1:]]
    for path, chunk in zip(sys.argv[1:], chunks):
        check(path, chunk)
    if len(chunks) == 2 and chunks[0] != chunks[1]:
        sys.exit("the chunk saved after the reload differs from the one loaded")


if __name__ == "__main__":
    main()
