"""Checks a DXF of beam sheets written by block: one block per drawing, each
inserted once, every drawing inside its sheet's frame and no two drawings of
a sheet overlapping (their texts included), no sheet's list of spans over a
drawing, only the beam drawing layers, and
the cut-off dimensions (the formats that draw them) as DIMENSION entities in
"BeamRebarDim" whose texts stand on the dimension-text layer. Prints
"OK <blocks> <dimensions>" or the first fault and exits 1.

    beam_sheets_check.py [--gap G] [--frame WxH] FILE DRAWINGS LAYER...

--gap G: two drawings keep at least G (drawing units) apart.
--frame WxH: every sheet frame is W by H.
"""
import sys

import ezdxf
from ezdxf import bbox


def main():
    args = sys.argv[1:]
    gap, frame_size = 0.0, None
    while args and args[0].startswith("--"):
        if args[0] == "--gap":
            gap = float(args[1])
        elif args[0] == "--frame":
            frame_size = tuple(float(v) for v in args[1].lower().split("x"))
        args = args[2:]
    path, drawings, layers = args[0], int(args[1]), set(args[2:])
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    blocks = [b for b in doc.blocks if b.name.startswith("VORN.DrawBeams.")]
    if len(blocks) != drawings:
        print(f"{len(blocks)} blocks for {drawings} drawings")
        return 1
    inserts = [e for e in msp if e.dxftype() == "INSERT"]
    names = [i.dxf.name for i in inserts if i.dxf.name.startswith("VORN.DrawBeams.")]
    if sorted(names) != sorted(b.name for b in blocks):
        print("blocks not inserted once each")
        return 1
    for e in doc.entitydb.values():
        layer = e.dxf.get("layer", None) if e.dxf.hasattr("layer") else None
        if layer is not None and layer not in layers and layer != "0":
            print(f"entity on layer {layer}")
            return 1
    # Sheet frames: the closed outlines of the frame layer, as boxes.
    frames = []
    for e in msp:
        if e.dxf.get("layer", "") != layers_frame:
            continue
        box = bbox.extents([e])
        if box.has_data and box.size.x > 100 and box.size.y > 100:
            frames.append(box)
            if frame_size and (abs(box.size.x - frame_size[0]) > 0.5 or abs(box.size.y - frame_size[1]) > 0.5):
                print(f"frame {box.size.x:.1f} x {box.size.y:.1f}, not {frame_size[0]:g} x {frame_size[1]:g}")
                return 1
    tol = 1.0
    boxes = []
    for insert in inserts:
        box = bbox.extents(insert.virtual_entities())
        if not box.has_data:
            continue
        home = [f for f in frames
                if f.extmin.x - tol <= box.extmin.x and box.extmax.x <= f.extmax.x + tol
                and f.extmin.y - tol <= box.extmin.y and box.extmax.y <= f.extmax.y + tol]
        if not home:
            print(f"{insert.dxf.name} outside every sheet frame: {box}")
            return 1
        boxes.append((insert.dxf.name, box))
    for i in range(len(boxes)):
        for j in range(i + 1, len(boxes)):
            a, b = boxes[i][1], boxes[j][1]
            t = tol if gap <= 0.0 else -gap
            if (a.extmin.x + t < b.extmax.x and b.extmin.x + t < a.extmax.x
                    and a.extmin.y + t < b.extmax.y and b.extmin.y + t < a.extmax.y):
                print(f"{boxes[i][0]} overlaps {boxes[j][0]}" + (f" or is nearer than {gap:g}" if gap > 0 else ""))
                return 1
    # The sheets' lists of spans (top right corner) stand clear of every
    # drawing.
    for text in msp:
        if text.dxftype() != "TEXT" or text.dxf.get("layer", "") != layer_summary:
            continue
        t = bbox.extents([text])
        if not t.has_data:
            continue
        for name, b in boxes:
            if (t.extmin.x + tol < b.extmax.x and b.extmin.x + tol < t.extmax.x
                    and t.extmin.y + tol < b.extmax.y and b.extmin.y + tol < t.extmax.y):
                print(f"list of spans '{text.dxf.text}' over {name}")
                return 1
    dims = [e for b in blocks for e in b.query("DIMENSION")]
    for d in dims:
        texts = [g.dxf.layer for g in d.get_geometry_block() if g.dxftype() == "TEXT"]
        if d.dxf.dimstyle != "BeamRebarDim" or texts != ["主筋尺寸標註-字串"]:
            print(f"dimension in {d.dxf.dimstyle} with texts on {texts}")
            return 1
    print(f"OK {len(blocks)} {len(dims)}")
    return 0


layers_frame = "圖框"
layer_summary = "摘要資訊"

if __name__ == "__main__":
    sys.exit(main())
