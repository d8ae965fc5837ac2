#!/usr/bin/env bash
# Exchange files on the designed demo: the demo imported, its forces read,
# every RC beam designed and the beam rebar drawings of every floor group laid
# out on sheets, as the main job does. Two TYPE_K dumps of its drawings, one
# with a bar count changed by hand, compare "!=" on that span and "=" on every
# other; the SAFE front end answers "not ready" and talm exits 1; the beam
# rebar output's lists name every RC beam once, with bay 1 always 1 and bay 2
# the beam count of its floor frame.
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

mkdir "$d/k"
"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --run "Open_QUBEX_Model path=$d/demo.s3d;" \
    --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
    --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" \
    --run "Drawing_Dump record=/;form=TYPE_K;file=$d/k/a.txt;" \
    --save "$d/demo.TALM" > "$d/out1" 2>&1 || fail "the designed demo"

# b.txt: a.txt with one bar count of one span raised by hand; the script
# prints the span's beam (story, frame) and its place in that beam.
changed=$(python3 - "$d/k/a.txt" "$d/k/b.txt" <<'PY'
import re, sys
raw = open(sys.argv[1], "rb").read()
text = raw.decode("cp950") if not raw.startswith(b"\xef\xbb\xbf") else raw.decode("utf-8-sig")
lines = text.split("\n")
# The second block's first TOP1 row, its second span when it has one.
heads = [i for i, l in enumerate(lines) if l.startswith("F.NO=")]
assert len(heads) > 1, len(heads)
head = heads[1]
story_frame = lines[head][5:17].split()
spans = re.findall(r'"([^"]*)"\(', lines[head])
span = 1 if len(spans) > 1 else 0
row = next(i for i in range(head, len(lines)) if lines[i].startswith("TOP1"))
# "%-10s " label, then per span "%5s " and three "%8ld".
at = 11 + span * 30 + 6
count = int(lines[row][at:at + 8])
lines[row] = lines[row][:at] + "%8d" % (count + 2) + lines[row][at + 8:]
out = "\n".join(lines)
open(sys.argv[2], "wb").write(out.encode("cp950") if not raw.startswith(b"\xef\xbb\xbf") else raw[:3] + out.encode("utf-8"))
print(story_frame[1], story_frame[0], span, len(heads))
PY
) || fail "the hand edit"
read -r story frame span beams <<< "$changed"

printf 'run File_Compare_Rebar\ninput %s;%s\npress 選配筋檔案\npress Compute\n' "$d/k/b.txt" "$d/k/a.txt" > "$d/c.talm"
"$talm" "$d/demo.TALM" --script "$d/c.talm" > "$d/out2" 2>&1 || fail "the comparison"
python3 - "$d/k/tmp-beam-rebar-compare.txt" "$story" "$frame" "$span" "$beams" <<'PY' || fail "the comparison's report"
import sys
raw = open(sys.argv[1], "rb").read()
story, frame, span, beams = sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
assert raw.count(b"\r\n") == raw.count(b"\n"), "lines not ending in CR LF"
text = raw.decode("cp950").replace("\r\n", "\n")
diff = text[text.index("差異分析:\n") + len("差異分析:\n"):]
marks, block = [], None
for line in diff.splitlines():
    if not line:
        continue
    if not line.startswith(" "):
        block = line.split()[:2]
        continue
    marks.append((tuple(block), line.rsplit(" ", 1)[1]))
assert len({b for b, _ in marks}) == beams, (len(marks), beams)
differ = [i for i, (b, m) in enumerate(marks) if m == "!="]
assert all(m in ("=", "!=") for _, m in marks), marks
assert len(differ) == 1, [marks[i] for i in differ]
b, _ = marks[differ[0]]
assert b == (story, frame), (b, story, frame)
first = next(i for i, (bb, _) in enumerate(marks) if bb == b)
assert differ[0] - first == span, (differ[0], first, span)
PY

# The SAFE front end: all three files in one folder, then "轉換".
mkdir "$d/safe"
printf 'run CCmd3Structure_File_SAFE_2_S3D\nset model=%s/m.txt\nset rebar=%s/r.txt\nset column=%s/c.txt\npress 轉換\n' \
    "$d/safe" "$d/safe" "$d/safe" > "$d/s.talm"
status=0
"$talm" "$d/demo.TALM" --script "$d/s.talm" > "$d/out3" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "the SAFE front end exited $status"
grep -q "not ready" "$d/out3" || fail "the SAFE front end's answer"
[ -z "$(ls -A "$d/safe")" ] || fail "the SAFE front end wrote a file"

# The rebar lists against the model's RC beams and frame lines.
"$talm" "$d/demo.TALM" --run "Model_Summary rebar_lists=all;" > "$d/out4" 2>&1 || fail "the rebar lists"
"$talm" "$d/demo.TALM" --run "Model_Summary frames=yes;" > "$d/out5" 2>&1 || fail "the frame summary"
for s in RF 4F 3F 2F; do
    "$talm" "$d/demo.TALM" --run "Model_Summary beams=$s;" > "$d/out6-$s" 2>&1 || fail "the beams of $s"
done
python3 - "$d" <<'PY' || fail "the rebar lists' entries"
import re, sys, collections
d = sys.argv[1]
out = open(d + "/out4", encoding="utf-8").read()
head = re.search(r"^Rebar lists \(all\): (\d+) beams\nframe story bay1 bay2 beam\n", out, re.M)
assert head, out
rows = [l.split() for l in out[head.end():].splitlines()[:int(head.group(1))]]
assert all(len(r) == 5 for r in rows), rows
# Every RC beam of every story once: the demo's beams are all RC (the
# design's count a story is the story's beam count).
design = open(d + "/out1", encoding="utf-8").read()
rc = set()
for s in ("RF", "4F", "3F", "2F"):
    text = open(d + "/out6-" + s, encoding="utf-8").read()
    count = int(re.search(r"^Beams of story %s: (\d+)$" % s, text, re.M).group(1))
    assert re.search(r"^%s\s+RC梁數=\s+%d\b" % (s, count), design, re.M), (s, count)
    names = re.findall(r"^    (\S+)\s+(?:girder|beam|cantilever)\s", text, re.M)
    assert len(names) == count, (s, names)
    rc.update((s, n) for n in names)
listed = [(r[1], r[4]) for r in rows]
assert len(listed) == len(set(listed)), collections.Counter(listed).most_common(3)
assert set(listed) == rc, (sorted(set(listed) ^ rc), len(rc))
# bay 1 always 1; bay 2 the beams of the floor frame: 3 on the XX frames,
# 2 on the YY frames, each floor frame listing exactly that many.
per = collections.Counter((r[0], r[1]) for r in rows)
for frame, story, bay1, bay2, beam in rows:
    assert bay1 == "1", (frame, story, beam, bay1)
    want = 3 if frame.startswith("XX") else 2 if frame.startswith("YY") else None
    assert want is not None, frame
    assert int(bay2) == want, (frame, story, beam, bay2)
    assert per[(frame, story)] == want, (frame, story, per[(frame, story)])
PY
echo OK
