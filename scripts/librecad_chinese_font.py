#!/usr/bin/python3
# Writes the LibreCAD font "chinese.lff" that shows the Chinese texts of our
# DXF files when they are looked at through LibreCAD (dxf2pdf).
#
# Our texts use the text style "CHINESE" (txt.shx with the big font
# chineset.shx, for SHX-based CAD programs). LibreCAD 2.2 does not read the
# style table: it takes a text's style name as the name of one of its own
# stroke fonts (.lff, looked up without case in its font folders, the
# user's ~/.librecad/fonts among them) and falls back to "standard", whose
# glyphs stop at Latin and Greek, so every Chinese character came out as a
# diamond. None of the fonts it ships covers traditional Chinese (its
# Japanese fonts lack 內, 寬, 點, 關, ...). This font is LibreCAD's own
# "standard" for everything that has, plus the outlines of WenQuanYi Micro
# Hei (fonts-wqy-microhei) for every other character of code page 950,
# flattened to polylines at the scale of the stroke fonts (capitals 9 units
# high).
#
# Usage: librecad_chinese_font.py OUT.lff
import sys

from fontTools.pens.basePen import BasePen
from fontTools.ttLib import TTCollection

STANDARD = "/usr/share/librecad/fonts/standard.lff"
WQY = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
# Font units to stroke-font units: ideographs stand from -1.1 to 9.5.
SCALE = 9.5 / 1664.0
# Steps a quadratic or cubic segment is cut into.
STEPS = 4


class Flatten(BasePen):
    def __init__(self, glyphs):
        super().__init__(glyphs)
        self.paths = []
        self.cur = None

    def _moveTo(self, p):
        self.cur = [p]
        self.paths.append(self.cur)

    def _lineTo(self, p):
        self.cur.append(p)

    def _qCurveToOne(self, p1, p2):
        p0 = self.cur[-1]
        for k in range(1, STEPS + 1):
            t = k / STEPS
            a, b, c = (1 - t) ** 2, 2 * t * (1 - t), t * t
            self.cur.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))

    def _curveToOne(self, p1, p2, p3):
        p0 = self.cur[-1]
        for k in range(1, STEPS + 1):
            t = k / STEPS
            a, b, c, d = (1 - t) ** 3, 3 * t * (1 - t) ** 2, 3 * t * t * (1 - t), t ** 3
            self.cur.append((a * p0[0] + b * p1[0] + c * p2[0] + d * p3[0],
                             a * p0[1] + b * p1[1] + c * p2[1] + d * p3[1]))

    def _closePath(self):
        if self.cur and self.cur[0] != self.cur[-1]:
            self.cur.append(self.cur[0])


def num(v):
    s = "%.2f" % (v * SCALE)
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("", "-0") else s


def big5_characters():
    out = []
    for lead in range(0x81, 0xFF):
        for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            try:
                ch = bytes((lead, trail)).decode("cp950")
            except UnicodeDecodeError:
                continue
            if len(ch) == 1:
                out.append(ch)
    return out


def main():
    out_path = sys.argv[1]
    with open(STANDARD, encoding="utf-8") as f:
        standard = f.read()
    have = set()
    body = []
    for line in standard.splitlines():
        if line.startswith("[") and "]" in line:
            have.add(int(line[1:line.index("]")].lstrip("#"), 16))
        if not line.startswith("#"):
            body.append(line)
    font = TTCollection(WQY).fonts[0]
    cmap = font.getBestCmap()
    glyphs = font.getGlyphSet()
    lines = ["# Format:            LibreCAD Font 1",
             "# Name:              chinese",
             "# Encoding:          UTF-8",
             "# LetterSpacing:     3",
             "# WordSpacing:       6.75",
             "# LineSpacingFactor: 1",
             "# License:           GPL v2 or later (LibreCAD standard), Apache 2.0 / GPL v3 (WenQuanYi Micro Hei)",
             ""]
    lines += body
    if lines[-1] != "":
        lines.append("")
    for ch in big5_characters():
        code = ord(ch)
        if code in have or code not in cmap:
            continue
        pen = Flatten(glyphs)
        glyphs[cmap[code]].draw(pen)
        paths = [p for p in pen.paths if len(p) >= 2]
        if code == 0x3000:
            # The ideographic space has no strokes and LibreCAD draws a
            # letter without strokes as a diamond: one point, a full
            # width on.
            paths = [[(1950, 0), (1950, 0)]]
        if not paths:
            continue
        lines.append("[%04x] %s" % (code, ch))
        for p in paths:
            lines.append(";".join("%s,%s" % (num(x), num(y)) for x, y in p))
        lines.append("")
    with open(out_path + ".tmp", "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    import os
    os.replace(out_path + ".tmp", out_path)


main()
