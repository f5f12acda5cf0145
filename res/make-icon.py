#!/usr/bin/env python3
"""Draws the program's two icons: res/R412_PWM_Utility.ico, the program's
icon and the tray's while the PWM output is on, and
res/R412_PWM_Utility-off.ico, the tray's while it is off.

The artwork is a pulse train on a dark oscilloscope tile with a duty slider
under it. The "off" icon is the same drawing greyed: a grey trace and slider
on a greyed tile, so that at 16 x 16 the tray tells on from off by colour
alone.

Each icon holds images of 16, 20, 24, 32, 40 and 48 pixels (the small and
big icon sizes at 100 % to 300 % display scale) and one of 256 pixels. Those
up to 32 pixels are 32-bit with alpha and the 1-bit mask the format carries
beside it; from 40 pixels on they are stored as PNG, as Windows Vista and
later read an icon's image at any size, which keeps the program small. Edges are placed on whole pixels at
every size, so the small images stay sharp; only curves are smoothed.

Run by hand after changing the drawing; the .ico files it writes are
committed:
    python3 res/make-icon.py [--preview FOLDER]
--preview also writes every image as a PNG into FOLDER, to look at.
"""

import os
import struct
import sys
import zlib

SIZES = [16, 20, 24, 32, 40, 48, 256]
PNG_FROM = 40  # images this size and larger are stored as PNG

# Colours as (red, green, blue).
TILE, TILE_EDGE = (0x1B, 0x23, 0x27), (0x6E, 0x80, 0x88)
GRID = (0x1F, 0x4A, 0x33)
TRACE = (0x48, 0xE0, 0x78)
TRACK = (0x5A, 0x66, 0x6C)
KNOB, KNOB_EDGE = (0xF6, 0xC8, 0x3C), (0x1A, 0x1A, 0x1A)

# The off icon: the same drawing in greys.
OFF_TILE, OFF_TILE_EDGE = (0x2E, 0x31, 0x33), (0x80, 0x84, 0x86)
OFF_GRID = (0x36, 0x3A, 0x3C)
OFF_TRACE = (0x9A, 0x9E, 0xA0)
OFF_TRACK = (0x5E, 0x62, 0x64)
OFF_KNOB, OFF_KNOB_EDGE = (0xB8, 0xBA, 0xBC), (0x1A, 0x1A, 0x1A)

SUBSAMPLES = 4  # per pixel and axis, for curved edges: 17 shades of an edge


class Canvas:
    """Premultiplied RGBA pixels, 0.0 to 1.0, row 0 at the top."""

    def __init__(self, size):
        self.size = size
        self.pixels = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]

    def blend(self, x, y, colour, coverage):
        """Paints `colour` over pixel (x, y) with the given coverage (0..1)."""
        if coverage <= 0 or not (0 <= x < self.size and 0 <= y < self.size):
            return
        coverage = min(coverage, 1.0)
        r, g, b = (c / 255 for c in colour)
        dr, dg, db, da = self.pixels[y][x]
        keep = 1 - coverage
        self.pixels[y][x] = (r * coverage + dr * keep, g * coverage + dg * keep, b * coverage + db * keep,
                             coverage + da * keep)

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the rectangle from (x0, y0) to (x1, y1), in pixels; a pixel is
        covered by the part of it the rectangle holds."""
        for y in range(max(0, int(y0)), min(self.size, int(y1) + 1)):
            cover_y = min(y + 1, y1) - max(y, y0)
            if cover_y <= 0:
                continue
            for x in range(max(0, int(x0)), min(self.size, int(x1) + 1)):
                cover_x = min(x + 1, x1) - max(x, x0)
                if cover_x > 0:
                    self.blend(x, y, colour, cover_x * cover_y)

    def shape(self, inside, x0, y0, x1, y1, colour):
        """Fills the points of the box (x0, y0)-(x1, y1) for which inside(x, y)
        holds, a convex shape: a pixel whose corners are all inside is covered
        whole, any other is sampled SUBSAMPLES x SUBSAMPLES times."""
        n = SUBSAMPLES
        for y in range(max(0, int(y0)), min(self.size, int(y1) + 1)):
            for x in range(max(0, int(x0)), min(self.size, int(x1) + 1)):
                if all(inside(x + dx, y + dy) for dx in (0, 1) for dy in (0, 1)):
                    self.blend(x, y, colour, 1.0)
                    continue
                hits = sum(1 for j in range(n) for i in range(n) if inside(x + (i + 0.5) / n, y + (j + 0.5) / n))
                self.blend(x, y, colour, hits / (n * n))

    def round_rect(self, x0, y0, x1, y1, radius, colour):
        """A rectangle with rounded corners."""

        def inside(px, py):
            cx = min(max(px, x0 + radius), x1 - radius)
            cy = min(max(py, y0 + radius), y1 - radius)
            return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius and x0 <= px <= x1 and y0 <= py <= y1

        self.shape(inside, x0, y0, x1, y1, colour)

    def disc(self, cx, cy, radius, colour):
        self.shape(lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius, cx - radius, cy - radius,
                   cx + radius, cy + radius, colour)


def draw(size, off):
    """The icon at one size. Lengths are given on a 256-pixel design and placed
    on whole pixels of the image."""
    s = size / 256

    def at(v):  # a design length to whole pixels
        return round(v * s)

    def thick(v, least=1):  # a line width: never thinner than `least` pixels
        return max(least, round(v * s))

    tile, tile_edge = (OFF_TILE, OFF_TILE_EDGE) if off else (TILE, TILE_EDGE)
    grid = OFF_GRID if off else GRID
    trace = OFF_TRACE if off else TRACE
    track = OFF_TRACK if off else TRACK
    knob, knob_edge = (OFF_KNOB, OFF_KNOB_EDGE) if off else (KNOB, KNOB_EDGE)

    c = Canvas(size)
    # The tile: a border, then the inside.
    inset = 0 if size <= 16 else at(8)
    last = size - inset
    edge = thick(6)
    radius = max(2.0, 40 * s)
    c.round_rect(inset, inset, last, last, radius, tile_edge)
    inner_top, inner_bottom = inset + edge, last - edge
    c.round_rect(inner_top, inner_top, inner_bottom, inner_bottom, max(1.0, radius - edge), tile)

    # The graticule, where there is room for it.
    if size >= 32:
        line = thick(3)
        for v in (80, 128, 176):
            c.rect(at(v) - line // 2, inner_top, at(v) - line // 2 + line, inner_bottom, grid)
        for v in (64, 112):
            c.rect(inner_top, at(v), inner_bottom, at(v) + line, grid)

    # The pulse train: low, a short pulse, low, a long one, low. The duty grows
    # from the first period to the second, which is what PWM looks like.
    w = thick(18)
    left, right = inner_top + thick(10), inner_bottom - thick(10)
    high, low = at(56), at(144)
    edges = [at(66), at(104), at(140), at(206)]  # rise, fall, rise, fall
    if size <= 16:
        left, right, high, low, edges = 2, 14, 3, 8, [4, 7, 9, 13]
    c.rect(left, low, edges[0] + w, low + w, trace)
    for rise, fall in ((edges[0], edges[1]), (edges[2], edges[3])):
        c.rect(rise, high, rise + w, low + w, trace)  # rising edge
        c.rect(rise, high, fall + w, high + w, trace)  # top
        c.rect(fall, high, fall + w, low + w, trace)  # falling edge
    c.rect(edges[1], low, edges[2] + w, low + w, trace)
    c.rect(edges[3], low, right, low + w, trace)

    # The duty slider: a track, the part the duty covers, and the knob.
    track_y, track_w = at(196), thick(12, 1)
    knob_x = at(170)
    if size <= 16:
        track_y, knob_x = 12, 10
    c.rect(left, track_y, right, track_y + track_w, track)
    c.rect(left, track_y, knob_x, track_y + track_w, trace)
    knob_r = max(1.5, 22 * s)
    knob_cy = track_y + track_w / 2
    if size < 32:
        # A small knob is a block of whole pixels, taller than wide, clear of
        # the trace.
        kw, kh = (2, 3) if size <= 20 else (3, 4)
        top = round(knob_cy - kh / 2)
        c.rect(knob_x - kw // 2, top, knob_x - kw // 2 + kw, top + kh, knob)
    else:
        c.disc(knob_x, knob_cy, knob_r + thick(4), knob_edge)
        c.disc(knob_x, knob_cy, knob_r, knob)
    return c


def dib_image(canvas):
    """BITMAPINFOHEADER (height doubled for the mask), 32-bit BGRA rows and the
    1-bit mask rows (set where the image is fully transparent), bottom-up."""
    n = canvas.size
    rows = list(reversed(straight_rgba(canvas)))
    colour = b"".join(bytes((b, g, r, a)) for row in rows for r, g, b, a in row)
    mask_stride = (n + 31) // 32 * 4
    mask = b""
    for row in rows:
        bits = 0
        for pixel in row:
            bits = (bits << 1) | (1 if pixel[3] == 0 else 0)
        bits <<= 8 * ((n + 7) // 8) - n  # the first pixel is the first byte's high bit
        mask += bits.to_bytes((n + 7) // 8, "big").ljust(mask_stride, b"\0")
    header = struct.pack("<IiiHHIIiiII", 40, n, 2 * n, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + colour + mask


def straight_rgba(canvas):
    """The pixels as straight (not premultiplied) 8-bit RGBA tuples, by rows."""
    rows = []
    for row in canvas.pixels:
        line = []
        for r, g, b, a in row:
            alpha = round(a * 255)
            line.append((round(r / a * 255), round(g / a * 255), round(b / a * 255), alpha) if alpha else (0, 0, 0, 0))
        rows.append(line)
    return rows


def png_image(canvas):
    """The image as a PNG, decoding to 32-bit RGBA. A drawing of at most 256
    colours (alpha included) is stored with a palette, each entry with its
    own alpha (tRNS), which is a fraction of the size; otherwise as 8-bit RGBA.
    Rows are filtered and compressed as small as it gets."""
    pixels = straight_rgba(canvas)
    palette = sorted({p for row in pixels for p in row})
    if len(palette) <= 256:
        index = {p: i for i, p in enumerate(palette)}
        rows = [bytes(index[p] for p in row) for row in pixels]
        header, step = (8, 3), 1
        extra = (chunk(b"PLTE", b"".join(bytes(p[:3]) for p in palette)) +
                 chunk(b"tRNS", bytes(p[3] for p in palette)))
    else:
        rows = [b"".join(bytes(p) for p in row) for row in pixels]
        header, step = (8, 6), 4
        extra = b""
    n = canvas.size
    ihdr = struct.pack(">IIBBBBB", n, n, header[0], header[1], 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + extra + chunk(b"IDAT", compressed(rows, step)) +
            chunk(b"IEND", b""))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def compressed(rows, step):
    """The PNG image data: every row with the same filter, or each with the one
    that suits it best (the usual guess), whichever compresses smaller. A
    palette image is left unfiltered, as PNG advises."""
    strategies = [0] if step == 1 else [0, 1, 2, 3, 4, None]
    best = None
    for strategy in strategies:
        raw = bytearray()
        previous = bytes(len(rows[0]))
        for line in rows:
            if strategy is None:
                candidates = [bytes([f]) + filtered(f, line, previous, step) for f in range(5)]
                raw += min(candidates, key=lambda data: sum(v if v < 128 else 256 - v for v in data[1:]))
            else:
                raw += bytes([strategy]) + filtered(strategy, line, previous, step)
            previous = line
        packed = zlib.compress(bytes(raw), 9)
        if best is None or len(packed) < len(best):
            best = packed
    return best


def filtered(kind, line, previous, step):
    """One PNG filter (0 none, 1 sub, 2 up, 3 average, 4 Paeth) over a row of
    `step`-byte pixels."""
    out = bytearray(len(line))
    for i, x in enumerate(line):
        a = line[i - step] if i >= step else 0
        b = previous[i]
        c = previous[i - step] if i >= step else 0
        if kind == 0:
            p = 0
        elif kind == 1:
            p = a
        elif kind == 2:
            p = b
        elif kind == 3:
            p = (a + b) // 2
        else:
            estimate = a + b - c
            pa, pb, pc = abs(estimate - a), abs(estimate - b), abs(estimate - c)
            p = a if pa <= pb and pa <= pc else b if pb <= pc else c
        out[i] = (x - p) & 0xFF
    return bytes(out)


def icon_file(canvases):
    """ICONDIR, one ICONDIRENTRY per image (0 stands for 256 pixels), the images."""
    images = [png_image(c) if c.size >= PNG_FROM else dib_image(c) for c in canvases]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for canvas, data in zip(canvases, images):
        side = canvas.size % 256
        out += struct.pack("<BBBBHHII", side, side, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    preview = argv[argv.index("--preview") + 1] if "--preview" in argv else None
    for name, off in (("R412_PWM_Utility.ico", False), ("R412_PWM_Utility-off.ico", True)):
        canvases = [draw(size, off) for size in SIZES]
        with open(os.path.join(here, name), "wb") as f:
            f.write(icon_file(canvases))
        if preview:
            os.makedirs(preview, exist_ok=True)
            for canvas in canvases:
                with open(os.path.join(preview, "%s-%d.png" % (name[:-4], canvas.size)), "wb") as f:
                    f.write(png_image(canvas))


if __name__ == "__main__":
    main(sys.argv[1:])
