#!/usr/bin/python3
# The frame and plan DXF exports on the demo, run through talm as the README
# runs them on a fresh profile (the views' name switches off), each file read
# back with ezdxf: AutoCAD 2000, code page 950, the 35
# layers with their Chinese names, per frame as many girder, beam and column
# lines as the model has members on that frame, the story labels left of the
# frame; every member named by its own name; the sheet frame holding
# everything, the story's or frame's name as its title; every text 2.5 mm
# high printed at a preferred scale at which the frame fits A1, none crossed
# by a line or touching another text (our own measure and
# tests/tools/sheet_print_check.py's); the reports list every file. A folder
# that cannot be written gives NG lines and talm exits 1.
# Usage: demo_exports_test.py TALM DEMO_FOLDER
import os
import re
import shutil
import subprocess
import sys
import tempfile

import json

import ezdxf

from dxf_clashes import clashes

TALM, DEMO = sys.argv[1], sys.argv[2]
LAYERS = ["平面圖框", "單柱線", "單柱斷面線-上層", "單柱斷面線-本層", "柱.3D", "單柱名", "群組柱線", "群組柱斷面線",
          "群組柱名", "brace單線", "brace單名", "brace群組線", "brace群組名", "小梁單線", "小梁雙線", "小梁3D", "小梁名",
          "梁配筋字串", "群組梁單線", "群組梁雙線", "群組梁名", "大梁單線", "大梁雙線", "大梁3D", "大梁名", "柱配筋字串",
          "TimeHistory梁-elastic", "TimeHistory梁-yield", "TimeHistory梁-failure", "牆3D", "牆名", "Wall-牆",
          "Slab-版", "Ground-地板", "隔震器-Isolator"]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "sheet_print_check.py")


def talm(folder, *runs, user=None):
    # A fresh profile: the exports draw names and outlines by their own
    # settings, whatever the views show.
    env = dict(os.environ, VORN_TALM_PROFILE=os.path.join(folder, "profile.ini"))
    cmd = [TALM]
    for r in runs:
        cmd += ["--run", r]
    if user is not None:
        cmd = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + cmd
    return subprocess.run(cmd, cwd=folder, env=env, capture_output=True, text=True)


def report_files(path):
    files = {}
    for line in open(path, encoding="utf-8"):
        m = re.match(r"^\s*(\S+) -> (.*)$", line.rstrip("\n"))
        if m:
            files[m.group(1)] = m.group(2)
    return files


PREFERRED = [1, 2, 5, 10, 20, 25, 30, 40, 50, 60, 75, 100, 125, 150, 200, 250, 300, 400, 500, 600, 750, 1000]


def check_print(doc, path, name):
    """Texts 2.5 mm at a preferred scale 1:N that fits the lines on A1
    (841 x 594 mm, cm drawn); no text struck through or overlapping."""
    msp = doc.modelspace()
    heights = {round(t.dxf.height, 6) for t in msp.query("TEXT")}
    check(len(heights) == 1, "%s: text heights %s" % (name, heights))
    n = heights.pop() * 10.0 / 2.5 if heights else 0
    check(n in PREFERRED, "%s: scale 1:%g" % (name, n))
    xs = [p[0] for e in msp.query("LINE") for p in (e.dxf.start, e.dxf.end)]
    ys = [p[1] for e in msp.query("LINE") for p in (e.dxf.start, e.dxf.end)]
    if n and xs:
        check((max(xs) - min(xs)) * 10 / n <= 841 and (max(ys) - min(ys)) * 10 / n <= 594,
              "%s: does not fit A1 at 1:%g" % (name, n))
    crossings, overlaps = clashes(path)
    check(not crossings and not overlaps, "%s: %d texts crossed, %d overlaps: %s" %
          (name, len(crossings), len(overlaps), (crossings + overlaps)[:5]))
    return len(crossings) + len(overlaps)


def check_sheet(doc, name, title):
    """One sheet frame, a closed outline on "平面圖框", holding every line
    and text (by the outside checker's boxes), its title the name."""
    msp = doc.modelspace()
    frames = [e for e in msp.query('LWPOLYLINE[layer=="平面圖框"]') if e.closed]
    check(len(frames) == 1, "%s: %d sheet frames" % (name, len(frames)))
    titles = [t.dxf.text for t in msp.query('TEXT[layer=="平面圖框"]')]
    check(titles == [title], "%s: titles %s" % (name, titles))
    return frames[0] if frames else None


def check_names(doc, name, lines, names):
    """Every member of the lines' layers named on the names' layers, by its
    own name (no story or group before it)."""
    msp = doc.modelspace()
    count = sum(len(msp.query('LINE[layer=="%s"]' % l)) for l in lines)
    texts = [t.dxf.text for l in names for t in msp.query('TEXT[layer=="%s"]' % l)]
    check(count > 0 and len(texts) == count, "%s: %d names on %s for %d members" % (name, len(texts), names, count))
    check(all(re.match(r"^[A-Z]+\d+$", t) for t in texts), "%s: names %s" % (name, texts[:8]))


def outside_checker(paths):
    """tests/tools/sheet_print_check.py on the files: its counts zero (no
    text past the frame "平面圖框", nothing for ezdxf's audit to fix), and
    what it measures on each file spans no more than the file's frame."""
    run = subprocess.run(["/usr/bin/python3", CHECKER, "--json", "--require-zero", "--require-inside",
                          "--require-audit"] + paths, capture_output=True, text=True)
    check(run.returncode == 0, "sheet_print_check: exit %d: %s" % (run.returncode, run.stderr[-1000:]))
    try:
        result = json.loads(run.stdout)
    except ValueError:
        check(False, "sheet_print_check: no JSON: %s" % run.stdout[-1000:])
        return
    total = result["summary"]
    check(total["files"] == len(paths) and total["small"] == 0 and total["overlaps"] == 0 and
          total["crossed"] == 0 and total["outside"] == 0 and total["unframed"] == 0,
          "sheet_print_check: %s" % total)
    for f in result["files"]:
        frames = [e for e in ezdxf.readfile(f["file"]).modelspace().query('LWPOLYLINE[layer=="平面圖框"]')]
        if not frames:
            continue
        pts = [p[:2] for p in frames[0].get_points("xy")]
        box = (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))
        for s in f["sheets"]:
            b = s["frame"]
            check(b[0] >= box[0] - 1e-3 and b[1] >= box[1] - 1e-3 and b[2] <= box[2] + 1e-3 and
                  b[3] <= box[3] + 1e-3, "%s: drawn over %s, outside the frame %s" % (f["file"], b, box))


def check_header_and_layers(doc, name):
    check(doc.dxfversion == "AC1015", "%s: version %s" % (name, doc.dxfversion))
    check(doc.header.get("$DWGCODEPAGE") == "ANSI_950", "%s: code page" % name)
    # ezdxf adds "Defpoints" to every document it reads.
    names = [l.dxf.name for l in doc.layers if l.dxf.name not in ("0", "Defpoints")]
    check(names == LAYERS, "%s: layers %s" % (name, names))


work = tempfile.mkdtemp(prefix="dxf-demo-")
try:
    model = os.path.join(work, "model")
    os.makedirs(model)
    for f in ("demo.e2k", "demo.s3d"):
        shutil.copy(os.path.join(DEMO, f), model)
    imp = "Import_ETABS_Text path=%s;" % os.path.join(model, "demo.e2k")
    run = talm(model, imp, "Model_Summary frames=yes", "FrameDrawing_Export type=DXF;",
               "CCmd3_PlaneDrawing_Export file=plan.dxf;stories=all;")
    check(run.returncode == 0, "talm exit %d: %s" % (run.returncode, run.stderr[-2000:]))

    # The model's members per frame line, as the summary counts them.
    members = {}
    stories = []
    in_frames = False
    for line in run.stdout.splitlines():
        if line.strip().startswith("frame ") and "degree" in line:
            in_frames = True
            continue
        if in_frames:
            parts = line.split()
            if len(parts) == 6 and re.match(r"^-?\d", parts[1]):
                members[parts[0]] = (int(parts[2]), int(parts[3]))
            else:
                in_frames = False
        m = re.match(r"^\s+(\S+)\s+\d+\s+\d+\s+\d+$", line)
        if m and m.group(1) not in ("all", "Dummy-Base") and m.group(1) not in stories:
            stories.append(m.group(1))
    check(len(members) == 10, "frames in the summary: %s" % members)
    check(stories == ["RF", "4F", "3F", "2F"], "stories: %s" % stories)

    frames = report_files(os.path.join(model, "tmp-frame-drawing.txt"))
    check(sorted(frames) == sorted(members), "frame report lists %s" % sorted(frames))
    for frame, path in frames.items():
        check(path.endswith(".dxf") and os.path.isfile(path), "%s: %s" % (frame, path))
        if not os.path.isfile(path):
            continue
        doc = ezdxf.readfile(path)
        check_header_and_layers(doc, frame)
        msp = doc.modelspace()
        lines = lambda layer: len(msp.query('LINE[layer=="%s"]' % layer))
        beams, columns = members[frame]
        check(lines("大梁單線") + lines("小梁單線") == beams,
              "%s: %d girder and %d beam lines for %d beams" % (frame, lines("大梁單線"), lines("小梁單線"), beams))
        check(lines("單柱線") == columns, "%s: %d column lines for %d columns" % (frame, lines("單柱線"), columns))
        left = min(min(e.dxf.start[0], e.dxf.end[0]) for e in msp.query("LINE"))
        labels = [t.dxf.text for t in msp.query('TEXT[layer=="單柱名"]') if t.dxf.align_point[0] < left]
        check(sorted(labels) == sorted(stories), "%s: labels %s" % (frame, labels))
        check_print(doc, path, frame)
        check_sheet(doc, frame, frame)
        check_names(doc, frame, ["大梁單線", "小梁單線"], ["大梁名", "小梁名"])
        # Each column line named once (its stories' columns share the name),
        # by its lowest column.
        named = [t for t in msp.query('TEXT[layer=="單柱名"]') if t.dxf.text not in stories]
        col_lines = {round(min(e.dxf.start[0], e.dxf.end[0])) for e in msp.query('LINE[layer=="單柱線"]')}
        levels = sorted(t.dxf.align_point[1] for t in msp.query('TEXT[layer=="單柱名"]') if t.dxf.text in stories)
        check(len(named) == len(col_lines) and len({t.dxf.text for t in named}) == len(named) and
              all(re.match(r"^C\d+$", t.dxf.text) for t in named) and
              all(t.dxf.align_point[1] < levels[1] for t in named),
              "%s: column names %s for %d column lines (%d columns)" %
              (frame, [(t.dxf.text, t.dxf.align_point[1]) for t in named], len(col_lines), columns))
    outside_checker(sorted(frames.values()))

    plans = report_files(os.path.join(model, "tmp-plane-drawing.txt"))
    check(sorted(plans) == sorted(stories), "plan report lists %s" % sorted(plans))
    for story, path in plans.items():
        # The typed name's extension, in its case.
        check(path.endswith(".dxf") and os.path.isfile(path), "%s: %s" % (story, path))
        if os.path.isfile(path):
            doc = ezdxf.readfile(path)
            check_header_and_layers(doc, story)
            check(len(doc.modelspace().query('LINE[layer=="大梁單線"]')) > 0, "%s: no girder lines" % story)
            check_print(doc, path, story)
            frame = check_sheet(doc, story, story)
            # By hand: the demo's plan spans 24 x 14 m about (1200, 700) cm;
            # the 3200 x 2400 cm sheet fits A1 first at 1:50 (at 1:40 it is
            # 600 mm high); the members, with 150 cm (30 mm) around them and
            # the title (12.5 cm high, 12.5 cm above the frame's bottom)
            # below, stand centred in it: x -400 to 2800, y 700 - 1212.5 =
            # -512.5 to 1887.5, the title's bottom centre at (1200, -500).
            if frame is not None:
                pts = [p[:2] for p in frame.get_points("xy")]
                box = [min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts)]
                check(all(abs(a - b) < 1e-6 for a, b in zip(box, [-400, -512.5, 2800, 1887.5])),
                      "%s: frame %s" % (story, box))
                title = doc.modelspace().query('TEXT[layer=="平面圖框"]')
                if len(title):
                    t = title[0]
                    check(abs(t.dxf.height - 12.5) < 1e-6 and t.dxf.halign == 1 and t.dxf.valign == 1 and
                          abs(t.dxf.align_point[0] - 1200) < 1e-6 and abs(t.dxf.align_point[1] + 500) < 1e-6,
                          "%s: title at %s, %g high" % (story, t.dxf.align_point, t.dxf.height))
            check_names(doc, story, ["大梁單線", "小梁單線"], ["大梁名", "小梁名"])
            # The columns standing on the story named; the top story, with
            # none above, names its own.
            above = len(doc.modelspace().query('LWPOLYLINE[layer=="單柱斷面線-上層"]'))
            if story == "RF":
                above = len(doc.modelspace().query('LWPOLYLINE[layer=="單柱斷面線-本層"]'))
            named = [t.dxf.text for t in doc.modelspace().query('TEXT[layer=="單柱名"]')]
            check(above > 0 and len(named) == above and all(re.match(r"^C\d+$", t) for t in named),
                  "%s: column names %s for %d columns" % (story, named, above))
    outside_checker(sorted(plans.values()))

    # The designed demo with the view showing the beams' and columns' rebar
    # texts: the plan of 2F and the frames carry them beside their members,
    # none crossed, touching another text or past the frame; a text that
    # finds no room is left out and the run counts it under its file.
    shown = os.path.join(work, "shown")
    os.makedirs(shown)
    for f in ("demo.e2k", "demo.s3d"):
        shutil.copy(os.path.join(DEMO, f), shown)
    with open(os.path.join(shown, "profile.ini"), "w", encoding="utf-8") as f:
        f.write("[view.ISO]\nmbRebar_Display=1\nbeam.rebar.on=1\nmbColumn_Rebar=1\n")
    run = talm(shown, "Import_ETABS_Text path=%s;" % os.path.join(shown, "demo.e2k"),
               "Open_QUBEX_Model path=%s;" % os.path.join(shown, "demo.s3d"),
               "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;",
               "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;",
               "CCmd3_PlaneDrawing_Export file=plan.dxf;stories=2F;", "FrameDrawing_Export type=DXF;")
    check(run.returncode == 0, "rebar texts shown: talm exit %d: %s" % (run.returncode, run.stderr[-2000:]))
    written = [os.path.join(shown, "plan2F.dxf")] + sorted(report_files(os.path.join(shown, "tmp-frame-drawing.txt")).values())
    left = [int(n) for n in re.findall(r"(\d+) 個配筋字串無處可放", run.stdout)]
    for path in written:
        if not os.path.isfile(path):
            check(False, "rebar texts shown: %s not written" % path)
            continue
        msp = ezdxf.readfile(path).modelspace()
        rebar = [t.dxf.text for t in msp.query('TEXT[layer=="梁配筋字串"]')]
        # Each beam's middle label ends with its name and "設計".
        beams = len(msp.query('LINE[layer=="大梁單線"]')) + len(msp.query('LINE[layer=="小梁單線"]'))
        middles = len([t for t in rebar if t.endswith(("設計", "配筋圖"))])
        check(middles >= beams - sum(left) and middles > 0,
              "%s: %d middle rebar labels for %d beams (%s left out)" % (path, middles, beams, left))
        check(any(re.match(r"^\d+-#\d+$", t) for t in rebar), "%s: no bar texts %s" % (path, rebar[:5]))
    check(len(left) <= len(written) and all(0 < n < 10 for n in left), "left out: %s" % left)
    outside_checker(written)

    # A sheet the plan does not fit (1000 x 800 cm) and the story's name 100
    # cm above the frame's bottom, by hand: 2F spans -30 to 2430 x -30 to
    # 1430 cm (its 60 cm columns); at 1:40 (where the members fit A1) the
    # plan needs 2460 + 2 x 120 = 2700 cm across and 1460 + 240 + 100 + 10
    # (the name and its height) = 1810 cm up: the sheet grows 2.7 times to
    # 2700 x 2160 cm, 675 x 540 mm at 1:40, within A1. The frame: x 1200 -
    # 1350 = -150 to 2550, y -30 - 120 - 110 - (2160 - 1810) / 2 = -435 to
    # 1725; the name's bottom centre at (1200, -335), 10 cm high.
    small = os.path.join(work, "small")
    os.makedirs(small)
    shutil.copy(os.path.join(DEMO, "demo.e2k"), small)
    with open(os.path.join(small, "profile.ini"), "w", encoding="utf-8") as f:
        f.write("[DrawCtl_Drawing]\nmd_Sheet_Width=1000\nmd_Sheet_Height=800\nmd_dH_FloorName_FrameBottom=100\n")
    run = talm(small, "Import_ETABS_Text path=%s;" % os.path.join(small, "demo.e2k"),
               "CCmd3_PlaneDrawing_Export file=plan.dxf;stories=2F;")
    check(run.returncode == 0, "small sheet: talm exit %d: %s" % (run.returncode, run.stderr[-2000:]))
    path = os.path.join(small, "plan2F.dxf")
    if os.path.isfile(path):
        doc = ezdxf.readfile(path)
        frame = check_sheet(doc, "small 2F", "2F")
        if frame is not None:
            pts = [p[:2] for p in frame.get_points("xy")]
            box = [min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts)]
            check(all(abs(a - b) < 1e-6 for a, b in zip(box, [-150, -435, 2550, 1725])), "small 2F: frame %s" % box)
        t = doc.modelspace().query('TEXT[layer=="平面圖框"]')
        check(len(t) == 1 and abs(t[0].dxf.align_point[1] + 335) < 1e-6 and abs(t[0].dxf.height - 10) < 1e-6,
              "small 2F: title %s" % [(e.dxf.align_point, e.dxf.height) for e in t])
        check_print(doc, path, "small 2F")
        outside_checker([path])
    else:
        check(False, "small sheet: %s not written" % path)

    # A folder that cannot be written: NG lines, a message, exit 1. Root
    # writes anywhere, so the run then goes as nobody.
    ro = os.path.join(work, "ro")
    os.makedirs(ro)
    for f in ("demo.e2k",):
        shutil.copy(os.path.join(DEMO, f), ro)
    user = 65534 if os.geteuid() == 0 else None
    os.chmod(work, 0o755)
    # Import first while the folder is writable (its report goes there),
    # through a saved model file read back by the exporting run.
    run = talm(ro, "Import_ETABS_Text path=%s;" % os.path.join(ro, "demo.e2k"), "Export_VORN_TALM path=%s;" %
               os.path.join(ro, "demo.TALM"))
    check(run.returncode == 0, "import for the read-only case: %s" % run.stderr[-2000:])
    os.chmod(os.path.join(ro, "demo.TALM"), 0o644)
    os.chmod(ro, 0o555)
    env = dict(os.environ, VORN_TALM_PROFILE=os.path.join(work, "nobody.ini"))
    cmd = [TALM, os.path.join(ro, "demo.TALM"), "--run", "FrameDrawing_Export type=DXF;"]
    if user is not None:
        os.chmod(work, 0o777)
        cmd = ["setpriv", "--reuid=%d" % user, "--regid=%d" % user, "--clear-groups"] + cmd
    run = subprocess.run(cmd, cwd=work, env=env, capture_output=True, text=True)
    check(run.returncode == 1, "read-only folder: talm exit %d" % run.returncode)
    out = run.stdout + run.stderr
    check("NG:" in out, "read-only folder: no NG message: %s" % out[-2000:])
    check(not [f for f in os.listdir(ro) if f.lower().endswith(".dxf")], "read-only folder: files written")
finally:
    for root, dirs, _ in os.walk(work):
        for d in dirs:
            os.chmod(os.path.join(root, d), 0o755)
    shutil.rmtree(work, ignore_errors=True)

print("failures: %d" % len(failures))
sys.exit(1 if failures else 0)
