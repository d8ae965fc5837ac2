#!/usr/bin/python3
"""Writes the beam drawing block of the text model file (DRAWING_FLOORS_BEAMS)
for the synthetic building of bench/make_synthetic_e2k.py, for timing the
block's reading and writing, the binary model file with drawings, and the
relating of drawn spans to RC beams:

    bench/beam_drawings/make_drawing_block.py STORIES NX NY [--per-sheet N] > block.txt

One drawing per beam line and story (every story is a floor group of its own
in the synthetic building): NY + 1 lines along X of NX spans (8 m) and NX + 1
lines along Y of NY spans (7 m), each span named after its model beam, with
columns under every support and a few bars. N drawings a sheet (20 by
default). The block is what the writer writes without its comments.
"""
import argparse
import sys

REBAR = ("T  #8 4 2 0 0 0  #8 2 0 0 0 0  #8 4 2 0 0 0\n"
         "B  #8 2 0 0 0 0  #8 4 0 0 0 0  #8 2 0 0 0 0\n"
         "S  1 #4 10  1 #4 15  1 #4 10\n"
         "A  0 0 0  0 0 0  0 0 0\n"
         "R  0 0  0 0  0 0\n"
         "W  - 0 0\n")


def beam_lines(nx, ny):
    """The beam lines of a story: lists of (beam name, length cm), in the
    numbering of make_synthetic_e2k.py."""
    number = {}
    b = 0
    for i in range(nx + 1):
        for j in range(ny + 1):
            for di, dj in ((1, 0), (0, 1)):
                if i + di <= nx and j + dj <= ny:
                    b += 1
                    number[(i, j, di, dj)] = b
    lines = []
    for j in range(ny + 1):
        lines.append([(f'B{number[(i, j, 1, 0)]}', 800.0) for i in range(nx)])
    for i in range(nx + 1):
        lines.append([(f'B{number[(i, j, 0, 1)]}', 700.0) for j in range(ny)])
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("stories", type=int)
    parser.add_argument("nx", type=int)
    parser.add_argument("ny", type=int)
    parser.add_argument("--per-sheet", type=int, default=20)
    args = parser.parse_args()
    lines = beam_lines(args.nx, args.ny)
    drawings = [(f'{s}F', line) for s in range(args.stories, 0, -1) for line in lines]
    out = []
    w = out.append
    w('\n$VORN_TALM DRAWING_FLOORS_BEAMS     // 各樓層要繪圖之梁資料\n')
    w('%-5d   %30s 圖紙排列時之每列張數\n' % (5, '//'))
    w('%5.1f %5.1f %5.1f %20s 比例尺 圖紙寬\t圖紙高\n' % (1.0, 8400.0, 5940.0, '//'))
    support = 'C %7.2f %7.2f' % (60, 60)
    for first in range(0, len(drawings), args.per_sheet):
        sheet = drawings[first:first + args.per_sheet]
        w('\n$VORN_TALM BEAM-PAGE\n')
        w(f'p-{first // args.per_sheet + 1}\n')
        w('%-2d\n' % len(sheet))
        for k, (story, line) in enumerate(sheet):
            w('  $VORN_TALM BEAMS\n0\n')
            w('%8s %4d %3d  %7s %7.2f %7.2f %7s       %7.2f %7.2f\n'
              % (story, 1, len(line), ' ', 0, 0, ' ', 100.0, 5800.0 - 280.0 * k))
            for name, length in line:
                w('"%s" %8s  %7.2f %7.2f %7.2f %7.2f        %s %7.2f\n'
                  % (name, name, 40, 70, length, 0, support, 60))
                w(REBAR)
                w('0\n0\n')
            w('%53s     %s %7.2f\n' % (' ', support, 60))
            w('%26s %7.2f %7.2f %7.2f\n' % (' ', 0, 0, 0))
    sys.stdout.write(''.join(out))


if __name__ == '__main__':
    main()
