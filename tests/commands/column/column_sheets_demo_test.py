#!/usr/bin/python3
# The column sheets of the designed demo, made and exported through talm as
# a user runs them, read back with ezdxf: the 16 layers of the column
# drawing controller with their names, one table block "柱表-<n>-<k>" per
# table, one block per drawing inserted once, in each drawing as many bar
# symbols as its bar texts count and the section's B x H outline; the
# sheets are "p-1", "p-2", ... and a second design run updates the drawings.
# The sheet files as they print (tests/tools/sheet_print_check.py): clean
# under ezdxf's audit, no text past the frame or placed by leading blanks,
# the summary of column lines a text height clear of its table, one text a
# cell in columns.
# Usage: column_sheets_demo_test.py TALM DEMO_FOLDER
import os
import re
import shutil
import subprocess
import sys
import tempfile

import ezdxf

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import sheet_print_check as spc  # noqa: E402

TALM, DEMO = sys.argv[1], sys.argv[2]
LAYERS = ["圖框", "GirdBoundary", "GirdInner", "柱斷面線", "箍筋線", "箍筋線-代用字串", "文字-柱線名稱", "文字-樓群名稱",
          "文字-項目名稱", "文字-主筋根數", "文字-剪力筋-BC", "文字-剪力筋-圍束區", "文字-剪力筋-中央區", "文字-斷面尺寸",
          "主筋斷面", "摘要資訊"]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def talm(folder, *runs):
    env = dict(os.environ, VORN_TALM_PROFILE=os.path.join(folder, "profile.ini"))
    cmd = [TALM]
    for r in runs:
        cmd += ["--run", r]
    return subprocess.run(cmd, cwd=folder, env=env, capture_output=True, text=True)


def extent(entity):
    points = []
    if entity.dxftype() == "LWPOLYLINE":
        points = [(p[0], p[1]) for p in entity.get_points()]
    elif entity.dxftype() == "POLYLINE":
        points = [(v.dxf.location.x, v.dxf.location.y) for v in entity.vertices]
    elif entity.dxftype() == "LINE":
        points = [(entity.dxf.start.x, entity.dxf.start.y), (entity.dxf.end.x, entity.dxf.end.y)]
    if not points:
        return None
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return max(xs) - min(xs), max(ys) - min(ys)


def points(entity):
    if entity.dxftype() == "LWPOLYLINE":
        return [(p[0], p[1]) for p in entity.get_points()]
    if entity.dxftype() == "POLYLINE":
        return [(v.dxf.location.x, v.dxf.location.y) for v in entity.vertices]
    if entity.dxftype() == "CIRCLE":
        return [(entity.dxf.center.x, entity.dxf.center.y)]
    return []


def box(entity):
    p = points(entity)
    if not p:
        return None
    return min(q[0] for q in p), min(q[1] for q in p), max(q[0] for q in p), max(q[1] for q in p)


def centre(entity):
    b = box(entity)
    return ((b[0] + b[2]) / 2, (b[1] + b[3]) / 2) if b else None


work = tempfile.mkdtemp(prefix="column-sheets-")
try:
    model = os.path.join(work, "model")
    os.makedirs(model)
    for f in ("demo.e2k", "demo.s3d"):
        shutil.copy(os.path.join(DEMO, f), model)
    design = "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"
    run = talm(model, "Import_ETABS_Text path=%s;" % os.path.join(model, "demo.e2k"),
               "Open_QUBEX_Model path=%s;" % os.path.join(model, "demo.s3d"), design,
               "RC.DrawSheet_Column.Create groups=all;frames=all;", "FrameDrawing_Export type=DXF;",
               "RC.DrawColumns.Export file=Upper.DXF;mode=0;",
               "RC.DrawColumns.Export file=cols.dxf;mode=0;by_block=1;",
               "RC.DrawColumns.Export file=sheet.dxf;mode=1;by_block=0;",
               design)
    check(run.returncode == 0, "talm exit %d: %s" % (run.returncode, run.stderr[-3000:]))

    # One file per sheet: sheet names p-1, p-2, ... in order, numbered files.
    report = open(os.path.join(model, "tmp-column-drawing.txt"), encoding="utf-8").read()
    sheets = re.findall(r"^\s*(\S+) -> (.*)$", report, re.M)
    check(len(sheets) >= 1, "sheets in the report: %r" % report)
    for i, (name, path) in enumerate(sheets):
        check(name == "p-%d" % (i + 1), "sheet %d named %s" % (i + 1, name))
        check(path.lower().endswith("sheet%d.dxf" % (i + 1)) and os.path.exists(path), "file of %s: %s" % (name, path))

    # The names as typed, the extension's case included.
    files = os.listdir(model)
    for name in ("cols.dxf", "sheet1.dxf", "Upper.DXF"):
        check(name in files, "%s not written: %s" % (name, sorted(files)))
    check("cols.DXF" not in files and "Upper.dxf" not in files, "a name's case changed: %s" % sorted(files))
    # The frame drawings' report is their own: the sheets' exports leave it.
    frames = open(os.path.join(model, "tmp-frame-drawing.txt"), encoding="utf-8").read()
    check("cols.dxf" not in frames and "sheet1.dxf" not in frames and ".dxf" in frames,
          "frame report overwritten: %r" % frames[:400])

    doc = ezdxf.readfile(os.path.join(model, "cols.dxf"))
    names = [l.dxf.name for l in doc.layers if l.dxf.name not in ("0", "Defpoints")]
    check(names == LAYERS, "layers %s" % names)

    blocks = {b.name: b for b in doc.blocks if not b.name.startswith("*")}
    tables = [n for n in blocks if re.match(r"^柱表-\d+-\d+$", n)]
    check(len(tables) >= len(sheets) and tables, "table blocks %s" % tables)
    inserts = {}
    for layout in [doc.modelspace()] + [blocks[t] for t in tables]:
        for e in layout.query("INSERT"):
            inserts[e.dxf.name] = inserts.get(e.dxf.name, 0) + 1
    for t in tables:
        check(inserts.get(t) == 1, "table block %s inserted %s times" % (t, inserts.get(t)))
    drawings = [n for n in blocks if n not in tables]
    check(len(drawings) > 0, "no drawing blocks")
    bars_total = 0
    for n in drawings:
        check(inserts.get(n) == 1, "drawing block %s inserted %s times" % (n, inserts.get(n)))
        block = blocks[n]
        texts = [e.dxf.text for e in block.query("TEXT MTEXT") if e.dxf.layer == "文字-主筋根數"]
        expected = sum(int(c) for t in texts for c in re.findall(r"(\d+)-#\d+", t))
        # The bar symbols inside the section's outline (the bar texts carry
        # a symbol of their own beside them).
        boxes = [box(e) for e in block if e.dxf.layer == "柱斷面線"]
        boxes = [b for b in boxes if b]
        outline = max(boxes, key=lambda b: (b[2] - b[0]) * (b[3] - b[1])) if boxes else None
        bars = 0
        for e in block:
            c = centre(e) if e.dxf.layer == "主筋斷面" else None
            if c and outline and outline[0] <= c[0] <= outline[2] and outline[1] <= c[1] <= outline[3]:
                bars += 1
        check(bars == expected and bars > 0, "%s: %d bar symbols, bar texts count %d (%s)" % (n, bars, expected, texts))
        bars_total += bars
        size = [e.dxf.text for e in block.query("TEXT MTEXT") if e.dxf.layer == "文字-斷面尺寸"]
        m = re.search(r"(\d+(?:\.\d+)?)\s*[xX×]\s*(\d+(?:\.\d+)?)", " ".join(size))
        check(m is not None, "%s: section size text %s" % (n, size))
        if m:
            b, h = float(m.group(1)), float(m.group(2))
            outlines = [extent(e) for e in block if e.dxf.layer == "柱斷面線"]
            check(any(o and abs(max(o) - max(b, h)) < 0.01 and abs(min(o) - min(b, h)) < 0.01 for o in outlines),
                  "%s: no %g x %g outline in %s" % (n, b, h, outlines))
    print("sheets %d, tables %d, drawings %d, bars %d" % (len(sheets), len(tables), len(drawings), bars_total))

    # The sheets as they print, and the summary beside each table.
    files = [path for name, path in sheets]
    run = subprocess.run([sys.executable, os.path.join(TOOLS, "sheet_print_check.py"), "--list", "--require-inside",
                          "--require-audit"] + files, capture_output=True, text=True)
    check(run.returncode == 0 and files, "sheet files as printed: exit %d\n%s%s" % (run.returncode, run.stdout[-3000:],
                                                                                 run.stderr[-2000:]))
    for path in files:
        doc = ezdxf.readfile(path)
        spc.decode_names(doc)
        items = list(spc.flatten(doc.modelspace()))
        outline = [p[0] for it in items if it.layer == "GirdBoundary" for s in spc.segments_of(it.e) for p in s]
        boxes = [spc.text_box(it.e) for it in items if it.layer == "摘要資訊" and it.kind == "TEXT"]
        boxes = [b for b in boxes if b]
        if not outline or not boxes:
            check(False, "%s: table outline %d points, summary texts %d" % (path, len(outline), len(boxes)))
            continue
        right = max(outline)
        left = min(b[0].bounds()[0] for b in boxes)
        height = max(b[2] for b in boxes)
        check(left - right >= height - 1e-6, "%s: summary %g from the table, its texts %g high" % (path, left - right,
                                                                                                 height))
        # One text a cell: "RF:", "C1x," ...; the k-th cells of the rows
        # share their left edge.
        check(all(" " not in b[1] for b in boxes), "%s: summary texts with blanks %s" % (
            path, [b[1] for b in boxes if " " in b[1]][:4]))
        lefts = sorted({round(b[0].bounds()[0], 3) for b in boxes})
        check(len(lefts) <= 6, "%s: summary cells at %d places across: %s" % (path, len(lefts), lefts))

    # The second design run brought the drawings up to date.
    log = open(os.path.join(model, "log_column.txt"), encoding="utf-8", errors="replace").read()
    check(log.count("*** 柱配筋圖已經更新") >= 1, "the design log tells of no drawing update")
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("OK")
