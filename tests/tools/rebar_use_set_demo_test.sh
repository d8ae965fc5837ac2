#!/usr/bin/env bash
# Inner stirrup and tie sets on the designed demo drawn in the three-section
# format: a horizontal tie typed into the span of 2F B1 in every zone lands
# under the span's bars and every span of B1's beam group takes it; the text
# model file holds its SETA line, the binary model file keeps it (the text
# written after a save and a reopen is the same), and all zones off adds
# nothing and fails the statement with the command's message.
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
    for f in "$d"/out*; do echo "--- $f"; tail -n 40 "$f"; done
    exit 1
}

"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "Open_QUBEX_Model path=$d/demo.s3d;" \
    --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
    --run "RC.DrawSheet_Beam.Create groups=all;format=1;nesting=1;" \
    --save "$d/demo.TALM" > "$d/out1" 2>&1 || fail "the designed demo"
"$talm" "$d/demo.TALM" --run "Export_VORN_TALM path=$d/before.txt;binary=no;" > "$d/out2" 2>&1 ||
    fail "export before"
grep -q '^SETA ' "$d/before.txt" && fail "sets before any was added"

cat > "$d/add.talm" <<TXT
select 2F B1
run MemberRebar_BeamRC.RebarUseSet.input
set 2.物件=3.水平繫筋箍
set 5.中區=yes
set 6.右區=yes
set 7.上下位置=10
set 8.開口方向=朝下
press 新增
end
TXT
"$talm" "$d/demo.TALM" --script "$d/add.talm" --save "$d/sets.TALM" > "$d/out3" 2>&1 || fail "the set added"
"$talm" "$d/sets.TALM" --run "Export_VORN_TALM path=$d/after.txt;binary=no;" > "$d/out4" 2>&1 ||
    fail "export after"
python3 - "$d/after.txt" <<'PY' || fail "the SETA lines"
import sys
raw = open(sys.argv[1], "rb").read()
for enc in ("utf-8", "cp950"):
    try:
        text = raw.decode(enc)
        break
    except UnicodeDecodeError:
        pass
sets = [l for l in text.splitlines() if l.startswith("SETA ")]
assert sets, "no SETA line"
f = sets[0].split()
# A horizontal tie in all three zones, 10 above the centre, opening down.
assert f[1:4] == ["2", "7", "1"], sets[0]
assert f[5:7] == ["0", "10"], sets[0]
assert f[15] == "1" and sets[0].endswith('"3.水平繫筋箍"'), sets[0]
# Every set line is the same (the group's spans took the one set).
assert len(set(sets)) == 1, sets
print(len(sets), "set lines")
PY

# Saved and reopened: the same text.
"$talm" "$d/sets.TALM" --save "$d/again.TALM" > "$d/out5" 2>&1 || fail "save again"
"$talm" "$d/again.TALM" --run "Export_VORN_TALM path=$d/again.txt;binary=no;" > "$d/out6" 2>&1 ||
    fail "export again"
cmp -s "$d/after.txt" "$d/again.txt" || fail "the text after a save and reopen differs"

# All zones off: refused with the message, nothing added.
cat > "$d/none.talm" <<TXT
select 2F B1
run MemberRebar_BeamRC.RebarUseSet.input
set 4.左區=no
set 5.中區=no
set 6.右區=no
press 新增
TXT
if "$talm" "$d/demo.TALM" --script "$d/none.talm" --save "$d/none.TALM" > "$d/out7" 2>&1; then
    fail "all zones off was taken"
fi
grep -q "NG:未勾選分左區,中區,右區" "$d/out7" || fail "the zone message"
echo "ok"
