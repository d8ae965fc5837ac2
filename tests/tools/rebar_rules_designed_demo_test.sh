#!/usr/bin/env bash
# Drawn spans tuned in bulk on the designed demo with its beam drawings.
#  - Rule r7 turns the top bars "6, 2, 6" of every span into "2, 2, 2" and
#    is kept ("存檔"); rule r1 then marks, floor group by floor group,
#    exactly the girder spans whose end top steel is below their end bottom
#    steel less 0.1 cm², as the text model file shows their bars; "全改"
#    changes exactly those spans, and the middle button gives back the text
#    model file of before.
#  - The demo's two beam floor groups (4F~RF and 2F~3F, its FLOOR_GROUP_BEAM
#    block): copying 4F~RF's span rebar to 2F~3F gives every 2F~3F span of a
#    matching model beam the TYPE_K bars of its 4F~RF span.
# Arguments: talm, the project folder.
set -euo pipefail
talm=$1
src=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export XDG_DATA_HOME=$d/data VORN_TALM_PROFILE=$d/p.ini
cp "$src/examples/demo/demo.e2k" "$src/examples/demo/demo.s3d" "$d/"
fail() {
    echo "FAILED: $*"
    for f in "$d"/out*; do echo "--- $f"; cat "$f"; done
    exit 1
}

"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "Open_QUBEX_Model path=$d/demo.s3d;" \
    --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
    --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" \
    --save "$d/demo.TALM" > "$d/out1" 2>&1 || fail "the designed demo"
"$talm" "$d/demo.TALM" --run "Export_VORN_TALM path=$d/demo.txt;binary=no;" > "$d/out2" 2>&1 ||
    fail "export of the designed demo"

# The text model file's drawn spans: per drawing, each span's name, model
# beam, left support kind and its "T" and "B" rows; the kind at the
# drawing's right end. Bar areas of the active table (cm²).
cat > "$d/spans.py" <<'PY'
import re, sys

AREA = {"#3": 0.7133, "#4": 1.267, "#5": 1.986, "#6": 2.865, "#7": 3.871, "#8": 5.067, "#9": 6.469,
        "#10": 8.143, "#11": 10.07}


def drawings(path):
    lines = open(path, encoding="cp950").read().split("\n")
    out, cur, right = [], None, False
    for i, line in enumerate(lines):
        if line.strip().startswith("$VORN_TALM BEAMS"):
            cur = {"top": None, "spans": [], "right": None}
            out.append(cur)
            right = False
            continue
        if cur is None:
            continue
        m = re.match(r"^\s+(\S+)\s+\d+\s+\d+\s+-?\d+\.\d+\s+-?\d+\.\d+\s+-?\d+\.\d+\s+-?\d+\.\d+\s*$", line)
        if m and cur["top"] is None and not cur["spans"]:
            cur["top"] = m.group(1)
            continue
        m = re.match(r'^"(.*)"\s+(\S+)\s+\S+\s+\S+\s+\S+\s+\S+\s+(\S+)', line)
        if m and i + 2 < len(lines) and lines[i + 1].startswith("T ") and lines[i + 2].startswith("B "):
            cur["spans"].append({"name": m.group(1), "model": m.group(2), "left": m.group(3),
                                 "T": lines[i + 1], "B": lines[i + 2]})
            continue
        if "右下" in line and "梁/柱" not in line:
            right = True
            continue
        if right and cur["right"] is None:
            m = re.match(r"^\s+([A-Za-z])\s+-?\d", line)
            if m:
                cur["right"] = m.group(1)
    return out


def cores(row):
    parts = row.split()[1:]
    return [(parts[6 * k], sum(int(n) for n in parts[6 * k + 1:6 * k + 6])) for k in range(3)]


def face_area(row, p):
    c = cores(row)
    size = next((s for s, n in c if s != "-" and n > 0), "-")
    return AREA.get(size, 0.0) * c[p][1]


def r1_fails(path):
    """Per top story of a drawing, the girder spans failing r1, in order."""
    out = {}
    for dr in drawings(path):
        spans = dr["spans"]
        for j, s in enumerate(spans):
            right = spans[j + 1]["left"] if j + 1 < len(spans) else dr["right"]
            out.setdefault(dr["top"], [])
            if s["left"] != "C" and right != "C":
                continue
            if any(face_area(s["T"], p) + 0.1 < face_area(s["B"], p) for p in (0, 2)):
                out[dr["top"]].append(s["name"])
    return out
PY

# r7 with the pattern 6, 2, 6 of the top bars replaced by 2, 2, 2, kept (the
# designed demo's 2F~3F girders B12 to B15, 6-#7 at the ends over 3-#7: their
# ends then hold 2-#7, 7.74 cm2, under their bottom 11.61).
cat > "$d/r7.talm" <<'TXT'
run CKT_DrawBeams.edit.rebar2
press r7.單層左中右支數
set 上層=1
set 下層=0
set 原支數-左=6
set 原支數-中=2
set 原支數-右=6
set 改為-左=2
set 改為-中=2
set 改為-右=2
press 找
press 全改
press 存檔
end
TXT
"$talm" "$d/demo.TALM" --script "$d/r7.talm" --save "$d/r7.TALM" > "$d/out3" 2>&1 || fail "r7"
"$talm" "$d/r7.TALM" --run "Export_VORN_TALM path=$d/r7.txt;binary=no;" > "$d/out4" 2>&1 || fail "export after r7"

# r1: Find shows the NG count of each group; 全改 kept changes exactly the
# failing spans; 全改 then the middle button changes nothing.
printf 'run CKT_DrawBeams.edit.rebar2\npress 找\nshow\npress 全改\npress 存檔\nend\n' > "$d/r1.talm"
"$talm" "$d/r7.TALM" --script "$d/r1.talm" --save "$d/r1.TALM" > "$d/out5" 2>&1 || fail "r1"
"$talm" "$d/r1.TALM" --run "Export_VORN_TALM path=$d/r1.txt;binary=no;" > "$d/out6" 2>&1 || fail "export after r1"
printf 'run CKT_DrawBeams.edit.rebar2\npress 找\npress 全改\nmiddle\nend\n' > "$d/undo.talm"
"$talm" "$d/r7.TALM" --script "$d/undo.talm" --save "$d/undo.TALM" > "$d/out7" 2>&1 || fail "r1 undone"
"$talm" "$d/undo.TALM" --run "Export_VORN_TALM path=$d/undo.txt;binary=no;" > "$d/out8" 2>&1 ||
    fail "export after the undo"
cmp -s "$d/r7.txt" "$d/undo.txt" || fail "全改 and middle changed the model"

python3 - "$d" <<'PY' || fail "r1's spans"
import re, sys
sys.path.insert(0, sys.argv[1])
from spans import drawings, r1_fails
d = sys.argv[1]
before = r1_fails(d + "/r7.txt")
total = sum(len(v) for v in before.values())
assert total > 0, "r7 made no span fail r1"
out = open(d + "/out5", encoding="utf-8").read()
# The group check boxes: "<stories> <spans>-<NG spans>".
shown = dict((m.group(1), int(m.group(3))) for m in re.finditer(r"^(\S+~\S+) (\d+)-(\d+) = 1$", out, re.M))
assert sum(shown.values()) == total, (shown, before)
assert re.search(r"異動數: %d\b" % total, out), out
# The spans 全改 changed are exactly those that failed.
def rows(path):
    return {(dr["top"], s["name"]): (s["T"], s["B"]) for dr in drawings(path) for s in dr["spans"]}
a, b = rows(d + "/r7.txt"), rows(d + "/r1.txt")
changed = sorted(k[1] for k in a if a[k] != b[k])
expected = sorted(n for v in before.values() for n in v)
assert changed == expected, (changed, expected)
assert all(not v for v in r1_fails(d + "/r1.txt").values()), r1_fails(d + "/r1.txt")
PY

# The demo's beam floor groups.
python3 - "$d/demo.txt" <<'PY' || fail "the demo's floor groups"
import re, sys
text = open(sys.argv[1], encoding="cp950").read()
block = text[text.index("$VORN_TALM FLOOR_GROUP_BEAM"):]
block = block[:block.index("\n\n")]
ids = re.findall(r"^\s+(\S+)\s+(-?\d+)\s+(-?\d+)$", block, re.M)
assert [(s, g) for s, g, _ in ids] == [("RF", "0"), ("4F", "0"), ("3F", "1"), ("2F", "1")], ids
PY

# 4F~RF's span rebar copied to 2F~3F: the first group is the base; the
# second chosen as target.
printf 'run RC_Beam_Copy_Floor_Rebar\nshow\nend\n' > "$d/list.talm"
"$talm" "$d/r7.TALM" --script "$d/list.talm" > "$d/out9" 2>&1 || fail "the floor group list"
target=$(grep -m2 -E "^[^ ]+,2F~3F [0-9]+-[0-9]+ = 0$" "$d/out9" | head -1 | sed 's/ = 0$//')
[ -n "$target" ] || fail "no row of 2F~3F"
printf 'run RC_Beam_Copy_Floor_Rebar\nset %s=1\nanswer yes\npress 計算\nend\n' "$target" > "$d/copy.talm"
"$talm" "$d/r7.TALM" --script "$d/copy.talm" --save "$d/copy.TALM" > "$d/out10" 2>&1 || fail "the copy"
"$talm" "$d/copy.TALM" --run "Export_VORN_TALM path=$d/copy.txt;binary=no;" > "$d/out11" 2>&1 ||
    fail "export after the copy"
python3 - "$d" <<'PY' || fail "the copied bars"
import sys
sys.path.insert(0, sys.argv[1])
from spans import drawings
d = sys.argv[1]
before, after = drawings(d + "/r7.txt"), drawings(d + "/copy.txt")
base = {}
for dr in before:
    if dr["top"] == "RF":
        for s in dr["spans"]:
            # A model beam drawn twice gives the bars of its later span.
            base[s["model"]] = (s["T"], s["B"])
moved = kept = 0
for dr in after:
    if dr["top"] != "3F":
        continue
    for s in dr["spans"]:
        if s["model"] in base and s["model"] != "nil":
            assert (s["T"], s["B"]) == base[s["model"]], (s["name"], s["T"], base[s["model"]])
            moved += 1
        else:
            kept += 1
assert moved > 0, "nothing copied"
# The base group is untouched.
assert [dr for dr in before if dr["top"] == "RF"] == [dr for dr in after if dr["top"] == "RF"]
print("copied", moved, "kept", kept)
PY
