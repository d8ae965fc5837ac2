#!/usr/bin/python3
# Prints the texts (TEXT and MTEXT) on one layer of DXF files, one a line,
# from the model space and every block, read by ezdxf.
# Usage: dxf_layer_texts.py LAYER FILE...
import sys

import ezdxf

layer = sys.argv[1]
for path in sys.argv[2:]:
    doc = ezdxf.readfile(path)
    spaces = [doc.modelspace()] + [b for b in doc.blocks if not b.name.startswith("*")]
    for space in spaces:
        for e in space:
            if e.dxf.layer != layer:
                continue
            if e.dxftype() == "TEXT":
                print(e.dxf.text)
            elif e.dxftype() == "MTEXT":
                print(e.text)
