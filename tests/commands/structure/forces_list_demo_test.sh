#!/usr/bin/env bash
# talm on the demo with its S3D forces: the combination switches (invert
# twice, all on, kept by 開檔), the force listing of 2F B1 chosen by select,
# whose combination values are those of Model_Summary forces=2F:B1, and
# three equations read from a file shown as three rows. An equation file
# naming an unknown load fails the run. Arguments: talm, the project folder.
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
open=(--run "Import_ETABS_Text path=$d/demo.e2k;" --run "Open_QUBEX_Model path=$d/demo.s3d;")

printf 'C2 = 1.2*DL + 1.6*LL;\n\n   \nC3 = 0.5*[C2] + 1*EQX\nC9 = 0.9*DL - 1*EQY\n' > "$d/three.txt"
cat > "$d/s.talm" <<TXT
run talm.set.loading.case
press 1.1匯出全部公式
press 反相
press 反相
press 1.2匯出勾選公式
press 全選
press 開檔
end
select 2F B1
run talm.read.forces
press 3.1匯出內力
end
run talm.set.loading.case
input $d/three.txt
press 1.3讀檔更新公式
show
end
TXT
"$talm" "${open[@]}" --run "Model_Summary forces=2F:B1" --script "$d/s.talm" > "$d/out1" 2>&1 || fail "the script"
python3 - "$d" <<'PY' || fail "the files written"
import re, sys
d = sys.argv[1]
out = open(d + "/out1", encoding="utf-8").read()
eqs = open(d + "/COMBO-EQ-All.txt", encoding="utf-8").read().splitlines()
assert len(eqs) == 10 and eqs[1] == "COMB2 = 1.2*DL + 1.6*LL + 0*EQX + 0*EQY", eqs
# The S3D file's combinations come switched on, as the designs read them;
# inverted twice they still are.
assert open(d + "/COMBO-EQ-Enable.txt", encoding="utf-8").read().splitlines() == eqs, "inverted twice"
# Model_Summary: per combination, rows x P V2 V3 T M2 M3 (kgf, kgf·cm).
summary = {}
for block in re.finditer(r"  combination (\S+)\n.*\n((?:\s+-?[\d.]+(?:\s+-?[\d.]+){6}\n)+)", out):
    summary[block.group(1)] = [[float(v) for v in row.split()] for row in block.group(2).splitlines()]
assert len(summary) == 10, sorted(summary)
# The listing: per combination and station M, V, T in tf-m and tf.
listing = {}
name = None
for line in open(d + "/BM_2F_B1.TXT", encoding="utf-8"):
    m = re.match(r"\s+(COMB\d+)?\s+(-?\d+\.\d+)\s+(-?\d+\.\d+)\s+(-?\d+\.\d+)\s+(-?\d+\.\d+)\s*$", line)
    if not m:
        name = None if not line.strip() else name
        continue
    if m.group(1):
        name = m.group(1)
    if name:
        listing.setdefault(name, []).append([float(v) for v in m.groups()[1:]])
assert sorted(listing) == sorted(summary), sorted(listing)
for combo, rows in summary.items():
    assert len(listing[combo]) == len(rows), combo
    for (x, p, v2, v3, t, m2, m3), (loc, m, v, tt) in zip(rows, listing[combo]):
        for mine, theirs in ((loc, x / 100), (m, m3 / 1e5), (v, v2 / 1e3), (tt, t / 1e5)):
            assert abs(mine - theirs) <= 0.0006, (combo, x, mine, theirs)
# Three equations read: three rows, each switched on.
rows = re.findall(r"^(\d+) (C\d) = .* = (\d)$", out, re.M)
assert rows == [("1", "C2", "1"), ("2", "C3", "1"), ("3", "C9", "1")], rows
assert "3 C9 = 0.9*DL + -1*EQY = 1" in out
PY

# A file with an unknown load: refused with its line, and the run fails.
printf 'C2 = 1.2*DL\nC3 = 1*QQ\n' > "$d/bad.txt"
cat > "$d/bad.talm" <<TXT
run talm.set.loading.case
input $d/bad.txt
press 1.3讀檔更新公式
TXT
if "$talm" "${open[@]}" --script "$d/bad.talm" > "$d/out2" 2>&1; then fail "an unknown load read"; fi
grep -q 'NG: no basic load QQ: "C3 = 1\*QQ"' "$d/out2" || fail "the refusal does not name the line"
# No member chosen: the listing is refused and the run fails.
echo "press 3.1匯出內力" > "$d/press.talm"
if "$talm" "${open[@]}" --run talm.read.forces --script "$d/press.talm" > "$d/out3" 2>&1; then
    fail "a listing without a member"
fi
grep -q "點選桿件 或輸入名稱" "$d/out3" || fail "no member is not said"
# Beams chosen by typed names: 2F B3 listed; a name not there fails the run.
printf 'run talm.read.forces\nset 1.1 樓名=2F\nset "1.2 ? 名"=B1\nset 1.2 梁名=B3\npress 3.1匯出內力\n' > "$d/named.talm"
"$talm" "${open[@]}" --script "$d/named.talm" > "$d/out4" 2>&1 || fail "beams chosen by name"
[ -s "$d/BM_2F_B3.TXT" ] || fail "no listing of 2F B3"
rm "$d/BM_2F_B3.TXT"
printf 'select 2F B1\nrun talm.read.forces\nset 1.2 梁名=B999\n' > "$d/b999.talm"
if "$talm" "${open[@]}" --script "$d/b999.talm" > "$d/out5" 2>&1; then
    fail "an unknown beam chosen"
fi
grep -q "no such member:floor=2F name=B999" "$d/out5" || fail "the unknown beam is not said"
[ "$(cd "$d" && ls | grep -E '^(BM|COL)_')" = "BM_2F_B1.TXT" ] || fail "a listing too many"
echo OK
