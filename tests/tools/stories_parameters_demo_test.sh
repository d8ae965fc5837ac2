#!/usr/bin/env bash
# Stories and parameters end to end on the demo, in one run of talm: the story
# editor (3F 350 cm high, the column prefixes by the stories' names, #8 top
# bars for every story's girders from 4F's girder table), the building named
# (select building), the beam floor groups after 單樓 and 計算, a story
# editor left by Cancel and a general design setting ended by abort (neither
# changes anything). Then the demo's text model file with a typed beam group
# G1 (B1 of 2F and 3F) takes a bar-size file (Check OK) and a file without
# that section (kept). The saved models' text shows it all; the name, kept
# only by the binary file, shows in the building data after reopening.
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

{
    cat "$src/examples/demo/stories.talm"
    cat <<'TXT'
run EditStory
set 4F|樓高=999
press Cancel
select building
run TALM.set.building.data
set 建物名稱=示範大樓
press 確定
press 離開
run CCmd3Structure_Edit_FloorGroup_Beam
press 單樓
press 計算
end
run CCmd3_General_Design_Setting
abort
TXT
} > "$d/s1.talm"
"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --script "$d/s1.talm" --save "$d/s1.TALM" > "$d/out1" 2>&1 ||
    fail "the stories script"
grep -q "3F | 350.0 | 750.0 |" "$d/out1" || fail "3F at 750 in the story table"
grep -q "4F | 320.0 | 1070.0 |" "$d/out1" || fail "4F at 1070 in the story table"
grep -q "RF | 320.0 | 1390.0 |" "$d/out1" || fail "RF at 1390 in the story table"
"$talm" "$d/s1.TALM" --run "Export_VORN_TALM path=$d/s1.txt;binary=no;" > "$d/out2" 2>&1 || fail "export of the saved model"
cp "$d/s1.txt" "$d/g1.txt"

# The beam group G1: B1 of 2F and of 3F, typed into the text model file.
python3 "$src/tests/fixtures/beam_group/add_beam_group.py" "$d/g1.txt"
cp "$src/tests/fixtures/beam_group/bars.txt" "$src/tests/fixtures/beam_group/other.txt" "$d/"
cat > "$d/s2.talm" <<TXT
run CCmd3_Edit_Parameters_by_Beam
input $d/bars.txt
press Read
press Check
input $d/other.txt
press Read
end
TXT
"$talm" "$d/g1.txt" --script "$d/s2.talm" --save "$d/s2.TALM" > "$d/out3" 2>&1 || fail "the bar sizes by beam group"
grep -q "NG: 無 REBAR SIZE BY GROUPBEAM 段落" "$d/out3" || fail "the file without the section is not said"
"$talm" "$d/s2.TALM" --run "Export_VORN_TALM path=$d/s2.txt;binary=no;" > "$d/out4" 2>&1 || fail "export of the second model"

# The first saved model: the stories, their parameters and floor groups; the
# second (read from a text model file, whose story heights are the analysis
# model's): the bar sizes by beam group.
python3 - "$d/s1.txt" "$d/s2.txt" <<'PY' || fail "the saved models' text"
import re, sys
def sections(path):
    text = open(path, encoding="cp950").read()
    def section(name):
        head = re.search(r"^\$VORN_TALM %s(?:\s*$|\s+//)" % re.escape(name), text, re.M).start()
        end = text.find("$VORN_TALM", head + 1)
        return text[head:end if end >= 0 else None]
    return section
section = sections(sys.argv[1])
stories = section("STORY DATA")
assert re.search(r"^\s+3F\s+350\.0\s", stories, re.M), stories
assert re.search(r"^\s+4F\s+320\.0\s", stories, re.M), stories  # the cancelled edit left 4F alone
girders = section("STORY MATERIAL DATA GIRDER")
for story, prefix in (("RF", "R"), ("4F", "4"), ("3F", "3"), ("2F", "2")):
    assert re.search(r"^\s+%s\s+%s\s+#8\s" % (story, prefix), girders, re.M), (story, girders)
columns = section("STORY MATERIAL DATA COLUMN")
for story in ("RF", "4F", "3F", "2F"):
    assert re.search(r"^\s+%s\s+%s\s" % (story, story), columns, re.M), (story, columns)
groups = [l.split() for l in section("FLOOR_GROUP_BEAM").split("\n")[1:] if l.strip() and not l.lstrip().startswith("//")]
assert [g[1] for g in groups] == ["0", "1", "2", "3"], groups
bars = sections(sys.argv[2])("REBAR SIZE BY GROUPBEAM")
assert "type= RC #7 #7 #7 #4 #4" in bars and "2F  3F  G1" in bars, bars
PY

printf 'select building\nrun TALM.set.building.data\nshow\n' > "$d/show.talm"
"$talm" "$d/s1.TALM" --script "$d/show.talm" > "$d/out5" 2>&1 || fail "the building data after reopening"
grep -q "建物名稱 = 示範大樓" "$d/out5" || fail "the building's name after reopening"
echo OK
