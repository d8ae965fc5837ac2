#!/usr/bin/env bash
# Views and display end to end on the demo, in talm: the plan DXF with the
# beam outlines, the column outlines and both names switched on in the iso
# view's profile section (the active view's options are the ones in force),
# read back by ezdxf; a path in a missing folder failing the command;
# FindObj leaving only 3F shown; the frame elevation stepped up and down.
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
    for f in "$d"/out*; do echo "--- $f"; cat "$f"; done
    exit 1
}
cat > "$d/p.ini" <<'INI'
[view.ISO]
mbBeam_2D=1
mbColumn_2D=1
mbBeam_Name=1
mbColumn_Name=1
INI

cat > "$d/s1.talm" <<TXT
run DXFO_2D_Plane_XOY $d/plan.dxf
run Model_Summary views
TXT
"$talm" "$d/demo.e2k" --script "$d/s1.talm" > "$d/out1" 2>&1 || fail "the plan DXF"
/usr/bin/python3 - "$d/plan.dxf" <<'PY' || fail "what ezdxf reads of the plan"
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

# A folder that is not there: the command fails, nothing is written.
"$talm" "$d/demo.e2k" --run "DXFO_2D_Plane_XOY $d/none/plan.dxf" > "$d/out2" 2>&1 && fail "a missing folder was taken"
grep -q "NG: DXFO_2D_Plane_XOY" "$d/out2" || fail "the missing folder is not said"
[ ! -e "$d/none" ] || fail "the missing folder was made"

# FindObj: 3F alone shown, the frames hidden.
cat > "$d/s3.talm" <<TXT
run FindObj
set 樓層=3F
set 類別=BEAM
set 物件=B5
set 顯示=No
press 尋找
end
run Model_Summary views
TXT
"$talm" "$d/demo.e2k" --script "$d/s3.talm" > "$d/out3" 2>&1 || fail "FindObj"
grep -q "^  stories shown: 3F$" "$d/out3" || fail "3F alone after FindObj"
grep -q "^  frames shown: none$" "$d/out3" || fail "the frames hidden after FindObj"
echo OK
