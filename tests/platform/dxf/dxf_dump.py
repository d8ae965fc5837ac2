#!/usr/bin/python3
# Reads a DXF file with ezdxf and prints what it holds, one line each, for the
# tests: the header's version and code page, its units, extents and
# dimension style ("header ..."), the active viewport ("vport ..."), the text
# and dimension styles ("style ...", "dimstyle ..."), the layers (name,
# colour index, line type, lineweight), the blocks (not those of
# dimensions), then every model-space entity with its layer and geometry
# (numbers to 0.01; a dimension with its style, points, measurement and what
# its block draws; a spline with its degree, control points, weights and
# knots), and last "audit <n>": what the audit fixes and the errors it finds
# (a file read as written has neither).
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
    if t == "DIMENSION":
        kind = e.dimtype & 7
        drawn = []
        for g in e.get_geometry_block() or []:
            if g.dxftype() == "TEXT":
                drawn.append("TEXT %s \"%s\" h=%s style=%s" % (g.dxf.layer, g.dxf.text, f(g.dxf.height), g.dxf.style))
            else:
                drawn.append("%s %s" % (g.dxftype(), g.dxf.layer))
        return "DIMENSION %s %s %s p1=%s p2=%s line=%s angle=%s measure=%s text=\"%s\" [%s]" % (
            lay, e.dxf.dimstyle, "aligned" if kind == 1 else "rotated", pt(e.dxf.defpoint2), pt(e.dxf.defpoint3),
            pt(e.dxf.defpoint), f(e.dxf.get("angle", 0.0)) if kind == 0 else "-", f(e.get_measurement()),
            e.dxf.text, "; ".join(drawn))
    if t == "INSERT":
        return "INSERT %s %s at=%s scale=%s,%s rot=%s" % (lay, e.dxf.name, pt(e.dxf.insert), f(e.dxf.xscale),
                                                         f(e.dxf.yscale), f(e.dxf.rotation))
    if t == "SPLINE":
        return "SPLINE %s degree=%d rational=%d ctrl=%s weights=%s knots=%s" % (
            lay, e.dxf.degree, int(e.dxf.flags & 4 != 0), " ".join(pt(p) for p in e.control_points),
            ",".join(f(w) for w in e.weights), ",".join(f(k) for k in e.knots))
    return t + " " + lay


def main():
    doc = ezdxf.readfile(sys.argv[1])
    print("version %s" % doc.dxfversion)
    print("codepage %s" % doc.header.get("$DWGCODEPAGE", ""))
    h = doc.header
    print("header insunits=%s extmin=%s extmax=%s dimstyle=%s" % (h.get("$INSUNITS", "-"), pt(h.get("$EXTMIN", (0, 0))),
                                                                  pt(h.get("$EXTMAX", (0, 0))), h.get("$DIMSTYLE", "-")))
    for vp in doc.viewports.get("*Active"):
        print("vport center=%s height=%s" % (pt(vp.dxf.center), f(vp.dxf.height)))
    for s in doc.styles:
        print("style %s font=%s bigfont=%s" % (s.dxf.name, s.dxf.font, s.dxf.bigfont))
    for d in doc.dimstyles:
        print("dimstyle %s txt=%s asz=%s exo=%s exe=%s gap=%s lfac=%s dec=%d tad=%d txsty=%s" % (
            d.dxf.name, f(d.dxf.dimtxt), f(d.dxf.dimasz), f(d.dxf.dimexo), f(d.dxf.dimexe), f(d.dxf.dimgap),
            f(d.dxf.dimlfac), d.dxf.dimdec, d.dxf.dimtad, d.dxf.get("dimtxsty", "-")))
    for layer in doc.layers:
        print("layer %s color=%d linetype=%s lw=%d" % (layer.dxf.name, layer.dxf.color, layer.dxf.linetype,
                                                      layer.dxf.lineweight))
    for b in doc.blocks:
        if not b.name.startswith("*"):
            print("block %s %d" % (b.name, len(b)))
    for e in doc.modelspace():
        print(entity(e))
    auditor = doc.audit()
    print("audit %d" % (len(auditor.fixes) + len(auditor.errors)))


main()
