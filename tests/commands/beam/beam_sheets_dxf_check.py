#!/usr/bin/python3
# Reads a beam sheet DXF with ezdxf and checks what the export promises: the
# 37 layers of the beam drawing kinds in their order, one block per drawing
# ("VORN.DrawBeams.<n>") inserted exactly once, each sheet frame on "圖框"
# at its place and inside the header's extents, the span table text on
# "摘要資訊", centimetres, the "CHINESE" style's fonts, the bar lines' 0.50 mm
# lineweight, and the cut-off dimensions as DIMENSION entities in
# "BeamRebarDim" on "主筋尺寸標註-線性" with their texts on
# "主筋尺寸標註-字串".
# Usage: beam_sheets_dxf_check.py FILE DRAWINGS FRAME... [--text LINE...]
#   FRAME: "x0,y0,x1,y1" of a sheet frame (in file units)
import sys

import ezdxf

LAYERS = ["圖框", "梁邊界線", "梁柱截斷記號", "副梁線", "截斷符號", "主筋線", "主筋文字引線", "主筋文字",
          "主筋尺寸標註-字串", "主筋尺寸標註-線性", "剪力筋線", "剪力筋文字引線", "剪力筋文字", "扭力筋線",
          "扭力筋文字引線 no use", "扭力筋文字", "梁跨名稱", "摘要資訊", "醒目標記線", "牆線", "3斷面-梁跨名",
          "3斷面-一般文字", "3斷面-梁斷面線", "3斷面-網格線", "3斷面-箍筋線-主筋點", "3斷面表-網格線",
          "3斷面表-梁跨文字", "搭接標線", "搭接標字", "版邊界線", "梁跨名稱底線", "邊界線-梁支撐外線",
          "邊界線-梁支撐內線", "coupler", "鋼柱.外線", "鋼柱.內線", "鋼柱加勁版"]

args = sys.argv[1:]
path, drawings = args[0], int(args[1])
rest = args[2:]
texts = []
if "--text" in rest:
    at = rest.index("--text")
    texts = rest[at + 1:]
    rest = rest[:at]
frames = [tuple(float(v) for v in f.split(",")) for f in rest]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


doc = ezdxf.readfile(path)
check(doc.dxfversion == "AC1015", "version %s" % doc.dxfversion)
names = [l.dxf.name for l in doc.layers if l.dxf.name not in ("0", "Defpoints")]
check(names == LAYERS, "layers %s" % names)

blocks = sorted(b.name for b in doc.blocks if b.name.startswith("VORN.DrawBeams."))
check(len(blocks) == drawings, "blocks %s" % blocks)
msp = doc.modelspace()
inserts = [e.dxf.name for e in msp.query("INSERT")]
for b in blocks:
    check(inserts.count(b) == 1, "block %s inserted %d times" % (b, inserts.count(b)))
check(len(inserts) == drawings, "inserts %s" % inserts)

boxes = []
for e in msp.query("LWPOLYLINE POLYLINE LINE"):
    if e.dxf.layer != "圖框":
        continue
    pts = [(p[0], p[1]) for p in (e.get_points("xy") if e.dxftype() == "LWPOLYLINE" else
                                  [v.dxf.location for v in e.vertices] if e.dxftype() == "POLYLINE" else
                                  [e.dxf.start, e.dxf.end])]
    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    boxes.append((min(xs), min(ys), max(xs), max(ys)))


def near(a, b):
    return all(abs(x - y) < 1e-6 for x, y in zip(a, b))


check(len(boxes) == len(frames), "frames %s" % boxes)
for f in frames:
    check(any(near(f, b) for b in boxes), "no frame at %s among %s" % (f, boxes))

check(doc.header.get("$INSUNITS") == 5, "units %s" % doc.header.get("$INSUNITS"))
lo, hi = doc.header.get("$EXTMIN", (0, 0, 0)), doc.header.get("$EXTMAX", (0, 0, 0))
for b in boxes:
    check(lo[0] - 1e-6 <= b[0] and lo[1] - 1e-6 <= b[1] and b[2] <= hi[0] + 1e-6 and b[3] <= hi[1] + 1e-6,
          "frame %s outside the extents %s %s" % (b, lo, hi))
chinese = doc.styles.get("CHINESE")
check(chinese is not None and chinese.dxf.font == "txt.shx" and chinese.dxf.bigfont == "chineset.shx",
      "style CHINESE %r" % ((chinese.dxf.font, chinese.dxf.bigfont) if chinese else None,))
check(doc.layers.get("主筋線").dxf.lineweight == 50, "bar line lineweight %s" % doc.layers.get("主筋線").dxf.lineweight)
dims = [e for b in doc.blocks if not b.name.startswith("*D") for e in b.query("DIMENSION")]
for d in dims:
    texts = [g for g in d.get_geometry_block() if g.dxftype() == "TEXT"]
    check(d.dxf.dimstyle == "BeamRebarDim" and d.dxf.layer == "主筋尺寸標註-線性" and texts and
          all(t.dxf.layer == "主筋尺寸標註-字串" for t in texts),
          "dimension %s on %s, texts on %s" % (d.dxf.dimstyle, d.dxf.layer, [t.dxf.layer for t in texts]))
loose = [e for b in doc.blocks if not b.name.startswith("*D") for e in b.query("TEXT")
         if e.dxf.layer == "主筋尺寸標註-線性"]
check(not loose, "%d dimension texts outside DIMENSION entities" % len(loose))

summary = [e for e in msp.query("TEXT MTEXT") if e.dxf.layer == "摘要資訊"]
content = "\n".join(e.plain_text() if e.dxftype() == "MTEXT" else e.dxf.text for e in summary)
for t in texts:
    check(t in content, "span table text %r not in %r" % (t, content))

sys.exit(1 if failures else 0)
