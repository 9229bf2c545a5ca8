#!/usr/bin/env python3
"""Builds the surface's font tables as C++ source.

Font 0 is the 8 x 8 console font, reordered into code page 437 through the
font's own Unicode table. Fonts 1-4 are stroked glyphs for codes 32-127; the
small font has pixel glyphs for its smallest sizes besides.
Usage: make_fonts.py OUT.cpp PSF.gz TRIPLEX.jhf SMALL.jhf SANS.jhf GOTHIC.jhf PIXELS.txt
"""
import gzip
import sys

# Code page 437 positions below 0x20 and 0x7F show symbols, not controls.
LOW_SYMBOLS = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
DELETE_SYMBOL = 0x2302

# Same-looking code points to try when the font lacks the first choice.
ALTERNATIVES = {0x25BA: [0x25B6], 0x25C4: [0x25C0], 0x2022: [0x2219]}

# Glyphs we draw ourselves when the font has none of the choices above.
OWN_GLYPHS = {
    0x0000: [0] * 8,
    0x2302: [0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0x00],
    0x221F: [0x00, 0x00, 0xC0, 0xC0, 0xC0, 0xFE, 0x00, 0x00],
    0x21A8: [0x18, 0x3C, 0x7E, 0x18, 0x7E, 0x3C, 0x18, 0xFF],
    0x25AC: [0x00, 0x00, 0x00, 0x00, 0x7E, 0x7E, 0x7E, 0x00],
    0x20A7: [0xF8, 0xCC, 0xCC, 0xF8, 0xC4, 0xCE, 0xC4, 0xC3],
    0x2310: [0x00, 0x00, 0x00, 0xFE, 0xC0, 0xC0, 0x00, 0x00],
    0x221E: [0x00, 0x00, 0x6C, 0x92, 0x92, 0x6C, 0x00, 0x00],
    0x2229: [0x00, 0x7C, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00],
    0x2261: [0x00, 0xFE, 0x00, 0xFE, 0x00, 0xFE, 0x00, 0x00],
}


# Code page 437 box-drawing characters with double lines, as (up, down, left, right) arms,
# 1 single and 2 double. The console font only approximates these with single lines, so they are
# drawn here, centred on the font's own single lines (columns 3-4, row 4).
DOUBLE_BOXES = {
    0xB5: (1, 1, 2, 0), 0xB6: (2, 2, 1, 0), 0xB7: (0, 2, 1, 0), 0xB8: (0, 1, 2, 0),
    0xB9: (2, 2, 2, 0), 0xBA: (2, 2, 0, 0), 0xBB: (0, 2, 2, 0), 0xBC: (2, 0, 2, 0),
    0xBD: (2, 0, 1, 0), 0xBE: (1, 0, 2, 0), 0xC6: (1, 1, 0, 2), 0xC7: (2, 2, 0, 1),
    0xC8: (2, 0, 0, 2), 0xC9: (0, 2, 0, 2), 0xCA: (2, 0, 2, 2), 0xCB: (0, 2, 2, 2),
    0xCC: (2, 2, 0, 2), 0xCD: (0, 0, 2, 2), 0xCE: (2, 2, 2, 2), 0xCF: (1, 0, 2, 2),
    0xD0: (2, 0, 1, 1), 0xD1: (0, 1, 2, 2), 0xD2: (0, 2, 1, 1), 0xD3: (2, 0, 0, 1),
    0xD4: (1, 0, 0, 2), 0xD5: (0, 1, 0, 2), 0xD6: (0, 2, 0, 1), 0xD7: (2, 2, 1, 1),
    0xD8: (1, 1, 2, 2),
}
COLS = {1: [(3, 4)], 2: [(1, 2), (5, 6)]}  # columns of vertical lines
ROWS = {1: [4], 2: [3, 5]}                # rows of horizontal lines


def arm_reach(t, k, through, side, other, single_near, single_far, near, far, centre):
    """How far line k of an arm of type t runs toward the far edge of the cell.

    through: the opposite arm continues the line; side: the perpendicular arm on line k's side;
    other: the perpendicular arm on the other side. Positions are along the arm's axis.
    """
    if t == 1:
        if side == 2 and other == 2:
            return near[2]          # a double line passes straight across: meet its near line
        if side or other:
            return far[max(side, other)] if max(side, other) == 2 else single_far
        return centre
    if side == 2:
        return near[2]              # inner corner with the double line on this side
    if side == 1:
        return single_near
    if through == 2:
        return None                 # the same line carries on through the cell
    if other:
        return far[other]           # outer corner
    return centre


def box_glyph(u, d, l, r):
    lit = [[False] * 8 for _ in range(8)]
    if u == d and l == r and u and l and not (u == 2 and l == 2):
        for c0, c1 in COLS[u]:
            for y in range(8):
                for x in range(c0, c1 + 1):
                    lit[y][x] = True
        for y in ROWS[l]:
            lit[y] = [True] * 8
    else:
        # Vertical arms: rows from the edge to the reach (up: 0 down to it, down: 7 up to it).
        for t, through, rows_to in ((u, d, "up"), (d, u, "down")):
            for k, (c0, c1) in enumerate(COLS.get(t, [])):
                side = (l if k == 0 else r) if t == 2 else l
                other = (r if k == 0 else l) if t == 2 else r
                if rows_to == "up":
                    reach = arm_reach(t, k, through, side, other, 4, 4, {1: 4, 2: 3}, {1: 4, 2: 5}, 4)
                    span = range(0, 8 if reach is None else reach + 1)
                else:
                    reach = arm_reach(t, k, through, side, other, 4, 4, {1: 4, 2: 5}, {1: 4, 2: 3}, 4)
                    span = range(0 if reach is None else reach, 8)
                for y in span:
                    for x in range(c0, c1 + 1):
                        lit[y][x] = True
        for t, through, cols_to in ((l, r, "left"), (r, l, "right")):
            for k, y in enumerate(ROWS.get(t, [])):
                side = (u if k == 0 else d) if t == 2 else u
                other = (d if k == 0 else u) if t == 2 else d
                if cols_to == "left":
                    reach = arm_reach(t, k, through, side, other, 3, 4, {1: 3, 2: 1}, {1: 4, 2: 6}, 3)
                    span = range(0, 8 if reach is None else reach + 1)
                else:
                    reach = arm_reach(t, k, through, side, other, 4, 3, {1: 4, 2: 6}, {1: 3, 2: 1}, 4)
                    span = range(0 if reach is None else reach, 8)
                for x in span:
                    lit[y][x] = True
    return [sum(0x80 >> x for x in range(8) if lit[y][x]) for y in range(8)]


# Shapes the console font stands in for with another glyph (arrows for the triangles).
REPLACED = {
    0x25B2: [0x00, 0x10, 0x38, 0x7C, 0xFE, 0xFE, 0x00, 0x00],
    0x25BC: [0x00, 0xFE, 0xFE, 0x7C, 0x38, 0x10, 0x00, 0x00],
}


def cp437_unicode(code):
    if code < 0x20:
        return LOW_SYMBOLS[code]
    if code == 0x7F:
        return DELETE_SYMBOL
    return ord(bytes([code]).decode("cp437"))


def read_psf1(path):
    data = gzip.open(path).read()
    if data[0:2] != b"\x36\x04":
        sys.exit("%s: not a PSF1 font" % path)
    mode, height = data[2], data[3]
    if height != 8:
        sys.exit("%s: glyphs are %d rows high, need 8" % (path, height))
    count = 512 if mode & 1 else 256
    glyphs = [list(data[4 + i * 8: 12 + i * 8]) for i in range(count)]
    by_unicode = {}
    if mode & 2:
        pos = 4 + count * 8
        for index in range(count):
            in_sequence = False
            while pos + 1 < len(data):
                value = data[pos] | data[pos + 1] << 8
                pos += 2
                if value == 0xFFFF:
                    break
                if value == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    by_unicode.setdefault(value, glyphs[index])
    return by_unicode


def bitmap_font(path):
    by_unicode = read_psf1(path)
    rows = []
    for code in range(256):
        if code in DOUBLE_BOXES:
            rows.append(box_glyph(*DOUBLE_BOXES[code]))
            continue
        u = cp437_unicode(code)
        if u in REPLACED:
            rows.append(REPLACED[u])
            continue
        glyph = None
        for choice in [u] + ALTERNATIVES.get(u, []):
            if choice in by_unicode:
                glyph = by_unicode[choice]
                break
        if glyph is None or u == 0:
            glyph = OWN_GLYPHS.get(u)
        if glyph is None:
            sys.exit("no glyph for code page 437 code 0x%02X (U+%04X)" % (code, u))
        rows.append(glyph)
    return rows


def read_jhf(path):
    """Returns (left, right, [(x, y, pen)]) for the 96 glyphs of codes 32-127."""
    text = open(path).read()
    i, glyphs = 0, []
    while i < len(text):
        if text[i] in "\r\n":
            i += 1
            continue
        count = int(text[i + 5:i + 8])
        i += 8
        chars = []
        while len(chars) < 2 * count:
            if text[i] not in "\r\n":
                chars.append(text[i])
            i += 1
        left, right = ord(chars[0]) - 82, ord(chars[1]) - 82
        points, pen = [], 0
        for k in range(1, count):
            a, b = chars[2 * k], chars[2 * k + 1]
            if a == " " and b == "R":
                pen = 0
                continue
            points.append((ord(a) - 82, ord(b) - 82, pen))
            pen = 1
        if points and right <= left:
            # A glyph with ink but no width (triplex "J" in the Debian file): take its extent
            # plus the two units of side bearing the other glyphs have.
            left = min(p[0] for p in points) - 2
            right = max(p[0] for p in points) + 2
        glyphs.append((left, right, points))
    if len(glyphs) != 96:
        sys.exit("%s: %d glyphs, need 96" % (path, len(glyphs)))
    return glyphs


def read_pixel_sets(path):
    """Returns [(sizes, top, rows, {code: [row strings]})] from the pixel glyph file."""
    sets, glyph = [], None
    for number, line in enumerate(open(path), 1):
        line = line.rstrip("\n")
        where = "%s:%d" % (path, number)
        if not line or line.startswith(";"):
            continue
        if line.startswith("set "):
            words = line.split()
            if words[-4] != "top" or words[-2] != "rows":
                sys.exit("%s: expected \"set SIZES top T rows N\"" % where)
            sets.append(([int(w) for w in words[1:-4]], int(words[-3]), int(words[-1]), {}))
            glyph = None
        elif line.startswith("= "):
            name = line[2:]
            code = 127 if name == "DEL" else ord(name) if len(name) == 1 else -1
            if not sets or not 33 <= code <= 127 or code in sets[-1][3]:
                sys.exit("%s: unexpected glyph %r" % (where, name))
            glyph = sets[-1][3][code] = []
        elif glyph is not None and set(line) <= set("#.") and len(line) <= 8:
            if glyph and len(line) != len(glyph[0]):
                sys.exit("%s: row of another width" % where)
            glyph.append(line)
        else:
            sys.exit("%s: cannot read %r" % (where, line))
    for sizes, top, rows, glyphs in sets:
        for code in range(33, 128):
            if len(glyphs.get(code, [])) != rows:
                sys.exit("%s: glyph %d of sizes %s needs %d rows" % (path, code, sizes, rows))
    return sets


def pixel_lines(sets):
    lines = []
    for n, (sizes, top, rows, glyphs) in enumerate(sets):
        widths, bits = [0], ["0, " * rows]
        for code in range(33, 128):
            widths.append(len(glyphs[code][0]))
            bits.append("".join("0x%02X, " % int(row.replace("#", "1").replace(".", "0")
                                                  .ljust(8, "0"), 2) for row in glyphs[code]))
        lines.append("")
        lines.append("static const uint8_t k_pixel_widths_%d[96] = {%s};" %
                     (n, ", ".join(str(w) for w in widths)))
        lines.append("static const uint8_t k_pixel_bits_%d[96 * %d] = {" % (n, rows))
        lines.extend("    " + row.rstrip() for row in bits)
        lines.append("};")
    lines.append("")
    lines.append("const PixelFont k_small_pixel_fonts[%d] = {" % len(sets))
    for n, (sizes, top, rows, glyphs) in enumerate(sets):
        lines.append("    {%d, %d, %d, %d, k_pixel_widths_%d, k_pixel_bits_%d}," %
                     (min(sizes), max(sizes), top, rows, n, n))
    lines.append("};")
    return lines


def main():
    if len(sys.argv) != 8:
        sys.exit(__doc__)
    out_path, psf_path, jhf_paths, pixel_path = sys.argv[1], sys.argv[2], sys.argv[3:7], sys.argv[7]
    pixel_sets = read_pixel_sets(pixel_path)
    if len(pixel_sets) != 2:
        sys.exit("%s: need the two sets font_data.h declares" % pixel_path)
    lines = ["// Generated by assets/fonts/make_fonts.py; do not edit.",
             '#include "platform/font_data.h"', "", "namespace gfx::fontdata {", "",
             "const uint8_t k_bitmap_font[256][8] = {"]
    for code, glyph in enumerate(bitmap_font(psf_path)):
        lines.append("    {%s},  // 0x%02X" % (", ".join("0x%02X" % b for b in glyph), code))
    lines.append("};")
    for n, path in enumerate(jhf_paths):
        glyphs = read_jhf(path)
        lines.append("")
        lines.append("static const StrokePoint k_points_%d[] = {" % n)
        table, first = [], 0
        for left, right, points in glyphs:
            lines.append("    " + " ".join("{%d, %d, %d}," % p for p in points) if points else "    // blank")
            table.append("{%d, %d, %d, %d}," % (left, right, first, len(points)))
            first += len(points)
        lines.append("    {0, 0, 0},  // end")
        lines.append("};")
        lines.append("static const StrokeGlyph k_glyphs_%d[96] = {" % n)
        lines.extend("    " + row for row in table)
        lines.append("};")
    lines.append("")
    lines.append("const StrokeFont k_stroke_fonts[4] = {")
    lines.extend("    {k_glyphs_%d, k_points_%d}," % (n, n) for n in range(4))
    lines.append("};")
    lines.extend(pixel_lines(pixel_sets))
    lines.append("")
    lines.append("}  // namespace gfx::fontdata")
    with open(out_path, "w") as f:
        f.write("\n".join(lines) + "\n")


main()
