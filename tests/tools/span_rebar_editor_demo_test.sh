#!/usr/bin/env bash
# The span rebar editor on the designed demo with drawings: a span of 2F
# (its beam B1) gets outer top bars "#8, 4", stirrups "#4@12, 15, 12" and
# waist bars "2#4 60 80"; the TYPE_K dump shows them on that span and the
# waist bars on every span 60 to 80 deep; abort gives the text model file
# back byte for byte. All drawings written to tmp-Beam-Rebar.txt and read
# back unchanged with "取代" list every span and change nothing; a copy with
# smaller bars read with "取大值" has " No difference". A toggled left
# anchorage shows in the dump, survives save and reopen; the model saved
# before it has both flags 0. With the analysis program's rebar read
# (a copy of the demo's forces with rebar sections, one station of 2F B1
# whose shear it could not design), "設計訊息" says NG for the spans that
# stand for 2F B1 and ok for those whose beams all passed; without that
# rebar it says none was read.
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
    for f in "$d"/out*; do echo "--- $f"; tail -n 60 "$f"; done
    exit 1
}

"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "Open_QUBEX_Model path=$d/demo.s3d;" \
    --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
    --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" \
    --save "$d/demo.TALM" > "$d/out1" 2>&1 || fail "the designed demo"
"$talm" "$d/demo.TALM" --run "Export_VORN_TALM path=$d/before.txt;binary=no;" \
    --run "Drawing_Dump record=/;form=TYPE_K;file=$d/dump0.txt;" > "$d/out2" 2>&1 || fail "export before"

# The edits, kept (yes to the bars short of their need), then dumped.
cat > "$d/edit.talm" <<TXT
select 2F B1
run CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;
answer yes
set 2.1 Top外=#8, 4
set LMR (左,中,右)=#4@12, 15, 12
set 腰E.F=2#4 60 80
show
press 計算
end
TXT
"$talm" "$d/demo.TALM" --script "$d/edit.talm" --save "$d/edited.TALM" > "$d/out3" 2>&1 || fail "the edits"
"$talm" "$d/edited.TALM" --run "Drawing_Dump record=/;form=TYPE_K;file=$d/dump1.txt;" > "$d/out4" 2>&1 ||
    fail "the dump after the edits"
python3 - "$d/dump0.txt" "$d/dump1.txt" "$d/out3" <<'PY' || fail "the dump of the edits"
import re, sys
def read(path):
    raw = open(path, "rb").read()
    for enc in ("utf-8", "cp950"):
        try:
            return raw.decode(enc)
        except UnicodeDecodeError:
            pass
    return raw.decode("latin-1")
before, after, out = read(sys.argv[1]), read(sys.argv[2]), read(sys.argv[3])
# The rows as the dialog showed them.
assert "2.1 Top外 = #8, 4, 4, 4" in out, out[-3000:]
assert "LMR (左,中,右) = #4@12, #4@15, #4@12" in out, out[-3000:]
# Per block of the TYPE_K text: its spans (name, depth) and rows.
def blocks(text):
    for block in re.split(r"\n\s*\n\s*\n", text):
        head = re.search(r"^F\.NO=.*$", block, re.M)
        if not head:
            continue
        spans = re.findall(r'"([^"]*)"\(\s*(\d+)\*\s*(\d+)\)', head.group(0))
        rows = {}
        for line in block.splitlines():
            words = line.split()
            if words and not line.startswith("F.NO="):
                rows[words[0]] = words[1:]
        yield spans, rows
edited = 0
waist_ranged = 0
for spans, rows in blocks(after):
    for i, (name, width, depth) in enumerate(spans):
        web = rows["WEB"][i]
        if 60 <= int(depth) <= 80:
            assert web == "2x2#4", (name, depth, web)
            waist_ranged += 1
        if name == "(2~3)<B1>":
            assert rows["TOP1"][4 * i:4 * i + 4] == ["#8", "4", "4", "4"], rows["TOP1"]
            assert rows["STIR"][3 * i:3 * i + 3] == ["#4@12", "#4@15", "#4@12"], rows["STIR"]
            edited += 1
assert edited == 1, edited
assert waist_ranged > 0
assert before != after
PY

# The same edits taken back by abort: the model's text is the same.
cat > "$d/abort.talm" <<TXT
select 2F B1
run CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;
answer yes
set 2.1 Top外=#8, 4
set LMR (左,中,右)=#4@12, 15, 12
set 腰E.F=2#4 60 80
set 5.2 斷面=40 x 70
abort
run Export_VORN_TALM path=$d/after.txt;binary=no;
TXT
"$talm" "$d/demo.TALM" --script "$d/abort.talm" > "$d/out5" 2>&1 || fail "the abort script"
cmp -s "$d/before.txt" "$d/after.txt" || fail "abort did not give the model back"

# All drawings written and read back unchanged with 取代; a copy with
# smaller bars read with 取大值.
cat > "$d/file.talm" <<TXT
select 2F B1
run CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;
set 8.1.2 輸出範圍=全部梁圖
press 8.1 Write
set 8.2.1 Read Option=取代
input $d/tmp-Beam-Rebar.txt
answer yes
press 8.2 Read
press 計算
end
run Export_VORN_TALM path=$d/read.txt;binary=no;
TXT
"$talm" "$d/demo.TALM" --script "$d/file.talm" > "$d/out6" 2>&1 || fail "the file round trip"
[ -s "$d/tmp-Beam-Rebar.txt" ] || fail "no tmp-Beam-Rebar.txt in the model folder"
spans=$(grep -c "即將異動之跨數= " "$d/out6" || true)
[ "$spans" -ge 1 ] || fail "the spans to change were not listed"
cmp -s "$d/before.txt" "$d/read.txt" || fail "reading the file back changed the model"
python3 - "$d/tmp-Beam-Rebar.txt" "$d/smaller.txt" <<'PY'
import re, sys
text = open(sys.argv[1], "rb").read().decode("utf-8", "replace")
# One size smaller everywhere a bar of #5 or larger is named.
text = re.sub(r"#(\d+)", lambda m: "#%d" % (int(m.group(1)) - 1 if int(m.group(1)) > 4 else int(m.group(1))), text)
open(sys.argv[2], "w", encoding="utf-8").write(text)
PY
cat > "$d/larger.talm" <<TXT
select 2F B1
run CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;
set 8.2.1 Read Option=取大值
input $d/smaller.txt
press 8.2 Read
end
TXT
"$talm" "$d/demo.TALM" --script "$d/larger.talm" > "$d/out7" 2>&1 || fail "the read with 取大值"
grep -q " No difference" "$d/out7" || fail "smaller bars read with 取大值 made a difference"

# A toggled left anchorage: a click on the model beam B2 (at its middle:
# the left end of its first drawn span, at an inner support) shows in the
# drawings' dump, which the saved model gives again on reopening; the
# model saved before has the dump without it.
"$talm" "$d/demo.TALM" --run "Drawing_Dump record=梁配筋圖;file=$d/plain.txt;" > "$d/out8" 2>&1 ||
    fail "the dump before the anchorage"
cat > "$d/anchor.talm" <<TXT
run CKT_DrawBeams.edit.rebar.anchor
click 2F B2
press 計算
end
run Drawing_Dump record=梁配筋圖;file=$d/anchored-dump.txt;
TXT
"$talm" "$d/demo.TALM" --script "$d/anchor.talm" --save "$d/anchored.TALM" > "$d/out9" 2>&1 || fail "the anchorage"
"$talm" "$d/anchored.TALM" --run "Drawing_Dump record=梁配筋圖;file=$d/reopened.txt;" > "$d/out10" 2>&1 ||
    fail "reopening the anchored model"
"$talm" "$d/demo.TALM" --run "Drawing_Dump record=梁配筋圖;file=$d/plain-again.txt;" > "$d/out11" 2>&1 ||
    fail "reopening the model saved before"
cmp -s "$d/plain.txt" "$d/anchored-dump.txt" && fail "the anchorage does not show in the dump"
grep -q "BEAM_TALM_ENTITY_Rebar_Line ([0-9~R]*)<B2>" <(diff "$d/plain.txt" "$d/anchored-dump.txt") ||
    fail "the anchorage is not at B2's span"
cmp -s "$d/anchored-dump.txt" "$d/reopened.txt" || fail "the anchorage did not survive save and reopen"
cmp -s "$d/plain.txt" "$d/plain-again.txt" || fail "the model saved before the toggle changed"
grep -q "^設計訊息 = 無.*配筋量$" "$d/out3" || fail "the design message without the analysis rebar"

# The analysis program's rebar: every beam station designed, but 2F B1's
# first station, whose shear is "CHK#".
mkdir -p "$d/rebar"
cp "$d/demo.e2k" "$d/rebar/"
/usr/bin/python3 - "$d/demo.s3d" "$d/rebar/demo.s3d" <<'PY' || fail "the forces with rebar"
import re, sys
src = open(sys.argv[1], encoding="utf-8", errors="surrogateescape").read()
out = [src.rstrip("\n"), ""]
def names(kind, story):
    m = re.search(r"^\[%s FORCES\.%s\]\n(.*?)(?=^\[|\Z)" % (kind, story), src, re.M | re.S)
    return sorted({l.split(".")[0] for l in m.group(1).splitlines() if "=" in l})
stations = {k: int(re.search(r"^\[%s FORCES\]\nLoc = (\d+)" % k, src, re.M).group(1)) for k in ("BEAM", "COLUMN")}
for story in ("RF", "4F", "3F", "2F"):
    out.append("[BEAM REBAR.%s]" % story)
    for b in names("BEAM", story):
        for s in range(stations["BEAM"]):
            shear = "CHK#" if (story, b, s) == ("2F", "B1", 0) else "0.05"
            out.append("%s.%d = %g U1 U1 U1 10 8 %s" % (b, s, s, shear))
    out += ["", "[COLUMN REBAR.%s]" % story]
    for c in names("COLUMN", story):
        for s in range(stations["COLUMN"]):
            out.append("%s.%d = %g U1 40 U1 0.05 U1 0.05" % (c, s, s))
    out.append("")
open(sys.argv[2], "w", encoding="utf-8", errors="surrogateescape").write("\n".join(out) + "\n")
PY
(cd "$d/rebar" && "$talm" --answer yes demo.e2k --run "Open_QUBEX_Model path=demo.s3d;" \
    --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
    --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" --save rebar.TALM) > "$d/out12" 2>&1 ||
    fail "the demo with the analysis rebar"
for member in "2F B1:NG, NG, NG" "3F B1:NG, NG, NG" "RF B1:ok, ok, ok"; do
    printf 'select %s\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nshow\nend\n' "${member%%:*}" > "$d/msg.talm"
    "$talm" "$d/rebar/rebar.TALM" --script "$d/msg.talm" > "$d/out13" 2>&1 || fail "the span editor on ${member%%:*}"
    grep -q "^設計訊息 = ${member#*:}$" "$d/out13" || fail "the design message of ${member%%:*}: not ${member#*:}"
done
exit 0
