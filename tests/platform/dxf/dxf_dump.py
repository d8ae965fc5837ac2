#!/usr/bin/python3
# Reads a DXF file with ezdxf and prints what it holds, one line each, for the
# tests: the header's version and code page, the layers (name, colour index,
# line type), the blocks, then every model-space entity with its layer and
# geometry (numbers to 0.01), and last "audit <errors>".
# Usage: dxf_dump.py FILE
import sys

import ezdxf


def f(v):
    s = "%.2f" % v
    return "0.00" if s == "-0.00" else s


def pt(p):
    return ",".join(f(c) for c in (p[0], p[1], p[2] if len(p) > 2 else 0.0))


def entity(e):
    t = e.dxftype()
    lay = e.dxf.layer
    if t == "LINE":
        return "LINE %s %s %s" % (lay, pt(e.dxf.start), pt(e.dxf.end))
    if t == "POINT":
        return "POINT %s %s" % (lay, pt(e.dxf.location))
    if t == "CIRCLE":
        return "CIRCLE %s %s r=%s" % (lay, pt(e.dxf.center), f(e.dxf.radius))
    if t == "ARC":
        return "ARC %s %s r=%s %s..%s" % (lay, pt(e.dxf.center), f(e.dxf.radius), f(e.dxf.start_angle),
                                          f(e.dxf.end_angle))
    if t == "LWPOLYLINE":
        pts = " ".join("%s,%s,b=%s" % (f(x), f(y), f(b)) for x, y, _, _, b in e.get_points())
        return "LWPOLYLINE %s closed=%d %s" % (lay, int(e.closed), pts)
    if t == "POLYLINE":
        pts = " ".join(pt(v.dxf.location) for v in e.vertices)
        return "POLYLINE %s closed=%d %s" % (lay, int(e.is_closed), pts)
    if t == "TEXT":
        return "TEXT %s \"%s\" at=%s h=%s rot=%s align=%d,%d style=%s" % (
            lay, e.dxf.text, pt(e.dxf.align_point if (e.dxf.halign or e.dxf.valign) else e.dxf.insert),
            f(e.dxf.height), f(e.dxf.rotation), e.dxf.halign, e.dxf.valign, e.dxf.style)
    if t == "INSERT":
        return "INSERT %s %s at=%s scale=%s,%s rot=%s" % (lay, e.dxf.name, pt(e.dxf.insert), f(e.dxf.xscale),
                                                         f(e.dxf.yscale), f(e.dxf.rotation))
    return t + " " + lay


def main():
    doc = ezdxf.readfile(sys.argv[1])
    print("version %s" % doc.dxfversion)
    print("codepage %s" % doc.header.get("$DWGCODEPAGE", ""))
    for layer in doc.layers:
        print("layer %s color=%d linetype=%s" % (layer.dxf.name, layer.dxf.color, layer.dxf.linetype))
    for b in doc.blocks:
        if not b.name.startswith("*"):
            print("block %s %d" % (b.name, len(b)))
    for e in doc.modelspace():
        print(entity(e))
    auditor = doc.audit()
    print("audit %d" % len(auditor.errors))


main()
