#!/usr/bin/env bash
# Model input on the designed demo: the demo imported, its forces read,
# every RC beam designed and the beam rebar drawings of every floor group laid
# out on sheets, as the main job does. Every one of the ten frame lines then
# carries a beam drawing, so none may be turned: the picks are refused, each
# with the frame's name and its drawn beams numbered from 1, and so is the
# frame given as the selection; each refusal fails its script and nothing is
# saved, "1.1 異動數" stays 0 and the model's text is the same after.
# A drawn beam keeps its name (its drawing finds it by name: a rename is
# refused) and may take another section.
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
"$talm" "$d/demo.TALM" --run "Export_VORN_TALM path=$d/before.txt;binary=no;" > "$d/out2" 2>&1 ||
    fail "export of the designed demo"

# The frame lines' names, from the model's text.
frames=$(python3 - "$d/before.txt" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="cp950").read()
head = re.search(r"^\$VORN_TALM FRAME\b", text, re.M).start()
end = text.find("$VORN_TALM", head + 1)
# A frame begins with its name, then its start point's three coordinates.
number = r"\s+-?\d+\.\d+"
names = re.findall(r"^(\S+)(?:\s*// name)?\n" + number * 3, text[head:end if end >= 0 else None], re.M)
print(", ".join(names))
PY
)
[ "$(echo "$frames" | tr ',' '\n' | grep -c .)" -eq 10 ] || fail "ten frame lines: $frames"
first=${frames%%,*}

# Each refusal fails its statement and turns no frame: the picks are all
# checked first, and all the refusals said; then the selected frame alone.
printf 'run CKT_Frame.Orient picks=%s;\n' "$frames" > "$d/s.talm"
if "$talm" "$d/demo.TALM" --script "$d/s.talm" --save "$d/turned.TALM" > "$d/out3" 2>&1; then
    fail "the refused picks passed"
fi
printf 'select frame %s\nrun CKT_Frame.Orient\n' "$first" > "$d/s2.talm"
if "$talm" "$d/demo.TALM" --script "$d/s2.talm" --save "$d/turned.TALM" > "$d/out9" 2>&1; then
    fail "the refused selection passed"
fi
[ ! -e "$d/turned.TALM" ] || fail "a model saved after the refusal"
# A script that stops at nothing asked leaves the model's text as it was.
printf 'run CKT_Frame.Orient\nshow\nend\n' > "$d/s3.talm"
"$talm" "$d/demo.TALM" --script "$d/s3.talm" --save "$d/after.TALM" > "$d/out10" 2>&1 || fail "the bare command"
grep -q "1.1 異動數 = 0" "$d/out10" || fail "a frame was counted as turned"
"$talm" "$d/after.TALM" --run "Export_VORN_TALM path=$d/after.txt;binary=no;" > "$d/out4" 2>&1 ||
    fail "export after the orientation"

python3 - "$d/out3" "$d/out9" "$frames" <<'PY' || fail "the refusals"
import re, sys
frames = [f.strip() for f in sys.argv[3].split(",")]
# Each refusal names its frame, says why, and numbers the drawn beams from 1:
# every pick's, then the selected frame's.
for path, asked in ((sys.argv[1], frames), (sys.argv[2], frames[:1])):
    out = open(path, encoding="utf-8").read()
    blocks = re.findall(r"構架名稱: (\S+)\n 不可改變構架方向: 因部份梁跨已有對應之梁配筋圖\n-+\n((?: +\d+ .*\n)+)", out)
    named = [name for name, _ in blocks]
    assert named[:len(asked)] == asked and len(named) % len(asked) == 0 and set(named) == set(asked), named
    for name, rows in blocks:
        numbers = [int(r.split()[0]) for r in rows.splitlines()]
        assert numbers == list(range(1, len(numbers) + 1)), (name, numbers)
PY
cmp -s "$d/before.txt" "$d/after.txt" || fail "the model changed"

printf 'select 2F B1\nrun RC.Beam.Edit\nset 名稱=G1\npress 修改\n' > "$d/rename.talm"
if "$talm" "$d/demo.TALM" --script "$d/rename.talm" --save "$d/renamed.TALM" > "$d/out5" 2>&1; then
    fail "a drawn beam renamed"
fi
grep -q "NG: 此梁已有梁配筋圖,不可更名" "$d/out5" || fail "the rename's refusal"
[ ! -e "$d/renamed.TALM" ] || fail "a model saved after the refusal"
# Column drawings find their columns by name: a drawn column keeps its name.
"$talm" "$d/demo.TALM" --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
    --run "RC.DrawSheet_Column.Create groups=all;frames=all;" --save "$d/columns.TALM" > "$d/out8" 2>&1 ||
    fail "the column drawings"
printf 'select 2F C1\nrun RC.Column.Edit\nset 名稱=C99\npress 修改\n' > "$d/rename-column.talm"
if "$talm" "$d/columns.TALM" --script "$d/rename-column.talm" --save "$d/renamed.TALM" > "$d/out7" 2>&1; then
    fail "a drawn column renamed"
fi
grep -q "NG: 此柱已有柱配筋圖,不可更名" "$d/out7" || fail "the column rename's refusal"
[ ! -e "$d/renamed.TALM" ] || fail "a model saved after the column's refusal"
# A drawn column given another size is refused as the rename is; a section of
# the drawing's size is taken.
printf 'select 2F C1\nrun RC.Column.Edit\nset 斷面=C50X50\npress 修改\nend\n' > "$d/resize-column.talm"
if "$talm" "$d/columns.TALM" --script "$d/resize-column.talm" --save "$d/resized.TALM" > "$d/out7" 2>&1; then
    fail "a drawn column given another size"
fi
grep -q "NG: 此柱已有柱配筋圖 (60x60), 不可改為斷面 C50X50 (50x50): 請先刪除其柱配筋圖" "$d/out7" ||
    fail "the column size's refusal"
[ ! -e "$d/resized.TALM" ] || fail "a model saved after the column size's refusal"
printf 'select 2F C1\nrun RC.Column.Edit\nset 斷面=C60X60\npress 修改\nend\nrun Model_Summary check=yes\n' \
    > "$d/same-size.talm"
"$talm" "$d/columns.TALM" --script "$d/same-size.talm" > "$d/out7" 2>&1 || fail "a drawn column given its own size"
printf 'select 2F B1\nrun RC.Beam.Edit\nset 斷面=#0\npress 修改\nshow\n' > "$d/section.talm"
"$talm" "$d/demo.TALM" --script "$d/section.talm" > "$d/out6" 2>&1 || fail "a drawn beam given a section"
grep -q "^名稱 = B1$" "$d/out6" || fail "the name after the section"
echo OK
