#!/usr/bin/env python3
"""The guard against work that grows with the model instead of with the job:
the synthetic building (make_synthetic_e2k.py, its forces with the beam
torsions scaled by 0.01) at two sizes, the second twice the stories of the
first, each imported, attached to its forces, designed and saved once; then,
from the saved model, the steps timed:

  sheets    the beam sheets of every floor group made
            ("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;")
  again     the same, then made again over them three times
            (existing=replace), as a user makes them again after an edit:
            each time every drawing and span made before is deleted with
            the beams' links to them
  numbered  the sheets of the model with its beams numbered first (the
            automatic beam numbering, without continuous beams): each
            drawn span stands for a group over the stories, and its bars
            are checked on every beam of the group

Every story of the synthetic building is alike, so both sizes make the same
sheets, drawings and spans: only the model doubles. A step's time is the CPU
time (user and system) of a talm run that opens the model and runs it, less
that of a run that only opens the model, the least of RUNS runs each. The
guard fails when a step's time grows by more than LIMIT from the first size
to the second (a ratio of times, not a time: it holds on a busy machine and
under the sanitizers); a step under 0.05 s at the larger size passes, its
ratio being the clock's noise.

    bench/growth_guard.py [--talm PATH] [--stories N] [--bays NX NY]
                          [--runs RUNS] [--limit LIMIT]

Defaults: the test build's talm (build-test/bin/talm, else the release
build's), 4 and 8 stories of 6 x 5 bays, 3 runs, a limit of 2.5.
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

CREATE = "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;"
# CPU seconds below which a step is too short to time.
MEASURABLE = 0.05

NUMBER_BEAMS = "run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\npress 5.1計算編號\nend\n"

# Each step: the model it runs on and its commands.
STEPS = {
    "sheets": ("designed", [CREATE]),
    "again": ("designed", [CREATE] + [CREATE + "existing=replace;"] * 3),
    "numbered": ("numbered", [CREATE]),
}


def cpu_of(args, cwd):
    """CPU seconds (user + system) of one run; exits on a failed run."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(args, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0:
        sys.exit("growth guard: %s failed (%d):\n%s" % (" ".join(args), done.returncode,
                                                       done.stderr.decode(errors="replace")[-2000:]))
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def least(args, cwd, runs):
    return min(cpu_of(args, cwd) for _ in range(runs))


def designed_model(talm, folder, stories, nx, ny):
    """folder/b.TALM: the synthetic building of that size, designed."""
    os.makedirs(folder, exist_ok=True)
    e2k, s3d = os.path.join(folder, "b.e2k"), os.path.join(folder, "b.s3d")
    with open(e2k, "w") as f:
        subprocess.run([sys.executable, os.path.join(ROOT, "bench/make_synthetic_e2k.py"),
                        str(stories), str(nx), str(ny)], stdout=f, check=True)
    forces = subprocess.run([sys.executable, os.path.join(ROOT, "bench/make_synthetic_s3d.py"),
                             str(stories), str(nx), str(ny)], stdout=subprocess.PIPE, check=True).stdout
    # The generated torsions fail every beam: scaled, the beams get bars.
    with open(s3d, "w") as f:
        beam = False
        for line in forces.decode().splitlines():
            if line.startswith("["):
                beam = line.startswith("[BEAM FORCES")
            fields = line.split()
            if beam and "=" in line and len(fields) > 8:
                fields[-1] = "%.4f" % (float(fields[-1]) * 0.01)
                line = " ".join(fields)
            f.write(line + "\n")
    model = os.path.join(folder, "b.TALM")
    cpu_of([talm, "--run", "Import_ETABS_Text path=%s;" % e2k, "--run", "Open_QUBEX_Model path=%s;" % s3d,
            "--run", "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;",
            "--run", "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;",
            "--save", model], folder)
    return model


def numbered_model(talm, folder, model):
    """folder/n.TALM: the designed model with its beams numbered."""
    script = os.path.join(folder, "number.talm")
    with open(script, "w", encoding="utf-8") as f:
        f.write(NUMBER_BEAMS)
    numbered = os.path.join(folder, "n.TALM")
    cpu_of([talm, model, "--script", script, "--save", numbered], folder)
    return numbered


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    default_talm = os.path.join(ROOT, "build-test/bin/talm")
    if not os.path.exists(default_talm):
        default_talm = os.path.join(ROOT, "build-release/bin/talm")
    parser.add_argument("--talm", default=default_talm)
    parser.add_argument("--stories", type=int, default=4)
    parser.add_argument("--bays", type=int, nargs=2, default=[6, 5])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--limit", type=float, default=2.5)
    a = parser.parse_args()
    a.talm = os.path.abspath(a.talm)

    sizes = [a.stories, 2 * a.stories]
    times = {step: [] for step in STEPS}
    with tempfile.TemporaryDirectory(prefix="growth-guard-") as scratch:
        # The tests' private settings: the runs never touch the user's.
        os.environ["VORN_TALM_PROFILE"] = os.path.join(scratch, "talm.ini")
        for stories in sizes:
            folder = os.path.join(scratch, "s%d" % stories)
            models = {"designed": designed_model(a.talm, folder, stories, a.bays[0], a.bays[1])}
            models["numbered"] = numbered_model(a.talm, folder, models["designed"])
            opened = {kind: least([a.talm, model], folder, a.runs) for kind, model in models.items()}
            for step, (kind, commands) in STEPS.items():
                args = [a.talm, models[kind]]
                for c in commands:
                    args += ["--run", c]
                times[step].append(max(least(args, folder, a.runs) - opened[kind], 1e-3))

    failed = False
    print("%-10s %12s %12s %8s" % ("step", "%d stories" % sizes[0], "%d stories" % sizes[1], "growth"))
    for step, (small, large) in times.items():
        growth = large / small
        # A step that takes next to nothing at the larger size has nothing
        # to grow: its ratio is the clock's noise.
        over = growth > a.limit and large > MEASURABLE
        failed |= over
        print("%-10s %11.3fs %11.3fs %8.2f%s" % (step, small, large, growth,
                                                 "  above %.1f" % a.limit if over else ""))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
