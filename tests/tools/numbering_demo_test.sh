#!/usr/bin/env bash
# Beam and column numbering on the demo imported from its analysis text (no
# groups yet): automatic beam numbering without continuous beams counts 23
# beams a story, 9 in X and 14 in Y, and a second run adds no group; the
# automatic column numbering gives all 48 columns a group, one name a
# column line on all four stories. Both group files written, every number
# deleted and the files read back give the text model file of before, byte
# for byte. Three beams boxed with <Ctrl> become G1 on every story (the
# group survey lands next to the model), B5 clicked becomes G5, the middle
# button takes it back. Picks, a continuous beam and a column group taken
# back by aborting leave the text model file as it was. Refused: a column
# released from no group, a continuous beam of spans apart, a group file
# naming a story the model lacks.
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
export_text() {  # model, text file
    "$talm" "$1" --run "Export_VORN_TALM path=$2;binary=no;" > "$d/out-export" 2>&1 || fail "export of $1"
}
# The groups of each story's block of a group section: story -> [(group,
# members)].
groups_py='
import re, sys
def groups(path, section):
    text = open(path, encoding="cp950").read()
    head = re.search(r"^\$VORN_TALM " + section + r"\b.*$", text, re.M)
    end = text.find("$VORN_TALM", head.end())
    out, story = {}, None
    for line in text[head.end():end].splitlines():
        line = line.split("//")[0].rstrip()
        if not line.strip():
            continue
        if line.startswith("\t"):
            fields = line.split()
            out[story].append((fields[0], fields[1:]))
        else:
            story = line.split()[0]
            out[story] = []
    return out
'

"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --save "$d/demo.TALM" > "$d/out1" 2>&1 || fail "the import"

cat > "$d/auto.talm" <<'TXT'
run CCmd3Structure_Assign_Beam_Group_Auto
set 串梁方法,1=4.NO,不串梁
press 5.1計算編號
TXT
"$talm" "$d/demo.TALM" --script "$d/auto.talm" --save "$d/beams.TALM" > "$d/out2" 2>&1 || fail "the beam numbering"
python3 - "$d/tmp-beam-grouping.txt" <<'PY' || fail "the beam numbering report"
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
assert "  待編號梁跨數= 92\n" in text, text
for story in ("RF", "4F", "3F", "2F"):
    assert re.search(r"^\s+%s   X向\s+9\s+\d+$" % story, text, re.M), (story, text)
    assert re.search(r"^\s+%s   Y向\s+14\s+\d+$" % story, text, re.M), (story, text)
assert text.endswith("OK"), text
PY
"$talm" "$d/beams.TALM" --script "$d/auto.talm" --save "$d/beams2.TALM" > "$d/out3" 2>&1 || fail "the second beam numbering"
grep -q "  新增梁編號數= 0$" "$d/tmp-beam-grouping.txt" || fail "the second run added groups"
export_text "$d/beams2.TALM" "$d/beams2.txt"
python3 - "$d/beams2.txt" <<PY || fail "the beam groups"
$groups_py
g = groups(sys.argv[1], "BEAM GROUP")
assert sorted(g) == ["2F", "3F", "4F", "RF"], g
for story, rows in g.items():
    names = [n for n, _ in rows]
    assert len(names) == len(set(names)), (story, names)
    assert sum(len(m) for _, m in rows) == 23, (story, rows)
PY

cat > "$d/columns.talm" <<'TXT'
run CCmd3Structure_Assign_Column_Group_Auto
set 串柱方法,1=4.NO,不串梁
press 4.1計算編號
TXT
"$talm" "$d/beams2.TALM" --script "$d/columns.talm" --save "$d/numbered.TALM" > "$d/out4" 2>&1 ||
    fail "the column numbering"
[ -s "$d/tmp-column-grouping.txt" ] || fail "no column report"
export_text "$d/numbered.TALM" "$d/before.txt"
python3 - "$d/before.txt" <<PY || fail "the column groups"
$groups_py
g = groups(sys.argv[1], "COLUMN GROUP")
group_of = {}
for story, rows in g.items():
    for name, members in rows:
        for m in members:
            group_of.setdefault(m, {})[story] = name
assert sum(len(v) for v in group_of.values()) == 48, group_of
for column, by_story in group_of.items():
    assert sorted(by_story) == ["2F", "3F", "4F", "RF"], (column, by_story)
    assert len(set(by_story.values())) == 1, (column, by_story)
PY

# Both files written, the numbers deleted, the files read back.
cat > "$d/files.talm" <<TXT
run Assign_BeamGroup
press Write
end
run CCmd3Structure_Assign_Beam_Group_Auto
answer yes
press 5.2刪除編號
end
run CCmd3Structure_Assign_Column_Group
press Write
press 5.2刪除編號
press 暫存
end
run Assign_BeamGroup
input $d/tmp_Beam-Group.txt
press Read
press 暫存
end
run CCmd3Structure_Assign_Column_Group
input $d/tmp-Column-Group.txt
press Read
press 暫存
end
TXT
"$talm" "$d/numbered.TALM" --script "$d/files.talm" --save "$d/deleted.TALM" > "$d/out5" 2>&1 || fail "the group files"
grep -q "確定要刪除 92個編號嗎?" "$d/out5" || fail "the question before deleting"
export_text "$d/deleted.TALM" "$d/after.txt"
cmp "$d/before.txt" "$d/after.txt" || fail "the model read back from the group files differs"

# Boxed with <Ctrl>: B1, B2, B3 along y = 0; B5 clicked, taken back by the
# middle button and clicked again.
cat > "$d/picks.talm" <<'TXT'
run Assign_BeamGroup
set 1.2 群組名稱=G1
drag -10,-10 to 2410,10 ctrl
press 檢視群組
set 1.2 群組名稱=G5
click 2F B5
middle
click 2F B5
press 暫存
TXT
"$talm" "$d/demo.TALM" --script "$d/picks.talm" --save "$d/picks.TALM" > "$d/out6" 2>&1 || fail "the picks"
# The group survey lands next to the model, one block a story.
[ "$(grep -c '^群組\[1\] = G1$' <(iconv -f cp950 -t utf-8 "$d/Survey_Group.txt"))" = 4 ] || fail "the group survey"
export_text "$d/picks.TALM" "$d/picks.txt"
python3 - "$d/picks.txt" <<PY || fail "the picked groups"
$groups_py
g = groups(sys.argv[1], "BEAM GROUP")
for story in ("RF", "4F", "3F", "2F"):
    assert g[story] == [("G1", ["B1", "B2", "B3"]), ("G5", ["B5"])], (story, g[story])
PY

# Picks taken back as the command is aborted: the text model file of before.
cat > "$d/undo.talm" <<'TXT'
run Assign_BeamGroup
set 1.2 群組名稱=G1
drag -10,-10 to 2410,10 ctrl
set 1.51 切換點選多跨合成=1
click 2F B5
click 2F B6
press 暫存
abort
run CCmd3Structure_Assign_Column_Group
set 1.2 群組名稱=C7
click 2F C1
abort
TXT
"$talm" "$d/demo.TALM" --script "$d/undo.talm" --save "$d/undone.TALM" > "$d/out8" 2>&1 || fail "the picks taken back"
grep -q "設定群組為G1:根數=4" "$d/out8" || fail "the continuous beam's group"
export_text "$d/demo.TALM" "$d/demo.txt"
export_text "$d/undone.TALM" "$d/undone.txt"
cmp "$d/demo.txt" "$d/undone.txt" || fail "the aborted picks left the model changed"

# Refused, talm failing: a column released from a group it is not in, a
# continuous beam of spans that do not follow each other.
cat > "$d/release.talm" <<'TXT'
run CCmd3Structure_Assign_Column_Group
set 1.3 群組總表=解除群組
click 2F C1
TXT
if "$talm" "$d/demo.TALM" --script "$d/release.talm" > "$d/out9" 2>&1; then fail "a column without group released"; fi
grep -q "C1 並無設定群組" "$d/out9" || fail "the release's message"
cat > "$d/union.talm" <<'TXT'
run Assign_BeamGroup
set 1.2 群組名稱=G1
set 1.52 多跨合成:梁名=B1-B20
press 暫存
TXT
if "$talm" "$d/demo.TALM" --script "$d/union.talm" > "$d/out10" 2>&1; then fail "a continuous beam of apart spans"; fi
grep -q "^2F" "$d/out10" || fail "the continuous beam's refusal per story"

# A group file naming a story the model lacks stops the read.
cat > "$d/bad.txt" <<'TXT'
$VORN_TALM BEAM GROUP
2F  1
	G7 B1
XF  1
	G8 B2
TXT
cat > "$d/bad.talm" <<TXT
run Assign_BeamGroup
input $d/bad.txt
press Read
TXT
if "$talm" "$d/demo.TALM" --script "$d/bad.talm" > "$d/out7" 2>&1; then fail "an unknown story accepted"; fi
grep -q 'NG: no such floor "XF  1", processing stopped' "$d/out7" || fail "the unknown story's message"
echo OK
