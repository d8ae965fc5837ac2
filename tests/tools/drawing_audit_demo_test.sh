#!/usr/bin/env bash
# The audit of drawn sections on the demo, through talm: numbered columns
# (automatic column numbering before or after the column design) are drawn
# with the bars of their groups, the column sheets' last line counts the NG
# drawings and the NG file lists them; the DXF holds the bar texts. The
# numbering puts the stories of the demo, which had no column floor groups,
# in two (4F~RF of 50x50 columns, 2F~3F of 60x60), so no drawing stands for
# columns of another section: 0 NG, and the tables are titled by their
# stories, never a bare "~". Column sheets with existing=replace after the
# numbering replace the drawings made before it (each column drawn once,
# the model check finds nothing), also without a design in between. Drawn
# with no column designed, the drawings without bars are NG; so are the
# spans of beam sheets drawn before the beams are designed. A column on no
# sheet (off its floor group's first story) is counted NG and listed in the
# NG file.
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
cat > "$d/number.talm" <<'TXT'
run CCmd3Structure_Assign_Column_Group_Auto
set 串柱方法,1=4.NO,不串梁
press 4.1計算編號
TXT
design="CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"
sheets="RC.DrawSheet_Column.Create groups=all;frames=all;existing=replace;"
"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "Open_QUBEX_Model path=$d/demo.s3d;" \
    --save "$d/forces.TALM" > "$d/out0" 2>&1 || fail "the import"

# The bar texts of a column DXF ("16-#8" and the like), counted.
bar_texts() { grep -c -- '-#[0-9]' "$1" || true; }
# The sheets' last line and the NG file: drawings made, "NG n 個" as the
# file lists them; every drawing carries its bars.
check_sheets() {  # output, dxf, what, NG drawings
    grep -q "柱配筋圖" "$1" || fail "$3: no sheet line"
    grep -q ", NG $4 個" "$1" || fail "$3: not NG $4"
    [ -s "$d/tmp-Column-Drawing-NG.txt" ] || fail "$3: no NG file"
    grep -q ", NG $4\$" "$d/tmp-Column-Drawing-NG.txt" || fail "$3: the NG file"
    [ "$(bar_texts "$2")" -gt 0 ] || fail "$3: no bar text in the DXF"
    ! grep -q "無配筋" "$d/tmp-Column-Drawing-NG.txt" || fail "$3: a drawing without bars"
}
# The tables' titles: the floor groups' stories, never a bare "~".
check_titles() {  # dxf, what
    grep -qx "4F~RF" "$1" || fail "$2: no table titled 4F~RF"
    grep -qx "2F~3F" "$1" || fail "$2: no table titled 2F~3F"
    ! grep -qx "~" "$1" || fail "$2: a table titled ~"
}
# Designed, then numbered, then drawn.
"$talm" "$d/forces.TALM" --run "$design" --save "$d/designed.TALM" > "$d/out1" 2>&1 || fail "the design"
"$talm" "$d/designed.TALM" --script "$d/number.talm" --save "$d/numbered.TALM" > "$d/out2" 2>&1 ||
    fail "the numbering"
grep -q "^柱樓群依各層柱斷面建立: 4F~RF, 2F~3F$" "$d/out2" || fail "the floor groups made by the numbering"
"$talm" "$d/numbered.TALM" --run "$design" --run "$sheets" --run "RC.DrawColumns.Export file=$d/a.dxf;mode=1;" \
    --save "$d/drawn.TALM" > "$d/out3" 2>&1 || fail "design and sheets after the numbering"
check_sheets "$d/out3" "$d/a1.dxf" "numbered after the design" 0
check_titles "$d/a1.dxf" "numbered after the design"
# Drawn again with existing=replace: every drawing replaced, none added.
"$talm" "$d/drawn.TALM" --run "$sheets" --run "RC.DrawColumns.Export file=$d/b.dxf;mode=1;" \
    --run "Model_Summary check=yes;" > "$d/out4" 2>&1 || fail "sheets again"
check_sheets "$d/out4" "$d/b1.dxf" "drawn again" 0
grep -q "柱配筋圖 2 個 .*取代原柱配筋圖 2 個" "$d/out4" || fail "not every drawing replaced"

# Numbered first, then designed and drawn.
"$talm" "$d/forces.TALM" --script "$d/number.talm" --save "$d/numbered2.TALM" > "$d/out5" 2>&1 ||
    fail "the numbering first"
"$talm" "$d/numbered2.TALM" --run "$design" --run "$sheets" --run "RC.DrawColumns.Export file=$d/c.dxf;mode=1;" \
    > "$d/out6" 2>&1 || fail "design and sheets of the numbered model"
check_sheets "$d/out6" "$d/c1.dxf" "numbered before the design" 0
check_titles "$d/c1.dxf" "numbered before the design"

# Designed and drawn (a drawing a column), then numbered and drawn again
# with existing=replace, with and without a design in between: the 48
# drawings of before replaced by the groups' 2, said, each column drawn
# once.
"$talm" "$d/forces.TALM" --run "$design" --run "$sheets" --save "$d/single.TALM" > "$d/out7" 2>&1 ||
    fail "the sheets of the single columns"
grep -q "柱配筋圖 48 個" "$d/out7" || fail "not a drawing a column"
for between in "" "$design"; do
    what=${between:+designed between}
    what=${what:-no design between}
    run_between=()
    [ -n "$between" ] && run_between=(--run "$between")
    "$talm" "$d/single.TALM" --script "$d/number.talm" "${run_between[@]}" --run "$sheets" \
        --run "RC.DrawColumns.Export file=$d/e.dxf;mode=1;" --run "Model_Summary check=yes;" > "$d/out8" 2>&1 ||
        fail "numbered and drawn again ($what)"
    check_sheets "$d/out8" "$d/e1.dxf" "numbered and drawn again ($what)" 0
    grep -q "柱配筋圖 2 個 .*取代原柱配筋圖 48 個" "$d/out8" || fail "the drawings of before not replaced ($what)"
    grep -q "^NOTE: 柱編號或樓群已變更, 依群組配筋 (未沿用原配筋): 2F-C10x," "$d/out8" ||
        fail "the replacement unsaid ($what)"
    ! grep -q "twice" "$d/out8" || fail "a column drawn twice ($what)"
done

# Numbered and drawn with no column designed (the designs are run again
# after a text model file is opened): the drawings carry no bars and no
# need to check them on, so each is NG on the sheet, never passed.
"$talm" "$d/forces.TALM" --script "$d/number.talm" --run "$sheets" > "$d/out9" 2>&1 ||
    fail "numbered and drawn undesigned"
grep -q "柱配筋圖 2 個 .*, NG 2 個" "$d/out9" || fail "undesigned drawings without bars passed"
grep -q "^2F~3F C01: NG 3F C1 無配筋 (柱未設計, 未檢核);" "$d/tmp-Column-Drawing-NG.txt" ||
    fail "the undesigned drawing's reason"

# Beam sheets of beams not designed: every span is drawn without bars and
# marked NG1 on the sheet; the run's last line counts them, never "NG 0 跨".
"$talm" "$d/forces.TALM" --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" > "$d/out11" 2>&1 ||
    fail "beam sheets of undesigned beams"
grep -q "梁配筋圖 .*, NG [1-9][0-9]* 跨" "$d/out11" || fail "undesigned spans without bars counted OK"
grep -q "NG1 尚無配筋" "$d/out11" || fail "the undesigned spans' reason"

# A column of a floor group's later story on no column line of its first
# story has no drawing: the sheets' last line counts it NG and the NG file
# lists it. The demo with a column C13 on 4F alone, in the user's floor
# groups RF~4F and 3F~2F (set in the text model).
python3 - "$src/examples/demo/demo.e2k" "$d/off.e2k" <<'PY'
import sys
s = open(sys.argv[1], encoding="latin-1").read()
s = s.replace('  POINT "1"  0 0 \n', '  POINT "1"  0 0 \n  POINT "99"  4 3.5 \n', 1)
s = s.replace('  LINE  "C12"  COLUMN  "12"  "12"  1\n', '  LINE  "C12"  COLUMN  "12"  "12"  1\n  LINE  "C13"  COLUMN  "99"  "99"  1\n', 1)
at = s.index('  LINEASSIGN  "C1"  "4F"')
s = s[:at] + '  LINEASSIGN  "C13"  "4F"  SECTION "C50X50"  ANG  0  MINNUMSTA 3  MESH "POINTSANDLINES"  \n' + s[at:]
open(sys.argv[2], "w", encoding="latin-1").write(s)
PY
"$talm" --run "Import_ETABS_Text path=$d/off.e2k;" --run "Export_VORN_TALM binary=no;path=$d/off.txt;" > "$d/out9" 2>&1 ||
    fail "the demo with a column on 4F alone"
python3 - "$d/off.txt" <<'PY'
import sys
b = open(sys.argv[1], "rb").read()
i = b.index(b"$VORN_TALM FLOOR_GROUP_COLUMN")
j = b.index(b"\n\n", i)
seg = b[i:j]
for story, group in ((b"RF", b"0"), (b"4F", b"0"), (b"3F", b"1"), (b"2F", b"1")):
    line = b"   " + story + b"       -1        -1"
    assert line in seg, seg
    seg = seg.replace(line, b"   " + story + b" " + group + b" " + group)
open(sys.argv[1], "wb").write(b[:i] + seg + b[j:])
PY
"$talm" --run "Import_VORN_TALM path=$d/off.txt;" --script "$d/number.talm" --run "$sheets" > "$d/out10" 2>&1 ||
    fail "the sheets of the column on 4F alone"
# The text model carries no designs: its two drawings are NG too (no bars),
# and the column on no sheet the third.
grep -q "柱配筋圖 2 個 .*, NG 3 個" "$d/out10" || fail "the column on no sheet not counted NG"
grep -q "^NG: 柱線未經其柱樓群首層, 未繪柱配筋圖之柱 1 支: 4F C13(C02)$" "$d/out10" || fail "the column on no sheet unnamed"
grep -q ", NG 3\$" "$d/tmp-Column-Drawing-NG.txt" || fail "the NG file's count"
grep -qx "4F C13(C02): 柱線未經其柱樓群首層, 未繪柱配筋圖" "$d/tmp-Column-Drawing-NG.txt" || fail "the NG file's line"
echo OK
