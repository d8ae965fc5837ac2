#!/usr/bin/env bash
# The construction simulation on the demo, headless: with "Timer Elapse" 50
# every member of the stories with beams shows in one line a tick on
# stderr, 140 in all (92 beams, 48 columns), 2F first and its columns before
# its beams, then "施工模擬完成!". A story that cannot be ticked and an
# interval out of range are refused (talm exits 1).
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
    for f in "$d"/out* "$d"/err*; do echo "--- $f"; cat "$f"; done
    exit 1
}

cat > "$d/s1.talm" <<'TXT'
run simu
set Timer Elapse=50
press 計算
end
TXT
"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --script "$d/s1.talm" > "$d/out1" 2> "$d/err1" ||
    fail "the simulation script"
grep '梁名' "$d/err1" > "$d/ticks" || fail "no tick lines"
test "$(wc -l < "$d/ticks")" -eq 140 || fail "140 ticks, not $(wc -l < "$d/ticks")"
head -1 "$d/ticks" | grep -q '^樓名 2F ' || fail "2F first"
# 2F's columns, then its beams.
grep '^樓名 2F ' "$d/ticks" | sed 's/.*梁名 \([A-Z]*\).*/\1/' | uniq | tr '\n' ' ' | grep -qx 'C B ' ||
    fail "2F's columns before its beams"
grep -q '施工模擬完成!' "$d/out1" "$d/err1" || fail "the end message"

printf 'run simu\nset Timer Elapse=20\n' > "$d/s2.talm"
if "$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --script "$d/s2.talm" > "$d/out2" 2>&1; then
    fail "an interval of 20 ms taken"
fi
echo OK
