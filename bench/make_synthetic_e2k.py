#!/usr/bin/python3
"""Writes a synthetic RC building as an ETABS text model file, for timing the
import, save and load of big buildings:

    bench/make_synthetic_e2k.py STORIES NX NY > big.e2k
    bench/make_synthetic_e2k.py --steel STORIES NX NY > steel.e2k
    bench/make_synthetic_e2k.py --zigzag 1 90 88 > story.e2k

NX x NY bays of 8 m x 7 m, columns at every grid point, girders on every grid
line, 3.2 m stories over a base, units TON and M. With --steel the members
are of steel SS400: H400X400X13X21 columns and RH400X200X8X13 girders (I
sections the take-off's example tables hold).
"""
import argparse
import sys


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("stories", type=int, help="number of stories above the base")
    parser.add_argument("nx", type=int, help="bays along X (8 m each)")
    parser.add_argument("ny", type=int, help="bays along Y (7 m each)")
    parser.add_argument("--steel", action="store_true", help="steel members in place of RC")
    parser.add_argument("--zigzag", action="store_true", help="every other grid line's points moved 0.6 m along Y")
    args = parser.parse_args()
    stories, nx, ny = args.stories, args.nx, args.ny
    out = sys.stdout
    out.write('$ PROGRAM INFORMATION\n  PROGRAM  "ETABS"  VERSION "9.7.4"\n\n')
    out.write('$ CONTROLS\n  UNITS  "TON"  "M"\n\n')
    out.write('$ STORIES - IN SEQUENCE FROM TOP\n')
    for s in range(stories, 0, -1):
        out.write(f'  STORY "{s}F"  HEIGHT 3.2\n')
    out.write('  STORY "BASE"  ELEV 0\n\n')
    out.write('$ MATERIAL PROPERTIES\n')
    out.write('  MATERIAL  "CONC"  TYPE "Concrete"  WEIGHTPERVOLUME 2.4\n')
    out.write('  MATERIAL  "CONC"  SYMTYPE "Isotropic"  E 2509980  U 0.2  A 0.0000099\n')
    out.write('  MATERIAL  "CONC"  FY 42000  FC 2800  FYS 28000  FCS 2800\n\n')
    column, girder = "C60X60", "G40X70"
    if args.steel:
        column, girder = "H400X400X13X21", "RH400X200X8X13"
        out.write('  MATERIAL  "SS400"  TYPE "Steel"  WEIGHTPERVOLUME 7.85\n')
        out.write('  MATERIAL  "SS400"  SYMTYPE "Isotropic"  E 20400000  U 0.3  A 0.0000117\n')
        out.write('  MATERIAL  "SS400"  FY 24000\n\n')
    out.write('$ FRAME SECTIONS\n')
    if args.steel:
        out.write('  FRAMESECTION  "H400X400X13X21"  MATERIAL "SS400"  SHAPE "Steel I/Wide Flange"'
                  '  D 0.4  B 0.4  TF 0.021  TW 0.013\n')
        out.write('  FRAMESECTION  "RH400X200X8X13"  MATERIAL "SS400"  SHAPE "Steel I/Wide Flange"'
                  '  D 0.4  B 0.2  TF 0.013  TW 0.008\n\n')
    else:
        out.write('  FRAMESECTION  "C60X60"  MATERIAL "CONC"  SHAPE "Concrete Rectangular"  D 0.6  B 0.6\n')
        out.write('  FRAMESECTION  "G40X70"  MATERIAL "CONC"  SHAPE "Concrete Rectangular"  D 0.7  B 0.4\n\n')
    out.write('$ POINT COORDINATES\n')
    label = {}
    n = 0
    for i in range(nx + 1):
        for j in range(ny + 1):
            n += 1
            label[(i, j)] = n
            y = f"{7 * j + 0.6:g}" if args.zigzag and i % 2 else f"{7 * j}"
            out.write(f'  POINT "{n}"  {8 * i} {y}\n')
    out.write('\n$ LINE CONNECTIVITIES\n')
    columns, beams = [], []
    for (i, j), p in label.items():
        columns.append(f'C{p}')
        out.write(f'  LINE  "C{p}"  COLUMN  "{p}"  "{p}"  1\n')
    b = 0
    for i in range(nx + 1):
        for j in range(ny + 1):
            for di, dj in ((1, 0), (0, 1)):
                if (i + di, j + dj) in label:
                    b += 1
                    beams.append(f'B{b}')
                    out.write(f'  LINE  "B{b}"  BEAM  "{label[(i, j)]}"  "{label[(i + di, j + dj)]}"  0\n')
    out.write('\n$ LINE ASSIGNS\n')
    for s in range(stories, 0, -1):
        for c in columns:
            out.write(f'  LINEASSIGN  "{c}"  "{s}F"  SECTION "{column}"  ANG  0\n')
        for g in beams:
            out.write(f'  LINEASSIGN  "{g}"  "{s}F"  SECTION "{girder}"  ANG  0\n')
    out.write('\n$ END OF MODEL FILE\n')


if __name__ == '__main__':
    main()
