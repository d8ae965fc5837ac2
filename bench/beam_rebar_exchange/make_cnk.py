#!/usr/bin/env python3
"""Writes N synthetic ETABS 6 concrete design files (.CNK) of LINES lines
each into FOLDER (r1.CNK .. rN.CNK): beam and column tables in the layout
the governing merge reads, values varying by file.

    make_cnk.py FOLDER N LINES
"""
import random, sys

folder, n, total = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
for f in range(n):
    rnd = random.Random(f)
    lines = ["ETABS v6 CONCRETE DESIGN", "  BAY     BEAM   ", "  head", "  head"]
    s = 0
    while len(lines) + 6 < total * 0.6:
        s += 1
        lines.append("%5d %5.1f X %5.1f" % (s % 100000, 40.0, 70.0))
        for k in range(5):
            v = [str(rnd.randint(1, 30)), "x", str(rnd.randint(1, 30)), "y", str(rnd.randint(1, 30)), "z"]
            v += ["%.2f" % rnd.uniform(0, 20) for _ in range(3)]
            lines.append("%27s%5s%5s%5s%5s%5s%5s%7s%7s%7s" % (("  ROW%d" % k,) + tuple(v)))
    lines += [" END", " COL   COLUMN ", "  head", "  head"]
    s = 0
    while len(lines) + 4 < total - 1:
        s += 1
        for _ in range(2):
            head = "%4d %5.1f X %5.1f" % (s % 10000, 60.0, 60.0)
            lines.append("%-62s%4s%6s%7s" % (head, rnd.randint(1, 99), "%.2f" % rnd.random(), ""))
        for k in range(2):
            v = ["%.2f" % rnd.uniform(0, 9) for _ in range(4)] + [str(rnd.randint(1, 99))]
            lines.append("%22s%7s%7s%7s%6s%6s" % (("  V%d" % k,) + tuple(v)))
    while len(lines) < total:
        lines.append(" END OF FILE")
    with open("%s/r%d.CNK" % (folder, f + 1), "w") as out:
        out.write("\n".join(lines) + "\n")
