#!/usr/bin/env bash
# The export to QM on the designed demo with its column and beam drawings
# (no beam or column groups): one file a kind with column naming 1 and both
# group filters on, under the default name "demo"; every line ends in CR LF
# and the files read as code page 950; a second export takes the "-1" names
# and leaves the first files as they were; single-file mode writes
# "inp-00-demo-全棟.txt". A folder that does not exist fails the command.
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
    --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
    --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
    --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
    --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" \
    --save "$d/demo.TALM" > "$d/out1" 2>&1 || fail "the designed demo"

mkdir "$d/qm"
cat > "$d/s.talm" <<TXT
run export.to.qm
set 1.1位置=$d/qm
set 5.1輸出單一檔案=0
set 3.1柱-命名方法=依各柱名稱
set 3.2柱-有群組編號, Y=1
set 3.3柱-無群組編號, N=1
set 4.2梁-有群組編號, Y=1
set 4.3梁-無群組編號, N=1
press 套用
press 套用
set 5.1輸出單一檔案=1
press 套用
end
TXT
"$talm" "$d/demo.TALM" --script "$d/s.talm" > "$d/out2" 2>&1 || fail "the export"

python3 - "$d/qm" <<'PY' || fail "the exported files"
import os, re, sys
folder = sys.argv[1]
def read(name):
    data = open(os.path.join(folder, name), "rb").read()
    assert data, name + " is empty"
    assert data.count(b"\n") == data.count(b"\r\n"), name + ": a line not ending in CR LF"
    return data.decode("cp950").replace("\r\n", "\n")
kinds = {"inp-03-demo-materials.txt": ("class= CKT_Material_RC;", 1),
         "inp-02-demo-floors.txt": ("class=CKT_Floor;", 4),
         "inp-10-demo-columns.txt": ("class=CKT_Column", 48),
         "inp-09-demo-beams.txt": ("class=CKT_Beam;", 92),
         "inp-05-demo-column-rebars.txt": ("class=CVORN_MemberBlock_Column;", None),
         "inp-04-demo-beam-rebars.txt": ("class=CVORN_MemberBlock_Beam;", None)}
for name, (key, count) in kinds.items():
    first = read(name)
    n = first.count(key)
    if count is None:
        assert n > 0, "%s: no %s" % (name, key)
        print("%s: %d records" % (name, n))
    else:
        assert n == count, "%s: %d records of %s, not %d" % (name, n, key, count)
    print("%s: %d records" % (name, n))
    assert first.startswith("unit.len=cm;\nunit.wt=kg;\nunit.ang=rad;\n\n"), name
    second = read(name.replace(".txt", "-1.txt"))
    assert second == first, name + ": the second export differs"
# Column naming 1: each column's own class and name.
columns = read("inp-10-demo-columns.txt")
assert "class=CKT_Column_RC;" in columns and "type0=" not in columns
assert re.search(r"plane\.2D=(-?\d+\.\d{6}, ){8}-?\d+\.\d{6};\n", columns), "the plane line"
# The column bar strengths come from the columns' drawings: the hoops (#4)
# at fys 2800 and the main bars (#8) at fy 4200, the sizes between and
# beyond as the next or last size used: 2800 for #3 and #4, 4200 from #5 on.
materials = read("inp-03-demo-materials.txt")
rows = re.findall(r"^\s+#(\d+)=\s+(-?\d+\.\d+)\s+(-?\d+\.\d+)", materials, re.M)
assert rows, "no bar rows in the materials"
for size, beam, column in rows:
    want = 2800.0 if int(size) <= 4 else 4200.0
    assert float(column) == want, "#%s: column fy %s, not %.0f" % (size, column, want)
print("materials: %d bar sizes, column fy 2800 for #3-#4, 4200 from #5" % len(rows))
whole = read("inp-00-demo-全棟.txt")
assert whole.count("class=CKT_Beam;") == 92 and whole.count("class=CKT_Floor;") == 4
assert not os.path.exists(os.path.join(folder, "inp-00-demo-全棟-1.txt"))
PY

# A folder that does not exist: refused with its name, talm exits 1.
cat > "$d/bad.talm" <<TXT
run export.to.qm
set 1.1位置=$d/none
press 套用
TXT
if "$talm" "$d/demo.TALM" --script "$d/bad.talm" > "$d/out3" 2>&1; then fail "a missing folder taken"; fi
grep -q "$d/none" "$d/out3" || fail "the missing folder not named"
echo OK
