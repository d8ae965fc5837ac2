#!/usr/bin/python3
# The entities of a column sheet DXF file written again with ezdxf (R2000,
# code page 950): the file is read first (not timed), then the layers,
# blocks with their lines, polylines, circles and texts, and the inserts
# are written from the first call to the saved file. Prints the seconds and
# the number of entities written.
# Usage: /usr/bin/python3 ezdxf_rewrite.py OURS.dxf OUTPUT.dxf
import sys
import time

import ezdxf

src = ezdxf.readfile(sys.argv[1])
layers = [(l.dxf.name, l.dxf.color) for l in src.layers if l.dxf.name not in ("0", "Defpoints")]


def entities(layout):
    out = []
    for e in layout:
        t = e.dxftype()
        a = e.dxf.layer
        if t == "LINE":
            out.append(("L", a, tuple(e.dxf.start)[:2], tuple(e.dxf.end)[:2]))
        elif t == "LWPOLYLINE":
            out.append(("P", a, [tuple(p)[:2] for p in e.get_points()], e.closed))
        elif t == "POLYLINE":
            out.append(("P", a, [tuple(v.dxf.location)[:2] for v in e.vertices], e.is_closed))
        elif t == "CIRCLE":
            out.append(("C", a, tuple(e.dxf.center)[:2], e.dxf.radius))
        elif t == "TEXT":
            out.append(("T", a, tuple(e.dxf.insert)[:2], e.dxf.text, e.dxf.height))
        elif t == "INSERT":
            out.append(("I", a, e.dxf.name))
    return out


blocks = [(b.name, entities(b)) for b in src.blocks if not b.name.startswith("*")]
model = entities(src.modelspace())
count = sum(len(e) for _, e in blocks) + len(model)

t0 = time.perf_counter()
doc = ezdxf.new("R2000")
doc.header["$DWGCODEPAGE"] = "ANSI_950"
for name, color in layers:
    doc.layers.add(name, color=color)


def write(layout, items):
    for it in items:
        kind, layer = it[0], {"layer": it[1]}
        if kind == "L":
            layout.add_line(it[2], it[3], dxfattribs=layer)
        elif kind == "P":
            layout.add_lwpolyline(it[2], close=it[3], dxfattribs=layer)
        elif kind == "C":
            layout.add_circle(it[2], it[3], dxfattribs=layer)
        elif kind == "T":
            layout.add_text(it[3], height=it[4], dxfattribs=layer).set_placement(it[2])
        elif kind == "I":
            layout.add_blockref(it[2], (0, 0), dxfattribs=layer)


for name, items in blocks:
    doc.blocks.new(name)
for name, items in blocks:
    write(doc.blocks.get(name), items)
write(doc.modelspace(), model)
doc.saveas(sys.argv[2], encoding="cp950")
print("%.3f %d" % (time.perf_counter() - t0, count))
