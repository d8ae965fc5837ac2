#!/usr/bin/python3
# The column sheets of the designed demo survive a save: exported as one DXF
# before the binary model is saved and again after it is opened, the two
# files hold the same entities (blocks flattened into drawing coordinates),
# every sheet with its frame and no two tables at one place. The sheets are
# made on A3 at 1:50 (scale= and paper= of the create command) so that the
# demo takes more than one sheet; a scale or paper that cannot be drawn is
# refused with a message naming the setting, and no sheet is made; a column
# line that fits no sheet beside the labels is listed as not placed.
# Usage: column_sheets_save_test.py TALM DEMO_FOLDER
import os
import shutil
import subprocess
import sys
import tempfile
from collections import Counter

import ezdxf

TALM, DEMO = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def talm(folder, *args):
    env = dict(os.environ, VORN_TALM_PROFILE=os.path.join(folder, "profile.ini"))
    cmd = [TALM]
    for a in args:
        cmd += ["--run", a] if not a.startswith("--") and not a.endswith(".TALM") else [a]
    return subprocess.run(cmd, cwd=folder, env=env, capture_output=True, text=True)


def flat(path):
    """Every entity of the file as (type, layer, rounded points, text),
    block references exploded into drawing coordinates."""
    doc = ezdxf.readfile(path)
    out = Counter()

    def add(e):
        kind = e.dxftype()
        if kind == "INSERT":
            for v in e.virtual_entities():
                add(v)
            return
        pts = []
        if kind == "LINE":
            pts = [e.dxf.start, e.dxf.end]
        elif kind == "LWPOLYLINE":
            pts = [(p[0], p[1]) for p in e.get_points()]
        elif kind == "POLYLINE":
            pts = [v.dxf.location for v in e.vertices]
        elif kind in ("CIRCLE", "ARC"):
            pts = [e.dxf.center, (e.dxf.radius, 0)]
        elif kind == "TEXT":
            pts = [e.dxf.insert, e.dxf.align_point if e.dxf.hasattr("align_point") else (0, 0)]
        text = e.dxf.text if kind == "TEXT" else ""
        key = tuple((round(p[0], 2), round(p[1], 2)) for p in pts)
        out[(kind, e.dxf.layer, key, text)] += 1

    for e in doc.modelspace():
        add(e)
    return out


def frames(entities):
    """The sheet outlines: the closed polylines (or 4 lines) on the frame layer."""
    boxes = set()
    for (kind, layer, pts, _), n in entities.items():
        if layer == "圖框" and kind in ("LWPOLYLINE", "POLYLINE") and len(pts) >= 4:
            xs = [p[0] for p in pts]
            ys = [p[1] for p in pts]
            boxes.add((min(xs), min(ys), max(xs), max(ys)))
    return boxes


def table_outlines(entities):
    boxes = []
    for (kind, layer, pts, _), n in entities.items():
        if layer == "GirdBoundary" and kind in ("LWPOLYLINE", "POLYLINE") and len(pts) >= 4:
            xs = [p[0] for p in pts]
            ys = [p[1] for p in pts]
            boxes += [(min(xs), min(ys), max(xs), max(ys))] * n
    return boxes


work = tempfile.mkdtemp(prefix="column-save-")
try:
    model = os.path.join(work, "model")
    os.makedirs(model)
    for f in ("demo.e2k", "demo.s3d"):
        shutil.copy(os.path.join(DEMO, f), model)
    start = ["Import_ETABS_Text path=%s;" % os.path.join(model, "demo.e2k"),
             "Open_QUBEX_Model path=%s;" % os.path.join(model, "demo.s3d"),
             "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"]

    # Settings that cannot be drawn: refused by name, no sheet made.
    for option, named in (("scale=0", "比例尺"), ("scale=2000", "比例尺"), ("scale=abc", "比例尺"),
                          ("paper=50x40", "圖紙尺寸"), ("paper=B9", "圖紙尺寸")):
        run = talm(model, *start, "RC.DrawSheet_Column.Create groups=all;frames=all;%s;" % option,
                   "RC.DrawColumns.Export file=bad.dxf;mode=0;")
        said = run.stdout + run.stderr
        check(named in said, "%s: no message naming %s: %s" % (option, named, said[-800:]))
        check(not os.path.exists(os.path.join(model, "bad.DXF")) and not os.path.exists(os.path.join(model, "bad.dxf")),
              "%s: sheets were made and exported" % option)

    # A paper on which no column line fits beside the labels (200 x 150 mm
    # at 1:50: 1000 cm less the summary and margins leave 250 cm, each demo
    # line is 235 cm wide beside labels wider than 15 cm): every line is
    # listed as not placed, no sheet is made and the export has none to
    # write.
    run = talm(model, *start, "RC.DrawSheet_Column.Create groups=all;frames=all;paper=200x150;",
               "RC.DrawColumns.Export file=narrow.dxf;mode=0;")
    said = run.stdout + run.stderr
    check("not placed" in said and all(("C%dx" % k) in said for k in range(1, 13)),
          "narrow paper: the column lines not listed as not placed: %s" % said[-800:])
    check(not os.path.exists(os.path.join(model, "narrow.DXF")) and not os.path.exists(os.path.join(model, "narrow.dxf")),
          "narrow paper: sheets were made and exported")

    saved = os.path.join(model, "demo.TALM")
    run = talm(model, *start, "RC.DrawSheet_Column.Create groups=all;frames=all;scale=50;paper=A3;",
               "RC.DrawColumns.Export file=before.dxf;mode=0;by_block=1;", "--save", saved)
    check(run.returncode == 0, "first run exit %d: %s" % (run.returncode, run.stderr[-2000:]))
    run = subprocess.run([TALM, saved, "--run", "RC.DrawColumns.Export file=after.dxf;mode=0;by_block=1;"], cwd=model,
                         env=dict(os.environ, VORN_TALM_PROFILE=os.path.join(model, "profile.ini")),
                         capture_output=True, text=True)
    check(run.returncode == 0, "second run exit %d: %s" % (run.returncode, run.stderr[-2000:]))

    before = flat(os.path.join(model, "before.dxf"))
    after = flat(os.path.join(model, "after.dxf"))
    sheets = frames(before)
    check(len(sheets) >= 2, "A3 at 1:50 takes %d sheets" % len(sheets))
    # A3 at 1:50: 2100 x 1485 cm.
    for b in sheets:
        check(abs((b[2] - b[0]) - 2100.0) < 0.1 and abs((b[3] - b[1]) - 1485.0) < 0.1, "sheet frame %s" % (b,))
    check(frames(after) == sheets, "frames after the save %s, before %s" % (sorted(frames(after)), sorted(sheets)))
    tables = table_outlines(after)
    check(len(tables) == len(set(tables)) and len(tables) >= 2, "tables after the save at %s" % tables)
    # Every table inside a frame of its own.
    for t in tables:
        inside = [s for s in sheets if s[0] <= t[0] and t[2] <= s[2] and s[1] <= t[1] and t[3] <= s[3]]
        check(len(inside) == 1, "table %s stands in %d frames" % (t, len(inside)))
    # Centred when the settings ask (Centering 3 of "DrawColumns
    # Parameters"): the table with its summary stands in the middle of its
    # frame both ways; without it, at the sheet's margins (1 cm on paper,
    # 50 cm at 1:50).
    for t in tables:
        frame = [f for f in sheets if f[0] <= t[0] and t[2] <= f[2] and f[1] <= t[1] and t[3] <= f[3]]
        if frame:
            check(abs(t[0] - frame[0][0] - 50.0) < 0.01 and abs(t[1] - frame[0][1] - 50.0) < 0.01,
                  "table %s not at the margins of %s" % (t, frame[0]))
    centred = os.path.join(work, "centred")
    os.makedirs(centred)
    for f in ("demo.e2k", "demo.s3d"):
        shutil.copy(os.path.join(DEMO, f), centred)
    with open(os.path.join(centred, "profile.ini"), "w", encoding="utf-8") as f:
        f.write("[DrawColumns Parameters]\nCentering=3\n")
    start_c = [a.replace(model, centred) for a in start]
    run = talm(centred, *start_c, "RC.DrawSheet_Column.Create groups=all;frames=all;scale=50;paper=A1;",
               "RC.DrawColumns.Export file=c.dxf;mode=0;")
    check(run.returncode == 0, "centred run exit %d: %s" % (run.returncode, run.stderr[-2000:]))
    c = flat(os.path.join(centred, "c.dxf"))
    (frame,) = frames(c) or [None]
    (table,) = table_outlines(c) or [None]
    summary = [(pts[0], text) for (kind, layer, pts, text), n in c.items() if layer == "摘要資訊"]
    if frame and table and summary:
        doc = ezdxf.readfile(os.path.join(centred, "c.dxf"))
        right = table[2]
        for e in doc.modelspace().query("TEXT"):
            if e.dxf.layer == "摘要資訊":
                w = sum(1.0 if ord(ch) > 0x2e80 else 0.5 for ch in e.dxf.text) * 2 * e.dxf.height * e.dxf.width
                right = max(right, e.dxf.insert[0] + w)
        left_gap, right_gap = table[0] - frame[0], frame[2] - right
        bottom_gap, top_gap = table[1] - frame[1], frame[3] - table[3]
        check(abs(bottom_gap - top_gap) < 0.5, "centred: %g below, %g above" % (bottom_gap, top_gap))
        check(abs(left_gap - right_gap) < 0.05 * (frame[2] - frame[0]),
              "centred: %g left, %g right of the table and its summary" % (left_gap, right_gap))
    else:
        check(False, "centred: frame %s, table %s, summary %s" % (frame, table, summary[:1]))

    only_before = before - after
    only_after = after - before
    check(not only_before and not only_after,
          "entities only before the save %d (%s), only after %d (%s)" % (
              sum(only_before.values()), list(only_before)[:3], sum(only_after.values()), list(only_after)[:3]))
    print("sheets %d, tables %d, entities %d" % (len(sheets), len(tables), sum(before.values())))
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("OK")
