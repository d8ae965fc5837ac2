#!/usr/bin/env bash
# Column drawings edited by hand on the designed demo with its column
# drawings (one sheet "p-1", one table, 48 drawings): the rebar editor sets
# 2F C1 to 4 x 5 bundles (14 in the dump), recomputes the ties of its sheet
# and an abort leaves the model's text byte for byte as before; the rows
# refuse bad texts one by one with the drawing unchanged; the main bars of
# 2F C1 are copied to 2F C2 and 2F C3; all drawings written in each format
# and read back change nothing, a copy with one bar changed changes one, a
# mixed-size range is refused in format B with no file; a text model file of
# another model (its column line renamed) matches by end coordinates within
# the tolerance only; the shear check's counts add up; the column list names
# every drawing once, by sheet and by story. Into a read-only model folder (as a user other than root) the tie
# report, the export and the column list are refused with exit 1 and leave
# no file.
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
    for f in "$d"/out*; do echo "--- $f"; tail -40 "$f"; done
    exit 1
}
# The column drawings shown in the view (the tree's switch and the iso
# view's), so that a click finds them.
printf '[DrawCtl_Column]\nnode=1\n[view.ISO]\nID_DrawCtl_Column=1\n' > "$d/p.ini"

"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "Open_QUBEX_Model path=$d/demo.s3d;" \
    --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
    --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
    --save "$d/demo.TALM" > "$d/out1" 2>&1 || fail "the designed demo"
"$talm" "$d/demo.TALM" --run "Export_VORN_TALM path=$d/before.txt;binary=no;" > "$d/out2" 2>&1 ||
    fail "export of the designed demo"

# The drawn column's standard record: the bundle counts of its two lists.
bundles() {  # model story line
    "$talm" "$1" --run "Drawing_Dump column=$2 $3;" 2>/dev/null | python3 -c '
import re, sys
lines = [l for l in sys.stdin.read().splitlines() if re.match(r"^\s+\d+\s+\d+(\s+\S+)+$", l)]
ends, sides = (int(l.split()[1]) for l in lines[:2])
print(ends, sides, 2 * ends + 2 * sides - 4, " ".join(re.sub(r"/\d", "", b) for l in lines[:2] for b in l.split()[2:]))'
}

# ---- the rebar editor: 4 x 5, the sheet's ties, then abort ----
cat > "$d/edit.talm" <<TXT
select 2F C1
run CCmd3_DrawColumns_Edit_Rebar
press 2.12Copy
set 2.3 端數x邊數=4x4
set 2.3 端數x邊數=4x5
show
end
TXT
"$talm" "$d/demo.TALM" --script "$d/edit.talm" --save "$d/edited.TALM" > "$d/out3" 2>&1 || fail "4 x 5"
grep -q "^2.3 端數x邊數 = 4 x 5$" "$d/out3" || fail "the row shows 4 x 5"
read -r e s n _ <<< "$(bundles "$d/edited.TALM" 2F C1)"
[ "$e $s $n" = "4 5 14" ] || fail "2F C1 has $e x $s, $n bundles, not 4 x 5, 14"
# The designed 4 x 4 has two cross ties each way: the new bundles keep them.
read -r te ts <<< "$("$talm" "$d/edited.TALM" --run "Drawing_Dump column=2F C1;" 2>/dev/null |
    awk '/繫筋數/ { getline a; getline b; split(a, x, " "); split(b, y, " "); print x[1], y[1]; exit }')"
[ "${te:-0}" -ge 2 ] && [ "${ts:-0}" -ge 2 ] || fail "4 x 5 left $te and $ts cross ties"

# ---- the single-column design over the hand-set 2F C1: reset=0 keeps the
# larger drawn bars; otherwise the drawing it changed is named ----
"$talm" "$d/edited.TALM" --run "CCmd3Structure_Design_Column_RC_Rectangle members=2F C1;reset=0;" \
    --save "$d/kept.TALM" > "$d/out3" 2>&1 || fail "the single-column design, reset=0"
read -r e s n _ <<< "$(bundles "$d/kept.TALM" 2F C1)"
[ "$e $s $n" = "4 5 14" ] || fail "reset=0 left 2F C1 $e x $s, $n bundles, not the drawn 4 x 5"
! grep -q "柱配筋圖依設計更新" "$d/out3" || fail "reset=0 named a change it did not make"
"$talm" "$d/edited.TALM" --run "CCmd3Structure_Design_Column_RC_Rectangle members=2F C1;reset=1;" \
    > "$d/out3" 2>&1 || fail "the single-column design, reset=1"
grep -A1 "^單柱設計: 柱配筋圖依設計更新:" "$d/out3" | grep -q "^  圖紙 p-1 2F C1" ||
    fail "the single-column design does not name the drawing it changed"

# ---- the one-column tie recompute writes its report as the sheet's does ----
rm -f "$d/tmp-Col-重算繫筋.txt"
printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\npress 2.10重算繫筋-1柱\nend\n' > "$d/tie1.talm"
"$talm" "$d/demo.TALM" --script "$d/tie1.talm" > "$d/out3" 2>&1 || fail "the one-column tie recompute"
python3 - "$d/tmp-Col-重算繫筋.txt" <<'PY' || fail "the one-column tie report"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
assert text.startswith("重算繫筋: 總柱數= 1\n"), text[:80]
assert re.search(r"^柱1-1 圖紙p-1, 2F C1.*  \.\.\.(OK|NG)\n  \S", text, re.M), text
PY
grep -q "重算繫筋: 1 柱, " "$d/out3" || fail "the one-column recompute says nothing"

# ---- the column design over the hand-set 2F C1: named in the log and the
# output; reset=0 keeps the larger drawn bars; a parameter set of no name is
# refused ----
design="CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"
"$talm" "$d/edited.TALM" --run "$design" --save "$d/redesigned.TALM" > "$d/out14" 2>&1 || fail "the design"
grep -q "被異動的柱配筋圖個數= 1, 如下:" "$d/out14" || fail "the design does not say what it changed"
grep -qE "^ +1-1 +p-1  2F C1x$" "$d/log_column.txt" || fail "the log does not name 2F C1"
read -r e s n _ <<< "$(bundles "$d/redesigned.TALM" 2F C1)"
[ "$e $s $n" = "4 4 12" ] || fail "the design left 2F C1 at $e x $s"
"$talm" "$d/edited.TALM" --run "${design}reset=0;" --save "$d/kept.TALM" > "$d/out14" 2>&1 || fail "reset=0"
grep -q "被異動的柱配筋圖個數= 0, 如下:" "$d/out14" || fail "reset=0 changed drawings"
read -r e s n _ <<< "$(bundles "$d/kept.TALM" 2F C1)"
[ "$e $s $n" = "4 5 14" ] || fail "reset=0 left 2F C1 at $e x $s, not the hand-set 4 x 5"
if "$talm" "$d/edited.TALM" --run "${design}parameters=NOSUCH;" > "$d/out14" 2>&1; then
    fail "a parameter set of no name taken"
fi
grep -q "parameters=NOSUCH: no such design parameter set" "$d/out14" || fail "the unknown parameter set not named"

# ---- column sheets made again: refused without existing=, replace keeps
# the bars set by hand, add with nothing to add and a sheet too small make
# nothing and exit 1 ----
create="RC.DrawSheet_Column.Create groups=all;frames=all;"
if "$talm" "$d/edited.TALM" --run "$create" --save "$d/twice.TALM" > "$d/out13" 2>&1; then
    fail "a second set of column sheets taken without existing="
fi
grep -q "existing=replace" "$d/out13" || fail "the refusal does not name existing="
[ ! -e "$d/twice.TALM" ] || fail "a model saved after the refused second run"
"$talm" "$d/edited.TALM" --run "${create}existing=replace;" --run "ListColumns style=1;" \
    --save "$d/replaced.TALM" > "$d/out13" 2>&1 || fail "existing=replace"
grep -q "取代原柱配筋圖 48 個 (沿用原配筋 48 個)" "$d/out13" || fail "replace does not say what it carried"
read -r e s n _ <<< "$(bundles "$d/replaced.TALM" 2F C1)"
[ "$e $s $n" = "4 5 14" ] || fail "replace: 2F C1 has $e x $s, $n bundles, not the hand-set 4 x 5, 14"
python3 - "$d/tmp-sheets-columns.txt" <<'PY' || fail "replace left other than one drawing a column"
import re, sys
rows = re.findall(r"^ +(\S+)  (C\d+x)\(", open(sys.argv[1], encoding="utf-8").read(), re.M)
assert len(rows) == 48 and len(set(rows)) == 48, len(rows)
PY
"$talm" "$d/replaced.TALM" --run "CCmd3_ColumnCheck_Column_RC_1 column=2F C1;" > "$d/out13" 2>&1 ||
    fail "the check of 2F C1 after replace"
grep -q "14-#8" "$d/tmp-2F-C1.txt" || fail "the check of 2F C1 does not take the hand-set 14-#8"
for bad in "existing=add;|every chosen column has its drawing already" \
    "existing=replace;scale=1;paper=A3;|no drawing was made"; do
    cp "$d/p.ini" "$d/p-before.ini"
    if "$talm" "$d/edited.TALM" --run "$create${bad%%|*}" --save "$d/none.TALM" > "$d/out13" 2>&1; then
        fail "${bad%%|*}: made nothing, exit 0"
    fi
    grep -qF "${bad##*|}" "$d/out13" || fail "${bad%%|*}: no \"${bad##*|}\""
    [ ! -e "$d/none.TALM" ] || fail "${bad%%|*}: a model saved"
    cmp -s "$d/p.ini" "$d/p-before.ini" || fail "${bad%%|*}: the profile changed"
done

# ---- the merge of the hand-edited model into the designed one: refused
# without existing= (typed, and in the dialog unanswered), nothing saved;
# replace leaves one drawing a column, 2F C1 with the hand-set bars; the
# dialog takes existing= as typed ----
merge="TALM.access file=$d/edited.TALM;"
if "$talm" "$d/demo.TALM" --run "$merge" --save "$d/merged.TALM" > "$d/out15" 2>&1; then
    fail "a merge beside the drawings there taken without existing="
fi
grep -q "柱配筋圖 48 個: existing=replace" "$d/out15" || fail "the merge's refusal does not name existing="
[ ! -e "$d/merged.TALM" ] || fail "a model saved after the refused merge"
printf 'run TALM.access\nset 選檔案=%s\npress 開檔\n' "$d/edited.TALM" > "$d/merge.talm"
if "$talm" "$d/demo.TALM" --script "$d/merge.talm" --save "$d/merged.TALM" > "$d/out15" 2>&1; then
    fail "the merge dialog unanswered merged"
fi
grep -q "existing=replace" "$d/out15" || fail "the merge dialog's refusal does not name existing="
[ ! -e "$d/merged.TALM" ] || fail "a model saved after the unanswered merge"
for how in "--run|${merge}existing=replace;" "--script|$d/merge2.talm"; do
    printf 'run TALM.access existing=replace;\nset 選檔案=%s\npress 開檔\n' "$d/edited.TALM" > "$d/merge2.talm"
    rm -f "$d/merged.TALM"
    "$talm" "$d/demo.TALM" "${how%%|*}" "${how#*|}" --run "ListColumns style=1;" --save "$d/merged.TALM" \
        > "$d/out15" 2>&1 || fail "merge $how"
    grep -q "取代同一構件之原梁配筋圖 0 張, 原柱配筋圖 48 個" "$d/tmp-merge.txt" || fail "merge $how: the report"
    read -r e s n _ <<< "$(bundles "$d/merged.TALM" 2F C1)"
    [ "$e $s $n" = "4 5 14" ] || fail "merge $how: 2F C1 has $e x $s, $n bundles, not the hand-set 4 x 5, 14"
    python3 - "$d/tmp-sheets-columns.txt" <<'PY' || fail "merge $how: not one drawing a column"
import re, sys
rows = re.findall(r"^ +(\S+)  (C\d+x)\(", open(sys.argv[1], encoding="utf-8").read(), re.M)
assert len(rows) == 48 and len(set(rows)) == 48, len(rows)
PY
done

# ---- two drawings of each column (one file added beside the other), then
# the sheets drawn again replacing: the hand-set drawing gives the bars in
# either order; two set by hand differently refuse the run naming both; the
# sheet added takes a name of its own ----
for order in "demo.TALM edited.TALM" "edited.TALM demo.TALM"; do
    set -- $order
    rm -f "$d/twice.TALM"
    "$talm" "$d/$1" --run "TALM.access file=$d/$2;existing=add;" --run "${create}existing=replace;" \
        --save "$d/twice.TALM" > "$d/out16" 2>&1 || fail "$order: replace over two drawings a column"
    grep -q "取代原柱配筋圖 96 個 (沿用原配筋 48 個)" "$d/out16" || fail "$order: replace does not say what it carried"
    read -r e s n _ <<< "$(bundles "$d/twice.TALM" 2F C1)"
    [ "$e $s $n" = "4 5 14" ] || fail "$order: 2F C1 has $e x $s, $n bundles, not the hand-set 4 x 5, 14"
done
sed 's/端數x邊數=4x5/端數x邊數=3x5/' "$d/edit.talm" > "$d/edit2.talm"
"$talm" "$d/demo.TALM" --script "$d/edit2.talm" --save "$d/edited2.TALM" > "$d/out16" 2>&1 || fail "3 x 5"
"$talm" "$d/edited.TALM" --run "TALM.access file=$d/edited2.TALM;existing=add;" \
    --save "$d/two.TALM" > "$d/out16" 2>&1 || fail "the add"
grep -q "併入圖紙 1 張, 柱斷面 48 個, 圖紙同名改名: p-1 → p-2" "$d/tmp-merge.txt" ||
    fail "the added sheet keeps the name p-1 of the sheet there"
if "$talm" "$d/two.TALM" --run "${create}existing=replace;" --save "$d/none.TALM" > "$d/out16" 2>&1; then
    fail "two drawings of 2F C1 set by hand differently: replace ran"
fi
grep -q "同一柱有兩個配筋圖, 手動配筋不同: p-1/.*C1.* 與 p-2/.*C1" "$d/out16" || fail "the refusal does not name both"
[ ! -e "$d/none.TALM" ] || fail "a model saved after the refusal"

cat > "$d/abort.talm" <<TXT
select 2F C1
run CCmd3_DrawColumns_Edit_Rebar
press 2.12Copy
set 2.3 端數x邊數=4x5
set 3.2 圍束=#4@10
press 2.11重算繫筋-1頁
middle
set 3.3 中段=#4@12
press 2.11重算繫筋-1頁
abort
run Export_VORN_TALM path=$d/after.txt;binary=no;
TXT
"$talm" "$d/demo.TALM" --script "$d/abort.talm" > "$d/out4" 2>&1 || fail "the aborted edit"
cmp -s "$d/before.txt" "$d/after.txt" || fail "abort left the model changed"
python3 - "$d/tmp-Col-重算繫筋.txt" <<'PY' || fail "the tie report"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
assert text.startswith("重算繫筋: 總柱數= 48\n"), text[:80]
rows = re.findall(r"^柱48-(\d+) 圖紙p-1, .*  \.\.\.(OK|NG)$", text, re.M)
assert [int(n) for n, _ in rows] == list(range(1, 49)), rows
# Each row says what was recomputed or why not: never a bare verdict.
said = re.findall(r"  \.\.\.(OK|NG)\n  (\S.*)$", text, re.M)
assert len(said) == 48, said[:3]
assert all(why.startswith("NG: ") for verdict, why in said if verdict == "NG"), said
assert all("圍束 " in why for verdict, why in said if verdict == "OK"), said
PY

# ---- bad row texts (and a section not the column's): refused with the
# reason, the model as it was ----
while IFS='|' read -r row value why; do
    printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\nset %s=%s\n' "$row" "$value" > "$d/bad.talm"
    if "$talm" "$d/demo.TALM" --script "$d/bad.talm" --save "$d/bad.TALM" > "$d/out5" 2>&1; then
        fail "$row=$value taken"
    fi
    grep -qF "$why" "$d/out5" || fail "$row=$value: no \"$why\""
    [ ! -e "$d/bad.TALM" ] || fail "$row=$value: a model saved"
done <<'TXT'
2.3 端數x邊數|3|輸入異常之端數x邊數
2.3 端數x邊數|1x4|輸入異常之端數x邊數
2.3 端數x邊數|4|輸入異常之端數x邊數
2.3 端數x邊數|5x1|輸入異常之端數x邊數
2.4 角隅主筋x4|#99|輸入角隅主筋束時,異常字串
2.6 其它主筋|abc|輸入內主筋束時,異常字串
2.6 其它主筋|#8+#8+#8+#8|輸入內主筋束時,異常字串
3.2 圍束|#4|箍筋字串異常
4.1 斷面|0 x 60|斷面字串異常
4.1 斷面|60 x 80|NG: 柱配筋圖之斷面須同其柱: 2F C1 為 C60X60 (60x60), 不可改為 60 x 80
TXT
# The drawing's own size, either way round, is taken.
printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\nset 4.1 斷面=60 x 60\nend\nrun Model_Summary check=yes\n' > "$d/dim.talm"
"$talm" "$d/demo.TALM" --script "$d/dim.talm" > "$d/out5" 2>&1 || fail "4.1 斷面=60 x 60 refused"
# The first tie rule is refused on purpose; the rule stays.
printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\nset 2.8 繫筋原則=不設繫筋\nshow\n' > "$d/rule.talm"
if "$talm" "$d/demo.TALM" --script "$d/rule.talm" > "$d/out5" 2>&1; then :; fi
grep -q "request denied" "$d/out5" || fail "the first tie rule taken"

# ---- copy the main bars of 2F C1 to 2F C2 and 2F C3 ----
cat > "$d/copy.talm" <<TXT
select 2F C1
run CCmd3_DrawColumns_Edit_Rebar
press 2.12Copy
set 2.4 角隅主筋x4=#10
press 計算
end
select 2F C1
run CCmd3_DrawColumns_Edit
click column 2F C2 ctrl
click column 2F C3 ctrl
click column 2F C4 ctrl
click column 2F C4 ctrl
set 2.1 主筋=1
press 2.4COPY
end
TXT
"$talm" "$d/demo.TALM" --script "$d/copy.talm" --save "$d/copied.TALM" > "$d/out6" 2>&1 || fail "the copy"
grep -q "COPY: 2 柱" "$d/out6" || fail "two targets copied"
c1=$(bundles "$d/copied.TALM" 2F C1 | cut -d' ' -f4-)
for c in C2 C3; do
    [ "$(bundles "$d/copied.TALM" 2F $c | cut -d' ' -f4-)" = "$c1" ] || fail "2F $c does not show C1's bars"
done
[ "$(bundles "$d/copied.TALM" 2F C4 | cut -d' ' -f4-)" != "$c1" ] || fail "2F C4 taken twice yet copied"

# ---- the files: every format round trip, one bar changed, a mixed size ----
file=$d/tmp-Col-Rebar-2F-C1x.txt
for format in "A 標準型" "B 簡易型" "C 簡易型ES"; do
    rm -f "$file"
    cat > "$d/files.talm" <<TXT
select 2F C1
run CCmd3_DrawColumns_Edit_Rebar
set 5.1.1 輸出格式=$format
set 5.1.3 輸出範圍=全部柱圖
answer ok
press 5.1Write
input $file
press 5.2Read
end
run Export_VORN_TALM path=$d/after.txt;binary=no;
TXT
    "$talm" "$d/demo.TALM" --script "$d/files.talm" > "$d/out7" 2>&1 || fail "round trip $format"
    grep -q "實際異動柱數: 0" "$d/tmp-異動資訊.txt" || fail "round trip $format changed drawings"
    cmp -s "$d/before.txt" "$d/after.txt" || fail "round trip $format changed the model"
done
# Format A again (the last format is kept in the profile), then a copy with
# one bar of 2F C5 larger: one drawing.
cat > "$d/files.talm" <<TXT
select 2F C1
run CCmd3_DrawColumns_Edit_Rebar
set 5.1.1 輸出格式=A 標準型
set 5.1.3 輸出範圍=全部柱圖
press 5.1Write
end
TXT
"$talm" "$d/demo.TALM" --script "$d/files.talm" > "$d/out7" 2>&1 || fail "format A"
python3 - "$file" "$d/one.txt" <<'PY' || fail "the changed copy"
import re, sys
text = open(sys.argv[1], encoding="cp950").read()
at = text.index("\n             2F   RECT       C5\n")
end_line = text.index("\n", text.index("\n", text.index("\n", at + 1) + 1) + 1)
line_start = text.index("\n", text.index("\n", at + 1) + 1) + 1
line = text[line_start:end_line]
changed = line.replace("#8", "#10", 1)
assert changed != line, line
open(sys.argv[2], "w", encoding="cp950").write(text[:line_start] + changed + text[end_line:])
PY
printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\ninput %s\nanswer yes\npress 5.2Read\nmiddle\nend\nrun Export_VORN_TALM path=%s/after.txt;binary=no;\n' \
    "$d/one.txt" "$d" > "$d/one.talm"
"$talm" "$d/demo.TALM" --script "$d/one.talm" > "$d/out8" 2>&1 || fail "the import of one change"
grep -q "實際異動柱數: 1" "$d/tmp-異動資訊.txt" || fail "one drawing changed"
cmp -s "$d/before.txt" "$d/after.txt" || fail "the import's undo left the model changed"
# A copy with 2F C1 drawn 60 x 80, read with its sections (5.2.2): not its
# column's section, the read is taken back and refused.
python3 - "$file" "$d/bigger.txt" <<'PY' || fail "the copy with another section"
import sys
text = open(sys.argv[1], encoding="cp950").read()
at = text.index("\n             2F   RECT       C1\n")
size = text.index("60.0   60.0", at)
open(sys.argv[2], "w", encoding="cp950").write(text[:size] + "60.0   80.0" + text[size + 11:])
PY
printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\nset 5.2.2 異動斷面=yes\ninput %s\nanswer yes\npress 5.2Read\nend\n' \
    "$d/bigger.txt" > "$d/bigger.talm"
if "$talm" "$d/demo.TALM" --script "$d/bigger.talm" --save "$d/bigger.TALM" > "$d/out8" 2>&1; then
    fail "a section not the column's read"
fi
grep -q "NG: 5.2Read: 柱配筋圖之斷面須同其柱: 2F C1 為 C60X60 (60x60), 不可改為 60 x 80" "$d/out8" ||
    fail "the section read not refused by name"
[ ! -e "$d/bigger.TALM" ] || fail "a model saved after the refused read"
# Matching by end coordinates: the text model file of another model, where
# the column line C5x and its columns are named Q5x and Q5, and the drawing
# of 2F Q5 has one bar larger. By name nothing matches; by end coordinates
# 2F Q5 stands where 2F C5 does and changes it; with Q5's ends 5 cm away it
# matches only with a tolerance of 10 cm.
python3 - "$d/before.txt" "$d/other.talm" "$d/moved.talm" <<'PY' || fail "the other model's files"
import re, sys
text = open(sys.argv[1], encoding="cp950").read()
at = text.index("\n             2F   RECT       C5\n")
line_start = text.index("\n", text.index("\n", at + 1) + 1) + 1
line_start = text.index("\n", line_start) + 1
line_end = text.index("\n", line_start)
line = text[line_start:line_end]
assert "#8" in line, line
text = text[:line_start] + line.replace("#8", "#10", 1) + text[line_end:]
# The column line "C5x" and its members, named Q5x and Q5.
text = re.sub(r"\bC5(x?)\b", r"Q5\1", text)
open(sys.argv[2], "w", encoding="cp950").write(text)
# Q5's ends on 2F, the line under its member line, 5 cm along x.
m = re.search(r"\n +2F +0 +Q5 [^\n]*\n( +)800\.00( +700\.00 +0\.00 +)800\.00( +700\.00 +400\.00)\n", text)
assert m, "2F Q5's ends"
moved = m.group(0).replace(m.group(1) + "800.00", m.group(1) + "805.00", 1).replace(
    m.group(2) + "800.00", m.group(2) + "805.00", 1)
open(sys.argv[3], "w", encoding="cp950").write(text.replace(m.group(0), moved))
PY
while IFS='|' read -r other rows changed; do
    printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\ninput %s\n' "$d/$other" > "$d/match.talm"
    [ -z "$rows" ] || printf '%s\n' $rows | tr '_' ' ' >> "$d/match.talm"
    [ "$changed" -eq 0 ] || printf 'answer yes\n' >> "$d/match.talm"
    printf 'press 5.2Read\nend\n' >> "$d/match.talm"
    "$talm" "$d/demo.TALM" --script "$d/match.talm" --save "$d/matched.TALM" > "$d/out8" 2>&1 ||
        fail "$other ($rows): the read"
    grep -q "實際異動柱數: $changed$" "$d/tmp-異動資訊.txt" || fail "$other ($rows): not $changed changed"
    if [ -n "$rows" ]; then
        grep -q "對位依據: 柱端座標" "$d/tmp-異動資訊.txt" || fail "$other ($rows): not matched by coordinates"
    fi
    c5=$(bundles "$d/matched.TALM" 2F C5 | cut -d' ' -f4-)
    if [ "$changed" -eq 1 ]; then
        [[ "$c5" == *"#10"* ]] || fail "$other ($rows): 2F C5 shows $c5, without the #10"
    else
        [[ "$c5" != *"#10"* ]] || fail "$other ($rows): 2F C5 changed"
    fi
done <<'TXT'
other.talm||0
other.talm|set_5.2.8_對位依據=2柱端座標|1
moved.talm|set_5.2.8_對位依據=2柱端座標|0
moved.talm|set_5.2.8_對位依據=2柱端座標 set_5.2.9_座標比對精度,1._cm=10|1
TXT
# Bad files: a FORMAT of no format, another extension, none at all.
sed 's/FORMAT= 0/FORMAT= 7/' "$file" > "$d/bad-format.txt"
cp "$file" "$d/other.csv"
for bad in "$d/bad-format.txt|FORMAT= 7" "$d/other.csv|不讀此類檔案" "$d/none.txt|檔案不存在"; do
    printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\ninput %s\npress 5.2Read\n' "${bad%%|*}" > "$d/bad.talm"
    "$talm" "$d/demo.TALM" --script "$d/bad.talm" > "$d/out9" 2>&1 || true
    grep -qF "${bad##*|}" "$d/out9" || fail "${bad%%|*}: no \"${bad##*|}\""
done
# A workbook without the sheet "柱": refused (exit 1) naming the sheet, nothing changes.
rm -f "$d/tmp-異動資訊.txt"
printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\ninput %s\npress 5.2Read\n' \
    "$src/tests/fixtures/vandex/no-sheet.xlsx" > "$d/bad.talm"
if "$talm" "$d/demo.TALM" --script "$d/bad.talm" --save "$d/no-sheet.TALM" > "$d/out9" 2>&1; then
    fail "the workbook without 柱 read as a good one"
fi
grep -q "NG: no such sheet=柱" "$d/out9" || fail "the workbook's missing sheet not named"
[ ! -e "$d/no-sheet.TALM" ] || fail "a model saved after the workbook without 柱"
[ ! -e "$d/tmp-異動資訊.txt" ] || fail "a change report for the workbook without 柱"
# Format B over a range of two bar sizes: refused, no file.
rm -f "$file"
cat > "$d/mixed.talm" <<TXT
select 2F C1
run CCmd3_DrawColumns_Edit_Rebar
set 2.4 角隅主筋x4=#10
set 5.1.1 輸出格式=B 簡易型
set 5.1.3 輸出範圍=1張柱圖
press 5.1Write
TXT
if "$talm" "$d/demo.TALM" --script "$d/mixed.talm" > "$d/out10" 2>&1; then fail "a mixed range written"; fi
grep -q "多種主筋號數之柱數: 1, 例如:" "$d/out10" || fail "the mixed range's reason"
[ ! -e "$file" ] || fail "a refused export left a file"

# ---- the shear check: its counts add up ----
"$talm" "$d/copied.TALM" --run "CCmd3_DrawColumns_Check sheets=all;" > "$d/out11" 2>&1 || fail "the shear check"
python3 - "$d/tmp-Check-Column-Shear.txt" <<'PY' || fail "the shear counts"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
ok = int(re.search(r"OK = (\d+)", text).group(1))
ng = int(re.search(r"NG = (\d+)", text).group(1))
assert ok + ng == 48, (ok, ng)
assert len(re.findall(r"^NG *\d+ ", text, re.M)) == ng, ng
PY

# ---- the column list, by sheet and by story ----
"$talm" "$d/demo.TALM" --run "ListColumns style=0;" > "$d/out12" 2>&1 || fail "the sheet list"
cp "$d/tmp-sheets-columns.txt" "$d/by-sheet.txt"
"$talm" "$d/demo.TALM" --run "ListColumns style=1;" > "$d/out12" 2>&1 || fail "the story list"
python3 - "$d/by-sheet.txt" "$d/tmp-sheets-columns.txt" <<'PY' || fail "the column lists"
import re, sys
sheet = open(sys.argv[1], encoding="utf-8").read()
story = open(sys.argv[2], encoding="utf-8").read()
assert sheet.startswith("柱表:\n") and "p-1 [48] \t" in sheet, sheet[:200]
names = re.findall(r"(\w+?C\d+x)\((\d+x\d+)\)", sheet)
assert len(names) == 48 and len(set(names)) == 48, len(names)
rows = re.findall(r"^ +(\S+)  (C\d+x)\((\d+x\d+)\)$", story, re.M)
assert len(rows) == 48 and len(set((a, b) for a, b, _ in rows)) == 48, len(rows)
assert sorted(a + b for a, b, _ in rows) == sorted(n for n, _ in names)
PY

# ---- a read-only model folder, as a user other than root ----
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv > /dev/null || ! getent passwd nobody > /dev/null; then
    echo "SKIPPED: the read-only folder case needs root to run talm as nobody"
    exit 0
fi
u=$(mktemp -d)
trap 'rm -rf "$d" "$u"' EXIT
cp "$d/p.ini" "$u/p.ini"
printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\npress 2.11重算繫筋-1頁\n' > "$u/ties.talm"
printf 'select 2F C1\nrun CCmd3_DrawColumns_Edit_Rebar\npress 5.1Write\n' > "$u/write.talm"
chown -R nobody "$u"
chmod 755 "$d"
rm -f "$d"/tmp-Col-* "$d/tmp-sheets-columns.txt"
as_nobody() {
    setpriv --reuid=65534 --regid=65534 --clear-groups env XDG_DATA_HOME="$u/data" VORN_TALM_PROFILE="$u/p.ini" \
        ASAN_OPTIONS="${ASAN_OPTIONS:-}" "$talm" "$d/demo.TALM" "$@"
}
for what in "--script $u/ties.talm|存檔失敗" "--script $u/write.talm|開檔失敗" "--run ListColumns style=0;|存檔失敗"; do
    args=${what%%|*}
    if as_nobody ${args%% *} "${args#* }" > "$u/out" 2>&1; then fail "read-only: $args taken"; fi
    grep -q "${what##*|}" "$u/out" || { cat "$u/out"; fail "read-only: $args without ${what##*|}"; }
done
for f in "$d"/tmp-Col-* "$d/tmp-sheets-columns.txt"; do
    [ ! -e "$f" ] || fail "read-only: $f left"
done
echo "column drawings by hand: OK"
