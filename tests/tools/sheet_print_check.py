#!/usr/bin/python3
"""Measures a sheet DXF as it prints: each sheet (a closed outline on the
frame layer "圖框", or "平面圖框" on plans and frames) printed to fit its
paper, the height of every text in printed millimetres, the texts below the
least legible height, the texts that touch another text and the texts that a
line of their own drawing crosses, the texts that reach past their sheet's
frame, the fonts of the "CHINESE" text style, the DIMENSION entities and what
ezdxf's audit of the file would fix.

    sheet_print_check.py [options] FILE.dxf...

Options:
  --paper WxH        paper of the frame in mm (default 841x594, A1 landscape;
                     turned to the frame's orientation)
  --min-height MM    least printed text height (default 2.0)
  --touch MM         two texts touch when their boxes come closer than this,
                     printed (default 0.1)
  --gap MM           clear gap a line keeps from a text, printed (default 0:
                     a line counts when it enters the text's box)
  --scope drawing|sheet
                     lines checked against a text: those of the text's own
                     drawing (its block insert) and of the sheet around it
                     (default), or every line of the sheet
  --list             print every offending text: its string, layer,
                     position and what crosses or touches it
  --json             print the measures as JSON instead of tables
  --require-zero     exit 1 when a sheet has a text below the least height,
                     two texts touching or a text crossed
  --require-fonts    exit 1 when the "CHINESE" style names no font or no
                     big font (groups 3 and 4)
  --require-dimensions
                     exit 1 when a file holds no DIMENSION entity
  --require-inside   exit 1 when a text reaches past its sheet's frame (more
                     than 0.01 mm printed), lies outside every frame or
                     begins with blanks
  --margin MM        the margin a sheet keeps inside its frame, printed: a
                     text or line (but the frame layers') that comes closer
                     to the frame's outline counts as in the margin
                     (default 0: not measured)
  --require-margin   exit 1 when a text or line lies in the margin
  --require-layer LAYER
                     exit 1 when a sheet holds no text on that layer (the
                     list of spans, "摘要資訊", say); may be given again
  --require-audit    exit 1 when ezdxf's audit of a file would fix anything
                     (or finds an error it cannot fix)
  --compare A B      compare two DXF files entity by entity (blocks
                     flattened into drawing coordinates): print what only
                     one of them holds; exit 1 when they differ

Without a --require option the exit status is 0 whenever the files read.

A text outside the frame is one whose box reaches past the frame's outline;
its distance is the farthest corner's, printed. A text that lies on no
sheet (outside every frame) counts as outside too, and so does a text that
begins with blanks: readers drop or measure them each their own way (LibreCAD
drops them), so where it prints is not known.

Text boxes are estimates of how LibreCAD and txt.shx set a text: a box from
the baseline to the cap height, each character as wide as char_width() says
times the height and the width factor, placed by the text's horizontal and
vertical alignment and turned by its rotation. Drawing units are taken from
$INSUNITS (centimetres when it is not set).
"""
import argparse
import json
import math
import re
import sys
import unicodedata
from collections import Counter, defaultdict

import ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
from ezdxf.math import OCS, ConstructionArc, bulge_to_arc

# The sheet frame: the beam and column sheets' layer, and the plans' and
# frames' ("平面圖框").
FRAME_LAYERS = ("圖框", "平面圖框")
CHINESE_STYLE = "CHINESE"
EPS = 1e-9
# A text reaches past its frame when its box does by more than this, printed
# (mm).
OUTSIDE_MM = 0.01
# Millimetres per drawing unit by $INSUNITS.
UNIT_MM = {1: 25.4, 2: 304.8, 4: 1.0, 5: 10.0, 6: 1000.0, 14: 100.0}


def char_width(ch):
    """Advance of one character in text heights at width factor 1, as
    LibreCAD sets txt.shx: wide (CJK) characters 1.0, others 0.8."""
    if unicodedata.east_asian_width(ch) in ("W", "F"):
        return 1.0
    return 0.8


def text_width(text, height, width_factor=1.0):
    return sum(char_width(c) for c in text) * height * width_factor


# ---------------------------------------------------------------------------
# Geometry: a text box is an oriented rectangle (origin at its lower left,
# unit direction u along the baseline, v = u turned 90 degrees, width w,
# height h); lines are segments.


class Box:
    def __init__(self, origin, u, w, h):
        self.o = origin
        self.u = u
        self.v = (-u[1], u[0])
        self.w = w
        self.h = h

    def corners(self):
        o, u, v = self.o, self.u, self.v
        return [(o[0] + a * u[0] + b * v[0], o[1] + a * u[1] + b * v[1])
                for a, b in ((0, 0), (self.w, 0), (self.w, self.h), (0, self.h))]

    def local(self, p):
        dx, dy = p[0] - self.o[0], p[1] - self.o[1]
        return dx * self.u[0] + dy * self.u[1], dx * self.v[0] + dy * self.v[1]

    def centre(self):
        c = self.corners()
        return (c[0][0] + c[2][0]) / 2, (c[0][1] + c[2][1]) / 2

    def bounds(self):
        c = self.corners()
        xs = [p[0] for p in c]
        ys = [p[1] for p in c]
        return min(xs), min(ys), max(xs), max(ys)


def box_gap(a, b):
    """Separation of two boxes (0 when they touch or overlap), by the axes of
    both: the largest gap between their projections."""
    gap = -math.inf
    ca, cb = a.corners(), b.corners()
    for axis in (a.u, a.v, b.u, b.v):
        pa = [p[0] * axis[0] + p[1] * axis[1] for p in ca]
        pb = [p[0] * axis[0] + p[1] * axis[1] for p in cb]
        gap = max(gap, min(pb) - max(pa), min(pa) - max(pb))
    return max(gap, 0.0)


def _clip(p, q, w, h):
    """Liang-Barsky clip of the segment p-q (box coordinates) to [0,w]x[0,h]:
    the parameter range inside, or None."""
    t0, t1 = 0.0, 1.0
    dx, dy = q[0] - p[0], q[1] - p[1]
    for den, num in ((-dx, p[0]), (dx, w - p[0]), (-dy, p[1]), (dy, h - p[1])):
        if abs(den) < EPS:
            if num < 0:
                return None
            continue
        t = num / den
        if den < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
        if t0 > t1:
            return None
    return t0, t1


def _point_segment(p, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    d2 = dx * dx + dy * dy
    t = 0.0 if d2 < EPS else max(0.0, min(1.0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / d2))
    return math.hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy)


def _segments_cross(a, b, c, d):
    def side(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    return side(a, b, c) * side(a, b, d) < 0 and side(c, d, a) * side(c, d, b) < 0


def segment_clearance(box, p, q):
    """Signed clearance of the segment p-q from the box: its distance when it
    stays outside, minus the depth it reaches inside (the largest distance of
    a point of the segment from the box's edges) when it enters."""
    lp, lq = box.local(p), box.local(q)
    w, h = box.w, box.h
    clip = _clip(lp, lq, w, h)
    if clip is not None:
        t0, t1 = clip
        dx, dy = lq[0] - lp[0], lq[1] - lp[1]
        # Distance to the nearest edge along the segment: the least of four
        # linear functions of t; its largest value lies at an end of the
        # clipped range or where two of them meet.
        funcs = [(lp[0], dx), (w - lp[0], -dx), (lp[1], dy), (h - lp[1], -dy)]
        ts = [t0, t1]
        for i in range(4):
            for j in range(i + 1, 4):
                den = funcs[i][1] - funcs[j][1]
                if abs(den) > EPS:
                    t = (funcs[j][0] - funcs[i][0]) / den
                    if t0 <= t <= t1:
                        ts.append(t)
        depth = max(min(a + b * t for a, b in funcs) for t in ts)
        if depth > EPS:
            return -depth
        return 0.0
    corners = [(0, 0), (w, 0), (w, h), (0, h)]
    dist = min(_point_segment(c, lp, lq) for c in corners)
    for r in (lp, lq):
        cx, cy = min(max(r[0], 0), w), min(max(r[1], 0), h)
        dist = min(dist, math.hypot(r[0] - cx, r[1] - cy))
    for i in range(4):
        if _segments_cross(lp, lq, corners[i], corners[(i + 1) % 4]):
            return 0.0
    return dist


# ---------------------------------------------------------------------------
# Reading: every entity of model space, the contents of block inserts and
# dimensions flattened into drawing coordinates, each with the chain of
# inserts it lies in (its drawing).


class Item:
    def __init__(self, entity, path, layer):
        self.e = entity
        self.path = path
        self.layer = layer
        self.kind = entity.dxftype()
        self.handle = entity.dxf.get("handle", None) or (path[-1] if path else "?")


def layer_of(e, parent_layer):
    layer = e.dxf.get("layer", "0")
    return parent_layer if layer == "0" and parent_layer else layer


def flatten(entities, path=(), parent_layer=None, depth=0):
    for e in entities:
        kind = e.dxftype()
        layer = layer_of(e, parent_layer)
        if kind == "INSERT" and depth < 16:
            handle = e.dxf.get("handle", None) or "%s@%d" % (e.dxf.name, id(e))
            try:
                inner = list(e.virtual_entities())
            except Exception:  # a block it cannot resolve holds nothing measurable
                inner = []
            yield from flatten(inner, path + (handle,), layer, depth + 1)
        elif kind == "DIMENSION":
            yield Item(e, path, layer)
            try:
                inner = list(e.virtual_entities())
            except Exception:
                inner = []
            yield from flatten(inner, path, layer, depth + 1)
        else:
            yield Item(e, path, layer)


def segments_of(e):
    """The entity as straight segments (arcs and curves flattened)."""
    kind = e.dxftype()
    pts = []
    closed = False
    if kind == "LINE":
        return [((e.dxf.start.x, e.dxf.start.y), (e.dxf.end.x, e.dxf.end.y))]
    if kind == "LWPOLYLINE" and not OCS(e.dxf.get("extrusion", None) or (0, 0, 1)).transform:
        return _plane_lwpolyline_segments(e)
    if kind in ("LWPOLYLINE", "POLYLINE"):
        if kind == "POLYLINE" and not (e.is_2d_polyline or e.is_3d_polyline):
            return []
        segs = []
        for sub in e.virtual_entities():
            segs += segments_of(sub)
        return segs
    if kind in ("ARC", "CIRCLE", "ELLIPSE", "SPLINE"):
        try:
            pts = [(p.x, p.y) for p in e.flattening(0.01 * max(_size_hint(e), 1e-6))]
        except Exception:
            return []
        closed = kind == "CIRCLE"
    if len(pts) < 2:
        return []
    segs = list(zip(pts[:-1], pts[1:]))
    if closed:
        segs.append((pts[-1], pts[0]))
    return segs


def _plane_lwpolyline_segments(e):
    """An LWPOLYLINE in the drawing's plane as straight segments: what its
    virtual LINEs and ARCs give, without making them (a sheet holds some
    two hundred thousand)."""
    pts = e.get_points("xyb")
    if len(pts) < 2:
        return []
    if e.closed:
        pts.append(pts[0])
    segs = []
    for (x0, y0, bulge), (x1, y1, _) in zip(pts, pts[1:]):
        if bulge == 0:
            segs.append(((x0, y0), (x1, y1)))
            continue
        center, start, end, radius = bulge_to_arc((x0, y0), (x1, y1), bulge)
        if radius > 0:
            arc = ConstructionArc(center, radius, math.degrees(start), math.degrees(end))
            flat = [(p.x, p.y) for p in arc.flattening(0.01 * max(radius, 1e-6))]
            segs += list(zip(flat[:-1], flat[1:]))
    return segs


def _size_hint(e):
    r = e.dxf.get("radius", None)
    if r:
        return r
    return 1.0


def polyline_points(e):
    if e.dxftype() == "LWPOLYLINE":
        pts = [(p[0], p[1]) for p in e.get_points("xy")]
        closed = e.closed
    elif e.dxftype() == "POLYLINE":
        pts = [(v.dxf.location.x, v.dxf.location.y) for v in e.vertices]
        closed = e.is_closed
    else:
        return None, False
    return pts, closed


def frame_box(e):
    """The frame's bounds when the entity is a closed outline of four or more
    corners, else None."""
    pts, closed = polyline_points(e)
    if not pts or len(pts) < 3:
        return None
    if not closed:
        if len(pts) < 4 or math.hypot(pts[0][0] - pts[-1][0], pts[0][1] - pts[-1][1]) > 1e-6:
            return None
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    if max(xs) - min(xs) <= 0 or max(ys) - min(ys) <= 0:
        return None
    return min(xs), min(ys), max(xs), max(ys)


MTEXT_CODES = re.compile(r"\\[ACcFfHhQTWp][^;]*;|\\[LlOoKkNX]|[{}]|\\S([^;]*);")


def mtext_lines(raw):
    text = raw.replace("\\P", "\n").replace("^I", " ")
    text = MTEXT_CODES.sub(lambda m: (m.group(1) or "").replace("^", "/").replace("#", "/"), text)
    text = text.replace("\\~", " ").replace("\\\\", "\\")
    return text.split("\n")


def text_box(e):
    """The estimated box of a TEXT, ATTRIB or MTEXT as set: (box, string,
    height) or None for an empty text."""
    kind = e.dxftype()
    if kind in ("TEXT", "ATTRIB"):
        s = e.dxf.get("text", "")
        h = e.dxf.get("height", 1.0)
        wf = e.dxf.get("width", 1.0) or 1.0
        rot = math.radians(e.dxf.get("rotation", 0.0))
        halign = e.dxf.get("halign", 0)
        valign = e.dxf.get("valign", 0)
        ins = e.dxf.get("insert")
        ap = e.dxf.get("align_point", None)
        if not s.strip():
            return None
        w = text_width(s, h, wf)
        u = (math.cos(rot), math.sin(rot))
        if halign in (3, 5) and ap is not None and (halign, valign) != (0, 0):
            # Aligned and fit texts run from the insert point to the align point.
            dx, dy = ap.x - ins.x, ap.y - ins.y
            length = math.hypot(dx, dy)
            if length > EPS:
                w, u = length, (dx / length, dy / length)
            ref = (ins.x, ins.y)
            ax = 0.0
            valign = 0
        else:
            ref = (ins.x, ins.y) if (halign, valign) == (0, 0) or ap is None else (ap.x, ap.y)
            ax = {0: 0.0, 1: -w / 2, 2: -w, 4: -w / 2}.get(halign, 0.0)
        # Baseline offset from the reference point, as LibreCAD places it:
        # bottom lifts the baseline by the descender (a third of the height).
        if halign == 4:
            ay = -h / 3
        else:
            ay = {0: 0.0, 1: h / 3, 2: -h / 2, 3: -h}.get(valign, 0.0)
        v = (-u[1], u[0])
        origin = (ref[0] + ax * u[0] + ay * v[0], ref[1] + ax * u[1] + ay * v[1])
        return Box(origin, u, w, h), s, h
    if kind == "MTEXT":
        lines = [l for l in mtext_lines(e.text)]
        if not "".join(lines).strip():
            return None
        h = e.dxf.get("char_height", 1.0)
        spacing = e.dxf.get("line_spacing_factor", 1.0) or 1.0
        w = max(text_width(l, h) for l in lines)
        total = h + (len(lines) - 1) * h * 5.0 / 3.0 * spacing
        if e.dxf.hasattr("text_direction"):
            d = e.dxf.text_direction
            n = math.hypot(d.x, d.y) or 1.0
            u = (d.x / n, d.y / n)
        else:
            rot = math.radians(e.dxf.get("rotation", 0.0))
            u = (math.cos(rot), math.sin(rot))
        ap = e.dxf.get("attachment_point", 1)
        col, row = (ap - 1) % 3, (ap - 1) // 3
        ax = -w * col / 2
        ay = -total if row == 0 else (-total / 2 if row == 1 else 0.0)
        ins = e.dxf.insert
        v = (-u[1], u[0])
        origin = (ins.x + ax * u[0] + ay * v[0], ins.y + ax * u[1] + ay * v[1])
        return Box(origin, u, w, total), " / ".join(l for l in lines if l), h
    return None


# ---------------------------------------------------------------------------
# Sheets


class Sheet:
    def __init__(self, name, bounds, framed):
        self.name = name
        self.bounds = bounds
        self.framed = framed
        self.texts = []  # (item, box, string, height)
        self.lines = []  # (item, segments)
        self.dimensions = 0

    def contains(self, p, tol):
        x0, y0, x1, y1 = self.bounds
        return x0 - tol <= p[0] <= x1 + tol and y0 - tol <= p[1] <= y1 + tol


def item_point(item):
    e = item.e
    if item.kind in ("TEXT", "ATTRIB", "MTEXT"):
        b = text_box(e)
        return b[0].centre() if b else None
    if item.kind == "DIMENSION":
        p = e.dxf.get("defpoint", None)
        return (p.x, p.y) if p is not None else None
    segs = segments_of(e)
    if not segs:
        return None
    xs = [p[0] for s in segs for p in s]
    ys = [p[1] for s in segs for p in s]
    return (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2


def paper_for(frame_w, frame_h, paper):
    pw, ph = paper
    if (frame_w >= frame_h) != (pw >= ph):
        pw, ph = ph, pw
    return pw, ph


def decode_names(doc):
    """Layer names and texts as read: a DXF of before 2007 written in a
    code page that lacks a character holds it as "\\U+XXXX"."""
    for e in list(doc.entitydb.values()):
        for attr in ("layer", "text", "name"):
            value = e.dxf.get(attr, None) if e.dxf.is_supported(attr) else None
            if isinstance(value, str) and "\\U+" in value:
                e.dxf.set(attr, decode_dxf_unicode(value))
        if e.dxftype() == "MTEXT" and "\\U+" in e.text:
            e.text = decode_dxf_unicode(e.text)


def audit(doc):
    """What ezdxf's audit of the document fixes and what it finds it cannot
    fix: their counts and the first few messages."""
    auditor = doc.audit()
    messages = ["fix %s: %s" % (e.code, e.message) for e in auditor.fixes]
    messages += ["error %s: %s" % (e.code, e.message) for e in auditor.errors]
    return {"fixes": len(auditor.fixes), "errors": len(auditor.errors), "messages": messages[:20]}


def measure(path, opts):
    doc = ezdxf.readfile(path)
    decode_names(doc)
    checked = audit(doc)
    units = doc.header.get("$INSUNITS", 0)
    unit_mm = UNIT_MM.get(units, 10.0)
    items = list(flatten(doc.modelspace()))

    frames = []
    for it in items:
        if it.layer in FRAME_LAYERS and it.kind in ("LWPOLYLINE", "POLYLINE"):
            b = frame_box(it.e)
            if b:
                frames.append((it, b))
    # Outer frames only: an outline inside another (a title block) is part of it.
    outer = [f for f in frames if not any(g is not f and g[1][0] <= f[1][0] and g[1][1] <= f[1][1]
                                          and g[1][2] >= f[1][2] and g[1][3] >= f[1][3]
                                          and g[1] != f[1] for g in frames)]
    outer.sort(key=lambda f: (f[1][0], -f[1][3]))
    sheets = [Sheet("%d" % (i + 1), f[1], True) for i, f in enumerate(outer)]

    loose = Sheet("no frame", None, False)
    for it in items:
        p = item_point(it)
        if p is None:
            continue
        home = None
        for s in sheets:
            if s.contains(p, 1e-6):
                home = s
                break
        if home is None:
            home = loose
        if it.kind == "DIMENSION":
            home.dimensions += 1
        elif it.kind in ("TEXT", "ATTRIB", "MTEXT"):
            b = text_box(it.e)
            if b:
                home.texts.append((it,) + b)
        else:
            segs = segments_of(it.e)
            if segs:
                home.lines.append((it, segs))
    if loose.texts or loose.lines:
        pts = [c for t in loose.texts for c in t[1].corners()] + [p for l in loose.lines for s in l[1] for p in s]
        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        loose.bounds = (min(xs), min(ys), max(xs), max(ys))
        sheets.append(loose)

    style = doc.styles.get(CHINESE_STYLE) if doc.styles.has_entry(CHINESE_STYLE) else None
    fonts = {"style": CHINESE_STYLE if style else None,
             "font": style.dxf.get("font", "") if style else "",
             "bigfont": style.dxf.get("bigfont", "") if style else ""}
    result = {"file": path, "units_mm": unit_mm, "fonts": fonts, "audit": checked,
              "dimensions": sum(1 for it in items if it.kind == "DIMENSION"), "sheets": []}
    for s in sheets:
        result["sheets"].append(measure_sheet(s, unit_mm, opts))
    return result


def measure_sheet(s, unit_mm, opts):
    x0, y0, x1, y1 = s.bounds
    fw, fh = (x1 - x0) * unit_mm, (y1 - y0) * unit_mm
    pw, ph = paper_for(fw, fh, opts.paper)
    scale_w = fw / pw if pw else 0.0
    scale_fit = max(fw / pw, fh / ph) if pw and ph else 0.0
    # Printed millimetres per drawing unit.
    k = unit_mm / scale_fit if scale_fit > 0 else 0.0

    texts = s.texts
    small = [t for t in texts if t[3] * k < opts.min_height - 1e-9]
    faults = defaultdict(list)
    for t in small:
        faults[id(t)].append("height %.2f mm" % (t[3] * k))

    # Text against text: every pair of the sheet, sorted by x for speed.
    touch = opts.touch / k if k else 0.0
    order = sorted(range(len(texts)), key=lambda i: texts[i][1].bounds()[0])
    bounds = [texts[i][1].bounds() for i in range(len(texts))]
    overlaps = []
    for a_pos, i in enumerate(order):
        bi = bounds[i]
        for j in order[a_pos + 1:]:
            bj = bounds[j]
            if bj[0] > bi[2] + touch:
                break
            if bj[1] > bi[3] + touch or bj[3] < bi[1] - touch:
                continue
            if box_gap(texts[i][1], texts[j][1]) < touch * (1 - 1e-6):
                overlaps.append((i, j))
    overlap_pairs = Counter()
    for i, j in overlaps:
        a, b = texts[i], texts[j]
        overlap_pairs[tuple(sorted((a[0].layer, b[0].layer)))] += 1
        faults[id(a)].append('touches "%s" (%s)' % (b[2], b[0].layer))
        faults[id(b)].append('touches "%s" (%s)' % (a[2], a[0].layer))

    # Text against line: a line of the text's drawing or of the drawings
    # around it comes closer than the gap.
    gap = opts.gap / k if k else 0.0
    tol = 1e-6 * max(fw, fh, 1.0) / unit_mm
    crossed = []
    cross_pairs = Counter()
    line_bounds = []
    for it, segs in s.lines:
        xs = [p[0] for sg in segs for p in sg]
        ys = [p[1] for sg in segs for p in sg]
        line_bounds.append((min(xs), min(ys), max(xs), max(ys)))
    for t in texts:
        it, box = t[0], t[1]
        bx = box.bounds()
        by_layer = {}
        for (li, segs), lb in zip(s.lines, line_bounds):
            if lb[0] > bx[2] + gap or lb[2] < bx[0] - gap or lb[1] > bx[3] + gap or lb[3] < bx[1] - gap:
                continue
            if opts.scope == "drawing" and li.path != it.path[:len(li.path)]:
                continue
            worst = min(segment_clearance(box, p, q) for p, q in segs)
            if worst < gap - tol and (gap > 0 or worst < -tol):
                by_layer.setdefault(li.layer, []).append("%s %s (%.2f mm)" % (li.kind, li.handle, worst * k))
        if by_layer:
            crossed.append(t)
            for layer, what in sorted(by_layer.items()):
                cross_pairs[(it.layer, layer)] += 1
                faults[id(t)].append("crossed by %s: %s" % (layer, ", ".join(what[:4]) +
                                                            (" ..." if len(what) > 4 else "")))

    listing_extra = []
    # Text against the frame: how far the box reaches past the outline,
    # printed; every text of the sheet outside all frames is outside. A
    # text that begins with blanks stands where each reader puts it (some
    # drop the blanks, some measure them): it counts as outside too.
    outside = []
    for t in texts:
        raw = t[0].e.dxf.get("text", "") if t[0].kind in ("TEXT", "ATTRIB") else ""
        if raw[:1] in (" ", "\t"):
            outside.append(t)
            faults[id(t)].append("placed by leading blanks")
            continue
        if s.framed:
            reach = max(max(x0 - cx, cx - x1, y0 - cy, cy - y1) for cx, cy in t[1].corners()) * k
            if reach > OUTSIDE_MM:
                outside.append(t)
                faults[id(t)].append("outside the frame by %.2f mm" % reach)
        else:
            outside.append(t)
            faults[id(t)].append("outside every frame")

    # Texts and lines in the margin: closer to the frame's outline than the
    # margin, printed (the frame layers' own lines are the frame).
    margin = []
    if s.framed and opts.margin > 0 and k:
        inner = opts.margin / k - tol
        def in_margin(points):
            return any(min(px - x0, x1 - px, py - y0, y1 - py) < inner for px, py in points)
        for t in texts:
            if in_margin(t[1].corners()):
                margin.append(t)
                faults[id(t)].append("in the %.0f mm margin" % opts.margin)
        for it, segs in s.lines:
            if it.layer in FRAME_LAYERS:
                continue
            if in_margin([p for sg in segs for p in sg]):
                c = item_point(it)
                margin.append(it)
                listing_extra.append({"text": "", "layer": it.layer, "at": [round(c[0], 2), round(c[1], 2)],
                                      "height_mm": 0.0, "faults": ["%s %s in the %.0f mm margin" % (
                                          it.kind, it.handle, opts.margin)]})

    heights = [t[3] * k for t in texts]
    listing = []
    for t in texts:
        if id(t) in faults:
            c = t[1].centre()
            listing.append({"text": t[2], "layer": t[0].layer, "at": [round(c[0], 2), round(c[1], 2)],
                            "height_mm": round(t[3] * k, 3), "faults": faults[id(t)]})
    listing += listing_extra
    return {
        "sheet": s.name, "framed": s.framed,
        "frame": [round(v, 3) for v in s.bounds], "frame_mm": [round(fw, 1), round(fh, 1)],
        "paper_mm": [pw, ph], "scale_width": round(scale_w, 2), "scale_fit": round(scale_fit, 2),
        "texts": len(texts), "min_height_mm": round(min(heights), 3) if heights else None,
        "max_height_mm": round(max(heights), 3) if heights else None,
        "small": len(small), "overlaps": len(overlaps), "crossed": len(crossed), "outside": len(outside),
        "margin": len(margin), "dimensions": s.dimensions,
        "heights_by_layer": {layer: round(min(t[3] * k for t in texts if t[0].layer == layer), 3)
                             for layer in sorted({t[0].layer for t in texts})},
        "overlap_pairs": [[a, b, n] for (a, b), n in overlap_pairs.most_common()],
        "cross_pairs": [[a, b, n] for (a, b), n in cross_pairs.most_common()],
        "offenders": listing,
    }


def print_tables(results, opts):
    for r in results:
        f = r["fonts"]
        print("%s: style %s font %r bigfont %r, DIMENSION entities %d, audit: %d fixes, %d errors" % (
            r["file"], f["style"] or "(no CHINESE style)", f["font"], f["bigfont"], r["dimensions"],
            r["audit"]["fixes"], r["audit"]["errors"]))
        if opts.list:
            for m in r["audit"]["messages"]:
                print("    audit %s" % m)
        print("  %-8s %-17s %-9s %-9s %6s %8s %6s %8s %8s %8s" % (
            "sheet", "frame mm", "1:width", "1:fit", "texts", "min mm", "<%.1f" % opts.min_height,
            "overlaps", "crossed", "outside"))
        for s in r["sheets"]:
            print("  %-8s %-17s %-9.2f %-9.2f %6d %8s %6d %8d %8d %8d" % (
                s["sheet"], "%.0fx%.0f" % tuple(s["frame_mm"]), s["scale_width"], s["scale_fit"], s["texts"],
                "%.2f" % s["min_height_mm"] if s["min_height_mm"] is not None else "-",
                s["small"], s["overlaps"], s["crossed"], s["outside"]))
        for s in r["sheets"]:
            if s["cross_pairs"]:
                print("  sheet %s crossings (text layer <- line layer: texts):" % s["sheet"])
                for a, b, n in s["cross_pairs"][:opts.top]:
                    print("    %-22s <- %-22s %d" % (a, b, n))
            if s["overlap_pairs"]:
                print("  sheet %s overlaps (layer / layer: pairs):" % s["sheet"])
                for a, b, n in s["overlap_pairs"][:opts.top]:
                    print("    %-22s /  %-22s %d" % (a, b, n))
            if opts.list:
                for o in s["offenders"]:
                    print("    \"%s\" [%s] at (%g, %g) %.2f mm: %s" % (o["text"], o["layer"], o["at"][0], o["at"][1],
                                                                o["height_mm"], "; ".join(o["faults"])))


def summary(results):
    sheets = [s for r in results for s in r["sheets"]]
    return {"files": len(results), "sheets": len(sheets), "texts": sum(s["texts"] for s in sheets),
            "small": sum(s["small"] for s in sheets), "overlaps": sum(s["overlaps"] for s in sheets),
            "crossed": sum(s["crossed"] for s in sheets), "outside": sum(s["outside"] for s in sheets),
            "margin": sum(s["margin"] for s in sheets),
            "unframed": sum(1 for s in sheets if not s["framed"]),
            "audit_fixes": sum(r["audit"]["fixes"] + r["audit"]["errors"] for r in results),
            "dimensions": sum(r["dimensions"] for r in results),
            "fonts_named": sum(1 for r in results if r["fonts"]["font"] and r["fonts"]["bigfont"])}


def _r(v):
    return round(v, 3) + 0.0


def entity_record(item):
    """What an entity draws, in drawing coordinates: its kind, layer and
    geometry (rounded to 0.001), its text and text attributes."""
    e, kind = item.e, item.kind
    rec = []
    if kind == "LINE":
        rec += sorted([(_r(e.dxf.start.x), _r(e.dxf.start.y)), (_r(e.dxf.end.x), _r(e.dxf.end.y))])
    elif kind in ("LWPOLYLINE", "POLYLINE"):
        pts, closed = polyline_points(e)
        rec += [closed] + [(_r(x), _r(y)) for x, y in pts]
    elif kind in ("CIRCLE", "ARC"):
        c = e.dxf.center
        rec += [_r(c.x), _r(c.y), _r(e.dxf.radius), _r(e.dxf.get("start_angle", 0)), _r(e.dxf.get("end_angle", 0))]
    elif kind in ("TEXT", "ATTRIB", "MTEXT"):
        b = text_box(e)
        rec += [b[1] if b else "", [(_r(x), _r(y)) for x, y in b[0].corners()] if b else None,
                _r(b[2]) if b else None, e.dxf.get("style", "")]
    elif kind == "DIMENSION":
        p = e.dxf.get("defpoint", None)
        rec += [e.dxf.get("dimstyle", ""), (_r(p.x), _r(p.y)) if p is not None else None]
    elif kind == "SOLID":
        rec += [(_r(e.dxf.get(v).x), _r(e.dxf.get(v).y)) for v in ("vtx0", "vtx1", "vtx2", "vtx3") if e.dxf.hasattr(v)]
    return kind, item.layer, repr(rec)


def compare(path_a, path_b, limit):
    """Compares two DXF files entity by entity (blocks flattened): prints the
    entities only one of them holds, by kind and layer and the first few of
    each side, and returns their number."""
    sides = []
    for path in (path_a, path_b):
        doc = ezdxf.readfile(path)
        decode_names(doc)
        sides.append(Counter(entity_record(it) for it in flatten(doc.modelspace())))
    only_a, only_b = sides[0] - sides[1], sides[1] - sides[0]
    for name, only in ((path_a, only_a), (path_b, only_b)):
        if not only:
            continue
        kinds = Counter()
        for rec, n in only.items():
            kinds[rec[:2]] += n
        print("only in %s: %d entities: %s" % (name, sum(only.values()),
                                                ", ".join("%s %s %d" % (k[0], k[1], n) for k, n in kinds.most_common())))
        for rec in sorted(only)[:limit]:
            print("    %s %s %s" % rec)
    print("%s and %s: %d entities alike, %d differ" % (path_a, path_b, sum((sides[0] & sides[1]).values()),
                                                    sum(only_a.values()) + sum(only_b.values())))
    return sum(only_a.values()) + sum(only_b.values())


def parse_paper(text):
    m = re.match(r"^\s*(\d+(?:\.\d+)?)\s*[xX]\s*(\d+(?:\.\d+)?)\s*$", text)
    if not m or float(m.group(1)) <= 0 or float(m.group(2)) <= 0:
        raise argparse.ArgumentTypeError("paper must be WxH in mm, e.g. 841x594")
    return float(m.group(1)), float(m.group(2))


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("files", nargs="+")
    ap.add_argument("--paper", type=parse_paper, default=(841.0, 594.0))
    ap.add_argument("--min-height", type=float, default=2.0)
    ap.add_argument("--touch", type=float, default=0.1)
    ap.add_argument("--gap", type=float, default=0.0)
    ap.add_argument("--scope", choices=("drawing", "sheet"), default="drawing")
    ap.add_argument("--top", type=int, default=15, help="layer pairs printed per sheet")
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--json", action="store_true")
    ap.add_argument("--require-zero", action="store_true")
    ap.add_argument("--require-fonts", action="store_true")
    ap.add_argument("--require-dimensions", action="store_true")
    ap.add_argument("--require-inside", action="store_true")
    ap.add_argument("--require-audit", action="store_true")
    ap.add_argument("--margin", type=float, default=0.0)
    ap.add_argument("--require-margin", action="store_true")
    ap.add_argument("--require-layer", action="append", default=[])
    ap.add_argument("--compare", action="store_true")
    opts = ap.parse_args(argv)
    if opts.compare:
        if len(opts.files) != 2:
            ap.error("--compare takes two files")
        try:
            return 1 if compare(opts.files[0], opts.files[1], opts.top) else 0
        except (IOError, ezdxf.DXFError) as err:
            print("cannot read: %s" % err, file=sys.stderr)
            return 2

    results = []
    for path in opts.files:
        try:
            results.append(measure(path, opts))
        except (IOError, ezdxf.DXFError) as err:
            print("%s: cannot read: %s" % (path, err), file=sys.stderr)
            return 2
    total = summary(results)
    if opts.json:
        json.dump({"files": results, "summary": total}, sys.stdout, ensure_ascii=False, indent=1)
        print()
    else:
        print_tables(results, opts)
        print("summary: files %(files)d sheets %(sheets)d (unframed %(unframed)d) texts %(texts)d "
              "small %(small)d overlaps %(overlaps)d crossed %(crossed)d outside %(outside)d margin %(margin)d "
              "dimensions %(dimensions)d fonts named %(fonts_named)d audit fixes %(audit_fixes)d" % total)
    status = 0
    if opts.require_zero and (total["small"] or total["overlaps"] or total["crossed"]):
        print("FAIL: texts below %.1f mm, touching or crossed" % opts.min_height, file=sys.stderr)
        status = 1
    if opts.require_fonts and total["fonts_named"] < len(results):
        print("FAIL: the %s style names no font or big font" % CHINESE_STYLE, file=sys.stderr)
        status = 1
    if opts.require_dimensions and any(r["dimensions"] == 0 for r in results):
        print("FAIL: no DIMENSION entity", file=sys.stderr)
        status = 1
    if opts.require_inside and total["outside"]:
        print("FAIL: %d texts outside the frame" % total["outside"], file=sys.stderr)
        status = 1
    if opts.require_margin and total["margin"]:
        print("FAIL: %d texts or lines in the %g mm margin" % (total["margin"], opts.margin), file=sys.stderr)
        status = 1
    for layer in opts.require_layer:
        bare = [(r["file"], sh["sheet"]) for r in results for sh in r["sheets"]
                if layer not in sh["heights_by_layer"]]
        if bare:
            print("FAIL: %d sheets hold no text on layer %s: %s" % (
                len(bare), layer, ", ".join("%s sheet %s" % b for b in bare[:5])), file=sys.stderr)
            status = 1
    if opts.require_audit and total["audit_fixes"]:
        for r in results:
            if r["audit"]["fixes"] or r["audit"]["errors"]:
                print("FAIL: %s: the audit fixes %d, finds %d errors: %s" % (
                    r["file"], r["audit"]["fixes"], r["audit"]["errors"], "; ".join(r["audit"]["messages"][:3])),
                    file=sys.stderr)
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
