#!/usr/bin/python3
# Reads a DXF file with ezdxf, as the import's reference: prints the seconds
# the read took and the model-space entities and blocks found.
# Usage: /usr/bin/python3 ezdxf_read.py FILE.dxf
import sys
import time

import ezdxf

t0 = time.process_time()
w0 = time.perf_counter()
doc = ezdxf.readfile(sys.argv[1])
cpu = time.process_time() - t0
wall = time.perf_counter() - w0
msp = doc.modelspace()
blocks = [b for b in doc.blocks if not b.name.startswith("*")]
print("ezdxf read %.2f s CPU, %.2f s wall: %d entities, %d blocks" % (cpu, wall, len(msp), len(blocks)))
