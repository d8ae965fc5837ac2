#!/usr/bin/python3
"""Writes an S3D exchange file for the synthetic building of
make_synthetic_e2k.py (the same STORIES NX NY), for timing the reading of
every member's forces:

    bench/make_synthetic_s3d.py STORIES NX NY > big.s3d

Basic loads DL, LL, EQX, EQY; four combinations; 9 stations per beam, 3 per
column. The values are made up (units TON, M); only their amount matters.
"""
import sys

LOADS = ["DL", "LL", "EQX", "EQY"]


def main():
    stories, nx, ny = (int(a) for a in sys.argv[1:4])
    columns = [f"C{p}" for p in range(1, (nx + 1) * (ny + 1) + 1)]
    # The beams in the model's order: from each grid point along X (8 m),
    # then along Y (7 m); their stations span their own length.
    beams, spans = [], []
    for i in range(nx + 1):
        for j in range(ny + 1):
            for di, dj, span in ((1, 0, 8.0), (0, 1, 7.0)):
                if i + di <= nx and j + dj <= ny:
                    beams.append(f"B{len(beams) + 1}")
                    spans.append(span)
    out = sys.stdout
    out.write("[Load Combinations]\nbasic.names = DL LL EQX EQY\ndead.names = DL\nlive.names = LL\n")
    out.write("combo.title = COMB\ncombo.start = 1\ncombo.stop = 4\n")
    out.write("COMB1 = 1.4 0 0 0\nCOMB2 = 1.2 1.6 0 0\nCOMB3 = 1.2 1 1 0\nCOMB4 = 1.2 1 0 1\n\n")
    out.write("[BEAM FORCES]\nLoc = 9\n\n[COLUMN FORCES]\nLoc = 3\n")
    for kind, names, count, lengths in (("BEAM", beams, 9, spans), ("COLUMN", columns, 3, [3.2] * len(columns))):
        for s in range(stories, 0, -1):
            out.write(f"\n[{kind} FORCES.{s}F]\n")
            rows = []
            for n, name in enumerate(names):
                for k, load in enumerate(LOADS):
                    for j in range(count):
                        x = lengths[n] * j / (count - 1)
                        v = (n % 97) * 0.25 + k + j * 0.125
                        rows.append(f"{name}.{load}.{j} = {x:g} {v:.3f} {v + 1:.3f} {v + 2:.3f} {v + 3:.3f} "
                                    f"{v + 4:.3f} {v + 5:.3f}\n")
            out.write("".join(rows))


if __name__ == "__main__":
    main()
