#!/usr/bin/env bash
# Model input on the demo imported from its analysis text (no drawings yet):
# two frame sections added, a beam along an existing one refused, a beam
# placed on 2F, undone and placed again, a beam renamed and given another
# section, a wall placed, the last frame line moved to the top and the order
# saved, a frame line turned round. The saved model, opened again, holds all
# of it, with the same frame lines in the new order.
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
export_text() {  # model, text file
    "$talm" "$1" --run "Export_VORN_TALM path=$2;binary=no;" > "$d/out-export" 2>&1 || fail "export of $1"
}
# The frame lines' names in the order of the model's text.
frames() {
    python3 - "$1" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="cp950").read()
head = re.search(r"^\$VORN_TALM FRAME\b", text, re.M).start()
end = text.find("$VORN_TALM", head + 1)
number = r"\s+-?\d+\.\d+"
print(" ".join(re.findall(r"^(\S+)(?:\s*// name)?\n" + number * 3, text[head:end if end >= 0 else None], re.M)))
PY
}

"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --save "$d/demo.TALM" > "$d/out1" 2>&1 || fail "the import"
export_text "$d/demo.TALM" "$d/before.txt"
read -r -a before <<< "$(frames "$d/before.txt")"
last=${before[-1]}

# A beam along the secondary beam B18 (400,0)-(400,700) is refused.
cat > "$d/repeat.talm" <<'TXT'
select story 2F
run floor.beam.input
set .4斷面=B30X50
set .6定位線起點=400,0
set .7定位線終點=400,700
press .3新增,F9
TXT
if "$talm" "$d/demo.TALM" --script "$d/repeat.talm" --save "$d/repeat.TALM" > "$d/out2" 2>&1; then
    fail "a beam on another beam's place"
fi
grep -q "NG: 梁位重複" "$d/out2" || fail "the repeated beam's refusal"
[ ! -e "$d/repeat.TALM" ] || fail "a model saved after the refusal"

cat > "$d/input.talm" <<TXT
select building
run InputSectionFrame
set 材料=CONC
set 尺寸=45, 75
press 新增
set 形狀=圓形
set 直徑=60
press 新增
end
select story 2F
run floor.beam.input
set .4斷面=B30X50
set .5定位線=中線
set .6定位線起點=0,350
set .7定位線終點=800,350
press .3新增,F9
press .2Undo,F2
set .6定位線起點=0,350
set .7定位線終點=800,350
press .3新增,F9
end
select 2F B1
run RC.Beam.Edit
set 名稱=B1A
set 斷面=G40X60
press 修改
end
select story 2F
run floor.wall.input
set 尺寸(寬高)=25,320
set ..中線起點=0,350,0
set ..中線終點=800,350,0
press 存檔
end
run CCmd3_Frame_Order
focus $last, RF~2F
press Top
answer yes
press 存檔
press 離開
run CKT_Frame.Orient picks=${before[0]};
show
press 存檔
end
TXT
"$talm" "$d/demo.TALM" --script "$d/input.talm" --save "$d/after.TALM" > "$d/out3" 2>&1 || fail "the input script"
for text in "新增一斷面: RECT45x75" "新增一斷面: CIRC60" "1.1 異動數 = 1"; do
    grep -q "$text" "$d/out3" || fail "the script's message $text"
done

"$talm" "$d/after.TALM" --run Model_Summary --run "Model_Summary beams=2F" > "$d/out4" 2>&1 || fail "the summary"
python3 - "$d/out4" <<'PY' || fail "the summary's counts"
import re, sys
out = open(sys.argv[1], encoding="utf-8").read()
# 2F: 12 columns, 24 beams, 0 braces, 3 walls.
assert re.search(r"^\s+2F\s+400\.0\s+400\.0\s+12\s+24\s+0\s+3$", out, re.M), "2F counts"
assert re.search(r"^\s+RECT45x75\s+RECT\s+45x75\s+CONC$", out, re.M), "RECT45x75"
assert re.search(r"^\s+CIRC60\s+CIRC\s+60\s+CONC$", out, re.M), "CIRC60"
assert re.search(r"^\s+B1A\s+girder\s+G40X60\s", out, re.M), "B1A"
assert not re.search(r"^\s+B1\s", out, re.M), "B1 left"
assert re.search(r"^\s+NB1\s+beam\s+B30X50\s", out, re.M), "NB1"
PY

export_text "$d/after.TALM" "$d/after.txt"
read -r -a after <<< "$(frames "$d/after.txt")"
[ "${after[0]}" = "$last" ] || fail "the moved frame is not first: ${after[*]}"
# The same frame lines, the moved one first, and one new line for NB1 (the
# undone beam's line went with it).
python3 - "${before[*]}" "${after[*]}" <<'PY' || fail "the frame lines: ${before[*]} / ${after[*]}"
import sys
before, after = sys.argv[1].split(), sys.argv[2].split()
assert len(after) == len(before) + 1, (before, after)
assert [f for f in after if f in before] == [before[-1]] + before[:-1], (before, after)
PY
# The turned frame lists its beams the other way round.
python3 - "$d/after.txt" "${before[0]}" <<'PY' || fail "the turned frame"
import re, sys
text = open(sys.argv[1], encoding="cp950").read()
head = re.search(r"^\$VORN_TALM FRAME\b", text, re.M).start()
block = text[head:]
start = re.search(r"^%s(?:\s*// name)?$" % re.escape(sys.argv[2]), block, re.M).end()
rows = [l.split() for l in block[start:start + 2000].splitlines()]
assert any(r[:4] == ["3", "B3", "B2", "B1A"] for r in rows), rows[:30]
PY
echo OK
