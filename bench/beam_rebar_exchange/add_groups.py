#!/usr/bin/env python3
"""Types a beam group for every beam of a text model file's stories into its
BEAM GROUP section, in place: each beam Bk of the ETABS model on each story
in the group Gk (odd k) or Bk (even k), one beam a group.

    add_groups.py MODEL.txt MODEL.e2k
"""
import re, sys

text = open(sys.argv[1], encoding="cp950").read()
beams = re.findall(r'^\s*LINE\s+"(B\d+)"\s+BEAM\b', open(sys.argv[2], encoding="latin-1").read(), re.M)
head = text.index("$VORN_TALM BEAM GROUP")
tail = text.find("$VORN_TALM", head + 1)
lines = text[head:tail if tail >= 0 else None].split("\n")
out = []
for line in lines:
    m = re.match(r"^(\S+)(\s+)0\b(.*)$", line)
    if not m or line.startswith("$"):
        out.append(line)
        continue
    out.append(f"{m.group(1)}{m.group(2)}{len(beams)}{m.group(3)}")
    out += [f"{'G' if int(b[1:]) % 2 else 'B'}{b[1:]}   {b}" for b in beams]
rest = text[tail:] if tail >= 0 else ""
open(sys.argv[1], "w", encoding="cp950").write(text[:head] + "\n".join(out) + rest)
