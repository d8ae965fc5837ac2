#!/usr/bin/env bash
# The DXF import on the demo: a drawing written by ezdxf (a point, a line, a
# polyline, a circle, an arc, an ellipse, splines with and without weights,
# two texts and the block "PAIR" of two entities) read under the building;
# the tree shows the block's collection holding its two records and the
# other ten beside it in the building's "Else", and the saved model keeps
# them. Through a script the file dialog takes "input <path>" and the
# import goes under the selected building too; a cancelled dialog imports
# nothing. Damaged drawings (no DXF,
# cut short, a NaN coordinate, a spline whose multiplicities disagree, only
# "EOF", a line outside any section) fail with a message naming the file and
# the line or the entity, and the model is left as it was; so does a path
# the file dialog refuses in a script (none there, a folder, a FIFO).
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
# The building's "Else" line (its label counts what it holds), then the
# subtree under it, one line a record, its depth below "Else" before the
# label: "1 PAIR 2" (the block's label counts its two records), "2", ...
else_tree() {
    python3 - "$1" <<'PY'
import sys
lines = open(sys.argv[1], encoding="utf-8").read().split("\n")
at = next(i for i, l in enumerate(lines) if l.startswith("  Else "))
print(lines[at].strip())
for l in lines[at + 1:]:
    depth = (len(l) - len(l.lstrip(" "))) // 2
    if depth <= 1:
        break
    print(("%d %s" % (depth - 1, l.strip())).rstrip())
PY
}

/usr/bin/python3 "$src/tests/tools/dxf_import_fixture.py" "$d/plan.dxf" || fail "ezdxf writing the drawing"
"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --save "$d/demo.TALM" > "$d/out1" 2>&1 || fail "the demo"

# Under the building (nothing selected).
"$talm" "$d/demo.TALM" --run "CCmd3File_OpenDXF_TEST path=$d/plan.dxf;" --print-tree --save "$d/with.TALM" \
    > "$d/out2" 2>&1 || fail "the import"
grep -q "CCmd3File_OpenDXF_TEST: .*plan.dxf: 12 records, 1 blocks$" "$d/out2" ||
    fail "the import's count"
expected=$'Else 11組(12)\n1 PAIR 2\n2\n2\n1\n1\n1\n1\n1\n1\n1\n1\n1\n1'
[ "$(else_tree "$d/out2")" = "$expected" ] || fail "the tree after the import"
"$talm" "$d/with.TALM" --print-tree > "$d/out3" 2>&1 || fail "opening the saved model"
[ "$(else_tree "$d/out3")" = "$expected" ] || fail "the tree of the saved model"

# Through the file dialog, under the selected building.
cat > "$d/s.talm" <<TXT
select building
input $d/plan.dxf
run CCmd3File_OpenDXF_TEST
TXT
"$talm" "$d/demo.TALM" --script "$d/s.talm" --print-tree > "$d/out4" 2>&1 || fail "the import by its dialog"
[ "$(else_tree "$d/out4")" = "$expected" ] || fail "the tree after the dialog's import"

# The dialog cancelled: the command ends, nothing imported.
printf 'input-cancel\nrun CCmd3File_OpenDXF_TEST\n' > "$d/c.talm"
"$talm" "$d/demo.TALM" --script "$d/c.talm" --print-tree > "$d/out5" 2>&1 || fail "the cancelled dialog"
[ "$(else_tree "$d/out5")" = "Else 0" ] || fail "the tree after the cancelled dialog"

# Damaged drawings: refused with the file and the line or entity; the saved
# model never holds a record of them.
python3 - "$d" <<'PY'
import sys
d = sys.argv[1]
text = open(d + "/plan.dxf", encoding="utf-8").read()
open(d + "/text.dxf", "w").write("this is no drawing\n")
open(d + "/cut.dxf", "w").write(text[: len(text) // 2])
lines = text.split("\n")
at = lines.index("ELLIPSE")
at = next(i for i in range(at, len(lines)) if lines[i].strip() == "10")
lines[at + 1] = "nan"
open(d + "/nan.dxf", "w").write("\n".join(lines))
# The first spline of degree 0: its knots and points then disagree.
lines = text.split("\n")
at = lines.index("SPLINE")
at = next(i for i in range(at, len(lines)) if lines[i].strip() == "71")
lines[at + 1] = "0"
open(d + "/order.dxf", "w").write("\n".join(lines))
# Nothing but the end, and a line outside any section: once "0 records".
open(d + "/eof.dxf", "w").write("0\nEOF\n")
open(d + "/outside.dxf", "w").write("0\nLINE\n8\n0\n10\n0\n20\n0\n11\n5\n21\n5\n0\nEOF\n")
PY
for f in text cut nan eof outside; do
    if "$talm" "$d/demo.TALM" --run "CCmd3File_OpenDXF_TEST path=$d/$f.dxf;" --save "$d/bad.TALM" \
        > "$d/out-$f" 2>&1; then
        fail "$f.dxf was taken"
    fi
    grep -q "NG: CCmd3File_OpenDXF_TEST: .*$f.dxf: line [0-9]" "$d/out-$f" || fail "the message of $f.dxf"
    [ ! -e "$d/bad.TALM" ] || fail "a model saved after $f.dxf"
done
if "$talm" "$d/demo.TALM" --run "CCmd3File_OpenDXF_TEST path=$d/order.dxf;" --save "$d/bad.TALM" \
    > "$d/out-order" 2>&1; then
    fail "order.dxf was taken"
fi
grep -q "order.dxf: 1 entities make no record, nothing imported" "$d/out-order" || fail "the message of order.dxf"
grep -q "entity [0-9]* (Spline): .*order 1" "$d/out-order" || fail "the spline named in the message of order.dxf"
[ ! -e "$d/bad.TALM" ] || fail "a model saved after order.dxf"
# A path the script gives that the dialog refuses (none there, a folder, a
# FIFO) fails the script, as path= does.
mkdir -p "$d/folder.dxf"
mkfifo "$d/fifo.dxf"
for f in none.dxf folder.dxf fifo.dxf; do
    printf 'select building\ninput %s\nrun CCmd3File_OpenDXF_TEST\n' "$d/$f" > "$d/r.talm"
    if "$talm" "$d/demo.TALM" --script "$d/r.talm" > "$d/out-r" 2>&1; then fail "the dialog's refusal of $f passed"; fi
    grep -q "NG: .*$f" "$d/out-r" || fail "$f not named"
done
echo "dxf import demo: ok"
