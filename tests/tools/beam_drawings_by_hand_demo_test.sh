#!/usr/bin/env bash
# Beam drawings arranged by hand on the designed demo (imported, forces read,
# every RC beam designed, the drawings of both floor groups laid out on the
# sheets RF-1 and 3F-2, the beams numbered), reopened from its file, with one
# talm script driven by the mouse statements:
# - B1 B2 B3 drawn on a new sheet for each floor group;
# - NewSheet.B renames every sheet with the base "S" and the middle button
#   takes it back (on its own, the text model file comes back byte for byte);
# - RF-1's drawings are given the single-section format: the sheets' DXF has
#   one section cell a span in each of them;
# - 3F-2's first drawing is cut at its second support and joined again: its
#   TYPE_K block is the one it had;
# - a drawing of 3F-2 is dragged onto RF-1: its block lies inside that
#   sheet's frame in the DXF written block by block.
# The same script run twice gives the same text model file.
# Arguments: talm, the project folder.
set -euo pipefail
talm=$1
src=$2
py=/usr/bin/python3
d=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$d"' EXIT
export XDG_DATA_HOME=$d/data VORN_TALM_PROFILE=$d/p.ini
cp "$src/examples/demo/demo.e2k" "$src/examples/demo/demo.s3d" "$d/"
fail() {
    echo "FAILED: $*"
    for f in "$d"/out*; do echo "--- $f"; tail -40 "$f"; done
    exit 1
}

"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "Open_QUBEX_Model path=$d/demo.s3d;" \
    --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
    --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" \
    --save "$d/designed.TALM" > "$d/out1" 2>&1 || fail "the designed demo"
# Before the numbering (no beam groups): RF-1's first drawing cut at its
# second inner support. The parts meet each other's bars at the cut: their
# bars hook only at the drawing's two outer ends, as before the cut, and the
# saved parts reopen as they were drawn.
b123='"4~R (4~R)<B1> (4~R)<B2> (4~R)<B3>"'
printf 'run DispOpt\nset 1.2 梁圖=1\nend\nrun Drawing_Dump record=RF-1;file=%s;\nrun CKT_DrawBeams.split\nclick drawing %s span "(4~R)<B2>"\npress 新增\nend\nrun Drawing_Dump record=RF-1;file=%s;\n' \
    "$d/uncut.txt" "$b123" "$d/split.txt" > "$d/split.talm"
"$talm" "$d/designed.TALM" --script "$d/split.talm" --save "$d/split.TALM" > "$d/out-split" 2>&1 || fail "the cut of $b123"
"$talm" "$d/split.TALM" --run "Drawing_Dump record=RF-1;file=$d/split-reopened.txt;" >> "$d/out-split" 2>&1 ||
    fail "the dump of the cut parts reopened"
hooks() {  # the bent bar ends (hooks) of one drawing of a dump
    awk -v d="  drawing \"$2\" " 'index($0, "  drawing ") == 1 { on = index($0, d) == 1 } on && /^    ctl BEAM_TALM_ENTITY_Rebar_Line .* 15 5 18 /' "$1" | wc -l
}
[ "$(hooks "$d/uncut.txt" "${b123//\"/}")" -eq 4 ] || fail "$b123 has not its four end hooks before the cut"
[ "$(hooks "$d/split.txt" "4~R (4~R)<B1> (4~R)<B2>")" -eq 2 ] && [ "$(hooks "$d/split.txt" "4~R (4~R)<B3>")" -eq 2 ] ||
    fail "the cut parts hook their bars at the cut: $(grep -c ' 15 5 18 ' "$d/split.txt") hooks on RF-1"
cmp -s "$d/split.txt" "$d/split-reopened.txt" || fail "the cut parts reopen other than drawn"

# Its beams numbered automatically (the drawings keep their spans' names).
printf 'run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\npress 5.1計算編號\nend\n' > "$d/number.talm"
"$talm" "$d/designed.TALM" --script "$d/number.talm" --save "$d/demo.TALM" >> "$d/out1" 2>&1 || fail "the numbering"
"$talm" "$d/demo.TALM" --run "Export_VORN_TALM path=$d/before.txt;binary=no;" \
    --run "Drawing_Dump record=RF-1;file=$d/rf1.txt;" \
    --run "Drawing_Dump record=/;form=TYPE_K;file=$d/k-before.txt;" > "$d/out2" 2>&1 || fail "the demo's texts"

# The drawings of RF-1 by name, the first one handed over, the others picked.
mapfile -t rf1 < <(sed -n 's/^  drawing "\(.*\)" CKT_DrawBeams .*/\1/p' "$d/rf1.txt")
[ "${#rf1[@]}" -eq 10 ] || fail "RF-1 holds ${#rf1[@]} drawings, not 10"
# Numbered, drawings of one floor group and numbers share a name: each is
# named by its place among them (RF-1 is the first sheet).
mapfile -t rf1 < <(printf '%s\n' "${rf1[@]}" | awk '{ n[$0]++; k[NR] = n[$0]; line[NR] = $0 }
    END { for (i = 1; i <= NR; i++) print "\"" line[i] "\"" (n[line[i]] > 1 ? " #" k[i] : "") }')
# 3F-2's first drawing, B1 B2 B3 numbered GX01: the first of that name (the
# two drawn anew on a sheet of their own come after 3F-2's).
cut='"2~3 (2~3)GX01 (2~3)GX01 (2~3)GX01" #1'
# The cut parts take their spans' group names (B1, B2 and B3 are GX01).
right='2~3 (2~3)GX01 (2~3)GX01'
# B22 B23 numbered bY01: the third drawing of that name, on 3F-2.
moved='"2~3 (2~3)bY01 (2~3)bY01" #3'

show_drawings='run DispOpt
set 1.2 梁圖=1
end'
printf '%s\nrun NewSheet.B\nset 新圖名=S\npress 重編圖名\nend\n' "$show_drawings" > "$d/rename.talm"
printf '%s\nrun NewSheet.B\nset 新圖名=S\npress 重編圖名\nmiddle\nend\n' "$show_drawings" > "$d/rename-back.talm"

{
    echo "$show_drawings"
    # B1 B2 B3 drawn on a new sheet for every floor group.
    echo "run RC.DrawBeams.Create"
    echo "set 單樓作業=0"
    echo "press 全選"
    echo "press 新增圖紙"
    echo "set 名稱=B1 B2 B3"
    echo "press 儲存"
    echo "end"
    echo "run NewSheet.B"
    echo "set 新圖名=S"
    echo "press 重編圖名"
    echo "middle"
    echo "end"
    echo "select drawing ${rf1[0]}"
    echo "run RC.DrawBeams.Change.Format"
    for n in "${rf1[@]:1}"; do echo "click drawing $n"; done
    echo "set 1.1 繪圖格式=2 1斷面"
    echo "press 更換,F9"
    echo "end"
    echo "run CKT_DrawBeams.nesting"
    echo "window drawing $moved span B22 to drawing $moved"
    echo "drag drawing $moved to sheet RF-1"
    echo "press 新增"
    echo "end"
    echo "run CKT_DrawBeams.split"
    echo "click drawing $cut span B1"
    echo "press 新增"
    echo "end"
    echo "run Drawing_Dump record=3F-2;file=$d/cut.txt;"
    echo "run CKT_DrawBeams.merge"
    echo "set 移動誤差=1000"
    echo "drag drawing \"$right\" span B3 to drawing \"$right\" span B2"
    echo "press 新增"
    echo "end"
} > "$d/s.talm"

# The renaming on its own: every sheet an "S-" name; taken back, the model
# as it was.
"$talm" "$d/demo.TALM" --script "$d/rename.talm" --save "$d/renamed.TALM" > "$d/out3" 2>&1 || fail "the renaming"
"$talm" "$d/renamed.TALM" --run "Drawing_Dump record=梁配筋圖;file=$d/renamed.txt;" >> "$d/out3" 2>&1 ||
    fail "the dump of the renamed sheets"
grep -q "record S-1 CKT_DrawSheet_Beam" "$d/renamed.txt" && grep -q "record S-2 CKT_DrawSheet_Beam" "$d/renamed.txt" ||
    fail "the sheets were not renamed S-1, S-2"
"$talm" "$d/demo.TALM" --script "$d/rename-back.talm" --save "$d/renamed.TALM" > "$d/out4" 2>&1 ||
    fail "the renaming taken back"
"$talm" "$d/renamed.TALM" --run "Export_VORN_TALM path=$d/renamed-back.txt;binary=no;" >> "$d/out4" 2>&1 ||
    fail "export after the renaming"
cmp -s "$d/before.txt" "$d/renamed-back.txt" || fail "the middle button did not take the renaming back"

for run in 1 2; do
    "$talm" "$d/demo.TALM" --script "$d/s.talm" --save "$d/after$run.TALM" > "$d/out5-$run" 2>&1 ||
        fail "the script, run $run"
    "$talm" "$d/after$run.TALM" --run "Export_VORN_TALM path=$d/after$run.txt;binary=no;" > "$d/out6-$run" 2>&1 ||
        fail "export after run $run"
done
cmp -s "$d/after1.txt" "$d/after2.txt" || fail "two runs of the script gave different text model files"
grep -q '^  drawing "2~3 (2~3)GX01" CKT_DrawBeams' "$d/cut.txt" &&
    grep -q "^  drawing \"$right\" CKT_DrawBeams" "$d/cut.txt" || fail "the drawing was not cut at its second support"

"$talm" "$d/after1.TALM" --run "Drawing_Dump record=/;form=TYPE_K;file=$d/k-after.txt;" \
    --run "RC.DrawBeams.export.DWG file=sheets.dxf;sheets=all;mode=0;by_block=1;" > "$d/out7" 2>&1 ||
    fail "the dump and the DXF after the script"

"$py" - "$d/k-before.txt" "$d/k-after.txt" "$d/sheets.dxf" <<'PY' || fail "the drawings after the script"
import re, sys
import ezdxf
from ezdxf import bbox


def blocks(path):
    # Each drawing's TYPE_K block: its span names and its bars (the lines
    # after its head, which also carries its number F.NO=XX-n).
    text = open(path, encoding="utf-8", errors="replace").read()
    out = []
    for part in re.split(r"\n(?=F\.NO=)", text):
        if part.startswith("F.NO="):
            head, _, rest = part.partition("\n")
            out.append((tuple(re.findall(r'"([^"]+)"', head)), rest.strip()))
    return out


before, after = blocks(sys.argv[1]), blocks(sys.argv[2])
# The drawings update their span names from the beam groups as they are
# redrawn, so they are compared by their bars: every drawing there before
# is there after with its bars (the one cut and joined again too), plus the
# two drawings of B1 B2 B3 made anew, one a floor group, with their group's
# bars.
from collections import Counter
had, has = Counter(bars for _, bars in before), Counter(bars for _, bars in after)
assert not had - has, "a drawing lost its bars in the cut and the join"
made = [key for key, bars in after if (has - had)[bars]]
assert len(after) == len(before) + 2 and sorted(k[0][:5] for k in made) == ["(2~3)", "(4~R)"], made
assert all(len(k) == 3 for k in made), made

doc = ezdxf.readfile(sys.argv[3])
frames = []
for e in doc.modelspace().query('LWPOLYLINE[layer=="圖框"]'):
    xs = [p[0] for p in e.get_points("xy")]
    ys = [p[1] for p in e.get_points("xy")]
    frames.append((min(xs), min(ys), max(xs), max(ys)))
frames.sort()
assert len(frames) == 3, frames  # RF-1, 3F-2 and the new sheet


def inside(box, frame):
    x0, y0, x1, y1 = frame
    return x0 <= box.extmin.x and box.extmax.x <= x1 and y0 <= box.extmin.y and box.extmax.y <= y1


single = 0
moved = None
for insert in doc.modelspace().query("INSERT"):
    block = doc.blocks[insert.dxf.name]
    # The span names: under the elevation, or in the sections' cells.
    spans = [t.dxf.text for t in block.query('TEXT[layer=="梁跨名稱"]')]
    spans += [t.dxf.text for t in block.query('TEXT[layer=="3斷面-梁跨名"]')]
    if not spans:
        continue
    box = bbox.extents(block)
    cells = len(block.query('LWPOLYLINE[layer=="3斷面-網格線"]'))
    if inside(box, frames[0]) and spans[0].startswith("(4~R)"):
        # RF-1's own drawings took the single-section format: a cell a span.
        assert cells == len(spans), (insert.dxf.name, spans, cells)
        single += 1
    else:
        assert cells == 0, (insert.dxf.name, spans, cells)
    if spans[0].startswith("(2~3)") and inside(box, frames[0]):
        assert moved is None, spans
        moved = box
assert single == 10, single
# The drawing dragged from 3F-2 is the one of its floor group inside RF-1's
# frame.
assert moved is not None
PY
echo "beam drawings by hand on the demo: ok"
