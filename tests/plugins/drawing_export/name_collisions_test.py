#!/usr/bin/python3
# Made-safe file names that meet: the demo with its stories 3F and 2F named
# "A/B" and "A:B" (both "A_B" in a file name). The plan export writes one file
# per story, the second "planA_B_2", each read back by ezdxf; the report lists
# the files written; a second export writes the same names again.
# Usage: name_collisions_test.py TALM DEMO_FOLDER
import os
import re
import shutil
import subprocess
import sys
import tempfile

import ezdxf

TALM, DEMO = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def report_files(path):
    files = {}
    for line in open(path, encoding="utf-8"):
        m = re.match(r"^\s*(\S+) -> (.*)$", line.rstrip("\n"))
        if m:
            files[m.group(1)] = m.group(2)
    return files


work = tempfile.mkdtemp(prefix="dxf-names-")
try:
    text = open(os.path.join(DEMO, "demo.e2k"), encoding="utf-8", errors="surrogateescape").read()
    text = text.replace('"3F"', '"A/B"').replace('"2F"', '"A:B"')
    e2k = os.path.join(work, "demo.e2k")
    open(e2k, "w", encoding="utf-8", errors="surrogateescape").write(text)
    env = dict(os.environ, VORN_TALM_PROFILE=os.path.join(work, "profile.ini"))
    for attempt in (1, 2):
        run = subprocess.run([TALM, "--run", "Import_ETABS_Text path=%s;" % e2k, "--run",
                              "CCmd3_PlaneDrawing_Export file=plan.dxf;stories=all;"],
                             cwd=work, env=env, capture_output=True, text=True)
        check(run.returncode == 0, "run %d: talm exit %d: %s" % (attempt, run.returncode, run.stderr[-2000:]))
        plans = report_files(os.path.join(work, "tmp-plane-drawing.txt"))
        check(sorted(plans) == sorted(["RF", "4F", "A/B", "A:B"]), "run %d: report lists %s" % (attempt, plans))
        paths = sorted(plans.values())
        check(len(set(p.lower() for p in paths)) == len(paths), "run %d: files %s" % (attempt, paths))
        names = sorted(os.path.basename(p).lower() for p in paths)
        check(names == ["plan4f.dxf", "plana_b.dxf", "plana_b_2.dxf", "planrf.dxf"], "run %d: %s" % (attempt, names))
        for story, path in plans.items():
            check(os.path.isfile(path), "%s: %s not written" % (story, path))
            if os.path.isfile(path):
                doc = ezdxf.readfile(path)
                check(len(doc.modelspace().query('LINE[layer=="大梁單線"]')) > 0, "%s: no girder lines" % story)
        written = sorted(f.lower() for f in os.listdir(work) if f.lower().endswith(".dxf"))
        check(written == names, "run %d: the folder holds %s" % (attempt, written))
finally:
    shutil.rmtree(work, ignore_errors=True)

print("failures: %d" % len(failures))
sys.exit(1 if failures else 0)
