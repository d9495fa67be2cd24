#!/usr/bin/env python3
"""Draws the program's bitmaps and cursors and compiles them, the string table
and fonts.conf into one C++ source (resources_data.cpp).

Every image is drawn here, pixel by pixel, for this product. The PNG files are
also written next to the generated source so that they can be looked at.

usage: make_resources.py --out <dir>
"""

import argparse
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

CAPTION_BG = (58, 58, 58)


class Canvas:
    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        fill = tuple(fill) + ((255,) if len(fill) == 3 else ())
        self.px = [list(fill) for _ in range(w * h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = list(c) + ([255] if len(c) == 3 else [])

    def rect(self, x0, y0, x1, y1, c):
        """Fills [x0, x1) x [y0, y1)."""
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1):
            self.set(x, y0, c)
            self.set(x, y1 - 1, c)
        for y in range(y0, y1):
            self.set(x0, y, c)
            self.set(x1 - 1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def glyphs(self, x, y, rows, c):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == '#':
                    self.set(x + dx, y + dy, c)

    def png(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                raw.extend(self.px[y * self.w + x])

        def chunk(kind, data):
            body = kind + data
            return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body))

        ihdr = struct.pack('>IIBBBBB', self.w, self.h, 8, 6, 0, 0, 0)
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', ihdr) +
                chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


# --- caption bar -----------------------------------------------------------

LOGO_FONT = {
    'Y': ['##...##', '##...##', '.##.##.', '..###..', '...#...', '...#...', '...#...', '...#...', '...#...'],
    'U': ['##...##', '##...##', '##...##', '##...##', '##...##', '##...##', '##...##', '.##.##.', '..###..'],
    'L': ['##.....', '##.....', '##.....', '##.....', '##.....', '##.....', '##.....', '##.....', '#######'],
}


def logo():
    """313: 82 x 15, the mark (three candles) and the name."""
    c = Canvas(82, 15, CAPTION_BG)
    up, down = (231, 17, 14), (30, 40, 235)
    # three candles rising from left to right
    for x, top, bottom, colour in ((1, 7, 13, down), (5, 4, 11, up), (9, 1, 9, up)):
        c.rect(x + 1, top - 1, x + 2, bottom + 1, (200, 200, 200))  # wick
        c.rect(x, top, x + 3, bottom, colour)
    x = 16
    for ch in 'YUL':
        c.glyphs(x, 3, LOGO_FONT[ch], (240, 240, 240))
        x += 9
    c.rect(16, 13, 41, 14, (231, 17, 14))
    return c


def frame_icon():
    """128: 32 x 32, the main frame's icon: the logo's three candles, rising,
    on the caption's dark grey with a rounded edge."""
    c = Canvas(32, 32)
    dark, rim = CAPTION_BG, (90, 90, 90)
    c.rect(2, 0, 30, 32, dark)
    c.rect(0, 2, 32, 30, dark)
    c.rect(1, 1, 31, 31, dark)
    for x in range(2, 30):
        c.set(x, 0, rim)
        c.set(x, 31, rim)
    for y in range(2, 30):
        c.set(0, y, rim)
        c.set(31, y, rim)
    for x, y in ((1, 1), (30, 1), (1, 30), (30, 30)):
        c.set(x, y, rim)
    up, down, wick = (231, 17, 14), (30, 40, 235), (200, 200, 200)
    # wick top, body top, body bottom, wick bottom; bodies 6 wide, 3 apart
    for x, wt, bt, bb, wb, colour in ((4, 14, 17, 25, 28, down), (13, 8, 11, 21, 24, up),
                                      (22, 3, 6, 16, 19, up)):
        c.rect(x + 2, wt, x + 4, wb, wick)
        c.rect(x, bt, x + 6, bb, colour)
    return c


# The caption buttons are 17 x 32: the normal image above, the hovered one
# below.

def close_button():
    c = Canvas(17, 32, CAPTION_BG)
    c.rect(0, 16, 17, 32, (196, 43, 28))
    for oy, col in ((0, (200, 200, 200)), (16, (255, 255, 255))):
        for d in range(8):
            c.set(5 + d, oy + 4 + d, col)
            c.set(4 + d, oy + 4 + d, col)
            c.set(11 - d, oy + 4 + d, col)
            c.set(12 - d, oy + 4 + d, col)
    return c


def hovered(c, draw):
    c.rect(0, 16, 17, 32, (96, 96, 96))
    draw(c, 0, (200, 200, 200))
    draw(c, 16, (255, 255, 255))
    return c


def maximise_button():
    def draw(c, oy, col):
        c.frame(4, oy + 4, 13, oy + 12, col)
        c.rect(4, oy + 5, 13, oy + 6, col)
    return hovered(Canvas(17, 32, CAPTION_BG), draw)


def minimise_button():
    def draw(c, oy, col):
        c.rect(4, oy + 10, 13, oy + 12, col)
    return hovered(Canvas(17, 32, CAPTION_BG), draw)


def restore_button():
    def draw(c, oy, col):
        c.frame(6, oy + 3, 14, oy + 9, col)
        c.rect(4, oy + 6, 12, oy + 13, CAPTION_BG if oy == 0 else (96, 96, 96))
        c.frame(4, oy + 6, 12, oy + 13, col)
        c.rect(4, oy + 7, 12, oy + 8, col)
    return hovered(Canvas(17, 32, CAPTION_BG), draw)


# --- combo box arrow -------------------------------------------------------

def combo_arrow():
    """337: 18 x 18, the drop-down button of the combo boxes."""
    c = Canvas(18, 18, (255, 255, 255))
    c.rect(1, 1, 17, 17, (236, 236, 236))
    c.frame(1, 1, 17, 17, (176, 176, 176))
    for i in range(4):
        c.rect(5 + i, 7 + i, 13 - i, 8 + i, (70, 70, 70))
    return c


# --- stock search button --------------------------------------------------

def search_button():
    """338: 18 x 36, the search button of the stock search boxes: a magnifying
    glass, the normal image above the hovered one."""
    c = Canvas(18, 36, (255, 255, 255))
    for oy, face, edge, glass in ((0, (236, 236, 236), (176, 176, 176), (70, 70, 70)),
                                  (18, (214, 230, 248), (51, 153, 255), (20, 70, 150))):
        c.rect(1, oy + 1, 17, oy + 17, face)
        c.frame(1, oy + 1, 17, oy + 17, edge)
        # the lens: a ring of radius 3.5 around (7.5, 7.5)
        for y in range(18):
            for x in range(18):
                d = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
                if 2.6 <= d <= 4.0:
                    c.set(x, oy + y, glass)
        # the handle, two pixels thick, towards the bottom right
        for i in range(4):
            c.rect(10 + i, oy + 10 + i, 12 + i, oy + 12 + i, glass)
    return c


# --- scan-result badges ------------------------------------------------------

# 9 x 9 syllables of the two badges the grid and the tiles draw.
BADGE_GLYPHS = {
    '임': ['.##.....#', '#..#....#', '#..#....#', '.##.....#', '........#',
          '.#######.', '.#.....#.', '.#.....#.', '.#######.'],
    '박': ['#..#...#.', '#..#...#.', '####...##', '#..#...#.', '####...#.',
          '.........', '.#######.', '.......#.', '.......#.'],
    '뮤': ['.######..', '.#....#..', '.#....#..', '.######..', '.........',
          '#########', '..#...#..', '..#...#..', '..#...#..'],
    '켄': ['####..#.#', '...#..#.#', '####.##.#', '...#..#.#', '...#..#.#',
          '.........', '.#.......', '.#.......', '.#######.'],
}

# 3 x 5 digits for the labels no window draws.
BADGE_DIGITS = {
    '0': ['###', '#.#', '#.#', '#.#', '###'], '1': ['.#.', '##.', '.#.', '.#.', '###'],
    '2': ['###', '..#', '###', '#..', '###'], '3': ['###', '..#', '.##', '..#', '###'],
    '4': ['#.#', '#.#', '###', '..#', '..#'], '5': ['###', '#..', '###', '..#', '###'],
    '6': ['###', '#..', '###', '#.#', '###'], '7': ['###', '..#', '.#.', '.#.', '.#.'],
    '8': ['###', '#.#', '###', '#.#', '###'], '9': ['###', '#.#', '###', '..#', '###'],
}

# Fill colours of the fourteen labels; 11 is the red 임박, 13 the purple 뮤켄.
BADGE_COLOURS = [(120, 144, 156), (0, 150, 136), (67, 160, 71), (124, 179, 66), (251, 140, 0),
                 (244, 81, 30), (121, 85, 72), (84, 110, 122), (3, 155, 229), (57, 73, 171),
                 (216, 27, 96), (214, 32, 28), (255, 179, 0), (128, 52, 168)]
BADGE_TEXTS = {11: '임박', 13: '뮤켄'}


def scan_badges():
    """340: 420 x 20, fourteen 30 x 20 labels side by side on white, which
    the windows make transparent."""
    c = Canvas(420, 20, (255, 255, 255))
    # Not pure white, so the letters stay when white is masked out.
    letter = (254, 254, 254)
    for i, fill in enumerate(BADGE_COLOURS):
        x0 = 30 * i
        c.rect(x0 + 2, 2, x0 + 28, 18, fill)
        c.rect(x0 + 1, 3, x0 + 29, 17, fill)  # corners cut by one pixel
        text = BADGE_TEXTS.get(i)
        if text:
            x = x0 + 5
            for ch in text:
                c.glyphs(x, 6, BADGE_GLYPHS[ch], letter)
                x += 11
        else:
            digits = str(i)
            x = x0 + 15 - (4 * len(digits) - 1) // 2
            for ch in digits:
                c.glyphs(x, 8, BADGE_DIGITS[ch], letter)
                x += 4
    return c


# --- cursor ----------------------------------------------------------------

def split_cursor():
    """343: 32 x 32, the cursor over a horizontal splitter bar (moves up and
    down); the hot spot is at (15, 15)."""
    shape = Canvas(32, 32)
    black, white = (0, 0, 0), (255, 255, 255)

    def body(col, grow):
        # two bars across the middle
        shape.rect(6 - grow, 13 - grow, 26 + grow, 14 + grow, col)
        shape.rect(6 - grow, 17 - grow, 26 + grow, 18 + grow, col)
        # stem and arrow heads
        shape.rect(15 - grow, 6, 17 + grow, 12 + grow, col)
        shape.rect(15 - grow, 19 - grow, 17 + grow, 26, col)
        for i in range(5):
            shape.rect(12 + i - grow, 9 - i - grow, 20 - i + grow, 10 - i + grow, col)
            shape.rect(12 + i - grow, 22 + i - grow, 20 - i + grow, 23 + i + grow, col)

    body(white, 1)
    body(black, 0)
    return shape


IMAGES = [
    # id, name, drawer, hot spot (cursors only)
    (128, 'frame_icon', frame_icon, None),
    (313, 'logo', logo, None),
    (324, 'caption_close', close_button, None),
    (325, 'caption_maximise', maximise_button, None),
    (326, 'caption_minimise', minimise_button, None),
    (327, 'caption_restore', restore_button, None),
    (337, 'combo_arrow', combo_arrow, None),
    (338, 'search_button', search_button, None),
    (340, 'scan_badges', scan_badges, None),
    (343, 'cursor_split_ns', split_cursor, (15, 15)),
]

# The login dialog's pictures live in a file of their own.
import login_images  # noqa: E402
IMAGES += login_images.images(Canvas)

# The stock tile's badges too.
import tile_badges  # noqa: E402
IMAGES += tile_badges.images(Canvas)

# The top bar's too.
import top_bar_images  # noqa: E402
IMAGES += top_bar_images.images(Canvas)

# The replay control bar's buttons too.
import play_bar_images  # noqa: E402
IMAGES += play_bar_images.images(Canvas)


# --- C++ output ------------------------------------------------------------

def cxx_u16(text):
    out = []
    for ch in text:
        o = ord(ch)
        if ch == '\\':
            out.append('\\\\')
        elif ch == '"':
            out.append('\\"')
        elif ch == '\n':
            out.append('\\n')
        elif 0x20 <= o < 0x7f:
            out.append(ch)
        elif o <= 0xffff:
            out.append('\\u%04X' % o)
        else:
            out.append('\\U%08X' % o)
    return 'u"' + ''.join(out) + '"'


def read_strings(path):
    table = []
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            ident, text = line.split('\t', 1)
            text = text.replace('\\n', '\n').replace('\\\\', '\\')
            table.append((int(ident), text))
    return table


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--out', required=True)
    args = ap.parse_args()
    os.makedirs(os.path.join(args.out, 'images'), exist_ok=True)

    lines = ['// Generated by resources/make_resources.py; do not edit.',
             '#include "resources/resources_data.h"', '', 'namespace yul::res::data {', '']
    entries = []
    for ident, name, draw, hotspot in IMAGES:
        png = draw().png()
        with open(os.path.join(args.out, 'images', '%d_%s.png' % (ident, name)), 'wb') as f:
            f.write(png)
        body = ','.join(str(b) for b in png)
        lines.append('static const unsigned char kImage%d[] = {%s};' % (ident, body))
        hx, hy = hotspot if hotspot else (-1, -1)
        entries.append('  {%d, kImage%d, sizeof kImage%d, %d, %d},' % (ident, ident, ident, hx, hy))
    lines += ['', 'const ImageEntry kImages[] = {'] + entries + ['};',
              'const std::size_t kImageCount = sizeof kImages / sizeof kImages[0];', '']

    strings = sorted(read_strings(os.path.join(HERE, 'strings.txt')))
    lines.append('const StringEntry kStrings[] = {')
    for ident, text in strings:
        lines.append('  {%d, %s},' % (ident, cxx_u16(text)))
    lines += ['};', 'const std::size_t kStringCount = sizeof kStrings / sizeof kStrings[0];', '']

    with open(os.path.join(HERE, 'fonts.conf'), encoding='utf-8') as f:
        conf = f.read()
    body = ','.join(str(b) for b in conf.encode('utf-8'))
    lines += ['static const unsigned char kFontsConfText[] = {%s,0};' % body,
              'const char* const kFontsConf = reinterpret_cast<const char*>(kFontsConfText);',
              'const std::size_t kFontsConfSize = sizeof kFontsConfText - 1;', '',
              '}  // namespace yul::res::data', '']

    target = os.path.join(args.out, 'resources_data.cpp')
    text = '\n'.join(lines)
    old = None
    if os.path.exists(target):
        with open(target, encoding='utf-8') as f:
            old = f.read()
    if old != text:
        with open(target, 'w', encoding='utf-8') as f:
            f.write(text)


if __name__ == '__main__':
    main()
