#!/usr/bin/python3
# The entities of a beam sheet DXF file written again with ezdxf (R2000,
# code page 950): the file is read first (not timed), then the layers, the
# blocks with their entities and the model space's entities are written
# from the first call to the saved file. Every kind our writer makes is kept
# whole: points, lines, light polylines with their bulges, 3-D polylines,
# circles, arcs, texts (height, width, turn, alignment), inserts (place,
# scale, turn) and linear dimensions (points, dimension line, style; ezdxf
# draws their blocks itself). Prints the seconds, the number of entities written and the
# number read; a kind this script does not know stops it (the two files
# would not hold the same entities).
# Usage: /usr/bin/python3 ezdxf_rewrite.py OURS.dxf OUTPUT.dxf
import sys
import time

import ezdxf

src = ezdxf.readfile(sys.argv[1])
layers = [(l.dxf.name, l.dxf.color, l.dxf.linetype) for l in src.layers if l.dxf.name not in ("0", "Defpoints")]
styles = [(s.dxf.name, s.dxf.get("font", "txt")) for s in src.styles]
dimstyles = [(d.dxf.name, {k: d.dxf.get(k) for k in ("dimtxt", "dimasz", "dimexo", "dimexe", "dimgap", "dimlfac",
                                                     "dimdec", "dimtad") if d.dxf.hasattr(k)})
             for d in src.dimstyles if d.dxf.name != "Standard"]
read = 0


def xy(p):
    return (p[0], p[1])


def entities(layout):
    global read
    out = []
    for e in layout:
        read += 1
        t = e.dxftype()
        a = {"layer": e.dxf.layer}
        if t == "POINT":
            out.append(("point", a, xy(e.dxf.location)))
        elif t == "LINE":
            out.append(("line", a, xy(e.dxf.start), xy(e.dxf.end)))
        elif t == "LWPOLYLINE":
            out.append(("lwpolyline", a, [tuple(p) for p in e.get_points("xyb")], e.closed))
        elif t == "POLYLINE":
            out.append(("polyline3d", a, [tuple(v.dxf.location) for v in e.vertices], e.is_closed))
        elif t == "CIRCLE":
            out.append(("circle", a, xy(e.dxf.center), e.dxf.radius))
        elif t == "ARC":
            out.append(("arc", a, xy(e.dxf.center), e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle))
        elif t == "TEXT":
            d = dict(a)
            for k in ("height", "rotation", "width", "halign", "valign", "style"):
                if e.dxf.hasattr(k):
                    d[k] = e.dxf.get(k)
            d["insert"] = xy(e.dxf.insert)
            if e.dxf.hasattr("align_point"):
                d["align_point"] = xy(e.dxf.align_point)
            out.append(("text", e.dxf.text, d))
        elif t == "INSERT":
            d = dict(a)
            for k in ("xscale", "yscale", "rotation"):
                if e.dxf.hasattr(k):
                    d[k] = e.dxf.get(k)
            out.append(("insert", e.dxf.name, xy(e.dxf.insert), d))
        elif t == "DIMENSION" and e.dimtype & 7 in (0, 1):
            d = dict(a)
            d["dimstyle"] = e.dxf.dimstyle
            p1, p2, base = xy(e.dxf.defpoint2), xy(e.dxf.defpoint3), xy(e.dxf.defpoint)
            if e.dimtype & 7 == 1:
                dx, dy = p2[0] - p1[0], p2[1] - p1[1]
                n = (dx * dx + dy * dy) ** 0.5 or 1.0
                distance = ((base[0] - p2[0]) * -dy + (base[1] - p2[1]) * dx) / n
                out.append(("aligned", d, p1, p2, distance))
            else:
                out.append(("linear", d, p1, p2, base, e.dxf.get("angle", 0.0)))
        else:
            sys.exit("ezdxf_rewrite.py: entity kind %s not known here" % t)
    return out


blocks = [(b.name, entities(b)) for b in src.blocks if not b.name.startswith("*")]
model = entities(src.modelspace())
count = sum(len(e) for _, e in blocks) + len(model)

t0 = time.perf_counter()
doc = ezdxf.new("R2000")
doc.header["$DWGCODEPAGE"] = "ANSI_950"
for name, color, linetype in layers:
    if linetype not in doc.linetypes:
        linetype = "Continuous"
    doc.layers.add(name, color=color, linetype=linetype)
for name, font in styles:
    if name not in doc.styles:
        doc.styles.add(name, font=font)
for name, attribs in dimstyles:
    if name not in doc.dimstyles:
        doc.dimstyles.new(name, dxfattribs=attribs)


def write(layout, items):
    for it in items:
        kind = it[0]
        if kind == "point":
            layout.add_point(it[2], dxfattribs=it[1])
        elif kind == "line":
            layout.add_line(it[2], it[3], dxfattribs=it[1])
        elif kind == "lwpolyline":
            layout.add_lwpolyline(it[2], format="xyb", close=it[3], dxfattribs=it[1])
        elif kind == "polyline3d":
            layout.add_polyline3d(it[2], close=it[3], dxfattribs=it[1])
        elif kind == "circle":
            layout.add_circle(it[2], it[3], dxfattribs=it[1])
        elif kind == "arc":
            layout.add_arc(it[2], it[3], it[4], it[5], dxfattribs=it[1])
        elif kind == "text":
            layout.add_text(it[1], dxfattribs=it[2])
        elif kind == "insert":
            layout.add_blockref(it[1], it[2], dxfattribs=it[3])
        elif kind == "linear":
            d = dict(it[1])
            style = d.pop("dimstyle")
            layout.add_linear_dim(it[4], it[2], it[3], angle=it[5], dimstyle=style, dxfattribs=d).render()
        elif kind == "aligned":
            d = dict(it[1])
            style = d.pop("dimstyle")
            layout.add_aligned_dim(it[2], it[3], it[4], dimstyle=style, dxfattribs=d).render()


for name, items in blocks:
    doc.blocks.new(name)
for name, items in blocks:
    write(doc.blocks.get(name), items)
write(doc.modelspace(), model)
doc.saveas(sys.argv[2], encoding="cp950")
print("%.3f %d %d" % (time.perf_counter() - t0, count, read))
