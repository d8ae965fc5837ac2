#!/usr/bin/env bash
# The audit of drawn sections on the demo, through talm: numbered columns
# (automatic column numbering before or after the column design) are drawn
# with the bars of their groups, the column sheets' last line counts the NG
# drawings and the NG file lists them (the numbering's floor group runs over
# all four stories: RF's 50x50 drawing stands for the 60x60 columns below,
# NG for each); the DXF holds the bar texts. A column sheet run with existing=replace right after the numbering
# replaces the drawings, never adds a bare one beside them.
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
# Designed, then numbered, then drawn.
"$talm" "$d/forces.TALM" --run "$design" --save "$d/designed.TALM" > "$d/out1" 2>&1 || fail "the design"
"$talm" "$d/designed.TALM" --script "$d/number.talm" --save "$d/numbered.TALM" > "$d/out2" 2>&1 ||
    fail "the numbering"
"$talm" "$d/numbered.TALM" --run "$design" --run "$sheets" --run "RC.DrawColumns.Export file=$d/a.dxf;mode=1;" \
    --save "$d/drawn.TALM" > "$d/out3" 2>&1 || fail "design and sheets after the numbering"
check_sheets "$d/out3" "$d/a1.dxf" "numbered after the design" 1
grep -q "3F C1 斷面 60x60 與柱圖不符" "$d/tmp-Column-Drawing-NG.txt" || fail "the 60x60 columns under a 50x50 drawing"
# Drawn again with existing=replace: every drawing replaced, none added.
"$talm" "$d/drawn.TALM" --run "$sheets" --run "RC.DrawColumns.Export file=$d/b.dxf;mode=1;" > "$d/out4" 2>&1 ||
    fail "sheets again"
check_sheets "$d/out4" "$d/b1.dxf" "drawn again" 1
grep -q "取代原柱配筋圖" "$d/out4" || fail "nothing replaced"

# Numbered first, then designed and drawn.
"$talm" "$d/forces.TALM" --script "$d/number.talm" --save "$d/numbered2.TALM" > "$d/out5" 2>&1 ||
    fail "the numbering first"
"$talm" "$d/numbered2.TALM" --run "$design" --run "$sheets" --run "RC.DrawColumns.Export file=$d/c.dxf;mode=1;" \
    > "$d/out6" 2>&1 || fail "design and sheets of the numbered model"
check_sheets "$d/out6" "$d/c1.dxf" "numbered before the design" 1
echo OK
