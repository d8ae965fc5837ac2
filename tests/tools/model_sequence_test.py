#!/usr/bin/env python3
"""A seeded random sequence of the bulk commands over the hand-worked demo,
the model checked after every step ("Model_Summary check=yes": links,
drawings of members that are gone, members drawn twice, drawn sections).

The demo is designed and drawn, then worked by hand (2F B1's bars in the
span editor, 2F C1 bundled 4 x 5 in the column editor); each seed then runs
its steps in talm, one process for the steps between two text round trips.
A text round trip writes the text model file, opens it and writes it again:
both texts are the same. The steps include drawings added beside those
there (sheets, TYPE_K files, a merged model), the drawings' own TYPE_K file
read over them, the analysis model imported again replacing the model, and
a run that fails (exit 1, nothing saved; the next step goes on from the
model before it).

After every step the hand work is looked at too: 2F B1's drawn top bars
(the first span of frame XX-1's drawing of 3F, in the TYPE_K dump) and 2F
C1's drawn section and bundles are as set by hand, unless the step names
the drawing it changed or says it replaces them all (the analysis model
imported again replacing the model); what it named is looked at after.

Arguments: talm, the project folder. VORN_SEQUENCE_SEEDS: the seeds (a
number N runs seeds 1..N; "3,17" runs those), VORN_SEQUENCE_STEPS the steps
a seed (6). A failure prints its seed and steps; rerun it with
VORN_SEQUENCE_SEEDS=<seed>,. The fixed walks (FIXED) run first.
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

TALM, SRC = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
CHECK = "run Model_Summary check=yes\n"
# After drawings were added beside those there were, a member may be drawn
# twice: the user chose it.
CHECK_ADDED = "run Model_Summary check=yes;added=yes;\n"
ADDS = {"merge add", "beam sheets add", "TYPE_K import add"}
SHEETS = "run RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;"

# Each step: a name and its talm statements. The design runs, numbering,
# sheets, edits, deletions, merges and round trips of a working day.
STEPS = {
    "design beams": "run CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;\n",
    "design columns": "run CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;\n",
    "design 2F C1": "run CCmd3Structure_Design_Column_RC_Rectangle members=2F C1;\n",
    "design 3F B2": "select 3F B2\nrun Design_BeamRC\npress 200\nend\n",
    "beam sheets replace": "run RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;\n",
    "column sheets replace": "run RC.DrawSheet_Column.Create groups=all;frames=all;existing=replace;\n",
    "number beams": "run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\npress 5.1計算編號\nend\n",
    "number columns": "run CCmd3Structure_Assign_Column_Group_Auto\nset 串柱方法,1=4.NO,不串梁\npress 4.1計算編號\nend\n",
    "edit 3F B3": ("select 3F B3\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nset 2.4 Btm外=#8, 4\n"
                   "answer yes\npress 計算\nend\n"),
    "delete NG": ("select 2F B5\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nanswer yes\nset 2.1 Top外=\nanswer yes\n"
                  "press 計算\nend\nselect story 2F\nrun building.validate.member\nset beam=1\npress 4.執行驗證\n"
                  "answer yes\npress 刪除異常桿件\nend\n"),
    "section 2F+3F B7": "".join(f"select {story} B7\nrun RC.Beam.Edit\nset 斷面=G40X60\npress 修改\nend\n"
                                 for story in ("2F", "3F")),
    "merge replace": "run TALM.access file={hand};existing=replace;\n",
    "merge add": "run TALM.access file={hand};existing=add;\n",
    # The beam drawings beside those there, at another scale (the older
    # sheets laid out again).
    "beam sheets add": SHEETS + "existing=add;scale=100;\n",
    # The drawings written as TYPE_K and read back over them, or beside them.
    "TYPE_K import replace": ("run Drawing_Dump record=/;form=TYPE_K;file={folder}/k.txt;\n"
                              "run RC.DrawBeams.Import file={folder}/k.txt;format=simple;existing=replace;\n"),
    "TYPE_K import add": ("run Drawing_Dump record=/;form=TYPE_K;file={folder}/k.txt;\n"
                          "run RC.DrawBeams.Import file={folder}/k.txt;format=simple;existing=add;\n"),
    # The analysis model imported again over the model (its hand work goes,
    # as the command says), its forces, designs and sheets made again.
    "re-import replacing": ("run Import_ETABS_Text path={folder}/demo.e2k;replace=yes;\n"
                            "run Open_QUBEX_Model path={folder}/demo.s3d;\n"
                            "run CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;\n"
                            "run CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;\n"
                            "run RC.DrawSheet_Column.Create groups=all;frames=all;existing=replace;\n"
                            + SHEETS + "existing=replace;\n"),
    "text round trip": None,
    # A run that fails (no drawing fits the paper): exit 1, nothing saved,
    # the next step goes on from the model before it.
    "failed run": None,
}
FAILING = SHEETS + "existing=replace;scale=50;paper=150x100;\n"
# Steps a seed takes once at most (what they act on may be gone after).
ONCE = {"delete NG", "edit 3F B3", "design 3F B2", "section 2F+3F B7"}


def talm(args, folder, log):
    run = subprocess.run([TALM, "--profile", os.path.join(folder, "talm.ini")] + args, cwd=folder,
                         capture_output=True, text=True, errors="replace")
    with open(log, "a", encoding="utf-8") as f:
        f.write("$ talm " + " ".join(args) + "\n" + run.stdout + run.stderr)
    return run


def read(path):
    with open(path, "rb") as f:
        return f.read()


# What a step writes after its model check: the drawings of the hand work.
DUMPS = "run Drawing_Dump record=/;form=TYPE_K;file={folder}/k-{tag}.txt;\n"
# 2F C1's drawing, while it has one (a model added beside brings another).
COLUMN_DUMP = "run Drawing_Dump column=2F C1;file={folder}/c-{tag}.txt;\n"
# Steps whose output says the hand work goes.
REPLACING = {"re-import replacing"}


def text_of(path):
    raw = read(path)
    return raw.decode("utf-8-sig") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("cp950", errors="replace")


def hand_values(folder, tag):
    """2F B1's drawn top bars (each drawing of it) and 2F C1's drawn
    section and bundles."""
    beams = set()
    lines = text_of(os.path.join(folder, f"k-{tag}.txt")).split("\n")
    for i, line in enumerate(lines):
        if not line.startswith("F.NO=XX-1 3F "):
            continue
        for row in lines[i + 1:]:
            if row.startswith("F.NO="):
                break
            if row.startswith("TOP1 "):
                beams.add(tuple(row.split()[1:5]))
                break
    column = []
    path = os.path.join(folder, f"c-{tag}.txt")
    lines = text_of(path).split("\n") if os.path.exists(path) else []
    for i, line in enumerate(lines):
        # The story, or the floor group of the drawing's row ("2F~3F").
        if line.split()[1:] == ["RECT", "C1"]:
            column.append(" ".join(lines[i + 1].split()[:2]))
            for row in lines[i + 2:]:
                if row.startswith(" " * 30) or row.startswith("drawing ") or not row.strip() or row.startswith("$"):
                    break
                if not row.startswith("//"):
                    column.append(" ".join(row.split()))
            break
    return beams, tuple(column)


def make_hand_worked(folder):
    for name in ("demo.e2k", "demo.s3d"):
        shutil.copy(os.path.join(SRC, "examples", "demo", name), folder)
    log = os.path.join(folder, "setup.log")
    made = talm(["--run", f"Import_ETABS_Text path={folder}/demo.e2k;",
                 "--run", f"Open_QUBEX_Model path={folder}/demo.s3d;",
                 "--run", "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;",
                 "--run", "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;",
                 "--run", "RC.DrawSheet_Column.Create groups=all;frames=all;",
                 "--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;",
                 "--save", os.path.join(folder, "designed.TALM")], folder, log)
    if made.returncode != 0:
        sys.exit("the designed demo failed:\n" + made.stdout[-3000:] + made.stderr[-3000:])
    hand = os.path.join(folder, "hand.txt")
    with open(hand, "w", encoding="utf-8") as f:
        f.write("select 2F B1\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nset 2.1 Top外=#8, 5\n"
                "answer yes\npress 計算\nend\n"
                "select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\npress 2.12Copy\nset 2.3 端數x邊數=4x5\nend\n" + CHECK +
                (DUMPS + COLUMN_DUMP).format(folder=folder, tag="hand"))
    made = talm([os.path.join(folder, "designed.TALM"), "--script", hand, "--save",
                 os.path.join(folder, "hand.TALM")], folder, log)
    if made.returncode != 0:
        sys.exit("the hand work failed:\n" + made.stdout[-3000:] + made.stderr[-3000:])
    beams, column = hand_values(folder, "hand")
    if len(beams) != 1 or next(iter(beams))[:2] != ("#8", "5") or not column:
        sys.exit(f"the hand work is not as set: 2F B1 top {beams}, 2F C1 {column}")


# Walks that found a fault, run as they stand beside the seeds (the seeds'
# walks change when the steps do): a merge add of a model without column
# floor groups over numbered columns, then a text round trip.
FIXED = {
    "merged numbered columns": ["number columns", "merge add", "column sheets replace", "text round trip",
                                "column sheets replace"],
}


def run_seed(seed, steps_count, base, fixed=None):
    rng = random.Random(seed)
    names = list(fixed or [])
    left = list(STEPS)
    for _ in range(0 if fixed else steps_count):
        name = rng.choice(left)
        names.append(name)
        if name in ONCE:
            left.remove(name)
        # Beams drawn twice, or numbered (a span's bars go to every span of
        # its number): emptying 2F B5's top asks its question once a span,
        # which the step answers once.
        if (name in ADDS or name == "number beams") and "delete NG" in left:
            left.remove("delete NG")
    folder = tempfile.mkdtemp(prefix=f"seq{'walk' if fixed else seed}-", dir=base)
    for name in ("demo.e2k", "demo.s3d", "hand.TALM"):
        shutil.copy(os.path.join(base, name), folder)
    hand_beam, hand_column = hand_values(base, "hand")
    hand_beam = next(iter(hand_beam))
    log = os.path.join(folder, "run.log")
    model = os.path.join(folder, "hand.TALM")
    hand = os.path.join(base, "hand.TALM")
    done = []

    def fail(why):
        lines = [f"FAILED: {'walk' if fixed else 'seed'} {seed}: {why}", "steps:"]
        lines += [f"  {i + 1}. {n}" + ("   <- here" if i == len(done) else "") for i, n in enumerate(names)]
        if not fixed:
            lines.append(f"rerun: VORN_SEQUENCE_SEEDS={seed}, VORN_SEQUENCE_STEPS={steps_count}")
        with open(log, encoding="utf-8", errors="replace") as f:
            lines.append("--- the last run's output (tail):\n" + "".join(f.readlines()[-40:]))
        return "\n".join(lines)

    part = 0
    batch = []
    added = column_added = False
    for i, name in enumerate(names + [None]):
        if name is not None and STEPS[name] is not None and name != "failed run":
            batch.append(name)
            continue
        # The steps gathered so far, in one process, the check after each.
        if batch:
            part += 1
            script = os.path.join(folder, f"part{part}.talm")
            with open(script, "w", encoding="utf-8") as f:
                for k, step in enumerate(batch):
                    added = added or step in ADDS
                    column_added = column_added or step == "merge add"
                    f.write(f"# {step}\n" + STEPS[step].format(hand=hand, folder=folder) +
                            (CHECK_ADDED if added else CHECK) +
                            (DUMPS + ("" if column_added else COLUMN_DUMP)).format(folder=folder, tag=f"{part}-{k}"))
            saved = os.path.join(folder, f"part{part}.TALM")
            run = talm([model, "--script", script, "--save", saved], folder, log)
            passed = (run.stdout + run.stderr).count("模型檢查: OK")
            if run.returncode != 0:
                done.extend(batch[:passed])
                return fail("a step failed or the model check found faults")
            # The hand work after each step: as set, or the step names what
            # it changed (its output up to its model check).
            said = run.stdout.split("模型檢查: OK")
            for k, step in enumerate(batch):
                if step in REPLACING:
                    hand_beam = hand_column = None
                    done.append(step)
                    continue
                beams, column = hand_values(folder, f"{part}-{k}")
                if step == "merge replace":
                    hand_beam, hand_column = next(iter(hand_values(base, "hand")[0])), hand_values(base, "hand")[1]
                lost = []
                out = said[k] if k < len(said) else ""
                if hand_beam is not None and hand_beam not in beams:
                    if not any(name in out for name in ("2F B1", "(2~3)<B1>", "(2~3)GX01")):
                        lost.append(f"2F B1's drawn top bars {' '.join(hand_beam)} are now {sorted(beams)}")
                    hand_beam = next(iter(beams)) if len(beams) == 1 else None
                if not os.path.exists(os.path.join(folder, f"c-{part}-{k}.txt")):
                    hand_column = None
                if hand_column is not None and column != hand_column:
                    # By member (2F C1, 2F-C1x) or by its drawing's row and line (2F~3F C01).
                    if not re.search(r"\b2F(~\S+)?[ -]C(1x?|01)\b", out):
                        lost.append(f"2F C1's drawing {hand_column} is now {column}")
                    hand_column = column
                if lost:
                    return fail("hand work changed unsaid: " + "; ".join(lost))
                done.append(step)
            model = saved
            batch = []
        if name is None:
            break
        if name == "failed run":
            part += 1
            script, saved = os.path.join(folder, f"part{part}.talm"), os.path.join(folder, f"part{part}.TALM")
            with open(script, "w", encoding="utf-8") as f:
                f.write(FAILING)
            run = talm([model, "--script", script, "--save", saved], folder, log)
            if run.returncode == 0 or os.path.exists(saved):
                return fail("a run that fails exited 0 or saved the model")
            if "nothing was replaced: the drawings are as they were" not in run.stdout + run.stderr:
                return fail("a run that fails does not say that nothing was replaced")
            done.append(name)
            continue
        # The text round trip: written, opened, written again.
        part += 1
        first, second = os.path.join(folder, f"text{part}a.txt"), os.path.join(folder, f"text{part}b.txt")
        run = talm([model, "--run", f"Export_VORN_TALM path={first};binary=no;"], folder, log)
        if run.returncode != 0:
            return fail("the text model file was not written")
        saved = os.path.join(folder, f"part{part}.TALM")
        run = talm([first, "--run", "Model_Summary check=yes" + (";added=yes;" if added else ""), "--run", f"Export_VORN_TALM path={second};binary=no;",
                    "--save", saved], folder, log)
        if run.returncode != 0:
            return fail("the text model file did not open, or its model check found faults")
        if read(first) != read(second):
            return fail(f"the text written again differs: {first} {second}")
        done.append(name)
        model = saved
    shutil.rmtree(folder, ignore_errors=True)
    return None


def main():
    seeds_text = os.environ.get("VORN_SEQUENCE_SEEDS", "1,2,3")
    if "," in seeds_text:
        seeds = [int(s) for s in seeds_text.split(",") if s.strip()]
    else:
        seeds = list(range(1, int(seeds_text) + 1))
    steps = int(os.environ.get("VORN_SEQUENCE_STEPS", "6"))
    base = tempfile.mkdtemp(prefix="model-sequence-")
    os.environ["XDG_DATA_HOME"] = os.path.join(base, "data")
    failures = []
    try:
        make_hand_worked(base)
        for name, walk in FIXED.items():
            why = run_seed(name, 0, base, walk)
            if why:
                failures.append(why)
                print(why, flush=True)
            else:
                print(f"walk {name}: OK", flush=True)
        for seed in seeds:
            why = run_seed(seed, steps, base)
            if why:
                failures.append(why)
                print(why, flush=True)
            else:
                print(f"seed {seed}: OK", flush=True)
    finally:
        if not failures or not os.environ.get("VORN_SEQUENCE_KEEP"):
            shutil.rmtree(base, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
