#!/usr/bin/python3
# Writes the DXF of the import's end-to-end test with ezdxf: a point, a line,
# a closed polyline of four vertices, a circle, an arc, an elliptic arc, a
# cubic spline without weights and a rational quadratic one (a quarter
# circle of radius 100), a text and a multi-line text, and the block "PAIR"
# of a line and a circle, placed once (the insert is no kind the import
# takes).
# Usage: /usr/bin/python3 dxf_import_fixture.py OUT.dxf
import math
import sys

import ezdxf

doc = ezdxf.new("R2000")
msp = doc.modelspace()
pair = doc.blocks.new("PAIR")
pair.add_line((0, 0), (50, 0))
pair.add_circle((25, 0), 10)
msp.add_point((10, 20, 0))
msp.add_line((0, 0), (100, 0))
msp.add_lwpolyline([(0, 0), (100, 0), (100, 50), (0, 50)], close=True)
msp.add_circle((200, 0), 30)
msp.add_arc((300, 0), 40, 0, 90)
msp.add_ellipse((400, 0), major_axis=(60, 0), ratio=0.5, start_param=0, end_param=math.pi / 2)
msp.add_open_spline([(0, 100), (50, 150), (100, 100), (150, 150), (200, 100)], degree=3,
                    knots=[0, 0, 0, 0, 1, 2, 2, 2, 2])
msp.add_rational_spline([(100, 0), (100, 100), (0, 100)], [1, math.sqrt(0.5), 1], degree=2,
                        knots=[0, 0, 0, 1, 1, 1])
msp.add_text("二樓 2F", dxfattribs={"height": 30, "insert": (0, 300)})
msp.add_mtext("line one\\Pline two", dxfattribs={"char_height": 20, "insert": (0, 400)})
msp.add_blockref("PAIR", (500, 500))
doc.saveas(sys.argv[1])
