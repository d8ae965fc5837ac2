#!/usr/bin/python3
"""The demo's sheets as they print, measured by sheet_print_check.py.

    sheet_print_demo_test.py TALM DEMO_FOLDER sheets [REQUIRE...]
        runs the demo's main job (import, forces, column and beam design,
        column and beam sheets, their DXF export) in a scratch folder and
        measures every sheet DXF: each file read and clean under ezdxf's
        audit, each sheet inside a frame and holding texts, no text past
        its frame or placed by leading blanks. REQUIRE names what must hold besides: "zero"
        (no text below 2 mm printed, touching another or crossed by a line),
        "fonts" (the CHINESE style names txt.shx and chineset.shx),
        "dimensions" (the beam sheets hold DIMENSION entities).

    sheet_print_demo_test.py TALM DEMO_FOLDER save
        designs the demo's columns, lays them out on two column sheets
        (frame XX-1; XX-2 and XX-3), exports them, saves the model, opens it
        in a second run and exports them again: the two exports must be
        alike entity by entity.
"""
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "sheet_print_check.py")
REQUIRES = {"zero": ["--require-zero"], "fonts": ["--require-fonts"], "dimensions": ["--require-dimensions"]}
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def talm(folder, *args):
    env = dict(os.environ, VORN_TALM_PROFILE=os.path.join(folder, "profile.ini"))
    run = subprocess.run([TALM] + list(args), cwd=folder, env=env, capture_output=True, text=True)
    check(run.returncode == 0, "talm exit %d: %s" % (run.returncode, (run.stdout + run.stderr)[-3000:]))
    return run


def runs(*commands):
    args = []
    for c in commands:
        args += ["--run", c]
    return args


def sheet_files(folder, stem):
    files = [f for f in glob.glob(os.path.join(folder, "*")) if os.path.basename(f).lower().startswith(stem)
             and f.lower().endswith(".dxf")]
    return sorted(files, key=lambda f: int("".join(c for c in os.path.basename(f)[len(stem):] if c.isdigit()) or 0))


def checker(*args, quiet=False):
    run = subprocess.run([sys.executable, CHECK] + list(args), capture_output=True, text=True)
    if not quiet:
        print(run.stdout, end="")
    print(run.stderr, end="", file=sys.stderr)
    return run


def demo_sheets(model, require):
    imp = "Import_ETABS_Text path=%s;" % os.path.join(model, "demo.e2k")
    talm(model, *runs(imp, "Open_QUBEX_Model path=%s;" % os.path.join(model, "demo.s3d"),
                      "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;",
                      "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;",
                      "RC.DrawSheet_Column.Create groups=all;frames=all;",
                      "RC.DrawColumns.Export file=demo-columns.dxf;mode=1;",
                      "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;",
                      "RC.DrawBeams.export.DWG file=demo-beams.dxf;mode=1;"))
    for stem, extra in (("demo-columns", []), ("demo-beams", ["dimensions"])):
        files = sheet_files(model, stem)
        check(len(files) >= 1, "no %s*.dxf in %s" % (stem, os.listdir(model)))
        if not files:
            continue
        args = [a for r in require if r in REQUIRES and (r != "dimensions" or "dimensions" in extra)
                for a in REQUIRES[r]] + ["--require-inside", "--require-audit"]
        run = checker("--list", *(files + args))
        check(run.returncode == 0, "%s: checker exit %d" % (stem, run.returncode))
        data = checker("--json", *files, quiet=True)
        if data.returncode != 0:
            check(False, "%s: checker --json exit %d" % (stem, data.returncode))
            continue
        result = json.loads(data.stdout)
        for f in result["files"]:
            for s in f["sheets"]:
                check(s["framed"], "%s: texts or lines outside every frame" % f["file"])
                check(s["texts"] > 0, "%s sheet %s: no texts" % (f["file"], s["sheet"]))
            check(len(f["sheets"]) >= 1, "%s: no sheet" % f["file"])


def save_and_reopen(model):
    imp = "Import_ETABS_Text path=%s;" % os.path.join(model, "demo.e2k")
    saved = os.path.join(model, "columns.TALM")
    talm(model, *(runs(imp, "Open_QUBEX_Model path=%s;" % os.path.join(model, "demo.s3d"),
                       "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;",
                       "RC.DrawSheet_Column.Create groups=all;frames=XX-1;",
                       "RC.DrawSheet_Column.Create groups=all;frames=XX-2,XX-3;",
                       "RC.DrawColumns.Export file=before.dxf;mode=1;") + ["--save", saved]))
    talm(model, saved, *runs("RC.DrawColumns.Export file=after.dxf;mode=1;"))
    before, after = sheet_files(model, "before"), sheet_files(model, "after")
    check(len(before) == 2 and len(after) == len(before), "sheets before %s, after %s" % (before, after))
    for a, b in zip(before, after):
        run = checker("--compare", a, b)
        check(run.returncode == 0, "%s and %s differ" % (os.path.basename(a), os.path.basename(b)))


TALM, DEMO, MODE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]), sys.argv[3]
work = tempfile.mkdtemp(prefix="sheet-print-")
try:
    model = os.path.join(work, "model")
    os.makedirs(model)
    for f in ("demo.e2k", "demo.s3d"):
        shutil.copy(os.path.join(DEMO, f), model)
    if MODE == "sheets":
        unknown = [r for r in sys.argv[4:] if r not in REQUIRES]
        check(not unknown, "unknown requirements %s (known: %s)" % (unknown, ", ".join(REQUIRES)))
        demo_sheets(model, sys.argv[4:])
    elif MODE == "save":
        save_and_reopen(model)
    else:
        check(False, "mode %s: sheets or save" % MODE)
finally:
    shutil.rmtree(work, ignore_errors=True)

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("OK")
