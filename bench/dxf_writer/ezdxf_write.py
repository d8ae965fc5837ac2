#!/usr/bin/python3
# The entities of dxf_writer_bench.cpp written with ezdxf (R2000, code page
# 950), timed the same way: from the first call to the saved file.
# Usage: /usr/bin/python3 ezdxf_write.py OUTPUT.dxf
import sys
import time

import ezdxf

t0 = time.perf_counter()
doc = ezdxf.new("R2000")
doc.header["$DWGCODEPAGE"] = "ANSI_950"
layers = ["大梁單線", "小梁單線", "單柱線", "單柱名", "大梁名", "小梁名", "梁配筋字串", "柱配筋字串", "Wall-牆", "Slab-版"]
for i, name in enumerate(layers):
    doc.layers.add(name, color=1 + i % 3)
for b in range(1000):
    blk = doc.blocks.new("柱斷面-%d" % b)
    s = 30 + b % 50
    for a, c in (((0, 0), (s, 0)), ((s, 0), (s, s)), ((s, s), (0, s)), ((0, s), (0, 0))):
        blk.add_line(a, c, dxfattribs={"layer": layers[2]})
    blk.add_circle((s / 2, s / 2), s / 4, dxfattribs={"layer": layers[2]})
msp = doc.modelspace()
for i in range(400000):
    x, y = (i % 1000) * 10.0, (i // 1000) * 10.0
    msp.add_line((x, y), (x + 7.5, y + 2.5), dxfattribs={"layer": layers[i % 2]})
bulges = (0.0, 0.4142, 0.0, -0.4142, 0.0)
for i in range(200000):
    x, y = (i % 500) * 20.0, 5000.0 + (i // 500) * 20.0
    pts = [(x + 4.0 * k, y + (k % 2) * 3.0, 0, 0, bulges[k]) for k in range(5)]
    msp.add_lwpolyline(pts, format="xyseb", dxfattribs={"layer": layers[8 + i % 2]})
for i in range(300000):
    x, y = (i % 600) * 15.0, 10000.0 + (i // 600) * 15.0
    text = ("梁B%d 3-#8 上層" % i) if i % 2 else ("B%d 40X70" % i)
    msp.add_text(text, dxfattribs={"layer": layers[3 + i % 5], "height": 12, "rotation": (i % 4) * 90.0,
                                   "insert": (x, y)})
for i in range(100000):
    x, y = (i % 400) * 100.0, 20000.0 + (i // 400) * 100.0
    msp.add_blockref("柱斷面-%d" % (i % 1000), (x, y), dxfattribs={"layer": layers[2], "rotation": (i % 8) * 45.0})
doc.saveas(sys.argv[1])
print("ezdxf_write: %d entities in %.3f s" % (len(msp), time.perf_counter() - t0))
