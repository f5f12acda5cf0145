#!/usr/bin/env python3
"""Draws the program's icon, res/R412_PWM_Utility.ico.

One icon with two images, 32 x 32 and 16 x 16, each 16 colours: a 4-bit
bitmap with the standard 16-colour palette and a 1-bit transparency mask, the
form every Windows version reads. The artwork is a pulse train on a dark
oscilloscope tile with a duty slider under it, drawn so that it still reads
at tray size.

Run by hand after changing the drawing; the .ico it writes is committed:
    python3 res/make-icon.py
"""

import os
import struct

# The standard 16-colour palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, DARK_GREEN, GREY, SILVER, GREEN, YELLOW = 0, 2, 8, 7, 10, 11
CLEAR = None  # transparent: mask bit set, colour black


class Canvas:
    def __init__(self, size):
        self.size = size
        self.pixels = [[CLEAR] * size for _ in range(size)]

    def fill(self, x0, y0, x1, y1, colour):
        """Fills the rectangle with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.pixels[y][x] = colour

    def tile(self, inset, corner, border, inside):
        """A square tile with cut corners, a one-pixel border and a filled inside."""
        last = self.size - 1 - inset
        self.fill(inset, inset, last, last, border)
        self.fill(inset + 1, inset + 1, last - 1, last - 1, inside)
        for y in (inset, last):
            for x in (inset, last):
                for d in range(corner):
                    for e in range(corner - d):
                        px = x + e if x == inset else x - e
                        py = y + d if y == inset else y - d
                        self.pixels[py][px] = CLEAR

    def pulses(self, x, end, high, low, thickness, widths, colour):
        """A pulse train from column x to column end that starts and ends low; each
        (on, off) pair is one period, on counting the edges."""
        self.fill(x, low, x + 1, low + thickness - 1, colour)
        x += 2
        for on, off in widths:
            self.fill(x, high, x + thickness - 1, low + thickness - 1, colour)  # rising edge
            self.fill(x, high, x + on - 1, high + thickness - 1, colour)
            self.fill(x + on - thickness, high, x + on - 1, low + thickness - 1, colour)  # falling edge
            x += on
            if off:
                self.fill(x, low, x + off - 1, low + thickness - 1, colour)
            x += off
        self.fill(x, low, end, low + thickness - 1, colour)


def draw_32():
    c = Canvas(32)
    c.tile(inset=1, corner=3, border=GREY, inside=BLACK)
    for y in (7, 14, 21):  # graticule dots of the oscilloscope
        for x in range(4, 29, 3):
            c.pixels[y][x] = DARK_GREEN
    # The duty grows from one pulse to the next, which is what PWM looks like.
    c.pulses(x=3, end=28, high=6, low=18, thickness=2, widths=[(6, 5), (10, 0)], colour=GREEN)
    c.fill(4, 25, 27, 25, GREY)  # slider track
    c.fill(4, 25, 17, 25, GREEN)  # the part the duty covers
    c.fill(18, 23, 20, 27, YELLOW)  # slider knob
    return c


def draw_16():
    c = Canvas(16)
    c.tile(inset=0, corner=2, border=GREY, inside=BLACK)
    c.pulses(x=1, end=14, high=3, low=8, thickness=1, widths=[(3, 3), (5, 0)], colour=GREEN)
    c.fill(2, 12, 13, 12, GREY)
    c.fill(2, 12, 8, 12, GREEN)
    c.fill(9, 11, 10, 13, YELLOW)
    return c


def image_bytes(canvas):
    """BITMAPINFOHEADER, palette, 4-bit colour rows and 1-bit mask rows, bottom-up."""
    n = canvas.size
    colour_stride = (n * 4 + 31) // 32 * 4
    mask_stride = (n + 31) // 32 * 4
    colour_rows, mask_rows = b"", b""
    for row in reversed(canvas.pixels):
        nibbles = [0 if p is CLEAR else p for p in row]
        line = bytes((nibbles[i] << 4) | nibbles[i + 1] for i in range(0, n, 2))
        colour_rows += line.ljust(colour_stride, b"\0")
        bits = 0
        for p in row:
            bits = (bits << 1) | (1 if p is CLEAR else 0)
        mask_rows += bits.to_bytes((n + 7) // 8, "big").ljust(mask_stride, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 4, 0, len(colour_rows) + len(mask_rows), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + colour_rows + mask_rows


def icon_file(canvases):
    images = [image_bytes(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for canvas, data in zip(canvases, images):
        out += struct.pack("<BBBBHHII", canvas.size, canvas.size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


if __name__ == "__main__":
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "R412_PWM_Utility.ico")
    with open(path, "wb") as f:
        f.write(icon_file([draw_32(), draw_16()]))
