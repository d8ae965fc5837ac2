#!/usr/bin/env bash
# Column input and beam drawing marks on the demo imported from its analysis
# text: B5 of 2F toggled by "DrawSpan.mark" unmarks B5 on every chosen story
# and the middle button marks it again; a column placed on 2F is NC1 and
# "Undo,F2" takes it back; heights of 0, a column on another's place and a
# start without a story are refused; C1 of 2F renamed to C2 is refused and
# given C50X50 it changes the net length of each beam framing into it by
# 5 cm. What is undone or refused leaves the text model file as it was.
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
# Runs a script on the demo; the model saved as $2 when it passes.
run_script() {  # name, script text
    printf '%s\n' "$2" > "$d/$1.talm"
    "$talm" "$d/demo.TALM" --script "$d/$1.talm" --save "$d/$1.TALM" > "$d/out-$1" 2>&1
}
# A script that must fail with the text, saving nothing.
refused() {  # name, text expected, script text
    if run_script "$1" "$3"; then fail "$1 was not refused"; fi
    grep -qF -- "$2" "$d/out-$1" || fail "$1: no \"$2\""
    [ ! -e "$d/$1.TALM" ] || fail "$1: a model saved after the refusal"
}
# The drawing marks of the RC spans of a name, one "story:mark" per story.
marks() {  # text model file, span name
    python3 - "$1" "$2" <<'PY'
import sys
text = open(sys.argv[1], encoding="cp950").read().splitlines()
out = []
for line in text:
    t = line.split()
    # FLOOR TYPE (1 a beam) ID, seven numbers, then the drawing mark.
    if len(t) == 13 and t[1] == "1" and t[2] == sys.argv[2]:
        out.append("%s:%s" % (t[0], t[10]))
print(" ".join(out))
PY
}

"$talm" --run "Import_ETABS_Text path=$d/demo.e2k;" --save "$d/demo.TALM" > "$d/out-import" 2>&1 || fail "the import"
export_text "$d/demo.TALM" "$d/before.txt"
before_marks=$(marks "$d/before.txt" B5)
[ -n "$before_marks" ] || fail "no B5 rows in the text model file"
case " $before_marks" in *":0"*) fail "B5 unmarked before: $before_marks" ;; esac

# ---- beam drawing marks ----
run_script mark "select 2F B5
run DrawSpan.mark
press 暫存
end" || fail "the mark script"
export_text "$d/mark.TALM" "$d/mark.txt"
after_marks=$(marks "$d/mark.txt" B5)
[ "$after_marks" = "${before_marks//:1/:0}" ] || fail "B5 not unmarked on every story: $before_marks / $after_marks"
# Nothing but B5's marks changed.
python3 - "$d/before.txt" "$d/mark.txt" <<'PY' || fail "more than B5's marks changed"
import sys
a = open(sys.argv[1], encoding="cp950").read().splitlines()
b = open(sys.argv[2], encoding="cp950").read().splitlines()
assert len(a) == len(b), (len(a), len(b))
diff = [(x, y) for x, y in zip(a, b) if x != y]
assert diff and all(x.split()[2] == "B5" for x, y in diff), diff[:5]
PY

# Toggled and taken back by the middle button: the model as it was.
run_script middle "select 2F B5
run DrawSpan.mark
middle
end" || fail "the middle-button script"
export_text "$d/middle.TALM" "$d/middle.txt"
cmp -s "$d/before.txt" "$d/middle.txt" || fail "the middle button did not mark B5 again"

# A pick toggles the span by name too (B5 runs from 800,700 to 1600,700 on
# 2F; at 1000 no other beam is near); "暫存" with nothing changed keeps
# nothing and says so.
run_script pick "select story 2F
run DrawSpan.mark
click 1000,700
press 暫存
end" || fail "the pick script"
export_text "$d/pick.TALM" "$d/pick.txt"
cmp -s "$d/mark.txt" "$d/pick.txt" || fail "the pick did not unmark B5 alone: $(marks "$d/pick.txt" B5)"
run_script note "select story 2F
run DrawSpan.mark
press 暫存
end" || fail "the note script"
grep -qF "note: 無任何梁被更動" "$d/out-note" || fail "the note of 暫存 without a change"

# The bulk buttons on the demo with one typed beam group on 2F (G5: B4 B5
# B6 forward), opened from its text model file.
python3 - "$d/before.txt" "$d/grouped.txt" <<'PY' || fail "the grouped fixture"
import sys
text = open(sys.argv[1], encoding="cp950").read()
old = "4F  0\n3F  0\n2F  0\n\n$VORN_TALM DRAWING_FLOORS_BEAMS"
assert old in text
text = text.replace(old, "4F  0\n3F  0\n2F  1\nG5   B4 B5 B6\n\n$VORN_TALM DRAWING_FLOORS_BEAMS")
open(sys.argv[2], "w", encoding="cp950").write(text)
PY
grouped() {  # name, script text: run on the grouped fixture, then exported
    printf '%s\n' "$2" > "$d/$1.talm"
    "$talm" "$d/grouped.txt" --script "$d/$1.talm" --save "$d/$1.TALM" > "$d/out-$1" 2>&1 || fail "$1"
    export_text "$d/$1.TALM" "$d/$1.txt"
}
grouped grouped_plain "select story 2F"
# One drawn span per group: B4 stays, B5 and B6 of 2F are unmarked; a
# second press changes nothing and leaves no step for the middle button.
grouped one_per_group "run DrawSpan.mark
press 4.有編號者,不重複
press 暫存
press 4.有編號者,不重複
middle
end"
python3 - "$d/grouped_plain.txt" "$d/one_per_group.txt" <<'PY' || fail "4.有編號者,不重複"
import sys
def rows(path):
    out = {}
    for line in open(path, encoding="cp950"):
        t = line.split()
        if len(t) == 13 and t[1] == "1":
            out[(t[0], t[2])] = t[10]
    return out
a, b = rows(sys.argv[1]), rows(sys.argv[2])
changed = sorted(k for k in a if a[k] != b[k])
assert changed == [("2F", "B5"), ("2F", "B6")], changed
assert b[("2F", "B4")] == "1"
PY
# The ungrouped spans unmarked, all marked again, then both taken back by
# the middle button; a change left by "離開" without "暫存" is taken back.
grouped ungrouped "run DrawSpan.mark
press 3.無編號者,不繪圖
press 1.全部標記
middle
middle
press 2.反相標記
press 離開"
cmp -s "$d/grouped_plain.txt" "$d/ungrouped.txt" || fail "the bulk marks were not taken back"
grouped ungrouped_kept "run DrawSpan.mark
press 3.無編號者,不繪圖
press 暫存
end"
python3 - "$d/grouped_plain.txt" "$d/ungrouped_kept.txt" <<'PY' || fail "3.無編號者,不繪圖"
import sys
def rows(path):
    out = {}
    for line in open(path, encoding="cp950"):
        t = line.split()
        if len(t) == 13 and t[1] == "1":
            out[(t[0], t[2])] = t[10]
    return out
a, b = rows(sys.argv[1]), rows(sys.argv[2])
grouped = {("2F", "B4"), ("2F", "B5"), ("2F", "B6")}
assert all(b[k] == ("1" if k in grouped else "0") for k in a), sorted(k for k in a if b[k] != ("1" if k in grouped else "0"))
PY

# A span on 2F alone (NB1, placed first): the other stories are listed as
# lacking it; with "1.2 提示桿件分佈,n" on, "no" leaves it as it was and
# "yes" toggles it on 2F.
run_script missing "select story 2F
run floor.beam.input
set .4斷面=B30X50
set .5定位線=中線
set .6定位線起點=0,350
set .7定位線終點=800,350
press .3新增,F9
end
select story 2F
run DrawSpan.mark
set 1.2 提示桿件分佈,n=1
answer no
click 200,350
answer yes
click 200,350
press 暫存
end" || fail "the span on one story"
for text in "2F OK: NB1" "3F NG: 查無此跨 NB1" "RF NG: 查無此跨 NB1" " continue ?"; do
    grep -qF "$text" "$d/out-missing" || fail "the list of stories: no \"$text\""
done
export_text "$d/missing.TALM" "$d/missing.txt"
[ "$(marks "$d/missing.txt" NB1)" = "2F:0" ] || fail "NB1 not unmarked once: $(marks "$d/missing.txt" NB1)"

# ---- column input ----
run_script column "select story 2F
run floor.column.input
set 高度=400
click 400,350,0
press 新增
end" || fail "the column input"
export_text "$d/column.TALM" "$d/column.txt"
python3 - "$d/column.txt" <<'PY' || fail "NC1 on 2F"
import re, sys
text = open(sys.argv[1], encoding="cp950").read()
# FLOOR TYPE (0 a column) ID ...
assert re.search(r"^\s*2F\s+0\s+NC1\s", text, re.M), "NC1"
PY
run_script column_undo "select story 2F
run floor.column.input
set 高度=400
click 400,350,0
press 新增
press Undo,F2
end" || fail "the column input undone"
export_text "$d/column_undo.TALM" "$d/column_undo.txt"
cmp -s "$d/before.txt" "$d/column_undo.txt" || fail "Undo,F2 left the model changed"

# A point typed in the row instead of clicked, another name text.
run_script typed "select story 2F
run floor.column.input
set 高度=300
set 名稱=K
set 斷面中心點=800,350,0
press 新增
end" || fail "the typed column"
export_text "$d/typed.TALM" "$d/typed.txt"
python3 - "$d/typed.txt" <<'PY' || fail "K1 on 2F"
import sys
text = open(sys.argv[1], encoding="cp950").read().splitlines()
# Its transform row (the section row names it too, with its section only).
rows = [n for n, line in enumerate(text) if line.split()[:3] == ["2F", "0", "K1"] and len(line.split()) > 4]
assert len(rows) == 1, rows
assert [float(v) for v in text[rows[0] + 1].split()] == [800, 350, 0, 800, 350, 300], text[rows[0] + 1]
PY

# Three columns, NC1 and NC2 standing already from the first two: NC3 and
# the serial 4; three undos take all back, the count shows 0, and a fourth
# has nothing to undo.
refused three "NG: Nothing to undo" "select story 2F
run floor.column.input
set 高度=400
set 斷面中心點=400,350,0
press 新增
set 斷面中心點=500,350,0
press 新增
set 序號=1
set 斷面中心點=600,350,0
press 新增
show
press Undo,F2
press Undo,F2
press Undo,F2
show
press Undo,F2"
python3 - "$d/out-three" <<'PY' || fail "the three columns' rows"
import sys
out = open(sys.argv[1], encoding="utf-8").read()
first, second = out.split("新增物件數 = ")[1:3]
assert first.startswith("3\n") and second.startswith("0\n"), (first[:5], second[:5])
assert out.count("序號 = 4\n") == 2, out
PY
refused zero "NG: 高度必須大於 0" "select story 2F
run floor.column.input
set 高度=0
click 400,350,0
press 新增"
refused nothing_to_undo "NG: Nothing to undo" "select story 2F
run floor.column.input
press Undo,F2"
refused no_story "NG: 沒有選到任何樓層" "select building
run floor.column.input"
# C1 of 2F stands from the story below up to 2F: a column with its two
# joints is the same column.
c1=$(python3 - "$d/before.txt" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="cp950").read().splitlines()
for n, line in enumerate(text):
    t = line.split()
    if len(t) == 13 and t[0] == "2F" and t[1] == "0" and t[2] == "C1":
        p = text[n + 1].split()
        print("%s,%s,%s %g" % (p[0], p[1], p[2], float(p[5]) - float(p[2])))
        break
PY
)
[ -n "$c1" ] || fail "C1 of 2F not in the text model file"
refused repeated "NG: 柱位重複" "select story 2F
run floor.column.input
set 高度=${c1#* }
click ${c1% *}
press 新增"

# ---- column edit ----
refused rename "NG: 名稱重複: 2F C2" "select 2F C1
run RC.Column.Edit
set 名稱=C2
press 修改"
run_script renamed "select 2F C1
run RC.Column.Edit
set 名稱=C99
set 旋轉角度=90
press 修改
show
end" || fail "the rename of C1"
grep -qx "名稱 = C99" "$d/out-renamed" || fail "the name row after 修改"
export_text "$d/renamed.TALM" "$d/renamed.txt"
python3 - "$d/renamed.txt" <<'PY' || fail "C99 on 2F"
import sys
rows = [line.split() for line in open(sys.argv[1], encoding="cp950")]
names = [t[2] for t in rows if len(t) == 13 and t[:2] == ["2F", "0"]]
assert "C99" in names and "C1" not in names, names
c99 = [t for t in rows if len(t) == 13 and t[:3] == ["2F", "0", "C99"]][0]
assert float(c99[9]) == 90.0, c99
PY
refused rotation "旋轉角度" "select 2F C1
run RC.Column.Edit
set 旋轉角度=360
press 修改"
refused no_column "NG: 沒有選到任何柱" "select story 2F
run RC.Column.Edit"

"$talm" "$d/demo.TALM" --run "Model_Summary beams=2F" > "$d/out-net-before" 2>&1 || fail "the summary before"
# A pick on nothing keeps the column edited.
run_script section "select 2F C1
run RC.Column.Edit
click 3000,3000
set 斷面=C50X50
press 修改
end" || fail "the section of C1"
"$talm" "$d/section.TALM" --run "Model_Summary beams=2F" > "$d/out-net-after" 2>&1 || fail "the summary after"
python3 - "$d/out-net-before" "$d/out-net-after" <<'PY' || fail "the net lengths of B1 and B10"
import re, sys
def net(path):
    rows = {}
    for line in open(path, encoding="utf-8"):
        m = re.match(r"^\s+(\S+)\s+\S+\s+\S+\s+(-?\d+(?:\.\d+)?)\s", line)
        if m:
            rows[m.group(1)] = float(m.group(2))
    return rows
a, b = net(sys.argv[1]), net(sys.argv[2])
assert (a["B1"], a["B10"]) == (740.0, 640.0), (a.get("B1"), a.get("B10"))
# C60X60 to C50X50: 5 cm less of the column in each beam's span.
assert (b["B1"], b["B10"]) == (745.0, 645.0), (b.get("B1"), b.get("B10"))
changed = sorted(n for n in a if a[n] != b.get(n))
assert changed == ["B1", "B10"], changed
PY
echo OK
