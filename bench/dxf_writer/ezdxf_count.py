#!/usr/bin/python3
# Reads a DXF file with ezdxf and prints its version, code page, the number
# of model-space entities of each type, of Chinese texts and of blocks of
# its own; exits 1 when they are not the benchmark's (dxf_writer_bench.cpp).
# Usage: /usr/bin/python3 ezdxf_count.py FILE.dxf
import collections
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
msp = doc.modelspace()
counts = collections.Counter(e.dxftype() for e in msp)
chinese = sum(1 for t in msp.query("TEXT") if any(ord(c) > 0x2e80 for c in t.dxf.text))
blocks = [b for b in doc.blocks if not b.name.startswith("*")]
block_entities = sum(len(b) for b in blocks)
print("version %s codepage %s" % (doc.dxfversion, doc.header.get("$DWGCODEPAGE")))
print("entities %d %s" % (len(msp), dict(sorted(counts.items()))))
print("chinese texts %d, blocks %d with %d entities" % (chinese, len(blocks), block_entities))
expected = {"LINE": 400000, "LWPOLYLINE": 200000, "TEXT": 300000, "INSERT": 100000}
ok = dict(counts) == expected and chinese == 150000 and len(blocks) == 1000 and block_entities == 5000
print("counts as written" if ok else "COUNTS DIFFER")
sys.exit(0 if ok else 1)
