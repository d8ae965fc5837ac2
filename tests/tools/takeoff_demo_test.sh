#!/usr/bin/env bash
# The mother file end to end. On the demo (all RC) the generation writes the
# heading, no row and the closing line, and the output pane counts 23 beams,
# 12 columns and 0 braces a story. On the small steel frame of
# examples/takeoff the generated file equals the README's hand-worked one
# line by line; saved, read and saved again it keeps its rows; a file that
# cannot be saved and a file of three lines fail (talm exits 1) and leave
# the file as it was.
# Arguments: talm, the project folder.
set -euo pipefail
talm=$1
src=$2
d=$(mktemp -d)
trap 'chmod -R u+w "$d"; rm -rf "$d"' EXIT
export XDG_DATA_HOME=$d/data VORN_TALM_PROFILE=$d/p.ini
printf '[Material_Parameter]\nSteelFilePath=%s\nSteelFileNames=RH H BOX L\n' "$src/examples/takeoff/tables" > "$d/p.ini"
cp "$src/examples/demo/demo.e2k" "$src/examples/takeoff/frame.e2k" "$d/"
fail() {
    echo "FAILED: $*"
    for f in "$d"/out*; do echo "--- $f"; cat "$f"; done
    exit 1
}
# A code page 950 file as UTF-8.
utf8() { iconv -f CP950 -t UTF-8 "$1"; }

# The demo: counts, and an empty take-off.
cat > "$d/demo.talm" <<TXT
run Import_ETABS_Text path=$d/demo.e2k;
input $d/demo-mother.txt
run CCmd3Generate_MotherFile
TXT
"$talm" --script "$d/demo.talm" > "$d/out1" 2>&1 || fail "the demo's generation"
for story in RF 4F 3F 2F; do
    grep -qx "$(printf '%7s :      23      12       0\r' "$story")" "$d/out1" || fail "the counts of $story"
done
grep -qx "$(printf ' total  :      92      48       0\r')" "$d/out1" || fail "the demo's totals"
utf8 "$d/demo-mother.txt" > "$d/demo-utf8" || fail "the demo's file is not code page 950"
[ "$(wc -l < "$d/demo-utf8")" -eq 5 ] || fail "the demo's file: heading and closing line only"
head -c 3 "$d/demo-utf8" | grep -q "┌" || fail "the demo's heading"
tail -n 1 "$d/demo-utf8" | grep -q "^└.*┘  $" || fail "the demo's closing line"

# The steel frame: the README's block.
cat > "$d/frame.talm" <<TXT
run Import_ETABS_Text path=$d/frame.e2k;
input $d/frame-mother.txt
run CCmd3Generate_MotherFile
run CCmd3Material_Report kind=1;file=$d/report1.txt;
run CCmd3Material_Report kind=2;file=$d/report2.txt;
run CCmd3Material_Report kind=3;file=$d/report3.txt;
run CCmd3Material_Report kind=4;file=$d/report4.txt;
TXT
"$talm" --script "$d/frame.talm" > "$d/out2" 2>&1 || fail "the frame's generation"
grep -qx "$(printf '     RF :       7       6       2\r')" "$d/out2" || fail "the frame's counts"
grep -qx "$(printf 'RH250X125X6X9\r')" "$d/out2" || fail "the sections no table holds"
grep -qx "$(printf 'TUBE150X150X6\r')" "$d/out2" || fail "the sections no table holds"
python3 - "$src/examples/takeoff/README.md" > "$d/expected" <<'PY' || fail "the README's block"
import sys
text = open(sys.argv[1], encoding="utf-8").read()
block = text.split("<!-- mother file of frame.e2k -->\n```\n", 1)[1].split("\n```", 1)[0]
print(block)
PY
utf8 "$d/frame-mother.txt" > "$d/generated" || fail "the frame's file is not code page 950"
diff "$d/expected" "$d/generated" > "$d/out3" || fail "the frame's mother file differs from the README's"
# The four reports: one page each, the README's figures in their cells.
cells() { grep -o '|[^|]*|$' "$1" | tr -d '|' | tr -s ' ' | sed 's/^ //; s/ $//'; }
for k in 1 2 3 4; do
    head -n 1 "$d/report$k.txt" | grep -q "^pages 1 " || fail "report $k is not one page"
done
for want in "1|第 RF 層總重量 :|3.247 噸|油漆面積 :|70.233 m2|第 2F 層總重量 :|3.961 噸|80.027 m2|7.209 噸|150.260 m2" \
    "2|H300X300X10X15|1.763|1.929|3.692|RH250X125X6X9|1.115|0.429|1.544|0.369|0.750|0.854" \
    "3|SS400|3.247|3.961|7.209" \
    "4|40.2|3.692|54.0|1.544|13.6|0.369|13.9|0.750|24.0|0.854|145.7|7.209"; do
    k=${want%%|*}
    cells "$d/report$k.txt" > "$d/cells$k"
    IFS='|' read -r -a items <<< "${want#*|}"
    for item in "${items[@]}"; do
        grep -qxF "$item" "$d/cells$k" || fail "report $k has no cell \"$item\""
    done
done

# Saved (the story cell 4 wide), read, saved again: the same file; its rows
# the generated rows with the narrower story cell.
cat > "$d/save.talm" <<TXT
run Import_ETABS_Text path=$d/frame.e2k;
input $d/frame-mother.txt
run CCmd3MotherFile_Read
answer yes
run CCmd3MotherFile_Save
TXT
"$talm" --script "$d/save.talm" > "$d/out4" 2>&1 || fail "read and save"
cp "$d/frame-mother.txt" "$d/saved1"
"$talm" --script "$d/save.talm" > "$d/out5" 2>&1 || fail "read and save again"
cmp -s "$d/saved1" "$d/frame-mother.txt" || fail "saved twice, the files differ"
utf8 "$d/saved1" | grep "^│ *[0-9]" | sed 's/^\(│[^│]*│\) *\([^│]*\)│/\1\2│/' > "$d/saved-rows"
grep "^│ *[0-9]" "$d/generated" | sed 's/^\(│[^│]*│\) *\([^│]*\)│/\1\2│/' > "$d/generated-rows"
[ "$(wc -l < "$d/saved-rows")" -eq 8 ] || fail "the saved file's rows"
diff "$d/generated-rows" "$d/saved-rows" > "$d/out6" || fail "the saved rows differ from the generated ones"

# A file that cannot be replaced: Save fails, the file as it was.
chmod a-w "$d/frame-mother.txt"
if "$talm" --script "$d/save.talm" > "$d/out7" 2>&1; then fail "a save that cannot write succeeded"; fi
grep -q "存檔失敗:.*frame-mother.txt" "$d/out7" || fail "the save's message"
cmp -s "$d/saved1" "$d/frame-mother.txt" || fail "the failed save changed the file"
chmod u+w "$d/frame-mother.txt"

# A file of three lines is refused.
printf 'a\nb\nc\n' > "$d/three.txt"
cat > "$d/three.talm" <<TXT
run Import_ETABS_Text path=$d/frame.e2k;
input $d/three.txt
run CCmd3MotherFile_Read
TXT
if "$talm" --script "$d/three.talm" > "$d/out8" 2>&1; then fail "a file of three lines was read"; fi
grep -q "讀取母檔資料錯誤!" "$d/out8" || fail "the three lines' message"

# The parameters name the model file that is open: the saved model when it
# was opened from one, the analysis model when it was read from there.
printf 'run CCmd3Material_System_Parameter\nshow\nend\n' > "$d/names.talm"
(cd "$d" && "$talm" --run "Import_ETABS_Text path=$d/frame.e2k;" --script "$d/names.talm" --save "$d/second day.TALM") \
    > "$d/out9" 2>&1 || fail "the parameters of the imported model"
grep -qx "模型名稱 = $d/frame.e2k" "$d/out9" || fail "the imported model's name"
(cd "$d" && "$talm" "$d/second day.TALM" --script "$d/names.talm") > "$d/out10" 2>&1 ||
    fail "the parameters of the reopened model"
grep -qx "模型名稱 = $d/second day.TALM" "$d/out10" || fail "the reopened model's name (not its analysis model)"
echo "OK"
