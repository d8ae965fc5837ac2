#!/usr/bin/env bash
# Beam rebar out and in on the designed demo: its columns and beams designed
# and drawn, its beams numbered automatically without chains (three groups a
# story: GX01 of nine beams, GY01 of eight, bY01 of six). talm writes the RCB
# workbook: openpyxl finds the 32 header texts and one row per group and
# story (as the model's groups count them), each row's bar counts those of
# its group's span with the most bars in the TYPE_K dump and its beam count the group's. talm writes the Vandex workbook
# ("vandex.xls" written as .xlsx, said in the report): a block every four
# rows from row 3 on the beam sheets, 48 column rows on "柱", the template's
# title rows kept; Drawing_Read reads the beams and columns back with the
# bars written. 3.TEXT, a template without "柱" and a name with a folder are
# refused (talm exits 1, no file). Three synthetic CNK files merge into the
# maxima a small script computes; files of different length are refused and
# leave no output. TYPE_K files damaged (a header without a depth, sizes,
# lengths and levels no building has) import nothing, naming the line.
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
py=/usr/bin/python3

"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "Open_QUBEX_Model path=$d/demo.s3d;" \
    --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
    --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
    --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
    --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" \
    --save "$d/designed.TALM" > "$d/out1" 2>&1 || fail "the designed demo"
# Its beams numbered automatically, without chains (the drawings take their
# groups' names at once).
printf 'run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\npress 5.1計算編號\nend\n' > "$d/number.talm"
"$talm" "$d/designed.TALM" --script "$d/number.talm" --save "$d/demo.TALM" > "$d/out2" 2>&1 || fail "the numbering"
# The numbering checks each drawn span on the beams it now stands for: the
# spans drawn for beams without torsion now stand for the group's girders
# whose Al asks side bars, NG and listed (as the sheets and the workbooks
# say), the count in the last line. The four spans are two names, (4~R)
# GX01 and (2~3) GX01: a name listed once, each of its beams once.
grep -q "梁配筋圖檢核 (梁跨對其所代表之各梁): 梁跨 46 跨, NG 4 跨 (請重新建立梁配筋圖)" "$d/out2" || fail "the numbering's span audit"
[ "$(grep -c "GX01(40x70): NG .*腰筋 0.00 < 17.68cm2" "$d/out2")" = 2 ] || fail "the numbering's NG spans"
[ "$(grep "^(4~R) GX01(40x70): NG" "$d/out2" | grep -o "NG RF B1 " | wc -l)" = 1 ] || fail "a beam named twice"
"$talm" "$d/demo.TALM" --run "Drawing_Dump record=/;form=TYPE_K;file=$d/k.txt;" \
    --run "Export_VORN_TALM path=$d/demo.txt;binary=no;" >> "$d/out2" 2>&1 || fail "the numbered demo's texts"
printf '[files]\npath.Template.folder=%s\n' "$src/examples/templates" >> "$d/p.ini"

# ---- RCB ----
printf 'run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=1.EXCEL1\nset 1.2 檔名=demo.xlsx\npress 全選\npress 存檔\n' > "$d/k0.talm"
"$talm" "$d/demo.TALM" --script "$d/k0.talm" > "$d/out3" 2>&1 || fail "the RCB workbook"
cp "$d/tmp-beam-rebar-excel.txt" "$d/report-k0.txt"
$py - "$d/demo.xlsx" "$d/k.txt" "$d/report-k0.txt" "$d/demo.txt" <<'PY' || fail "the RCB sheet"
import re, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
assert book.sheetnames == ["RCB"], book.sheetnames
rows = list(book["RCB"].iter_rows(values_only=True))
header = ["#", "(CM)", "(CM)", "ENDI", None, "MIDDLE", None, "ENDJ", None, "ENDI", None, "MIDDLE", None, "ENDJ",
          None, None, "ENDI", None, None, "MIDDLE", None, None, "ENDJ", None, "WEB", None, None, "(CM)", "(CM)",
          "(CM)", "(CM)", None]
assert list(rows[0]) == header, rows[0]
# The beam groups of each story as the model holds them: name and beams.
model = open(sys.argv[4], encoding="cp950").read()
head = model.index("$VORN_TALM BEAM GROUP")
groups = []
story = None
for line in model[head:model.index("$VORN_TALM", head + 1)].split("\n")[1:]:
    m = re.match(r"(\S+)\s+\d+\b", line)
    if m:
        story = m.group(1)
    elif line.startswith("\t"):
        name, *beams = line.split()
        groups.append((story, name, beams))
# By hand: on each of the four stories GX01 (B1 to B9), GY01 (B10 to B17)
# and bY01 (B18 to B23), each drawn.
want = [(s, g, n) for s in ("RF", "4F", "3F", "2F") for g, n in (("GX01", 9), ("GY01", 8), ("bY01", 6))]
assert [(s, g, len(b)) for s, g, b in groups] == want, groups
# One row per group of each floor group (4~R and 2~3: the story's groups of
# one name share their drawn span), in that order, counting the group's
# beams on both stories.
merged, seen = [], {}
for story, group, beams in groups:
    key = ("4~R" if story in ("RF", "4F") else "2~3", group)
    if key in seen:
        merged[seen[key]][2].extend(beams)
        continue
    seen[key] = len(merged)
    merged.append((story, group, list(beams)))
assert len(merged) == 6, merged
report = open(sys.argv[3], encoding="utf-8").read()
# A group one of whose beams stands on an NG span has no row, whichever span
# the row would come from, and is named: the two GX01 (the numbering's four
# NG spans are theirs).
noted = re.search(r"^NG: 梁群組之梁有立於 NG 梁跨者, 該群組未列入 (\d+) 列: (.*)$", report, re.M)
assert noted and noted.group(1) == "2", report
assert sorted(noted.group(2).split(" ")[1::2]) == ["GX01", "GX01"], noted.group(2)
merged = [m for m in merged if m[1] != "GX01"]
assert len(rows) == 1 + len(merged), len(rows)
# Numbered after the sheets, a group's beams stand on spans drawn for one of
# them: those without the side bars another beam's Al asks (0 < 17.68 cm2)
# are NG, as the sheets' audit says, each beam counted on its own span and
# the spans listed with the reason; every other beam is OK.
total = re.search(r"^\s+92\s+(\d+)\s+(\d+)$", report, re.M)
assert total and int(total.group(1)) + int(total.group(2)) == 92, report
ng = int(total.group(2))
assert (ng > 0) == ("NG: 梁跨配筋不足其梁之需求或設計失敗" in report), report
assert ng == 0 or re.search(r"腰筋 0\.00 < 17\.68cm2", report), report
# The TYPE_K dump: per span name (its floor group's and its group's) the
# top and bottom counts (layers summed) of every span of that name.
raw = open(sys.argv[2], "rb").read()
text = raw.decode("utf-8-sig") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("cp950")
spans = {}
block = []
for line in text.split("\n"):
    if line.startswith("F.NO="):
        block = [(name, {"TOP": [0, 0, 0], "BOT": [0, 0, 0]}) for name in re.findall(r'"([^"]*)"\(', line)]
        for name, bars in block:
            spans.setdefault(name, []).append(bars)
    m = re.match(r"(TOP|BOT)\d\s", line)
    if m and block:
        for k, (name, bars) in enumerate(block):
            counts = line[11 + k * 30 + 6: 11 + k * 30 + 30]
            for z in range(3):
                bars[m.group(1)][z] += int(counts[z * 8:(z + 1) * 8])
for r, (story, group, beams) in zip(rows[1:], merged):
    assert all(isinstance(c, str) for c in r if c is not None), r
    # The floor group's name and the group's; the bars those of the group's
    # spans, named in the dump by the floor group and the group.
    m = re.fullmatch(r"(\(.*?\))(.*)", r[0])
    assert m and m.group(2) == group, (r[0], story, group)
    name = "%s%s" % (m.group(1), group)
    assert name in spans, name
    top = [int(r[3]), int(r[5]), int(r[7])]
    bot = [int(r[9]), int(r[11]), int(r[13])]
    # The row stands for every beam of the group: its bars are those of the
    # span of that name with the most bars (one bar size throughout), not
    # merely the first drawn.
    assert {"TOP": top, "BOT": bot} in spans[name], (name, top, bot, spans[name])
    assert sum(top + bot) == max(sum(b["TOP"] + b["BOT"]) for b in spans[name]), (name, top, bot, spans[name])
    assert r[4] == r[6] == r[8] == r[10] == r[12] == r[14] and re.fullmatch(r"D\d+", r[4]), r
    assert r[26] == str(len(beams)), (r, len(beams))  # the group's beams on its floor group's stories
PY

# ---- Vandex ----
printf 'run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=2.EXCEL2\nset 1.2 檔名=vandex.xls\npress 全選\npress 存檔\n' > "$d/k1.talm"
"$talm" "$d/demo.TALM" --script "$d/k1.talm" > "$d/out4" 2>&1 || fail "the Vandex workbook"
cp "$d/tmp-beam-rebar-excel.txt" "$d/report-k1.txt"
[ ! -e "$d/vandex.xls" ] || fail "a .xls written"
grep -q "檔名 vandex.xls 以 .xlsx 格式輸出為 vandex.xlsx" "$d/tmp-beam-rebar-excel.txt" || fail "the .xlsx note"
"$talm" "$d/demo.TALM" --run "Drawing_Read form=Vandex;file=$d/vandex.xlsx;out=$d/beams.txt;" \
    --run "Drawing_Read form=Vandex_columns;file=$d/vandex.xlsx;out=$d/columns.txt;" > "$d/out5" 2>&1 ||
    fail "the Vandex workbook read back"
# The read names only the blocks of a group on a story that say other bars
# than its first (the numbering left each frame's drawing with its own), and
# counts them; nothing else is NG.
! grep "NG: $d/vandex.xlsx" "$d/out5" | grep -v "同樓層同梁名而內容不同, 略過\|: 略過 [0-9]* 跨, 讀入 12 跨$" | grep -q . ||
    fail "the read back said NG"
$py - "$d/vandex.xlsx" "$d/beams.txt" "$d/columns.txt" "$d/report-k1.txt" "$d/report-k0.txt" "$d/out5" <<'PY' || fail "the Vandex workbook"
import re, sys, openpyxl
from collections import defaultdict
book = openpyxl.load_workbook(sys.argv[1])
assert book.sheetnames == ["大梁配筋", "小梁配筋", "地梁配筋", "柱"], book.sheetnames
blocks = defaultdict(list)
full = defaultdict(list)
for name in ("大梁配筋", "小梁配筋", "地梁配筋"):
    s = book[name]
    assert s["A1"].value == name + "表" and s["A2"].value == "樓層", name  # the template's title rows
    assert [str(m) for m in s.merged_cells.ranges] == ["A1:D1"], name
    n = 0
    for r in range(3, s.max_row + 1, 4):
        assert s.cell(r, 1).value and s.cell(r, 2).value, (name, r)
        # The rows as the section stands (TOP1, TOP2, BOT2, BOT1), each label its own layer.
        assert [s.cell(r + k, 5).value for k in range(4)] == ["上層 第一排", "上層 第二排", "下層 第二排", "下層 第一排"]
        blocks[(s.cell(r, 1).value, s.cell(r, 2).value)].append([[s.cell(r + k, 6 + z).value for z in range(3)]
                                                                 for k in range(4)])
        # Every cell the reader takes: sizes, bars, side bars, stirrups.
        full[(s.cell(r, 1).value, s.cell(r, 2).value)].append(
            tuple(s.cell(r, c).value for c in (3, 4, 9, 10, 11, 12)) +
            tuple(s.cell(r + k, 6 + z).value for k in range(4) for z in range(3)))
        n += 1
    assert s.max_row == 2 + 4 * n, (name, s.max_row)
# A block a beam, named by its group: on each story nine of GX01, eight of
# GY01 and six of bY01, less the beams whose span the audit finds NG (no
# block: counted NG, as the RCB report counts them).
report = open(sys.argv[4], encoding="utf-8").read()
ng = int(re.search(r"^\s+92\s+\d+\s+(\d+)$", report, re.M).group(1))
rcb = open(sys.argv[5], encoding="utf-8").read()
assert re.search(r"^\s+92\s+%d\s+%d$" % (92 - ng, ng), rcb, re.M), (ng, rcb)
assert sum(len(b) for b in blocks.values()) == 92 - ng, blocks.keys()
want = {(s, g): n for s in ("RF", "4F", "3F", "2F") for g, n in (("GX01", 9), ("GY01", 8), ("bY01", 6))}
assert set(blocks) == set(want) and all(len(blocks[k]) <= n for k, n in want.items()), blocks.keys()
cols = book["柱"]
assert cols.max_row == 2 + 48, cols.max_row
assert all(cols.cell(r, 1).value and re.fullmatch(r"\d+-?#\d+ *", cols.cell(r, 5).value or "")
           for r in range(3, 51)), [c.value for c in cols[3]]
# The beams read back: per drawing "F.NO=... <story>  "<group>"", then the
# layer rows; each count as the workbook wrote it ("0" none). The blocks of
# a group on a story (each with its beam's bars) read back as one drawing,
# with the bars of the first; each group whose blocks' bars differ is named
# once, with as many blocks left out as differ from its first, and the
# count says them all.
said = open(sys.argv[6], encoding="utf-8").read()
named = re.findall(r'第[\d, ]+列 第2欄 "([^"]+)": 與第(\d+)列同樓層同梁名而內容不同, 略過(此跨| (\d+) 跨)', said)
differing = {k: sum(1 for b in v if b != v[0]) for k, v in full.items()}
assert sorted(g for g, *_ in named) == sorted(g for (s, g), n in differing.items() if n), (named, differing)
left = sum(n for n in differing.values())
assert left > 0 and re.search(r": 略過 %d 跨, 讀入 12 跨$" % left, said, re.M), (left, said[-300:])
text = open(sys.argv[2], "rb").read().decode("cp950")
read = 0
for part in text.split("F.NO=")[1:]:
    m = re.match(r'\S*\s+(\S+)\s+"([^"]+)"\(.*?\n(.*)', part, re.S)
    story, group, body = m.groups()
    rows = {l[:10].strip(): l for l in body.split("\n")}
    def counts(label):
        l = rows[label]
        return [int(l[17 + 8 * z: 25 + 8 * z]) for z in range(3)]
    want = blocks.pop((story, group))[0]
    for k, label in enumerate(("TOP1", "TOP2", "BOT2", "BOT1")):
        got = counts(label)
        assert got == [int(re.match(r"\d+", w).group()) for w in want[k]], (story, group, label, got, want[k])
    read += 1
assert read == 12 and not blocks, (read, blocks.keys())
columns = open(sys.argv[3], "rb").read().decode("cp950")
assert columns.count("   RECT ") == 48, columns.count("   RECT ")
PY

# ---- tmp-rebar.txt ----
printf 'run Export_Rebar\nset 3.1 選項=1.單梁鋼筋量\npress 全選\npress 存檔\n' > "$d/r.talm"
"$talm" "$d/demo.TALM" --script "$d/r.talm" > "$d/out11" 2>&1 || fail "the beam rebar list"
grep -q "輸出樓層數: 4" "$d/out11" || fail "the story count"
$py - "$d/tmp-rebar.txt" <<'PY' || fail "the beam rebar list's order"
import re, sys
text = open(sys.argv[1], encoding="utf-8-sig").read()
lines = text.split("\n")
heads = [lines[i + 1] for i, l in enumerate(lines) if l == "Q"]
assert len(heads) == 92, len(heads)
# Per story (in order of first appearance) its beams: those of the groups G
# (GX01: B1 to B9, GY01: B10 to B17) before those of the group b (bY01: B18
# to B23), each part by number.
stories = []
for h in heads:
    m = re.match(r".{5}\s*([A-Z]*)\s*(\d+) --- (\S+) BAY", h)
    letters, number, story = m.groups()
    if not stories or stories[-1][0] != story:
        stories.append((story, []))
    stories[-1][1].append(int(number))
assert [s for s, _ in stories] == ["RF", "4F", "3F", "2F"], [s for s, _ in stories]
for story, numbers in stories:
    want = list(range(1, 24))
    assert numbers == want, (story, numbers)
PY

# ---- tmp-sheets-beams.txt ----
printf 'run ListBeams\npress 全選\npress write\nend\n' > "$d/lb.talm"
"$talm" "$d/demo.TALM" --script "$d/lb.talm" > "$d/out12" 2>&1 || fail "the beam list"
$py - "$d/tmp-sheets-beams.txt" "$d/k.txt" <<'PY' || fail "the beam list's drawings"
import re, sys
text = open(sys.argv[1], encoding="utf-8-sig").read()
raw = open(sys.argv[2], "rb").read()
dump = raw.decode("utf-8-sig") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("cp950")
# Every drawing of the dump once in the rebar data, every span in the table.
drawings = dump.count("F.NO=")
table, rebar = text.split("梁配筋資料:")
counts = [int(n) for n in re.findall(r"^\S+ \[\s*(\d+)\] \t", table, re.M)]
assert sum(counts) == drawings, (counts, drawings)
spans = re.findall(r'"([^"]+)"\(', dump)
rows = [line for line in table.splitlines() if re.match(r"\S+ \[\s*\d+\] \t", line)]
listed = [n for line in rows for n in line.split("\t", 1)[1].split(",") if n]
assert sorted(listed) == sorted(spans), (len(listed), len(spans))
assert all(line.endswith(",") for line in rows)
blocks = re.findall(r"^(\S+) \(", rebar, re.M)
assert len(blocks) == drawings, (len(blocks), drawings)
PY

# ---- RC.DrawBeams.Import ----
cp "$d/k.txt" "$d/typek.txt"
# The file draws the beams the model's drawings draw: unsaid what becomes of
# those, nothing is imported (the argument named); answer no adds the new
# drawings beside them, yes (existing=replace) takes their place.
printf 'run RC.DrawBeams.Import\nset 1.2 檔案格式=simple\nset Open File=typek.txt\npress 計算\nend\n' > "$d/im0.talm"
if "$talm" "$d/demo.TALM" --script "$d/im0.talm" > "$d/out13" 2>&1; then fail "a second set of drawings imported unasked"; fi
grep -q "已有相同梁之梁配筋圖 .*existing=replace" "$d/out13" || fail "the existing drawings not said"
"$talm" "$d/demo.TALM" --run "RC.DrawBeams.Import file=typek.txt;format=simple;existing=replace;" \
    --run "Drawing_Dump record=/;form=TYPE_K;file=$d/k1.txt;" > "$d/out13" 2>&1 || fail "the import replacing"
[ "$(grep -c '^F.NO=' "$d/k1.txt")" = "$(grep -c '^F.NO=' "$d/k.txt")" ] || fail "replacing added drawings"
printf 'run RC.DrawBeams.Import\nset 1.2 檔案格式=simple\nset Open File=typek.txt\nanswer no\npress 計算\nend\n' > "$d/im.talm"
"$talm" "$d/demo.TALM" --script "$d/im.talm" --save "$d/imported.TALM" > "$d/out13" 2>&1 || fail "the import"
"$talm" "$d/imported.TALM" --run "Drawing_Dump record=/;form=TYPE_K;file=$d/k2.txt;" > "$d/out14" 2>&1 ||
    fail "the dump after the import"
$py - "$d/k.txt" "$d/k2.txt" <<'PY' || fail "the imported drawings"
import re, sys
def spans(path):
    raw = open(path, "rb").read()
    text = raw.decode("utf-8-sig") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("cp950")
    out = []
    for line in text.split("\n"):
        if line.startswith("F.NO="):
            # F.NO=<frame> <story> then the spans ("" for no frame).
            _, story, names = line.split(None, 2)
            out += [(story, n) for n in re.findall(r'"([^"]+)"\(', names)]
    return out
before, after = spans(sys.argv[1]), spans(sys.argv[2])
# Each span again, on the story its block named (the first of its floor
# group): the drawings are the file's, on new sheets; tied to the beams of
# their frames, the spans read take the names of those beams' groups.
assert sorted(s for s, _ in after) == sorted(s for s, _ in before + before), (len(before), len(after))
assert all(n.endswith("GX01") or n.endswith("GY01") or n.endswith("bY01") for _, n in after[len(before):]), after
# Each continuous beam whole, on its frame: the blocks read come after the
# drawings there, with the file's frames and stories, none cut.
def heads(path):
    raw = open(path, "rb").read()
    text = raw.decode("utf-8-sig") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("cp950")
    return [(line.split()[0], line.split()[1], len(re.findall(r'"([^"]+)"\(', line)))
            for line in text.split("\n") if line.startswith("F.NO=")]
kept, read = heads(sys.argv[1]), heads(sys.argv[2])
assert read == kept + kept, (kept, read)
PY
mkdir -p "$d/elsewhere"
cp "$d/k.txt" "$d/elsewhere/typek.txt"
printf 'run RC.DrawBeams.Import\nset Open File=%s\n' "$d/elsewhere/typek.txt" > "$d/im2.talm"
if "$talm" "$d/demo.TALM" --script "$d/im2.talm" > "$d/out15" 2>&1; then fail "a file outside the model folder taken"; fi
grep -q "NG: 檔案路徑必須為$d/" "$d/out15" || fail "the folder refusal of the import"
sed 's/^F\.NO=\(\S*\) RF /F.NO=\1 9F /' "$d/k.txt" > "$d/nine.txt"
printf 'run RC.DrawBeams.Import\nset 1.2 檔案格式=simple\nset Open File=nine.txt\npress 計算\n' > "$d/im3.talm"
if "$talm" "$d/demo.TALM" --script "$d/im3.talm" > "$d/out16" 2>&1; then fail "an unknown story imported"; fi
grep -q "的樓層 9F 不在建物中" "$d/out16" || fail "the unknown story not named"
# A count of 999 in the second block: the first block read, the question
# asked; no drops them all (talm fails), yes keeps the first.
$py - "$d/k.txt" "$d/bad.txt" <<'PY'
import sys
raw = open(sys.argv[1], "rb").read()
lines = raw.split(b"\n")
heads = [i for i, l in enumerate(lines) if l.startswith(b"F.NO=")]
row = next(i for i in range(heads[1], len(lines)) if lines[i].startswith(b"TOP1"))
lines[row] = lines[row][:17] + b"%8d" % 999 + lines[row][25:]
open(sys.argv[2], "wb").write(b"\n".join(lines))
PY
for a in no yes; do
    # yes: the first drawing kept, then added beside the model's own.
    printf 'run RC.DrawBeams.Import\nset 1.2 檔案格式=simple\nset Open File=bad.txt\nanswer %s\nanswer no\npress 計算\nend\n' "$a" > "$d/im4.talm"
    rc=0
    "$talm" "$d/demo.TALM" --script "$d/im4.talm" --save "$d/bad-$a.TALM" > "$d/out17-$a" 2>&1 || rc=$?
    grep -q "RC.DrawBeams.Import: $d/bad.txt: 1 個連續梁" "$d/out17-$a" && kept=1 || kept=0
    if [ "$a" = no ]; then
        [ "$rc" -ne 0 ] && [ "$kept" -eq 0 ] || fail "answer no kept drawings"
    else
        [ "$rc" -eq 0 ] && [ "$kept" -eq 1 ] || fail "answer yes did not keep the first drawing"
    fi
done
# Damaged files (the second block, or the first): without an answer nothing
# is imported (talm fails, no model saved), the line and what is wrong named.
$py - "$d/k.txt" "$d" <<'PY'
import re, sys
raw = open(sys.argv[1], "rb").read()
lines = raw.split(b"\n")
heads = [i for i, l in enumerate(lines) if l.startswith(b"F.NO=")]
def row(block, label):
    return next(i for i in range(heads[block], len(lines)) if lines[i].startswith(label))
def spoil(name, block, label, change):
    out = list(lines)
    i = row(block, label)
    out[i] = change(out[i])
    open(sys.argv[2] + "/" + name, "wb").write(b"\n".join(out))
    open(sys.argv[2] + "/" + name + ".line", "w").write(str(i + 1))
size = lambda new: (lambda l: re.sub(rb"\( *(\d+)\* *(\d+)\)", new, l, count=1))
spoil("no-depth.txt", 1, b"F.NO=", size(rb"( \1)"))
spoil("depth-1e300.txt", 1, b"F.NO=", size(rb"( \1* 1e300)"))
spoil("width-minus.txt", 0, b"F.NO=", size(rb"(-40* \2)"))
spoil("length-1e300.txt", 1, b"C-CLEN", lambda l: re.sub(rb"(\s)\d+(\s*)$", rb"\g<1>1e300\2", l))
spoil("level-1e300.txt", 1, b"LEVEL", lambda l: re.sub(rb"-?\d+\.\d\d", b"1e300", l, count=1))
PY
while IFS='|' read -r file said; do
    line=$(cat "$d/$file.line")
    printf 'run RC.DrawBeams.Import\nset 1.2 檔案格式=simple\nset Open File=%s\npress 計算\nend\n' "$file" > "$d/im5.talm"
    rm -f "$d/damaged.TALM"
    if "$talm" "$d/demo.TALM" --script "$d/im5.talm" --save "$d/damaged.TALM" > "$d/out18" 2>&1; then
        fail "$file imported"
    fi
    [ ! -e "$d/damaged.TALM" ] || fail "$file: the model saved"
    grep -qF "第${line}行${said}" "$d/out18" || fail "$file: no \"第${line}行${said}\""
done <<'TXT'
no-depth.txt|的 F.NO= 表頭格式不符
depth-1e300.txt| F.NO=, 跨
width-minus.txt| F.NO=, 跨
length-1e300.txt| C-CLEN, 跨
level-1e300.txt| LEVEL, 跨
TXT

# ---- 8.1 Write / 8.2 Read on the numbered demo ----
# Written, read back (the spans then named by their groups: three spans of
# GX01 in each X drawing) and written again; one bottom count edited in the
# file (2F~3F's XX-2, its second span) and read with 取代: each span pairs
# with the one at its place (46 spans), and the dump differs by that count.
cat > "$d/rw.talm" <<TXT
select 2F B1
run CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;
set 8.1.2 輸出範圍=全部梁圖
press 8.1 Write
set 8.2.1 Read Option=取代
input $d/tmp-Beam-Rebar.txt
answer yes
press 8.2 Read
press 8.1 Write
press 計算
end
TXT
"$talm" "$d/demo.TALM" --script "$d/rw.talm" --save "$d/rw.TALM" > "$d/out18" 2>&1 || fail "the rebar file written and read"
grep -q '^F.NO=XX-2 3F .*"(2~3)GX01"' "$d/tmp-Beam-Rebar.txt" || fail "the spans not named by their groups"
$py - "$d/tmp-Beam-Rebar.txt" "$d/edited.txt" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
blocks = text.split("\nF.NO=")
k = next(i for i, b in enumerate(blocks) if b.startswith("XX-2 3F"))
lines = blocks[k].split("\n")
j = next(i for i, l in enumerate(lines) if l.startswith("BOT1"))
at = [m.start() for m in re.finditer(r"\S+", lines[j])][7]
lines[j] = lines[j][:at] + str(int(lines[j][at]) + 1) + lines[j][at + 1:]
blocks[k] = "\n".join(lines)
open(sys.argv[2], "w", encoding="utf-8").write("\nF.NO=".join(blocks))
PY
printf 'select 2F B1\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nset 8.2.1 Read Option=取代\ninput %s\nanswer yes\npress 8.2 Read\npress 計算\nend\n' \
    "$d/edited.txt" > "$d/r.talm"
"$talm" "$d/rw.TALM" --run "Drawing_Dump record=/;form=TYPE_K;file=$d/rw0.txt;" > "$d/out19" 2>&1 || fail "rw.TALM"
"$talm" "$d/rw.TALM" --script "$d/r.talm" --save "$d/r.TALM" >> "$d/out19" 2>&1 || fail "the edited file read"
"$talm" "$d/r.TALM" --run "Drawing_Dump record=/;form=TYPE_K;file=$d/rw1.txt;" >> "$d/out19" 2>&1 || fail "r.TALM"
grep -q "即將異動之跨數= 46 :" "$d/out19" || fail "the spans to change not counted one to one"
[ "$(diff "$d/rw0.txt" "$d/rw1.txt" | grep -c '^[<>]')" = 2 ] || fail "the edit did not reach its span alone"
[ "$(diff "$d/rw0.txt" "$d/rw1.txt" | grep -c '^[<>] BOT1 ')" = 2 ] || fail "the edited count"

# ---- refusals ----
printf 'run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=3.TEXT\npress 全選\npress 存檔\n' > "$d/k2.talm"
if "$talm" "$d/demo.TALM" --script "$d/k2.talm" > "$d/out6" 2>&1; then fail "3.TEXT accepted"; fi
grep -q "NG: 3.TEXT 格式無輸出" "$d/out6" || fail "the 3.TEXT refusal"
# A building without beam groups has nothing for RCB: refused, saying so
# and how to group the beams; no workbook.
printf 'run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=1.EXCEL1\nset 1.2 檔名=ungrouped.xlsx\npress 全選\npress 存檔\n' > "$d/k4.talm"
if "$talm" "$d/designed.TALM" --script "$d/k4.talm" > "$d/out8" 2>&1; then fail "an ungrouped RCB written"; fi
grep -q "未編號 (無梁群組) 之梁 .* 支未列入" "$d/out8" || fail "the ungrouped beams not said"
grep -q "請先編號: RC梁 › 自動梁群組" "$d/out8" || fail "how to group not said"
[ ! -e "$d/ungrouped.xlsx" ] || fail "a workbook written for an ungrouped building"
mkdir "$d/t"
$py - "$src/examples/templates/VORN_TALM_template_beam_rebar1.xlsx" "$d/t/VORN_TALM_template_beam_rebar1.xlsx" <<'PY'
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
del book["柱"]
book.save(sys.argv[2])
PY
printf '[files]\npath.Template.folder=%s\n' "$d/t" > "$d/p2.ini"
printf 'run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=2.EXCEL2\nset 1.2 檔名=half.xlsx\npress 全選\npress 存檔\n' > "$d/k3.talm"
if VORN_TALM_PROFILE=$d/p2.ini "$talm" "$d/demo.TALM" --script "$d/k3.talm" > "$d/out7" 2>&1; then
    fail "a template without 柱 accepted"
fi
grep -q "缺工作表 柱" "$d/out7" || fail "the missing sheet not named"
[ ! -e "$d/half.xlsx" ] || fail "a workbook written from a template without 柱"
# An active format row beyond the list (the profile edited by hand).
$py - "$d/p.ini" "$d/p5.ini" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
head = text.index("[CCmd3_DrawBeams_Export_Excel]")
end = text.find("\n[", head + 1)
block = text[head:end if end >= 0 else None]
block = re.sub(r"\nTemplate\.ml_Active_Nth=[^\n]*", "", block) + "\nTemplate.ml_Active_Nth=7\n"
open(sys.argv[2], "w", encoding="utf-8").write(text[:head] + block + (text[end:] if end >= 0 else ""))
PY
printf 'run RC.DrawBeams.export.EXCEL\npress 全選\npress 存檔\n' > "$d/k5.talm"
if VORN_TALM_PROFILE=$d/p5.ini "$talm" "$d/demo.TALM" --script "$d/k5.talm" > "$d/out18" 2>&1; then
    fail "a format row beyond the list taken"
fi
grep -q "NG: 輸出格式第8列不存在" "$d/out18" || fail "the missing format row not said"
printf 'run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=1.EXCEL1\nset 1.2 檔名=../up.xlsx\npress 全選\npress 存檔\n' > "$d/k4.talm"
if "$talm" "$d/demo.TALM" --script "$d/k4.talm" > "$d/out8" 2>&1; then fail "a name with a folder accepted"; fi
grep -q "NG: 檔名不可含目錄" "$d/out8" || fail "the folder refusal"

# ---- CNK ----
mkdir "$d/cnk"
$py - "$d/cnk" <<'PY'
import random, sys
random.seed(7)
def beam(label, v):
    return "%27s%5s%5s%5s%5s%5s%5s%7s%7s%7s" % ((label,) + tuple(v))
def colsec(n, key, value, check):
    head = "%4d %5.1f X %5.1f" % (n, 60.0, 60.0)
    return "%-62s%4s%6s%7s" % (head, key, value, check)
def colval(label, v):
    return "%22s%7s%7s%7s%6s%6s" % ((label,) + tuple(v))
for f in range(3):
    lines = ["ETABS v6 CONCRETE DESIGN", "  BAY     BEAM   ", "  head", "  head"]
    for s in range(4):
        lines.append("%5d %5.1f X %5.1f" % (s + 1, 40.0, 70.0))
        for k in range(5):
            v = [str(random.randint(1, 30)), "x%d" % f, str(random.randint(1, 30)), "y%d" % f,
                 str(random.randint(1, 30)), "z%d" % f] + ["%.2f" % random.uniform(0, 20) for _ in range(3)]
            if f == 1 and s == 2 and k == 1:
                v[6] = "CHK#"
            lines.append(beam("  ROW%d" % k, v))
    lines += [" END", " COL   COLUMN ", "  head", "  head"]
    for s in range(3):
        lines.append(colsec(s + 1, str(random.randint(1, 99)), "%.2f" % random.random(), ""))
        lines.append(colsec(s + 1, str(random.randint(1, 99)), "%.2f" % random.random(), ""))
        for k in range(2):
            lines.append(colval("  V%d" % k, ["%.2f" % random.uniform(0, 9) for _ in range(4)] +
                                [str(random.randint(1, 99))]))
    lines.append(" END OF FILE")
    open("%s/r%d.CNK" % (sys.argv[1], f + 1), "w").write("\n".join(lines) + "\n")
PY
printf 'run CCmd3Structure_File_Compare_N_CNK\ninput %s;%s;%s\npress 選ETABS6檔案,按<Ctl>多選\nset 存檔=max.CNK\npress 計算\n' \
    "$d/cnk/r2.CNK" "$d/cnk/r1.CNK" "$d/cnk/r3.CNK" > "$d/cnk.talm"
"$talm" --script "$d/cnk.talm" > "$d/out9" 2>&1 || fail "the CNK merge"
$py - "$d/cnk" <<'PY' || fail "the merged CNK file"
import sys
folder = sys.argv[1]
files = [open("%s/r%d.CNK" % (folder, k)).read().split("\n") for k in (1, 2, 3)]
got = open(folder + "/max.CNK").read().split("\n")
assert len(got) == len(files[0]), (len(got), len(files[0]))
def num(s):
    try:
        return float(s)
    except ValueError:
        return None
def bigger(a, b):
    x, y = num(a), num(b)
    return x > y if x is not None and y is not None else a > b
for i, line in enumerate(got):
    src = [f[i] for f in files]
    if src[0][:27].strip().startswith("ROW"):
        for p in range(3):
            at = 27 + 10 * p
            firsts = [s[at:at + 5] for s in src]
            best = 0
            for k in range(1, 3):
                if bigger(firsts[k], firsts[best]):
                    best = k
            assert line[at:at + 10] == src[best][at:at + 10], (i, p, line, src)
        for s in range(3):
            at = 57 + 7 * s
            vals = [x[at:at + 7] for x in src]
            chk = [v for v in vals if "CHK#" in v]
            want = chk[0] if chk else max(vals, key=lambda v: float(v))
            assert line[at:at + 7] == want, (i, s, line, vals)
    elif src[0][:22].strip().startswith("V"):
        lasts = [s[49:55] for s in src]
        best = 0
        for k in range(1, 3):
            if bigger(lasts[k], lasts[best]):
                best = k
        assert line[22:55] == src[best][22:55], (i, line, src)
    elif len(src[0]) > 11 and src[0][11] == "X":
        best = 0
        for k in range(1, 3):
            if bigger(src[k][62:66], src[best][62:66]):
                best = k
        assert line[62:] == src[best][62:], (i, line, src)
    else:
        assert line == src[0], (i, line, src[0])
PY
# The merge goes through the atomic writer: a link to the output is written
# through (the link stays, its file gets the merge), a FIFO is refused by name.
mkdir "$d/cnk/kept" && echo old > "$d/cnk/kept/real.CNK" && ln -s kept/real.CNK "$d/cnk/link.CNK" && mkfifo "$d/cnk/pipe.CNK"
printf 'run CCmd3Structure_File_Compare_N_CNK\ninput %s;%s;%s\npress 選ETABS6檔案,按<Ctl>多選\nset 存檔=link.CNK\npress 計算\n' \
    "$d/cnk/r2.CNK" "$d/cnk/r1.CNK" "$d/cnk/r3.CNK" > "$d/cnk3.talm"
"$talm" --script "$d/cnk3.talm" > "$d/out11" 2>&1 || fail "the CNK merge into a link"
[ -L "$d/cnk/link.CNK" ] && cmp -s "$d/cnk/kept/real.CNK" "$d/cnk/max.CNK" || fail "the merge written through the link"
printf 'run CCmd3Structure_File_Compare_N_CNK\ninput %s;%s\npress 選ETABS6檔案,按<Ctl>多選\nset 存檔=pipe.CNK\npress 計算\n' \
    "$d/cnk/r1.CNK" "$d/cnk/r2.CNK" > "$d/cnk4.talm"
if timeout 60 "$talm" --script "$d/cnk4.talm" > "$d/out12" 2>&1; then fail "a merge into a FIFO"; fi
grep -q "pipe.CNK.*not a file" "$d/out12" && [ -p "$d/cnk/pipe.CNK" ] || fail "the FIFO refusal"
head -n -2 "$d/cnk/r3.CNK" > "$d/cnk/short.CNK"
printf 'run CCmd3Structure_File_Compare_N_CNK\ninput %s;%s\npress 選ETABS6檔案,按<Ctl>多選\nset 存檔=bad.CNK\npress 計算\n' \
    "$d/cnk/r1.CNK" "$d/cnk/short.CNK" > "$d/cnk2.talm"
if "$talm" --script "$d/cnk2.talm" > "$d/out10" 2>&1; then fail "files of different length merged"; fi
grep -q "NG: short.CNK 第.*列: 檔案長度不同" "$d/out10" || fail "the length refusal"
[ ! -e "$d/cnk/bad.CNK" ] || fail "an output kept after a refused merge"
echo OK
