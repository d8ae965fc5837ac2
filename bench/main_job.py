#!/usr/bin/python3
"""Times the steps of the main job in one talm process (bench/main_job.sh
drives it; python3's standard library only).

    main_job.py time TALM FOLDER STORIES RUNS > FOLDER/times.json
    main_job.py table FOLDER ...

`time` runs the main job RUNS times on FOLDER/b.e2k and FOLDER/b.s3d (in
FOLDER, as the user runs it: reports, NG files and DXF land there), then
opens the saved FOLDER/b.TALM RUNS times. Between the steps talm prints one
member's forces ("Model_Summary forces=1F:C1", a look-up of one member: a
few microseconds); its heading line, read from a pseudo-terminal (so that
talm's output is line-buffered), marks the end of a step: the wall clock is
taken then, and the process's CPU time (user + system of all its threads,
/proc/PID/stat). The last step, the save, ends with the process (wait4's
figures); the peak memory is the process's (wait4's maximum resident set).
Each step's figure is the median of the runs.

`table` prints the tables of the sizes' times.json files: each step's CPU and
wall time, the growth per doubling of the stories, the peak memory and the
file sizes.
"""
import json
import math
import os
import pty
import statistics
import subprocess
import sys
import time

MARKER = "Model_Summary forces=1F:C1"
MARKER_LINE = "Forces of "
TICK = os.sysconf("SC_CLK_TCK")


# The dialogs the job drives by script: the automatic numberings (without
# continuous beams or columns) and the beam rebar workbook (EXCEL1, every
# drawing).
SCRIPTS = {
    "number-beams.talm": "run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\npress 5.1計算編號\nend\n",
    "number-columns.talm": "run CCmd3Structure_Assign_Column_Group_Auto\nset 串柱方法,1=4.NO,不串梁\n"
                           "press 4.1計算編號\nend\n",
    "excel.talm": "run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=1.EXCEL1\nset 1.2 檔名=b-beams.xlsx\npress 全選\n"
                  "press 存檔\n",
}


def job_steps(folder, stories):
    """The main job's steps as (name, talm arguments): scripts/demo's job on
    the synthetic building, with the numberings before the sheets, the
    beam rebar workbook, the strong column check, the model check and the
    text model file written."""
    top = f"{stories}F"
    return [
        ("import", ["--run", f"Import_ETABS_Text path={folder}/b.e2k;"]),
        ("attach forces", ["--run", f"Open_QUBEX_Model path={folder}/b.s3d;"]),
        ("column design", ["--run", "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"]),
        ("beam design", ["--run", "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;"]),
        ("beam numbering", ["--script", f"{folder}/number-beams.talm"]),
        ("column sheets", ["--run", "RC.DrawSheet_Column.Create groups=all;frames=all;"]),
        ("column DXF", ["--run", "RC.DrawColumns.Export file=b-columns.dxf;mode=1;"]),
        ("beam sheets", ["--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;"]),
        ("beam DXF", ["--run", "RC.DrawBeams.export.DWG file=b-beams.dxf;mode=1;"]),
        ("beam Excel", ["--script", f"{folder}/excel.talm"]),
        ("column check", ["--run", "CCmd3_ColumnCheck_Column_RC stories=all;"]),
        ("joint shear", ["--run", f"CCmd3_Check_BC_Shear top={top}; bottom=1F; frames=all; direction=+; method=0;"]),
        ("strong column", ["--run", "RC.Ductile.check.sColumn.wBeam frames=all; dirs=1,1;"]),
        # Not the story shear: the synthetic building's corner columns fail
        # their design (their bars do not fit), so their drawings carry no
        # bars and the story shear refuses the run, which ends talm's.
        # After the checks: numbered columns are drawn on the sheets made
        # before, which the column check reads.
        ("column numbering", ["--script", f"{folder}/number-columns.talm"]),
        ("model check", ["--run", "Model_Summary check=yes"]),
        ("text export", ["--run", f"Export_VORN_TALM path={folder}/b-text.txt;binary=no;"]),
    ]


def sample(pid):
    """CPU seconds (user + system, all threads) and peak memory (MB) of pid."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / TICK
    hwm = 0.0
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                hwm = int(line.split()[1]) / 1024
    return cpu, hwm


def timed_run(talm, folder, args, markers):
    """Runs talm ARGS in folder; answers [(wall, cpu, peak MB)] at each of the
    `markers` marker lines and at the end, from the start; stops the bench
    with talm's error output when talm fails or prints fewer markers."""
    master, slave = pty.openpty()
    err_path = os.path.join(folder, "talm.err")
    with open(err_path, "wb") as err:
        start = time.monotonic()
        proc = subprocess.Popen([talm] + args, cwd=folder, stdin=subprocess.DEVNULL, stdout=slave, stderr=err)
    os.close(slave)
    points, pending = [], b""
    while True:
        try:
            chunk = os.read(master, 65536)
        except OSError:  # the terminal's other end closed: talm is done
            chunk = b""
        if not chunk:
            break
        pending += chunk
        *lines, pending = pending.split(b"\n")
        for line in lines:
            if line.startswith(MARKER_LINE.encode()):
                wall = time.monotonic() - start
                try:
                    cpu, hwm = sample(proc.pid)
                except OSError:
                    cpu, hwm = float("nan"), float("nan")
                points.append((wall, cpu, hwm))
    os.close(master)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0 or len(points) != markers:
        with open(err_path, "rb") as f:
            tail = f.read().decode(errors="replace").splitlines()[-8:]
        sys.exit(f"main_job.py: talm {' '.join(args)}\nfailed (status {proc.returncode}, "
                 f"{len(points)} of {markers} steps):\n" + "\n".join(tail))
    points.append((wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024))
    return points


def steps_of(points, names):
    """{name: [wall, cpu]} of each step, by difference of its end and the one before."""
    out, before = {}, (0.0, 0.0)
    for name, p in zip(names, points):
        out[name] = [p[0] - before[0], p[1] - before[1]]
        before = p
    return out


def time_cmd(talm, folder, stories, runs):
    folder = os.path.abspath(folder)
    for name, text in SCRIPTS.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)
    steps = job_steps(folder, stories)
    names = ["start-up"] + [s[0] for s in steps] + ["save"]
    args = []
    for _, a in steps:
        args += a + ["--run", MARKER]
    # The start-up marker: the forces of a member before the import fail, so
    # the start-up is the time to the first marker of a run that opens the
    # model file and nothing else, less the open (below); the import step
    # here includes it and is corrected after.
    job_runs, open_runs, text_runs, empty_runs = [], [], [], []
    for r in range(runs):
        points = timed_run(talm, folder, args + ["--save", f"{folder}/b.TALM"], len(steps))
        job_runs.append(steps_of(points, names[1:]))
        job_runs[-1]["peak"] = points[-1][2]
        points = timed_run(talm, folder, [f"{folder}/b.TALM", "--run", MARKER], 1)
        open_runs.append({"open": [points[0][0], points[0][1]], "peak": points[-1][2]})
        points = timed_run(talm, folder, [f"{folder}/b-text.txt", "--run", MARKER], 1)
        text_runs.append([points[0][0], points[0][1]])
        points = timed_run(talm, folder, [], 0)
        empty_runs.append([points[0][0], points[0][1]])
    start = [statistics.median(e[i] for e in empty_runs) for i in (0, 1)]
    result = {"stories": stories, "runs": runs, "steps": {}, "files": {}}
    med = lambda rows, key, i: statistics.median(r[key][i] for r in rows)
    result["steps"]["start-up"] = start
    for name in names[1:]:
        result["steps"][name] = [med(job_runs, name, i) for i in (0, 1)]
    # the import step less the start-up; the open less it too
    result["steps"]["import"] = [max(0.0, result["steps"]["import"][i] - start[i]) for i in (0, 1)]
    result["steps"]["open"] = [max(0.0, med(open_runs, "open", i) - start[i]) for i in (0, 1)]
    result["steps"]["text import"] = [max(0.0, statistics.median(t[i] for t in text_runs) - start[i])
                                      for i in (0, 1)]
    result["whole job"] = [sum(result["steps"][n][i] for n in names) for i in (0, 1)]
    result["peak job"] = statistics.median(r["peak"] for r in job_runs)
    result["peak open"] = statistics.median(r["peak"] for r in open_runs)
    sizes = result["files"]
    for entry in sorted(os.listdir(folder)):
        path = os.path.join(folder, entry)
        if not os.path.isfile(path):
            continue
        kind = entry if not entry.endswith(".dxf") else ("column DXF" if entry.startswith("b-columns")
                                                        else "beam DXF" if entry.startswith("b-beams") else entry)
        n, size = sizes.get(kind, [0, 0])
        sizes[kind] = [n + 1, size + os.path.getsize(path)]
    json.dump(result, sys.stdout, indent=1, ensure_ascii=False)
    print()


def growth(a, b, sa, sb):
    """Growth per doubling of the stories from (sa, a) to (sb, b)."""
    if a <= 0 or b <= 0 or sa == sb:
        return "–"
    return f"{(b / a) ** (1 / math.log2(sb / sa)):.2f}"


def table_cmd(folders):
    rows = []
    for f in folders:
        with open(os.path.join(f, "times.json")) as j:
            rows.append(json.load(j))
    rows.sort(key=lambda r: r["stories"])
    st = [r["stories"] for r in rows]
    names = list(rows[0]["steps"].keys())
    after = ["open", "text import"]
    names = [n for n in names if n not in after] + ["whole job"] + [n for n in after if n in names]
    val = lambda r, n, i: r["whole job"][i] if n == "whole job" else r["steps"][n][i]
    pairs = list(zip(range(len(rows) - 1), range(1, len(rows))))
    runs = rows[0]["runs"]
    print(f"CPU time (user + system, all threads), s, median of {runs} runs; growth per doubling of the stories")
    grow = lambda cells: "".join(f" {c} |" for c in cells)
    head = "| step | " + " | ".join(f"{s}" for s in st) + " |" + grow(f"{st[a]}→{st[b]}" for a, b in pairs)
    print(head)
    print("|---" * (1 + len(st) + len(pairs)) + "|")
    for n in names:
        bold = "**" if n == "whole job" else ""
        print(f"| {bold}{n}{bold} | " + " | ".join(f"{val(r, n, 1):.2f}" for r in rows) + " |" +
              grow(growth(val(rows[a], n, 1), val(rows[b], n, 1), st[a], st[b]) for a, b in pairs))
    print()
    print(f"Wall time, s, median of {runs} runs; growth per doubling of the stories")
    print(head)
    print("|---" * (1 + len(st) + len(pairs)) + "|")
    for n in names:
        bold = "**" if n == "whole job" else ""
        print(f"| {bold}{n}{bold} | " + " | ".join(f"{val(r, n, 0):.2f}" for r in rows) + " |" +
              grow(growth(val(rows[a], n, 0), val(rows[b], n, 0), st[a], st[b]) for a, b in pairs))
    print()
    print("Peak memory (MB) and file sizes (MB; DXF: files and their total)")
    print("| | " + " | ".join(f"{s}" for s in st) + " |")
    print("|---" * (1 + len(st)) + "|")
    print("| peak memory, job | " + " | ".join(f"{r['peak job']:.0f}" for r in rows) + " |")
    print("| peak memory, open | " + " | ".join(f"{r['peak open']:.0f}" for r in rows) + " |")
    kinds = ["b.e2k", "b.s3d", "b.TALM", "column DXF", "beam DXF", "b-beams.xlsx", "b-text.txt"]
    kinds += sorted(k for k in rows[-1]["files"] if k not in kinds and k.endswith(".txt")
                    and k != "forces.txt" and rows[-1]["files"][k][1] >= 1 << 20)
    for k in kinds:
        cells = []
        for r in rows:
            n, size = r["files"].get(k, [0, 0])
            cells.append(f"{size / 1e6:.1f}" + (f" ({n})" if k.endswith("DXF") else ""))
        print(f"| {k} | " + " | ".join(cells) + " |")


def main():
    if len(sys.argv) >= 6 and sys.argv[1] == "time":
        time_cmd(sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5]))
    elif len(sys.argv) >= 3 and sys.argv[1] == "table":
        table_cmd(sys.argv[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
