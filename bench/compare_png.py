#!/usr/bin/env python3
"""Compares two screenshots of the same size: the mean absolute difference per channel (0-255)
and the largest, and whether each mean stays within a limit.

Usage: bench/compare_png.py BEFORE.png AFTER.png [--limit 2]
Exit status 0 when every channel's mean difference is within the limit, 1 when not, 2 on bad input.
Reads 8-bit greyscale, RGB and RGBA PNGs without interlacing (what the game's screenshots are)
with the standard library alone.
"""
import argparse
import struct
import sys
import zlib


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s: not a PNG file' % path)
    pos, idat, head = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            head = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        elif kind == b'IEND':
            break
        pos += 12 + length
    if head is None:
        raise ValueError('%s: no IHDR chunk' % path)
    w, h, depth, colour, _, _, interlace = head
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError('%s: only 8-bit grey, RGB or RGBA without interlacing is read (depth %d, colour type %d)'
                         % (path, depth, colour))
    raw = zlib.decompress(b''.join(idat))
    stride = w * channels
    rows, prev = [], bytearray(stride)
    for y in range(h):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            elif kind != 0:
                raise ValueError('%s: row %d has unknown filter %d' % (path, y, kind))
        rows.append(line)
        prev = line
    return w, h, channels, rows


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('before')
    ap.add_argument('after')
    ap.add_argument('--limit', type=float, default=2.0, help='largest allowed mean difference per channel (0-255)')
    args = ap.parse_args()
    try:
        w1, h1, c1, a = read_png(args.before)
        w2, h2, c2, b = read_png(args.after)
    except (OSError, ValueError, zlib.error) as e:
        print('compare_png: %s' % e, file=sys.stderr)
        return 2
    if (w1, h1) != (w2, h2):
        print('compare_png: sizes differ: %dx%d and %dx%d' % (w1, h1, w2, h2), file=sys.stderr)
        return 2
    channels = min(c1, c2, 3)
    sums, peaks = [0] * channels, [0] * channels
    for ra, rb in zip(a, b):
        for x in range(w1):
            for k in range(channels):
                d = abs(ra[x * c1 + k] - rb[x * c2 + k])
                sums[k] += d
                if d > peaks[k]:
                    peaks[k] = d
    means = [s / (w1 * h1) for s in sums]
    names = 'RGB' if channels == 3 else 'Y'
    print('mean difference per channel: %s (limit %.2f); largest: %s' % (
        ', '.join('%s %.3f' % (n, m) for n, m in zip(names, means)), args.limit,
        ', '.join('%s %d' % (n, p) for n, p in zip(names, peaks))))
    return 0 if all(m <= args.limit for m in means) else 1


if __name__ == '__main__':
    sys.exit(main())
