#!/usr/bin/env bash
# Forces and checks end to end on the demo with its S3D forces, in one run of
# talm: the shear sums of 2F's twelve columns for EQX and COMB3 (each sum
# the sum of its rows), the beam force extremes (one governing beam for each
# beam section), the joint model lengths standing for a second run, and the
# validation of every story (a row per story in check-tmp.txt beside the
# model). Then the demo with a beam 4.9 cm long on 2F (B99, on B1's frame
# line), its beams drawn: the validation of 2F finds it, deletes it after a
# Yes and says so; the model saved and reopened gives the same text model
# file, without B99 in any story, frame line or group.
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
    cat "$d/out" || true
    exit 1
}

cat > "$d/s.talm" <<'TXT'
run CCmd3Structure_Read_Member_Forces2
set 選樓層=2F
set 若干柱名=C1 C2 C3 C4 C5 C6 C7 C8 C9 C10 C11 C12
set 若干基本載重名,ex: DL,LL,EX=EQX
set 若干組合載重名,ex: COM1, COM2=COMB3
press 計算
end
run CCmd3Structure_Analyze_Member_Forces
press 計算
end
run Joint_Model
set 上柱=80
press 計算
end
run Joint_Model
show
end
select building
run building.validate.member
set beam=1
press 套用
end
TXT
"$talm" "$d/demo.e2k" --run "Open_QUBEX_Model path=$d/demo.s3d;" --script "$d/s.talm" > "$d/out" 2>&1 ||
    fail "the forces and checks script"
grep -q "^上柱 = 80" "$d/out" || fail "the upper-column length of the first run"
python3 - "$d" <<'PY' || fail "the reports"
import re, sys
d = sys.argv[1]
loads = open(d + "/2F-loads.txt", encoding="utf-8").read()
blocks = [b for b in loads.split("\n\n") if "V2" in b]
assert len(blocks) == 2, loads
for block in blocks:
    rows = re.findall(r"^   +(C\d+) +(-?\d+\.\d+) +(-?\d+\.\d+)$", block, re.M)
    assert len(rows) == 12, block
    total = re.search(r"^sum = +(-?\d+\.\d+) +(-?\d+\.\d+)$", block, re.M)
    for k in (0, 1):
        assert abs(sum(float(r[k + 1]) for r in rows) - float(total.group(k + 1))) < 0.01, block
force = open(d + "/force.txt", encoding="utf-8").read()
for section in ("G40X70", "G40X60", "B30X50"):
    lines = [l for l in force.splitlines() if l.split()[:1] == [section]]
    assert len(lines) == 1 and len(lines[0].split()) == 12, force
check = open(d + "/check-tmp.txt", encoding="utf-8").read()
for story in ("RF", "4F", "3F", "2F"):
    assert re.search(r"^ +%s +beam +\d+ +\d+ +\d+$" % story, check, re.M), check
assert "異常桿件總數=" in check, check
PY

# A beam 4.9 cm long beside B1 of 2F.
python3 - "$d/demo.e2k" "$d/short.e2k" <<'PY'
import sys
s = open(sys.argv[1], encoding="utf-8", errors="surrogateescape").read()
s = s.replace('  POINT "21"  20 14 \n', '  POINT "21"  20 14 \n  POINT "99"  0.049 0 \n', 1)
s = s.replace('  LINE  "B1"  BEAM  "1"  "4"  0\n', '  LINE  "B1"  BEAM  "1"  "4"  0\n  LINE  "B99"  BEAM  "1"  "99"  0\n', 1)
at = s.index('  LINEASSIGN  "B1"  "2F"')
s = s[:at] + '  LINEASSIGN  "B99"  "2F"  SECTION "B30X50"  ANG  0  MESH "POINTSANDLINES"  \n' + s[at:]
open(sys.argv[2], "w", encoding="utf-8", errors="surrogateescape").write(s)
PY
cat > "$d/del.talm" <<TXT
run RC.DrawSheet_Beam.Create groups=all;format=0;
select story 2F
run building.validate.member
set beam=1
press 套用
answer yes
press 刪除異常桿件
end
run Export_VORN_TALM path=$d/t1.txt;binary=no;
TXT
"$talm" "$d/short.e2k" --script "$d/del.talm" --save "$d/del.TALM" > "$d/out" 2>&1 || fail "the validation and deletion"
grep -q "NG1-1 2F B99 梁長極短,4.9" "$d/check-tmp.txt" || fail "B99 not found NG"
grep -q "已刪除1異常桿件" "$d/out" && grep -q "^  2F B99$" "$d/out" || fail "the deletion not said"
"$talm" "$d/del.TALM" --run "Export_VORN_TALM path=$d/t2.txt;binary=no;" > "$d/out" 2>&1 || fail "the reopened model"
cmp -s "$d/t1.txt" "$d/t2.txt" || fail "the model reopened differs from the one saved"
# The drawn span keeps its drawing; no story, frame line or group has B99.
if grep -a "B99" "$d/t2.txt" | grep -av '^"(2)<B99>"'; then fail "B99 left in the model"; fi
