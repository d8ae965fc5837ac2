#!/usr/bin/python3
"""Linear-elastic 3-D frame analysis of the demo building, written as an S3D
exchange file (demo.s3d) that VORN_TALM reads with "Open_QUBEX_Model".

    /usr/bin/python3 examples/demo/analyze_demo.py [demo.e2k [demo.s3d]]

Needs only Debian's python3-numpy.

What it models
  - Every column and beam of the ETABS text model as a straight 3-D frame
    element between its joints (Euler-Bernoulli, small displacements), with
    the section's area, both second moments and torsion constant of its
    rectangle (a circle as the square of its second moment), multiplied by
    the section's property modifiers (AMOD, I2MOD, I3MOD, JMOD); E and
    Poisson's ratio of its material. A beam is split at every joint lying on
    it (a secondary beam's end on a girder), so the beams frame into each
    other; member forces are reported per ETABS member.
  - Joints on the base level fixed in all six directions.
  - DL: the frames' self weight (unit weight x area) and, on every floor area,
    its slab's self weight and its DL area loads; LL: the LL area loads. Each
    floor area is cut by the beams lying in it into rectangular panels, and
    each panel hands its load to its four edges by the 45-degree lines
    (triangles on the short sides, trapezoids on the long sides), spread
    evenly along the edge's beams.
  - EQX, EQY: the static UBC 97 lateral force of the model's SEISMIC lines
    (Ct, soil SD with Z, I, R; Ca and Cv of UBC Table 16-Q/R for SD):
    T = Ct hn^(3/4) (hn in feet), V = Cv I W / (R T) within
    [0.11 Ca I W, 2.5 Ca I W / R], Ft = 0.07 T V when T > 0.7 s, and
    Fx = (V - Ft) wx hx / sum(wi hi) (+ Ft at the top), with W and wx the
    story weights of DL + 0.5 LL (the model's mass source). Each story's
    force is shared evenly by the story's column tops.

What it neglects
  - Walls and slabs as stiffness (no rigid diaphragm, no wall panels): the
    frame alone carries every load, so the columns next to the demo's walls
    carry more than they would.
  - Rigid end zones, end offsets, insertion points and end releases.
  - Accidental eccentricity, P-delta, cracking beyond the modifiers,
    dynamic (response spectrum) analysis and any other load case.

Output: story-forces.txt beside the S3D file (each seismic case's story forces
as applied, tf, for "UShear_Setting story_forces=..."), and the S3D file's load combinations (the model's COMBn, all linear),
and the forces of every beam at 9 stations (ends and eighths) and of every
column at 3 stations (bottom, middle, top), in the model's units (TON, M),
with the analysis programs' sign convention: forces on the positive face of
the part at the I side, in the local axes (1 from I to J; a beam's 2 up; a
column's 2 along global X, 3 along global Y): P tension positive, M3
positive in sagging.
"""
import math
import os
import re
import shlex
import sys

import numpy as np

BEAM_STATIONS = 9
COLUMN_STATIONS = 3


def read_e2k(path):
    model = {"stories": [], "points": {}, "lines": {}, "assigns": [], "sections": {}, "modifiers": {},
             "materials": {}, "areas": {}, "area_assigns": {}, "shells": {}, "loadcases": {}, "seismic": {},
             "area_loads": [], "combos": {}, "combo_order": [], "units": None}
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("$"):
                continue
            t = shlex.split(line, posix=True)
            key = t[0]
            kv = {t[i]: t[i + 1] for i in range(len(t) - 1)}
            if key == "UNITS":
                model["units"] = (t[1], t[2])
            elif key == "STORY":
                model["stories"].append((t[1], float(kv.get("HEIGHT", 0.0)), kv.get("ELEV")))
            elif key == "POINT":
                model["points"][t[1]] = (float(t[2]), float(t[3]))
            elif key == "LINE":
                model["lines"][t[1]] = (t[2], t[3], t[4])
            elif key == "LINEASSIGN":
                model["assigns"].append((t[1], t[2], kv["SECTION"]))
            elif key == "FRAMESECTION" and "SHAPE" in kv and kv["SHAPE"].upper() == "CIRCLE":
                # a circle as the square of its second moment of area
                side = float(kv["D"]) * (3.0 * math.pi / 16.0) ** 0.25
                model["sections"][t[1]] = (kv["MATERIAL"], side, side)
            elif key == "FRAMESECTION" and "SHAPE" in kv:
                model["sections"][t[1]] = (kv["MATERIAL"], float(kv["B"]), float(kv["D"]))
            elif key == "FRAMESECTION" and "I3MOD" in kv:
                model["modifiers"][t[1]] = {k: float(kv[k]) for k in ("AMOD", "I2MOD", "I3MOD", "JMOD")}
            elif key == "MATERIAL" and "E" in kv:
                model["materials"][t[1]] = (float(kv["E"]), float(kv["U"]), float(kv["W"]))
            elif key == "SHELLPROP":
                model["shells"][t[1]] = (kv["MATERIAL"], float(kv["TM"]))
            elif key == "AREA" and t[2] == "FLOOR":
                n = int(t[3])
                model["areas"][t[1]] = t[4:4 + n]
            elif key == "AREAASSIGN":
                model["area_assigns"][(t[1], t[2])] = kv.get("SECTION")
            elif key == "LOADCASE":
                model["loadcases"][t[1]] = (kv["TYPE"], float(kv.get("SELFWEIGHT", 0)))
            elif key == "SEISMIC":
                model["seismic"][t[1]] = {k: kv[k] for k in ("DIR", "CT", "Z", "I", "R", "SOIL")}
            elif key == "AREALOAD":
                model["area_loads"].append((t[1], t[2], kv["LC"], float(kv["FVAL"])))
            elif key == "COMBO" and "LOAD" in kv:
                model["combos"][t[1]].append((kv["LOAD"], float(kv["SF"])))
            elif key == "COMBO":
                if kv.get("TYPE", "ADD") != "ADD":
                    raise SystemExit(f"combination {t[1]}: only linear (ADD) combinations are written")
                model["combos"][t[1]] = []
                model["combo_order"].append(t[1])
    return model


def story_levels(model):
    """Story name -> elevation, the base story last."""
    stories = model["stories"]
    base = stories[-1]
    z = float(base[2] or 0.0)
    levels = {base[0]: z}
    for name, height, _ in reversed(stories[:-1]):
        z += height
        levels[name] = z
    return levels


def rectangle_torsion(a, b):
    a, b = max(a, b), min(a, b)
    return a * b ** 3 * (1.0 / 3.0 - 0.21 * (b / a) * (1.0 - b ** 4 / (12.0 * a ** 4)))


class Frame:
    def __init__(self):
        self.nodes = {}      # key -> index
        self.coords = []
        self.elements = []   # dict(i, j, props, axes, member)

    def node(self, key, xyz):
        if key not in self.nodes:
            self.nodes[key] = len(self.coords)
            self.coords.append(np.array(xyz, dtype=float))
        return self.nodes[key]


def local_axes(pi, pj, vertical):
    e1 = (pj - pi) / np.linalg.norm(pj - pi)
    if vertical:
        e2 = np.array([1.0, 0.0, 0.0])
    else:
        up = np.array([0.0, 0.0, 1.0])
        e2 = up - e1 * np.dot(up, e1)
        e2 /= np.linalg.norm(e2)
    e3 = np.cross(e1, e2)
    return np.vstack([e1, e2, e3])


def local_stiffness(L, E, G, A, I22, I33, J):
    k = np.zeros((12, 12))
    ea, gj = E * A / L, G * J / L
    k[0, 0] = k[6, 6] = ea
    k[0, 6] = k[6, 0] = -ea
    k[3, 3] = k[9, 9] = gj
    k[3, 9] = k[9, 3] = -gj
    # bending in the 1-2 plane: u2, r3 (I33)
    a, b, c, d = 12 * E * I33 / L ** 3, 6 * E * I33 / L ** 2, 4 * E * I33 / L, 2 * E * I33 / L
    for (p, q, v) in [(1, 1, a), (1, 5, b), (1, 7, -a), (1, 11, b), (5, 5, c), (5, 7, -b), (5, 11, d),
                      (7, 7, a), (7, 11, -b), (11, 11, c)]:
        k[p, q] = k[q, p] = v
    # bending in the 1-3 plane: u3, r2 (I22)
    a, b, c, d = 12 * E * I22 / L ** 3, 6 * E * I22 / L ** 2, 4 * E * I22 / L, 2 * E * I22 / L
    for (p, q, v) in [(2, 2, a), (2, 4, -b), (2, 8, -a), (2, 10, -b), (4, 4, c), (4, 8, b), (4, 10, d),
                      (8, 8, a), (8, 10, b), (10, 10, c)]:
        k[p, q] = k[q, p] = v
    return k


def equivalent_loads(L, q):
    """Nodal loads (local) of a uniform load q = (q1, q2, q3) per length."""
    f = np.zeros(12)
    f[0] = f[6] = q[0] * L / 2
    f[1] = f[7] = q[1] * L / 2
    f[5], f[11] = q[1] * L ** 2 / 12, -q[1] * L ** 2 / 12
    f[2] = f[8] = q[2] * L / 2
    f[4], f[10] = -q[2] * L ** 2 / 12, q[2] * L ** 2 / 12
    return f


def build(model):
    levels = story_levels(model)
    base = model["stories"][-1][0]
    frame = Frame()
    members = []  # (story, name, kind, [element indices], length)
    for name, story, section in model["assigns"]:
        kind, p1, p2 = model["lines"][name]
        if section not in model["sections"]:
            continue
        mat, B, D = model["sections"][section]
        E, nu, w = model["materials"][mat]
        mod = model["modifiers"].get(section, {})
        props = dict(E=E, G=E / (2 * (1 + nu)), A=B * D * mod.get("AMOD", 1.0),
                     I33=B * D ** 3 / 12 * mod.get("I3MOD", 1.0), I22=D * B ** 3 / 12 * mod.get("I2MOD", 1.0),
                     J=rectangle_torsion(B, D) * mod.get("JMOD", 1.0), weight=w * B * D)
        if kind == "COLUMN":
            names = [s[0] for s in model["stories"]]
            below = names[names.index(story) + 1]
            x, y = model["points"][p1]
            i = frame.node((p1, below), (x, y, levels[below]))
            j = frame.node((p2, story), (x, y, levels[story]))
            members.append(dict(story=story, name=name, kind="COLUMN", ends=(i, j), props=props))
        elif kind == "BEAM":
            (x1, y1), (x2, y2) = model["points"][p1], model["points"][p2]
            z = levels[story]
            i = frame.node((p1, story), (x1, y1, z))
            j = frame.node((p2, story), (x2, y2, z))
            members.append(dict(story=story, name=name, kind="BEAM", ends=(i, j), props=props))
    # every point of a story level that lies on a beam splits it
    for m in members:
        i, j = m["ends"]
        pi, pj = frame.coords[i], frame.coords[j]
        L = np.linalg.norm(pj - pi)
        cuts = []
        if m["kind"] == "BEAM":
            for (point, story), n in frame.nodes.items():
                if story != m["story"] or n in (i, j):
                    continue
                p = frame.coords[n]
                s = np.dot(p - pi, (pj - pi) / L)
                if 1e-6 < s < L - 1e-6 and np.linalg.norm(pi + (pj - pi) * s / L - p) < 1e-6:
                    cuts.append((s, n))
        chain = [(0.0, i)] + sorted(cuts) + [(L, j)]
        axes = local_axes(pi, pj, m["kind"] == "COLUMN")
        m["length"], m["elements"] = L, []
        for (s0, a), (s1, b) in zip(chain, chain[1:]):
            m["elements"].append(len(frame.elements))
            frame.elements.append(dict(i=a, j=b, start=s0, L=s1 - s0, axes=axes, props=m["props"], member=m))
    fixed = {n for (point, story), n in frame.nodes.items() if story == base}
    return frame, members, levels, fixed


def panel_loads(model, frame, levels, q_of_area):
    """Uniform beam loads (element -> load per length, downwards) of the
    floor areas' area loads; q_of_area(area, story) gives the load per area."""
    loads = {}
    for (area, story), section in model["area_assigns"].items():
        if area not in model["areas"] or story not in levels:
            continue
        q = q_of_area(area, story, section)
        if q == 0.0:
            continue
        corners = [model["points"][p] for p in model["areas"][area]]
        x0, x1 = min(c[0] for c in corners), max(c[0] for c in corners)
        y0, y1 = min(c[1] for c in corners), max(c[1] for c in corners)
        z = levels[story]
        beams = [e for e in range(len(frame.elements)) if frame.elements[e]["member"]["kind"] == "BEAM"
                 and frame.elements[e]["member"]["story"] == story]
        xs, ys = {x0, x1}, {y0, y1}
        for e in beams:
            a, b = frame.coords[frame.elements[e]["i"]], frame.coords[frame.elements[e]["j"]]
            if abs(a[0] - b[0]) < 1e-6 and x0 < a[0] < x1 and y0 - 1e-6 <= min(a[1], b[1]) and max(a[1], b[1]) <= y1 + 1e-6:
                xs.add(a[0])
            if abs(a[1] - b[1]) < 1e-6 and y0 < a[1] < y1 and x0 - 1e-6 <= min(a[0], b[0]) and max(a[0], b[0]) <= x1 + 1e-6:
                ys.add(a[1])
        xs, ys = sorted(xs), sorted(ys)
        for xa, xb in zip(xs, xs[1:]):
            for ya, yb in zip(ys, ys[1:]):
                lx, ly = xb - xa, yb - ya
                s = min(lx, ly)
                tri = s * s / 4.0
                # edge -> tributary area: triangles on the short sides
                along_x = tri if lx <= ly else lx * ly / 2.0 - tri
                along_y = tri if ly < lx else lx * ly / 2.0 - tri
                edges = [((xa, ya), (xb, ya), along_x), ((xa, yb), (xb, yb), along_x),
                         ((xa, ya), (xa, yb), along_y), ((xb, ya), (xb, yb), along_y)]
                for p, r, share in edges:
                    length = math.dist(p, r)
                    on = []
                    for e in beams:
                        a, b = frame.coords[frame.elements[e]["i"]], frame.coords[frame.elements[e]["j"]]
                        mid = (a[:2] + b[:2]) / 2
                        d = np.array(r) - np.array(p)
                        t = np.dot(mid - p, d) / np.dot(d, d)
                        if 0 < t < 1 and abs(np.cross(d, mid - np.array(p))) / length < 1e-6 \
                                and abs(np.cross(d, b[:2] - a[:2])) < 1e-6:
                            on.append(e)
                    if not on:
                        print(f"warning: {area} {story}: no beam along {p}-{r}: its load is left out",
                              file=sys.stderr)
                    for e in on:
                        loads[e] = loads.get(e, 0.0) + q * share / length
    return loads


def solve(frame, fixed, nodal, element_q):
    n = len(frame.coords) * 6
    K = np.zeros((n, n))
    F = np.zeros(n)
    for node, f in nodal.items():
        F[node * 6:node * 6 + 6] += f
    ks = []
    for e, el in enumerate(frame.elements):
        p = el["props"]
        k = local_stiffness(el["L"], p["E"], p["G"], p["A"], p["I22"], p["I33"], p["J"])
        T = np.kron(np.eye(4), el["axes"])
        dofs = np.r_[el["i"] * 6:el["i"] * 6 + 6, el["j"] * 6:el["j"] * 6 + 6]
        K[np.ix_(dofs, dofs)] += T.T @ k @ T
        feq = equivalent_loads(el["L"], element_q.get(e, np.zeros(3)))
        F[dofs] += T.T @ feq
        ks.append((k, T, dofs, feq))
    free = np.array([d for d in range(n) if d // 6 not in fixed])
    u = np.zeros(n)
    u[free] = np.linalg.solve(K[np.ix_(free, free)], F[free])
    ends = [k @ (T @ u[dofs]) - feq for k, T, dofs, feq in ks]
    return ends


def section_forces(frame, member, ends, element_q, x):
    """P, V2, V3, T, M2, M3 at x along the member."""
    for e in member["elements"]:
        el = frame.elements[e]
        if el["start"] - 1e-9 <= x <= el["start"] + el["L"] + 1e-9:
            break
    s = x - el["start"]
    f = ends[e]
    q = element_q.get(e, np.zeros(3))
    force = -(f[0:3] + q * s)
    moment = -(f[3:6] + np.array([0.0, s * f[2], -s * f[1]]) + np.array([0.0, s * s / 2 * q[2], -s * s / 2 * q[1]]))
    return force[0], force[1], force[2], moment[0], moment[1], moment[2]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    e2k = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "demo.e2k")
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "demo.s3d")
    model = read_e2k(e2k)
    frame, members, levels, fixed = build(model)
    cases = list(model["loadcases"])

    # gravity loads per case: element loads (global) and story weights
    def gravity(case):
        kind, selfweight = model["loadcases"][case]
        q_global = {}
        for e, el in enumerate(frame.elements):
            if selfweight:
                q_global[e] = np.array([0.0, 0.0, -el["props"]["weight"] * selfweight])

        def q_of_area(area, story, section):
            q = sum(v for a, s, lc, v in model["area_loads"] if a == area and s == story and lc == case)
            if selfweight and section in model["shells"]:
                mat, t = model["shells"][section]
                q += selfweight * model["materials"][mat][2] * t
            return q

        for e, w in panel_loads(model, frame, levels, q_of_area).items():
            q_global[e] = q_global.get(e, np.zeros(3)) + np.array([0.0, 0.0, -w])
        return q_global

    q_cases = {c: gravity(c) for c in cases if model["loadcases"][c][0] in ("DEAD", "LIVE")}

    # story weights of DL + 0.5 LL: beams at their level, columns half to each end
    weight = {s: 0.0 for s in levels}
    for c, factor in (("DL", 1.0), ("LL", 0.5)):
        for e, q in q_cases.get(c, {}).items():
            el = frame.elements[e]
            w = -q[2] * el["L"] * factor
            m = el["member"]
            if m["kind"] == "BEAM":
                weight[m["story"]] += w
            else:
                names = [s[0] for s in model["stories"]]
                weight[m["story"]] += w / 2
                weight[names[names.index(m["story"]) + 1]] += w / 2

    def seismic(case):
        line = model["seismic"][case]
        Z, I, R, Ct = float(line["Z"]), float(line["I"]), float(line["R"]), float(line["CT"])
        if line["SOIL"] != "SD":
            raise SystemExit(f"{case}: only soil SD is modelled")
        Ca, Cv = {0.075: (0.12, 0.18), 0.15: (0.22, 0.32), 0.2: (0.28, 0.40), 0.3: (0.36, 0.54),
                  0.4: (0.44, 0.64)}[Z]
        base = model["stories"][-1][0]
        hn = (max(levels.values()) - levels[base]) * 3.2808399
        T = Ct * hn ** 0.75
        W = sum(w for s, w in weight.items() if s != base)
        V = min(max(Cv * I * W / (R * T), 0.11 * Ca * I * W), 2.5 * Ca * I * W / R)
        Ft = 0.07 * T * V if T > 0.7 else 0.0
        stories = [s for s in levels if s != base]
        sum_wh = sum(weight[s] * (levels[s] - levels[base]) for s in stories)
        top = max(stories, key=lambda s: levels[s])
        direction = np.array([1.0, 0.0, 0.0]) if line["DIR"] == "X" else np.array([0.0, 1.0, 0.0])
        nodal = {}
        for s in sorted(stories, key=lambda s: -levels[s]):
            Fx = (V - Ft) * weight[s] * (levels[s] - levels[base]) / sum_wh + (Ft if s == top else 0.0)
            story_forces.append((case, s, Fx if line["DIR"] == "X" else 0.0, Fx if line["DIR"] != "X" else 0.0))
            tops = [m["ends"][1] for m in members if m["kind"] == "COLUMN" and m["story"] == s]
            for n in tops:
                nodal[n] = np.r_[direction * Fx / len(tops), np.zeros(3)]
        print(f"{case}: T = {T:.3f} s, W = {W:.1f}, V = {V:.2f} ({V / W:.4f} W)", file=sys.stderr)
        return nodal

    story_forces = []
    results = {}
    for case in cases:
        kind = model["loadcases"][case][0]
        if kind in ("DEAD", "LIVE"):
            q_local = {e: frame.elements[e]["axes"] @ q for e, q in q_cases[case].items()}
            results[case] = (solve(frame, fixed, {}, q_local), q_local)
        elif case in model["seismic"]:
            results[case] = (solve(frame, fixed, seismic(case), {}), {})
        else:
            raise SystemExit(f"load case {case} of type {kind} is not modelled")

    lines = ["; The demo building's member forces: a linear-elastic 3-D frame analysis of demo.e2k",
             "; by analyze_demo.py (see the script for what it models and neglects). Units: TON, M.",
             "[Load Combinations]",
             "basic.names = " + " ".join(cases),
             "dead.names = " + " ".join(c for c in cases if model["loadcases"][c][0] == "DEAD"),
             "live.names = " + " ".join(c for c in cases if model["loadcases"][c][0] == "LIVE")]
    order = model["combo_order"]
    numbers = [re.fullmatch(r"(.*?)(\d+)", c) for c in order]
    title = numbers[0].group(1)
    if any(m is None or m.group(1) != title for m in numbers) or \
            [int(m.group(2)) for m in numbers] != list(range(int(numbers[0].group(2)), int(numbers[0].group(2)) + len(order))):
        raise SystemExit("the combinations must be numbered one after another under one title")
    lines += [f"combo.title = {title}", f"combo.start = {numbers[0].group(2)}", f"combo.stop = {numbers[-1].group(2)}"]
    for c in order:
        factors = dict(model["combos"][c])
        lines.append(f"{c} = " + " ".join(f"{factors.get(b, 0.0):g}" for b in cases))
    lines += ["", "[BEAM FORCES]", f"Loc = {BEAM_STATIONS}", "", "[COLUMN FORCES]", f"Loc = {COLUMN_STATIONS}"]
    for kind, section, count in (("BEAM", "BEAM FORCES", BEAM_STATIONS), ("COLUMN", "COLUMN FORCES", COLUMN_STATIONS)):
        for story in [s[0] for s in model["stories"][:-1]]:
            chosen = [m for m in members if m["kind"] == kind and m["story"] == story]
            if not chosen:
                continue
            lines += ["", f"[{section}.{story}]"]
            for m in chosen:
                for case in cases:
                    ends, q_local = results[case]
                    for j in range(count):
                        x = m["length"] * j / (count - 1)
                        P, V2, V3, T, M2, M3 = section_forces(frame, m, ends, q_local, x)
                        values = [x, M3, V2, M2, V3, P, T]
                        lines.append(f"{m['name']}.{case}.{j} = " + " ".join(f"{v:.4f}" for v in values))
    with open(out, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    # The story forces of the seismic cases as applied, for the story-shear
    # check ("UShear_Setting story_forces=story-forces.txt;").
    forces_path = os.path.join(os.path.dirname(os.path.abspath(out)), "story-forces.txt")
    with open(forces_path, "w", encoding="utf-8", newline="\n") as f:
        f.write("# The story forces of the seismic load cases that analyze_demo.py applied (tf).\n")
        f.write("# load  story  Fx  Fy\n")
        for case, story, fx, fy in story_forces:
            f.write(f"{case} {story} {fx:.4f} {fy:.4f}\n")
    print(f"{out}: {len(members)} members, {len(frame.elements)} elements, {len(frame.coords)} joints",
          file=sys.stderr)


if __name__ == "__main__":
    main()
