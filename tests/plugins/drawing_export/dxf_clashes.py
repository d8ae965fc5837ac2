#!/usr/bin/python3
# Texts struck through in a DXF drawing: each TEXT as its box (insertion or
# alignment point, height, width factor, justification, rotation; a character
# 0.8 x height wide, a CJK character 1.0 x height), each LINE, LWPOLYLINE and
# POLYLINE as its segments. A crossing is a segment that meets a text's box;
# an overlap is two text boxes that meet.
# Usage as a script: dxf_clashes.py FILE... prints the counts and each clash.
import math
import sys

import ezdxf


def char_width(ch):
    return 1.0 if ord(ch) > 0x2E7F else 0.8


def text_box(t):
    """The four corners of a TEXT entity's box, counter-clockwise."""
    h = t.dxf.height
    w = sum(char_width(c) for c in t.dxf.text) * h * t.dxf.get("width", 1.0)
    halign, valign = t.dxf.get("halign", 0), t.dxf.get("valign", 0)
    at = t.dxf.insert if halign == 0 and valign == 0 else t.dxf.get("align_point", t.dxf.insert)
    x0 = {0: 0.0, 1: -w / 2, 2: -w, 3: 0.0, 4: -w / 2, 5: 0.0}.get(halign, 0.0)
    y0 = {0: 0.0, 1: 0.0, 2: -h / 2, 3: -h}.get(valign, 0.0)
    a = math.radians(t.dxf.get("rotation", 0.0))
    c, s = math.cos(a), math.sin(a)
    return [(at[0] + c * x - s * y, at[1] + s * x + c * y)
            for x, y in ((x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h))]


def segments(msp):
    for e in msp:
        kind = e.dxftype()
        if kind == "LINE":
            yield (e.dxf.start[0], e.dxf.start[1]), (e.dxf.end[0], e.dxf.end[1])
        elif kind in ("LWPOLYLINE", "POLYLINE"):
            pts = [(p[0], p[1]) for p in (e.get_points("xy") if kind == "LWPOLYLINE" else e.points())]
            closed = e.closed if kind == "LWPOLYLINE" else e.is_closed
            if closed and pts:
                pts.append(pts[0])
            yield from zip(pts, pts[1:])


def _axes(poly):
    for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
        yield y0 - y1, x1 - x0


def convex_meet(p, q):
    """Whether two convex polygons (a segment is a two-point one) meet."""
    for axis in list(_axes(p)) + list(_axes(q)):
        if axis == (0.0, 0.0):
            continue
        a = [axis[0] * x + axis[1] * y for x, y in p]
        b = [axis[0] * x + axis[1] * y for x, y in q]
        if max(a) < min(b) or max(b) < min(a):
            return False
    return True


def clashes(path):
    """(crossings, overlaps) of a DXF file: lists of (text, what) pairs."""
    msp = ezdxf.readfile(path).modelspace()
    texts = [(t.dxf.text, text_box(t)) for t in msp.query("TEXT")]
    lines = list(segments(msp))
    crossings = [(name, "%s-%s" % (a, b)) for name, box in texts for a, b in lines if convex_meet(box, [a, b])]
    overlaps = [(texts[i][0], texts[j][0]) for i in range(len(texts)) for j in range(i + 1, len(texts))
                if convex_meet(texts[i][1], texts[j][1])]
    return crossings, overlaps


if __name__ == "__main__":
    for f in sys.argv[1:]:
        c, o = clashes(f)
        print("%s: %d crossings, %d overlaps" % (f, len(c), len(o)))
        for x in c + o:
            print("   ", x)
