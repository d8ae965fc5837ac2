#!/usr/bin/env bash
# The drawing parameters and the validation of the drawn bars on the
# designed demo with its beam and column sheets. One script renames the
# layer of "梁邊界線" (beam kind 1) and of the column sections (column kind
# 3), sets a cut-off fraction, exports both attribute files and both kinds
# of sheets: ezdxf finds the new layers, the profile holds the values after
# the commands end, the attribute files read back and written again are the
# same. After the parameters command a cleared story and a design run still
# reach the drawn bars. The validation report of the cleared stories lands in
# the model folder with one "NG = n" line per visible sheet, n the failing
# spans it lists.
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
    --run "Drawing_Dump record=/;form=TYPE_K;file=$d/bars0.txt;" \
    --save "$d/demo.TALM" > "$d/out1" 2>&1 || fail "the designed demo"

cat > "$d/s.talm" <<TXT
run RC.DrawBeams.Edit.Parameters
set 2.1 項目=#1
set 2.2 圖層=VORN-BEAM-BND
set 4.4.2 斷點:大梁端部筋邊跨(0.3)=0.25
press 匯出
end
run RC.DrawColumns.Edit.Parameters
set 2.1 項目=#3
set 2.2 圖層=VORN-COL-SEC
press 匯出
end
run RC.DrawBeams.export.DWG file=$d/beams.dxf;mode=1;
run RC.DrawColumns.Export file=$d/cols.dxf;mode=1;
TXT
"$talm" "$d/demo.TALM" --script "$d/s.talm" > "$d/out2" 2>&1 || fail "the parameters script"

# The profile holds the edited values once the commands ended.
grep -q "^rebar_cut.girder.top_outer *= *0.25" "$d/p.ini" || fail "the cut-off fraction in the profile"
grep -q "VORN-BEAM-BND" "$d/p.ini" || fail "the beam layer in the profile"
grep -q "VORN-COL-SEC" "$d/p.ini" || fail "the column layer in the profile"

# ezdxf finds the new layers on the exported sheets.
/usr/bin/python3 - "$d" <<'PY' || fail "the layers of the sheets"
import glob, os, sys
import ezdxf
d = sys.argv[1]
for stem, layer in (("beams", "VORN-BEAM-BND"), ("cols", "VORN-COL-SEC")):
    files = sorted(glob.glob(os.path.join(d, stem + "*.dxf")))
    assert files, (stem, os.listdir(d))
    used = set()
    for f in files:
        doc = ezdxf.readfile(f)
        used |= {e.dxf.layer for e in doc.modelspace()}
    assert layer in used, (stem, sorted(used))
PY

# The attribute files read back and written again are the same.
for f in 梁繪圖參數.txt 柱繪圖參數.txt; do
    [ -s "$d/$f" ] || fail "$f not written"
    head -1 "$d/$f" | grep -q "^VORN_TALM entity attributes 1$" || fail "$f head"
    cp "$d/$f" "$d/first-$f"
done
cat > "$d/r.talm" <<TXT
run RC.DrawBeams.Edit.Parameters
press 匯入
press 匯出
end
run RC.DrawColumns.Edit.Parameters
press 匯入
press 匯出
end
TXT
"$talm" "$d/demo.TALM" --script "$d/r.talm" > "$d/out3" 2>&1 || fail "the attribute files read back"
for f in 梁繪圖參數.txt 柱繪圖參數.txt; do
    cmp -s "$d/$f" "$d/first-$f" || fail "$f changed when read back"
done

# After the parameters command the drawings follow the design again: the
# stories cleared empty the drawn bars, a design run gives them back.
cat > "$d/b.talm" <<TXT
run RC.DrawBeams.Edit.Parameters
set 3.1.1 柱突=0.6
end
run Empty_Floor_BeamRC
press 全選
answer yes
press 計算
run Drawing_Dump record=/;form=TYPE_K;file=$d/bars1.txt;
run RC.DrawBeams.validate
press 檢查
end
run CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;
run Drawing_Dump record=/;form=TYPE_K;file=$d/bars2.txt;
TXT
"$talm" "$d/demo.TALM" --script "$d/b.talm" > "$d/out4" 2>&1 || fail "the design run after the parameters"
! cmp -s "$d/bars0.txt" "$d/bars1.txt" || fail "the cleared stories did not reach the drawn bars"
cmp -s "$d/bars0.txt" "$d/bars2.txt" || fail "the design run did not give the drawn bars back"

# The validation report of the cleared stories (every span short): one
# line per visible sheet, n its failing spans.
report="$d/檢查配筋量-tmp.txt"
[ -s "$report" ] || fail "no validation report in the model folder"
/usr/bin/python3 - "$report" <<'PY' || fail "the validation report"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
head, _, details = text.partition("\n" + "-" * 100 + "\n")
lines = head.strip("\n").split("\n")
counts = {}
for line in lines:
    m = re.fullmatch(r"圖紙(\S+): NG = (\d+)", line)
    assert m, line
    counts[m.group(1)] = int(m.group(2))
assert counts, text[:2000]
listed = {}
for sheet in re.findall(r"^圖紙: (\S+)  配筋: .*  梁跨: .*:$", details, re.M):
    listed[sheet] = listed.get(sheet, 0) + 1
for sheet, n in counts.items():
    assert listed.get(sheet, 0) == n, (sheet, n, listed.get(sheet, 0))
assert set(listed) <= set(counts), (listed, counts)
assert sum(counts.values()) > 0, counts
PY
echo "drawing parameters demo: ok"
