#!/usr/bin/env python3
"""Crops a region of an X window dump (the frame buffer file Xvfb keeps with
-fbdir) and writes it as a PNG, with the standard library only.
usage: xwd_to_png.py <Xvfb_screen0> <out.png> [x y width height]"""
import struct
import sys
import zlib


def read_xwd(path):
    data = open(path, 'rb').read()
    fields = struct.unpack('>25I', data[:100])
    header_size, _version, _fmt, _depth, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if bits_per_pixel != 32:
        raise SystemExit('only 32-bit pixels are read, not %d' % bits_per_pixel)
    start = header_size + 12 * ncolors
    return data[start:], width, height, bytes_per_line, byte_order


def write_png(path, rows, width, height):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    raw = b''.join(b'\x00' + r for r in rows)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)


def main():
    pixels, width, height, stride, byte_order = read_xwd(sys.argv[1])
    x, y, w, h = (int(v) for v in sys.argv[3:7]) if len(sys.argv) >= 7 else (0, 0, width, height)
    rows = []
    for row in range(y, y + h):
        line = pixels[row * stride + 4 * x: row * stride + 4 * (x + w)]
        out = bytearray(3 * w)
        for i in range(w):
            p = line[4 * i: 4 * i + 4]
            b, g, r = (p[0], p[1], p[2]) if byte_order == 0 else (p[3], p[2], p[1])
            out[3 * i: 3 * i + 3] = bytes((r, g, b))
        rows.append(bytes(out))
    write_png(sys.argv[2], rows, w, h)


if __name__ == '__main__':
    main()
