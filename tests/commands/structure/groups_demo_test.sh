#!/usr/bin/env bash
# talm on the demo: the beam floor groups after 單樓 and 計算 are four. On the
# demo's text model file with a typed beam group G1 (B1 of 2F and 3F), the
# bar sizes of G1 are read (Check OK), then a file without their section
# (the kind kept); the text of the saved model shows the floor groups and the
# bar sizes. Arguments: talm, the project folder.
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

"$talm" "$d/demo.e2k" --run "Export_VORN_TALM path=$d/demo.txt;binary=no;" > "$d/out1" 2>&1 || fail "export of the demo"
# The beam group G1: B1 of 2F and of 3F.
python3 "$src/tests/fixtures/beam_group/add_beam_group.py" "$d/demo.txt"
cp "$src/tests/fixtures/beam_group/bars.txt" "$src/tests/fixtures/beam_group/other.txt" "$d/"
cat > "$d/s.talm" <<TXT
run CCmd3Structure_Edit_FloorGroup_Beam
press 單樓
press 計算
end
run CCmd3_Edit_Parameters_by_Beam
input $d/bars.txt
press Read
press Check
input $d/other.txt
press Read
end
TXT
"$talm" "$d/demo.txt" --script "$d/s.talm" --save "$d/saved.TALM" > "$d/out2" 2>&1 || fail "the script"
grep -q "NG: 無 REBAR SIZE BY GROUPBEAM 段落" "$d/out2" || fail "the file without the section is not said"
tail -c 3 "$d/tmp-設計-鋼筋號數.txt" | grep -q "OK" || fail "Check OK at the end of the working file"
"$talm" "$d/saved.TALM" --run "Export_VORN_TALM path=$d/saved.txt;binary=no;" > "$d/out3" 2>&1 || fail "export of the saved model"
python3 - "$d/saved.txt" <<'PY' || fail "the saved model's text"
import sys
text = open(sys.argv[1], encoding="cp950").read()
def section(name):
    head = text.index("$VORN_TALM " + name)
    end = text.find("$VORN_TALM", head + 1)
    return text[head:end if end >= 0 else None]
groups = [l.split() for l in section("FLOOR_GROUP_BEAM").split("\n")[1:] if l.strip()]
assert [g[1] for g in groups] == ["0", "1", "2", "3"], groups
bars = section("REBAR SIZE BY GROUPBEAM")
assert "type= RC #7 #7 #7 #4 #4" in bars and "2F  3F  G1" in bars, bars
PY
echo OK
