#!/usr/bin/env python3
"""Draws the program icon "I" of KAVO: a key cap showing a small character
grid with one highlighted cell, as a 16-colour icon of 32x32 and 16x16 pixels
(the formats every 32-bit Windows shows) and, for KAVO's strip, of 48x48
pixels, the icon size of a 144-DPI screen. Writes resources/kavo.ico and
KAVOINST's resources/kavoinst.ico, which does without the large image to
keep the setup program small."""
import struct, sys

# The standard 16-colour palette, in BGRX order.
PALETTE = [(0,0,0),(128,0,0),(0,128,0),(128,128,0),(0,0,128),(128,0,128),(0,128,128),
           (192,192,192),(128,128,128),(255,0,0),(0,255,0),(255,255,0),(0,0,255),
           (255,0,255),(0,255,255),(255,255,255)]
BLACK, NAVY, GREY, DARK, CYAN, WHITE = 0, 4, 7, 8, 14, 15
TRANSPARENT = None

def draw(size):
    s = size / 32.0
    px = [[TRANSPARENT] * size for _ in range(size)]
    def rect(x0, y0, x1, y1, c):
        for y in range(int(y0 * s), max(int(y1 * s), int(y0 * s) + 1)):
            for x in range(int(x0 * s), max(int(x1 * s), int(x0 * s) + 1)):
                if 0 <= x < size and 0 <= y < size:
                    px[y][x] = c
    rect(1, 3, 31, 30, BLACK)        # key cap outline
    rect(2, 4, 30, 29, GREY)
    rect(2, 4, 30, 6, WHITE)         # light top edge
    rect(4, 8, 28, 27, BLACK)        # grid frame
    rect(5, 9, 27, 26, WHITE)
    for gx in range(5, 27, 5):       # glyph dots of the grid
        for gy in range(10, 26, 5):
            rect(gx + 1, gy + 1, gx + 3, gy + 3, NAVY)
    rect(15, 14, 21, 20, CYAN)       # the selected cell
    rect(16, 15, 20, 19, BLACK)
    return px

def dib(size):
    px = draw(size)
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    pal = b''.join(struct.pack('<BBBB', b, g, r, 0) for (r, g, b) in PALETTE)
    xor = bytearray()
    row_bytes = ((size * 4 + 31) // 32) * 4
    for y in reversed(range(size)):
        row = bytearray()
        for x in range(0, size, 2):
            a = px[y][x] or 0
            b = px[y][x + 1] or 0
            row.append((a << 4) | b)
        xor += row + bytes(row_bytes - len(row))
    mask = bytearray()
    mask_bytes = ((size + 31) // 32) * 4
    for y in reversed(range(size)):
        bits = 0
        row = bytearray()
        for x in range(size):
            bits = (bits << 1) | (1 if px[y][x] is None else 0)
            if x % 8 == 7:
                row.append(bits)
                bits = 0
        mask += row + bytes(mask_bytes - len(row))
    return header + pal + bytes(xor) + bytes(mask)

def icon(sizes):
    images = [dib(size) for size in sizes]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack('<BBBBHHII', size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    return out

folder = sys.argv[1] if len(sys.argv) > 1 else 'resources'
for name, sizes in (('kavo.ico', (32, 16, 48)), ('kavoinst.ico', (32, 16))):
    with open('%s/%s' % (folder, name), 'wb') as f:
        f.write(icon(sizes))
