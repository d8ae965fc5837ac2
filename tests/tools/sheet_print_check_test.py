#!/usr/bin/python3
"""The sheet print checker on small sheets written here with ezdxf, whose
faults are known by construction. Each sheet is an A1 frame at 1:50 in
centimetres (4205 x 2970 cm), so 1 cm of drawing prints 0.2 mm and a text
12.5 cm high prints 2.5 mm; a text "ABC" is 3 x 0.8 x 12.5 = 30 cm wide.

    sheet_print_check_test.py
"""
import contextlib
import io
import json
import os
import sys
import tempfile

import ezdxf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sheet_print_check as spc  # noqa: E402

H = 12.5
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def new_doc(frame=True, x0=0.0):
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 5
    doc.layers.new("圖框")
    if frame:
        doc.modelspace().add_lwpolyline([(x0, 0), (x0 + 4205, 0), (x0 + 4205, 2970), (x0, 2970), (x0, 0)],
                                        dxfattribs={"layer": "圖框"})
    return doc


def text(layout, s, x, y, h=H, layer="T", **attribs):
    attribs.update({"height": h, "layer": layer, "insert": (x, y)})
    t = layout.add_text(s, dxfattribs=attribs)
    return t


def line(layout, a, b, layer="L"):
    return layout.add_line(a, b, dxfattribs={"layer": layer})


def run(doc, *args):
    """The checker's JSON on the document, its exit status and its text."""
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "sheet.dxf")
        doc.saveas(path)
        out = io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
            status = spc.main([path, "--json"] + list(args))
        data = json.loads(out.getvalue())
        out = io.StringIO()
        with contextlib.redirect_stdout(out), contextlib.redirect_stderr(io.StringIO()):
            spc.main([path, "--list"] + list(args))
        return data, status, out.getvalue()


def counts(data):
    return [(s["small"], s["overlaps"], s["crossed"]) for s in data["files"][0]["sheets"]]


def offenders(data):
    return sorted(o["text"] for s in data["files"][0]["sheets"] for o in s["offenders"])


# The basic sheet: "ABC" crossed by a line through its middle, "DEF" and
# "GHI" overlapping, "JKL" clean with a line 5 cm (1 mm printed) under its
# baseline.
def basic(layout):
    text(layout, "ABC", 100, 100)
    line(layout, (90, 106), (140, 106))
    text(layout, "DEF", 100, 300)
    text(layout, "GHI", 125, 305)
    text(layout, "JKL", 100, 500)
    line(layout, (90, 495), (140, 495))


doc = new_doc()
basic(doc.modelspace())
data, status, listing = run(doc)
sheet = data["files"][0]["sheets"][0]
check(counts(data) == [(0, 1, 1)], "basic sheet: (small, overlaps, crossed) %s" % counts(data))
check(sheet["scale_fit"] == 50 and sheet["scale_width"] == 50, "scale %s" % sheet)
check(abs(sheet["min_height_mm"] - 2.5) < 1e-9, "printed height %s" % sheet["min_height_mm"])
check(offenders(data) == ["ABC", "DEF", "GHI"], "offenders %s" % offenders(data))
check(sheet["cross_pairs"] == [["T", "L", 1]] and sheet["overlap_pairs"] == [["T", "T", 1]],
      "layer pairs %s %s" % (sheet["cross_pairs"], sheet["overlap_pairs"]))
check(status == 0, "exit status without --require-zero: %d" % status)
check('"ABC" [T] at (115, 106.25) 2.50 mm: crossed by L: LINE' in listing and 'touches "GHI" (T)' in listing
      and "JKL" not in listing, "listing:\n" + listing)
check(run(doc, "--require-zero")[1] == 1, "--require-zero passes a struck sheet")
# A clear gap of 1.5 mm catches the line 1 mm under "JKL"; one of 0.5 mm not.
check(counts(run(doc, "--gap", "1.5")[0]) == [(0, 1, 2)], "gap 1.5 mm: %s" % counts(run(doc, "--gap", "1.5")[0]))
check(counts(run(doc, "--gap", "0.5")[0]) == [(0, 1, 1)], "gap 0.5 mm")
# On A3 the same frame prints at 1:100: every text 1.25 mm.
check(counts(run(doc, "--paper", "420x297")[0]) == [(4, 1, 1)], "A3: %s" % counts(run(doc, "--paper", "420x297")[0]))

# The same drawing in a block, inserted turned by 90 degrees and scaled by 2
# inside the frame, beside a second block whose line runs through "ABC"'s
# place: the first drawing's faults only, unless the whole sheet is the scope.
doc = new_doc()
block = doc.blocks.new("D1")
basic(block)
other = doc.blocks.new("D2")
# "ABC" at (100, 100)-(130, 112.5) in D1, turned and doubled, lies at x
# 1775..1800, y 1200..1260 on the sheet; D2's line at x 1790 runs through it.
line(other, (1790, 1150), (1790, 1300), layer="M")
doc.modelspace().add_blockref("D1", (2000, 1000), dxfattribs={"rotation": 90, "xscale": 2, "yscale": 2})
doc.modelspace().add_blockref("D2", (0, 0))
data = run(doc)[0]
sheet = data["files"][0]["sheets"][0]
check(counts(data) == [(0, 1, 1)] and sheet["cross_pairs"] == [["T", "L", 1]],
      "block: %s %s" % (counts(data), sheet["cross_pairs"]))
check(abs(sheet["min_height_mm"] - 5.0) < 1e-9, "block scaled by 2: %s mm" % sheet["min_height_mm"])
data = run(doc, "--scope", "sheet")[0]
check(counts(data) == [(0, 1, 1)] and ["T", "M", 1] in data["files"][0]["sheets"][0]["cross_pairs"],
      "scope sheet: %s" % data["files"][0]["sheets"][0]["cross_pairs"])

# Alignment, rotation and width factor: each text's box from its alignment
# point; a line just off the box is clear, one just inside it crosses.
cases = [
    # (attributes, align point, line inside the box, line beside it)
    ({"halign": 1}, (300, 100), ((286, 90), (286, 120)), ((284, 90), (284, 120))),        # centre: x 285..315
    ({"halign": 2}, (300, 100), ((271, 90), (271, 120)), ((269, 90), (269, 120))),        # right: x 270..300
    ({"valign": 3}, (300, 100), ((290, 89), (340, 89)), ((290, 87), (340, 87))),          # top: y 87.5..100
    ({"valign": 2}, (300, 100), ((290, 94), (340, 94)), ((290, 93), (340, 93))),          # middle: y 93.75..106.25
    ({"valign": 1}, (300, 100), ((290, 105), (340, 105)), ((290, 104), (340, 104))),      # bottom: y 104.17..116.67
    ({"rotation": 90}, None, ((95, 110), (90, 110)), ((101, 110), (104, 110))),            # up: x 87.5..100
    ({"width": 0.5}, None, ((114, 90), (114, 120)), ((116, 90), (116, 120))),             # narrow: x 100..115
]
for attribs, align, inside, beside in cases:
    for seg, expected in ((inside, 1), (beside, 0)):
        doc = new_doc()
        msp = doc.modelspace()
        attribs = dict(attribs)
        t = text(msp, "ABC", 100, 100, **attribs)
        if align:
            t.dxf.align_point = align
        line(msp, *seg)
        got = counts(run(doc)[0])[0][2]
        check(got == expected, "%s line %s: crossed %d, expected %d" % (attribs, seg, got, expected))

# Touching: boxes 0.05 mm apart touch, 0.2 mm apart do not; MTEXT measured.
for gap_cm, expected in ((0.25, 1), (1.0, 0)):
    doc = new_doc()
    msp = doc.modelspace()
    text(msp, "ABC", 100, 100)
    text(msp, "DEF", 130 + gap_cm, 100)
    check(counts(run(doc)[0]) == [(0, expected, 0)], "texts %g cm apart: %s" % (gap_cm, counts(run(doc)[0])))
doc = new_doc()
msp = doc.modelspace()
msp.add_mtext("AB\\PCD", dxfattribs={"char_height": H, "insert": (100, 200), "attachment_point": 7, "layer": "T"})
line(msp, (90, 215), (140, 215))  # between the two lines: 200..212.5 and 220.8..233.3, counted as one box
check(counts(run(doc)[0]) == [(0, 0, 1)], "mtext: %s" % counts(run(doc)[0]))

# Small texts: 0.4 cm prints 0.08 mm.
doc = new_doc()
text(doc.modelspace(), "ABC", 100, 100, h=0.4)
text(doc.modelspace(), "DEF", 100, 300, h=10.0)
data = run(doc)[0]
check(counts(data) == [(1, 0, 0)] and data["files"][0]["sheets"][0]["min_height_mm"] == 0.08,
      "small: %s" % data["files"][0]["sheets"])

# Two frames side by side: two sheets, each text on its own; a text outside
# every frame falls on an unframed sheet.
doc = new_doc()
msp = doc.modelspace()
msp.add_lwpolyline([(5000, 0), (9205, 0), (9205, 2970), (5000, 2970)], close=True, dxfattribs={"layer": "圖框"})
basic(msp)
text(msp, "XYZ", 5100, 100, h=0.4)
text(msp, "OUT", 100, -500)
data = run(doc)[0]
names = [s["sheet"] for s in data["files"][0]["sheets"]]
check(names == ["1", "2", "no frame"] and counts(data) == [(0, 1, 1), (1, 0, 0), (0, 0, 0)],
      "two frames: %s %s" % (names, counts(data)))
check(data["summary"]["unframed"] == 1, "unframed %s" % data["summary"])

# Fonts and dimensions: the CHINESE style's font and big font, a DIMENSION
# entity counted and its text measured on the dimension's layer.
doc = new_doc()
data, status, _ = run(doc, "--require-fonts", "--require-dimensions")
check(status == 1 and data["summary"]["fonts_named"] == 0 and data["summary"]["dimensions"] == 0,
      "no fonts, no dimensions: %d %s" % (status, data["summary"]))
doc.styles.new("CHINESE", dxfattribs={"font": "txt.shx", "bigfont": "chineset.shx"})
doc.dimstyles.new("BeamRebarDim", dxfattribs={"dimtxt": H, "dimasz": H, "dimgap": 0.2 * H, "dimexe": 0.1,
                                               "dimexo": 0.1})
dim = doc.modelspace().add_linear_dim(base=(100, 150), p1=(100, 100), p2=(400, 100), dimstyle="BeamRebarDim",
                                      dxfattribs={"layer": "DIM"})
dim.render()
data, status, _ = run(doc, "--require-fonts", "--require-dimensions", "--require-zero")
f = data["files"][0]
check(status == 0 and f["fonts"] == {"style": "CHINESE", "font": "txt.shx", "bigfont": "chineset.shx"}
      and f["dimensions"] == 1, "fonts and dimension: %d %s" % (status, f))
check(f["sheets"][0]["texts"] == 1 and f["sheets"][0]["heights_by_layer"] == {"DIM": 2.5},
      "dimension text: %s" % f["sheets"][0])

# Outside the frame (0..4205 x 0..2970 at 1:50, 1 mm printed = 5 cm): a
# text's box reaching past the outline by its farthest corner, printed; a
# text that begins with blanks (readers place it each their own way) and a
# text on no sheet count too.
cases = [
    # (text, x, y, attributes, outside, printed reach in the listing)
    ("ABC", 4180, 100, {}, True, "by 1.00 mm"),                            # x 4180..4210 (0.8 x 3 x 12.5 = 30)
    ("ABC", 4175, 100, {}, False, None),                                    # ends on the outline
    ("ABC", 4205, 100, {"halign": 2}, False, None),                         # right-aligned on the outline
    ("ABC", 4215, 100, {"halign": 2}, True, "by 2.00 mm"),                  # 10 cm past it
    ("ABC", 100, 2960, {}, True, "by 0.50 mm"),                             # top at 2972.5
    ("ABC", 100, 2960, {"valign": 3}, False, None),                         # hangs from 2960
    ("ABC", 10, 100, {"rotation": 90}, True, "by 0.50 mm"),                 # x -2.5..10
    ("   ABC", 100, 100, {}, True, "placed by leading blanks"),
    ("   ABC", 4000, 100, {"halign": 2}, True, "placed by leading blanks"),
]
for s_text, x, y, attribs, expected, fault in cases:
    doc = new_doc()
    msp = doc.modelspace()
    attribs = dict(attribs)
    t = text(msp, s_text, x, y, **attribs)
    if attribs.get("halign") or attribs.get("valign"):
        t.dxf.align_point = (x, y)
    data, status, listing = run(doc, "--require-inside")
    sheet = data["files"][0]["sheets"][0]
    check(sheet["outside"] == (1 if expected else 0) and status == (1 if expected else 0)
          and data["summary"]["outside"] == sheet["outside"],
          "%r at (%g, %g) %s: outside %d, exit %d" % (s_text, x, y, attribs, sheet["outside"], status))
    if fault:
        check(fault in listing, "%r %s: listing %s" % (s_text, attribs, listing))
# A text outside every frame; without --require-inside the exit stays 0.
doc = new_doc()
text(doc.modelspace(), "ABC", 100, 100)
text(doc.modelspace(), "OUT", 100, -500)
data, status, listing = run(doc)
check(status == 0 and data["summary"]["outside"] == 1 and "outside every frame" in listing,
      "outside every frame: %d %s" % (status, data["summary"]))

# The audit: a file ezdxf writes has nothing to fix; a dictionary whose
# owner is no object is fixed, and --require-audit fails on it.
doc = new_doc()
data, status, _ = run(doc, "--require-audit")
check(status == 0 and data["files"][0]["audit"]["fixes"] == 0 and data["summary"]["audit_fixes"] == 0,
      "clean audit: %d %s" % (status, data["files"][0]["audit"]))
doc.rootdict.get_required_dict("VORN_TEST").dxf.owner = "ABCDEF"
data, status, listing = run(doc, "--require-audit")
audited = data["files"][0]["audit"]
check(status == 1 and audited["fixes"] == 1 and "invalid owner handle" in audited["messages"][0]
      and "audit fix 202" in listing, "owner fixed by the audit: %d %s" % (status, audited))
check(run(doc)[1] == 0, "an audit fix fails only with --require-audit")

# The margin (10 mm printed = 50 cm at 1:50): a text or line closer to the
# frame's outline is in it, the frame's own lines are not; a sheet without
# a text on a layer asked for fails --require-layer.
cases = [
    # (what, inside the margin)
    (lambda m: text(m, "ABC", 60, 100), False),            # 60 cm from the left edge
    (lambda m: text(m, "ABC", 40, 100), True),             # 40 cm
    (lambda m: text(m, "ABC", 100, 2920, valign=3), False),  # hangs from 50 cm under the top
    (lambda m: line(m, (100, 100), (4160, 100)), True),    # ends 45 cm from the right edge
    (lambda m: line(m, (100, 100), (4155, 100)), False),   # 50 cm: on the margin's line
]
for n, (draw, expected) in enumerate(cases):
    doc = new_doc()
    t = draw(doc.modelspace())
    if t.dxftype() == "TEXT" and t.dxf.get("valign", 0):
        t.dxf.align_point = t.dxf.insert
    data, status, listing = run(doc, "--margin", "10", "--require-margin")
    check(data["summary"]["margin"] == (1 if expected else 0) and status == (1 if expected else 0),
          "margin case %d: %d in the margin, exit %d" % (n, data["summary"]["margin"], status))
doc = new_doc()
text(doc.modelspace(), "ABC", 100, 100, layer="LIST")
check(run(doc, "--require-layer", "LIST")[1] == 0 and run(doc, "--require-layer", "OTHER")[1] == 1,
      "--require-layer: a sheet with or without a text on the layer")

if failures:
    print("%d failures" % len(failures))
    sys.exit(1)
print("OK")
