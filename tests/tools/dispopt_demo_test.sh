#!/usr/bin/env bash
# The display options on the demo, headless: "DispOpt 3D all" gives every
# view solids and no lines; then, in DispOpt, the beam and column outlines
# and names ticked reach the active (iso) view alone, and end writes every
# view under its style. "DispOpt line" (one word) is refused: talm exits 1.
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

cat > "$d/s1.talm" <<'TXT'
run DispOpt 3D all
run Model_Summary views
run DispOpt
set 4.5 2-Line=1
set 3.5 2-Line 上層實線=1
set 3.6 2-Line 本層虛線=1
set 4.1 Name=1
set 3.1 Name=1
end
run Model_Summary views
TXT
"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --script "$d/s1.talm" > "$d/out1" 2>&1 || fail "the script"
# After 3D all: each of the four views has solids on, lines off.
test "$(grep -c '^    on: .*mbBeam_3D .*mbColumn_3D .*mbBrace_3D .*mbIsolator_3D' "$d/out1")" -eq 8 ||
    fail "solids in every view"
test "$(grep -c '^    off: .*mbBeam_Line .*mbColumn_Line .*mbBrace_Line .*mbIsolator_Line' "$d/out1")" -ge 7 ||
    fail "no lines in any view"
# The ticks reach the active view alone, and the profile keeps them under its style.
test "$(grep -c '^    on: .*mbBeam_2D .*mbBeam_Name .*mbColumn_2D mbColumn_2D_Higher_Floor .*mbColumn_Name' "$d/out1")" -eq 1 ||
    fail "the ticks in the active view alone"
python3 - "$d/p.ini" <<'PY' || fail "the profile"
import configparser, sys
p = configparser.ConfigParser(strict=False, interpolation=None)
p.optionxform = str
p.read(sys.argv[1], encoding="utf-8")
iso, xoy = p["view.ISO"], p["view.XOY"]
assert iso["mbBeam_2D"] == "1" and iso["mbColumn_Name"] == "1" and iso["mbBeam_3D"] == "1", dict(iso)
assert xoy["mbBeam_2D"] == "0" and xoy["mbBeam_3D"] == "1" and xoy["mbBeam_Line"] == "0", dict(xoy)
PY

if "$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "DispOpt line" > "$d/out2" 2>&1; then
    fail "DispOpt line taken"
fi
grep -q 'NG: args, CCmd3Structure_DisplayOption::DoCmd_by_args' "$d/out2" || fail "the refusal's message"
echo OK
