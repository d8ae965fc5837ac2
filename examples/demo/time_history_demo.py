#!/usr/bin/env python3
"""A time-history data set for the demo building, made without an analysis program.

Writes into the folder given (default: this folder's ../../out/demo):

  time_history_demo.this   the data set: titles, ground grid, the result files of each
                           story, the dead and live loads, the yield and failure factors
                           and the direction (along X)
  th-gale.txt              the ground motion: "time acceleration" lines, one a step
  th-<story>.txt           each story's results as text tables: "TABLE: Beam Forces"
                           (Story, Beam, Load, Loc, M3: the EQX moments of demo.s3d at
                           each beam's two end stations times a ramp) and "TABLE: Point
                           Displacements" (Story, Point, Load, UX, UY: nothing moves)

The ramp: at step n (1 .. STEPS) every end moment is RAMP * n times the beam's EQX
moment; the rows of a step come I end first, then J end, step after step. The tables
are in the units of demo.s3d (TON, M), as an ETABS database of the demo would be.

    /usr/bin/python3 examples/demo/time_history_demo.py [folder]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
STEPS = 200          # steps of the ground motion and of the tables
DT = 0.01            # s
RAMP = 0.02          # the EQX moments times RAMP * n at step n: 4 x EQX at the last step
NAME = "time_history_demo.this"


def read_eqx_end_moments(s3d):
    """{story: [(beam, loc_i, m_i, loc_j, m_j)]} of EQX M3 at each beam's first and last station."""
    stations = {}
    story = None
    with open(s3d, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("[BEAM FORCES.") and line.endswith("]"):
                story = line[len("[BEAM FORCES."):-1]
                stations.setdefault(story, {})
                continue
            if line.startswith("["):
                story = None
                continue
            if story is None or "=" not in line:
                continue
            key, values = (p.strip() for p in line.split("=", 1))
            beam, load, station = key.rsplit(".", 2)
            if load != "EQX":
                continue
            v = values.split()
            # values: Loc, M3, V2, M2, V3, P, T
            stations[story].setdefault(beam, []).append((int(station), float(v[0]), float(v[1])))
    out = {}
    for story, beams in stations.items():
        rows = []
        for beam, points in beams.items():
            points.sort()
            (_, li, mi), (_, lj, mj) = points[0], points[-1]
            rows.append((beam, li, mi, lj, mj))
        out[story] = rows
    return out


def story_names(e2k):
    names = []
    with open(e2k, encoding="utf-8") as f:
        for line in f:
            p = line.split()
            if len(p) >= 2 and p[0] == "STORY" and "ELEV" not in p:
                names.append(p[1].strip('"'))
    return names


def main():
    out = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, "..", "..", "out", "demo"))
    os.makedirs(out, exist_ok=True)
    moments = read_eqx_end_moments(os.path.join(HERE, "demo.s3d"))
    stories = story_names(os.path.join(HERE, "demo.e2k"))

    with open(os.path.join(out, "th-gale.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("# time acceleration\n")
        for n in range(1, STEPS + 1):
            f.write(f"{n * DT:.3f} {0.01 * n:.4f}\n")

    for story in stories:
        lines = ["TABLE: Beam Forces", "Story\tBeam\tLoad\tLoc\tM3"]
        beams = moments.get(story, [])
        for n in range(1, STEPS + 1):
            load = f"TH{n}"
            for beam, li, mi, lj, mj in beams:
                lines.append(f"{story}\t{beam}\t{load}\t{li:.4f}\t{RAMP * n * mi:.4f}")
                lines.append(f"{story}\t{beam}\t{load}\t{lj:.4f}\t{RAMP * n * mj:.4f}")
        lines += ["", "TABLE: Point Displacements", "Story\tPoint\tLoad\tUX\tUY"]
        with open(os.path.join(out, f"th-{story}.txt"), "w", encoding="utf-8", newline="\n") as f:
            f.write("\n".join(lines) + "\n")

    this = ["[TITLE]",
            "Building=\tdemo",
            "Building_Owner=\tdemo owner",
            "Architect_Designer=\tdemo architect",
            "Structure_Designer=\tdemo engineer",
            "[Ground]",
            f"Story=\t{stories[-1]}",
            "DX=\t200.000",
            "DY=\t150.000",
            "Higher=\t20.000",
            "[ISOLATOR]",
            "Story=\t",
            "[FILES.TIMEHISTORY]",
            "NAME=\tdemo ramp",
            "GALE=\tth-gale.txt",
            "[LOAD]",
            "DEAD=\tDL",
            "LIVE=\tLL",
            "YIELD.FACTOR=\t1.000000",
            "FAILURE.FACTOR=\t1.500000",
            "DIRECTION=\t1.000000,0.000000,0.000000",
            "[FILES.TIMEHISTORY.FORCE]",
            "DL=\tdemo.s3d"]
    this += [f"STEP.{s}=\tth-{s}.txt" for s in stories]
    this += ["[FILES.TIMEHISTORY.JOINT]"]
    this += [f"STEP.{s}=\tth-{s}.txt" for s in stories]
    this += ["[YIELD_FAILURE_BEAM]", "count=\t0"]
    with open(os.path.join(out, NAME), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(this) + "\n")
    print(os.path.join(out, NAME))


if __name__ == "__main__":
    main()
