#!/usr/bin/env python3
"""Writes an X window's pixels as a PNG (for looking at a scenario's state).
    screenshot.py WINDOW_ID OUT.png"""
import ctypes
import struct
import sys
import zlib

from x11_types import XWindowAttributes, libx11

Z_PIXMAP = 2
ALL_PLANES = ctypes.c_ulong(-1).value

def main():
    window, out = int(sys.argv[1], 0), sys.argv[2]
    x11 = libx11()
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
    x11.XGetImage.restype = ctypes.c_void_p
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XGetPixel.restype = ctypes.c_ulong
    x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit('screenshot: cannot open the display')
    attrs = XWindowAttributes()
    x11.XGetWindowAttributes(display, window, ctypes.byref(attrs))
    w, h = attrs.width, attrs.height
    image = x11.XGetImage(display, window, 0, 0, w, h, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit('screenshot: XGetImage failed')
    rows = []
    for y in range(h):
        row = bytearray(b'\0')
        for x in range(w):
            p = x11.XGetPixel(image, x, y)
            row += bytes(((p >> 16) & 255, (p >> 8) & 255, p & 255))
        rows.append(bytes(row))
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    with open(out, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(b''.join(rows))) + chunk(b'IEND', b''))

if __name__ == '__main__':
    main()
