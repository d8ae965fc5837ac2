#!/usr/bin/env bash
# Views and display end to end on the demo, in talm, as a user would go:
# "DispOpt 3D all", then in DispOpt the beam 2-line, both column 2-lines and
# both names ticked; the plan DXF read back by ezdxf (AC1015, the outlines on
# "4", the names on "11") without the model being changed; FindObj leaving
# only 3F shown; the frame elevation stepped down and up; the construction
# simulation ticking every member of the stories with beams, 2F first, its
# columns before its beams, and giving back what was shown. Then the
# refusals: a plan in a missing folder, "DispOpt line" (one word), a timer
# interval of 20 ms (each fails talm).
# Arguments: talm, the project folder.
set -euo pipefail
talm=$1
src=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export XDG_DATA_HOME=$d/data VORN_TALM_PROFILE=$d/p.ini
cp "$src/examples/demo/demo.e2k" "$d/"
fail() {
    echo "FAILED: $*"
    for f in "$d"/out* "$d"/err*; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done
    exit 1
}
# The block of "Model_Summary views" numbered n (from 1) in a file.
summary() {  # file, n
    awk -v n="$2" '/^Views: /{k++} k==n' "$1"
}

cd "$d"
mkdir -p out/demo
cat > s1.talm <<'TXT'
run DispOpt 3D all
run DispOpt
set 4.5 2-Line=1
set 3.5 2-Line 上層實線=1
set 3.6 2-Line 本層虛線=1
set 4.1 Name=1
set 3.1 Name=1
end
run Model_Summary views
run DXFO_2D_Plane_XOY out/demo/plan.dxf
run Model_Summary views
run SetViewElevation_Down
run Model_Summary views
run SetViewElevation_Down
run Model_Summary views
run SetViewElevation_Up
run Model_Summary views
run FindObj
set 樓層=3F
set 類別=BEAM
set 物件=B5
set 顯示=No
press 尋找
end
run Model_Summary views
run simu
set Timer Elapse=50
press 計算
end
run Model_Summary views
TXT
"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --script s1.talm > out1 2> err1 || fail "the script"

# "3D all": solids and no lines in every view; then the ticks reach the
# active (iso) view alone.
summary out1 1 > out-views1
test "$(grep -c '^    on: .*mbBeam_3D .*mbColumn_3D .*mbBrace_3D .*mbIsolator_3D' out-views1)" -eq 4 ||
    fail "solids in every view"
test "$(grep -c '^    off: .*mbBeam_Line .*mbColumn_Line .*mbBrace_Line .*mbIsolator_Line' out-views1)" -eq 4 ||
    fail "no lines in any view"
test "$(grep -c '^    on: .*mbBeam_2D .*mbBeam_Name .*mbColumn_2D mbColumn_2D_Higher_Floor .*mbColumn_Name' out-views1)" -eq 1 ||
    fail "the ticks in the active view alone"
grep -A1 '(active)' out-views1 | grep -q 'mbBeam_2D .*mbColumn_2D ' || fail "the ticks in the active view"
# The profile keeps each view's switches under its style.
python3 - p.ini <<'PY' || fail "the profile"
import configparser, sys
p = configparser.ConfigParser(strict=False, interpolation=None)
p.optionxform = str
p.read(sys.argv[1], encoding="utf-8")
iso, xoy = p["view.ISO"], p["view.XOY"]
assert iso["mbBeam_2D"] == "1" and iso["mbColumn_Name"] == "1" and iso["mbBeam_3D"] == "1", dict(iso)
assert xoy["mbBeam_2D"] == "0" and xoy["mbBeam_3D"] == "1" and xoy["mbBeam_Line"] == "0", dict(xoy)
PY

# The plan as the iso view shows it.
/usr/bin/python3 - out/demo/plan.dxf <<'PY' || fail "what ezdxf reads of the plan"
import collections, sys
import ezdxf
doc = ezdxf.readfile(sys.argv[1])
assert doc.dxfversion == "AC1015", doc.dxfversion
count = collections.Counter((e.dxf.layer, e.dxftype()) for e in doc.modelspace())
# Two edges a beam (92 beams), the outline of the column above each column
# of 2F, 3F and 4F (12 a story), a name a beam and a column.
assert count[("4", "LINE")] == 184, count
assert count[("4", "LWPOLYLINE")] == 36, count
assert count[("11", "TEXT")] == 92 + 48, count
assert sum(count.values()) == 184 + 36 + 140, count
assert not doc.audit().errors
PY
# The export changed nothing: no command counted as changing the model,
# nothing hidden.
changed() { summary out1 "$1" | grep '^  commands that changed the model: '; }
[ "$(changed 1)" = "$(changed 2)" ] || fail "the plan export changed the model"
summary out1 2 | grep -q '^  members hidden: 0 of ' || fail "members hidden by the export"

# Frame elevation: no frame shown at first; Down shows the first frame, Down
# again the next, Up the first again.
shown_frames() { summary out1 "$1" | sed -n 's/^  frames shown: //p'; }
[ "$(shown_frames 2)" = none ] || fail "frames shown before the steps: $(shown_frames 2)"
first=$(shown_frames 3)
second=$(shown_frames 4)
[[ "$first" =~ ^[^\ ]+$ && "$second" =~ ^[^\ ]+$ && "$first" != none && "$second" != none ]] ||
    fail "Down shows one frame: '$first', '$second'"
[ "$first" != "$second" ] || fail "Down again stays on $first"
[ "$(shown_frames 5)" = "$first" ] || fail "Up back to $first, not $(shown_frames 5)"

# FindObj: 3F alone shown, the frames hidden.
summary out1 6 > out-views6
grep -qx "  stories shown: 3F" out-views6 || fail "3F alone after FindObj"
grep -qx "  frames shown: none" out-views6 || fail "the frames hidden after FindObj"

# The simulation: 140 ticks (92 beams, 48 columns), 2F first, its columns
# before its beams, the end message; then everything shown as before.
grep '梁名' err1 > ticks || fail "no tick lines"
test "$(wc -l < ticks)" -eq 140 || fail "140 ticks, not $(wc -l < ticks)"
head -1 ticks | grep -q '^樓名 2F ' || fail "2F first"
grep '^樓名 2F ' ticks | sed 's/.*梁名 \([A-Z]*\).*/\1/' | uniq | tr '\n' ' ' | grep -qx 'C B ' ||
    fail "2F's columns before its beams"
grep -q '施工模擬完成!' out1 err1 || fail "the end message"
summary out1 7 > out-simu-after
diff <(summary out1 6 | grep -v '^  commands that') <(grep -v '^  commands that' out-simu-after) > out-simu ||
    fail "what is shown after the simulation"
# (FindObj hid the other stories with their members: still so, no more.)
grep -qx '  members hidden: 111 of 148' out-simu-after || fail "the members hidden after the simulation"

# A folder that is not there: the command fails, nothing is written.
"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "DXFO_2D_Plane_XOY $d/none/plan.dxf" > out2 2>&1 &&
    fail "a missing folder was taken"
grep -q "NG: DXFO_2D_Plane_XOY" out2 || fail "the missing folder is not said"
[ ! -e none ] || fail "the missing folder was made"

if "$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "DispOpt line" > out3 2>&1; then
    fail "DispOpt line taken"
fi
grep -q 'NG: args, CCmd3Structure_DisplayOption::DoCmd_by_args' out3 || fail "the refusal's message"

printf 'run simu\nset Timer Elapse=20\n' > s4.talm
if "$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --script s4.talm > out4 2>&1; then
    fail "an interval of 20 ms taken"
fi
echo OK
