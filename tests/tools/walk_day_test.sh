#!/usr/bin/env bash
# An engineer's day on the demo, walked subsystem by subsystem through talm.
#
#   walk_day_test.sh setup TALM SRC DIR
#     the day in DIR: the demo imported with its forces, its columns and
#     beams designed, column and beam sheets laid out (day1.TALM); beams and
#     columns numbered (day1n.TALM); designed again and both kinds of sheets
#     made again over the old ones (day.TALM).
#   walk_day_test.sh WALK TALM SRC DIR
#     one walk over a copy of DIR/day.TALM, in the order a day meets its
#     commands: beam-design, drawings, beam-sheets, columns, column-checks,
#     exchange, export, take-off or simulation. Each asserts what the
#     commands promise: exit status, counts, files written and read back; a
#     refusal fails its statement (talm exits 1) and leaves the model as it
#     was.
# The walks read the day the setup left (ctest runs the setup first).
set -euo pipefail
walk=$1
talm=$2
src=$3
day=$4
py=/usr/bin/python3
fail() {
    echo "FAILED ($walk): $*"
    for f in "$d"/out*; do [ -e "$f" ] && { echo "--- $f"; tail -n 40 "$f"; }; done
    exit 1
}
# talm in the walk's folder; its output in out-<name>.
run() {
    local name=$1
    shift
    (cd "$d" && "$talm" --answer yes "$@") > "$d/out-$name" 2>&1
}
# talm on a model that must refuse: exit 1 and the reason said.
refused() {
    local name=$1 model=$2 said=$3
    shift 3
    if run "$name" "$model" "$@"; then fail "$name: not refused"; fi
    grep -qF -- "$said" "$d/out-$name" || fail "$name: the refusal does not say \"$said\""
}
said() { grep -qF -- "$2" "$d/out-$1" || fail "$1: does not say \"$2\""; }
text_of() { run "text-$2" "$1" --run "Export_VORN_TALM path=$d/$2;binary=no;" || fail "the text of $1"; }

if [ "$walk" = setup ]; then
    d=$day
    rm -rf "$d"
    mkdir -p "$d"
    cp "$src/examples/demo/demo.e2k" "$src/examples/demo/demo.s3d" "$d/"
    printf '[files]\npath.Template.folder=%s\n' "$src/examples/templates" > "$d/p.ini"
    export VORN_TALM_PROFILE=$d/p.ini XDG_DATA_HOME=$d/data
    cols="CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"
    beams="CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;"
    run day1 demo.e2k --run "Open_QUBEX_Model path=demo.s3d;" --run "$cols" --run "$beams" \
        --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
        --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" --save day1.TALM || fail "the first day"
    printf '%s\n' 'run CCmd3Structure_Assign_Beam_Group_Auto' 'set 串梁方法,1=4.NO,不串梁' 'press 5.1計算編號' 'end' \
        'run CCmd3Structure_Assign_Column_Group_Auto' 'set 串柱方法,1=4.NO,不串梁' 'press 4.1計算編號' 'end' \
        > "$d/number.talm"
    run number day1.TALM --script number.talm --save day1n.TALM || fail "the numbering"
    said number "新增梁編號數= 12"
    run day2 day1n.TALM --run "$cols" --run "$beams" \
        --run "RC.DrawSheet_Column.Create groups=all;frames=all;existing=replace;" \
        --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;" \
        --run "Model_Summary check=yes" --save day.TALM || fail "the second day"
    said day2 "模型檢查: OK"
    said day2 "取代梁配筋圖"
    exit 0
fi

[ -f "$day/day.TALM" ] || { echo "FAILED ($walk): no day in $day (its setup did not run)"; exit 1; }
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
cp "$day/day.TALM" "$day/demo.e2k" "$day/demo.s3d" "$day/p.ini" "$d/"
export VORN_TALM_PROFILE=$d/p.ini XDG_DATA_HOME=$d/data

case "$walk" in
beam-design)
    # The section calculator against the hand value of docs/engineering.md.
    printf '%s\n' 'run CCmd3Structure_Check_BeamRC_Section_Rectangle' 'set 2.1 As Top=10.134' \
        'set 2.2 As Bot=20.268' 'press 200' 'show' 'end' > "$d/mu.talm"
    run mu day.TALM --script mu.talm || fail "the calculator"
    said mu "3.2 Mu 樑彎矩強度 = 3710973.255"
    # Picked beams designed again on the designed day: no drawn span changes.
    printf 'select 2F B1, 2F B2\nrun Design_BeamRC\npress 200\nend\n' > "$d/pick.talm"
    run pick day.TALM --script pick.talm || fail "the picked beams"
    said pick "*** 配筋已改變之繪圖跨: 0"
    # The design report of a story: its 23 beams.
    run report day.TALM --run "RC.Beam.Export.Compute.Details stories=2F;" || fail "the design report"
    [ "$(grep -c "BEAM FORCE AT LEVEL 2F" "$d/梁設計報表-Building.txt")" = 23 ] || fail "the report's beams"
    # Covers: a name the model lacks refuses the whole run.
    refused cover day.TALM "沒有此構材 (樓層 名稱): 2F B99" \
        --run "RC.Beam.Set.Cover members=2F B1, 2F B99;cover=5,5,4,4;" --save cover.TALM
    [ ! -e "$d/cover.TALM" ] || fail "a model saved after the refused covers"
    # Clearing: nothing ticked fails; 2F cleared, its row then says so.
    printf 'run Empty_Floor_BeamRC\npress 計算\nend\n' > "$d/none.talm"
    refused none day.TALM "NG: 尚未勾選樓層" --script none.talm
    printf 'run Empty_Floor_BeamRC\nset 2F-23-23=1\npress 計算\nend\n' > "$d/clear.talm"
    run clear day.TALM --script clear.talm --save cleared.TALM || fail "the clearing"
    printf 'run Empty_Floor_BeamRC\nshow\nend\n' > "$d/show.talm"
    run cleared cleared.TALM --script show.talm || fail "the cleared model"
    said cleared "2F-23-0 (無配筋資料) = 0"
    said cleared "RF-23-23 = 0"
    ;;
drawings)
    # Every format laid out over the day's sheets and written a file a
    # sheet; each sheet read back carries bar texts, and the model holds.
    args=()
    for f in 1 2 3; do
        args+=(--run "RC.DrawSheet_Beam.Create groups=all;format=$f;nesting=1;existing=replace;"
            --run "RC.DrawBeams.export.DWG file=f$f-.dxf;mode=1;" --run "Model_Summary check=yes")
    done
    run formats day.TALM "${args[@]}" || fail "the formats"
    [ "$(grep -c "梁跨 46 跨" "$d/out-formats")" = 3 ] || fail "a format without the day's 46 spans"
    [ "$(grep -c "模型檢查: OK" "$d/out-formats")" = 3 ] || fail "a format that leaves the model unsound"
    $py - "$d" <<'PY' || fail "the sheets read back"
import glob, os, re, sys, ezdxf
for f in sorted(glob.glob(os.path.join(sys.argv[1], "f[123]-*.dxf"))):
    doc = ezdxf.readfile(f)
    texts = []
    def walk(space, depth=0):
        for e in space:
            if e.dxftype() == "TEXT": texts.append(e.dxf.text)
            elif e.dxftype() == "MTEXT": texts.append(e.text)
            elif e.dxftype() == "INSERT" and depth < 4: walk(doc.blocks[e.dxf.name], depth + 1)
    walk(doc.modelspace())
    bars = [t for t in texts if re.search(r"\d+\s*-?\s*#\d+|#\d+\s*@", t)]
    assert bars, (os.path.basename(f), texts[:20])
PY
    # The TYPE_K dump read back over the drawings gives the same dump.
    run dump day.TALM --run "Drawing_Dump record=/;form=TYPE_K;file=k1.txt;" || fail "the dump"
    run import day.TALM --run "RC.DrawBeams.Import file=k1.txt;format=simple;existing=replace;" \
        --run "Drawing_Dump record=/;form=TYPE_K;file=k2.txt;" --run "Model_Summary check=yes" || fail "the import"
    said import "取代梁配筋圖 20 張"
    said import "模型檢查: OK"
    cmp -s "$d/k1.txt" "$d/k2.txt" || fail "the dump read back differs"
    refused again day.TALM "existing=replace" --run "RC.DrawBeams.Import file=k1.txt;format=simple;"
    # The text model file out, in and out again: the same.
    text_of day.TALM day.txt
    mkdir "$d/rt" && cp "$d/day.txt" "$d/demo.e2k" "$d/demo.s3d" "$d/rt/"
    (cd "$d/rt" && "$talm" day.txt --run "Export_VORN_TALM path=again.txt;binary=no;") > "$d/out-rt" 2>&1 ||
        fail "the text model read back"
    cmp -s "$d/day.txt" "$d/rt/again.txt" || fail "the text model changes on its round trip"
    ;;
beam-sheets)
    printf 'run RC.DrawSheet_Beam.ReNesting1\nshow\nend\n' > "$d/renest.talm"
    run renest day.TALM --script renest.talm || fail "the re-nesting dialog"
    said renest "RF-1 [10] = 0"
    said renest "3F-2 [10] = 0"
    # A continuous beam by hand: a floor group ticked alone clears the
    # names, and 儲存 then refuses, saying why.
    printf 'run RC.DrawBeams.Create\nset 2F~3F=1\npress 儲存\nend\n' > "$d/create.talm"
    refused create day.TALM "未指定梁名" --script create.talm
    # The span editor on a span of the day: its rows, and the design
    # message of forces without the analysis program's rebar.
    printf 'select 2F B1\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nshow\nend\n' > "$d/span.talm"
    run span day.TALM --script span.talm || fail "the span editor"
    said span "1.3 配筋 = (2~3)GX01"
    grep -q "^設計訊息 = 無.*配筋量$" "$d/out-span" || fail "the design message"
    # The list of the sheets' drawings and their bars.
    printf 'run ListBeams\npress 全選\npress write\nend\n' > "$d/list.talm"
    run list day.TALM --script list.talm || fail "the list"
    grep -q "^RF-1 \[10\]" "$d/tmp-sheets-beams.txt" || fail "the list's RF sheet"
    grep -q "^\*\*\* 3F-2" "$d/tmp-sheets-beams.txt" || fail "the list's rebar of 3F-2"
    ;;
columns)
    run list day.TALM --run "ListColumns style=1;" || fail "the column list"
    for row in "4F~RF  C01(50x50)" "2F~3F  C01(60x60)"; do
        grep -qF "$row" "$d/tmp-sheets-columns.txt" || fail "the column list's row $row"
    done
    run dump day.TALM --run "Drawing_Dump column=2F C1;" || fail "the drawn column"
    grep -q '"12-#8"' "$d/out-dump" || fail "2F C1 drawn without its 12-#8"
    # A column named that the model lacks: refused by name.
    refused named day.TALM "2F C99, nothing designed" --run "CCmd3Structure_Design_Column_RC_Rectangle members=2F C99;"
    run one day.TALM --run "CCmd3Structure_Design_Column_RC_Rectangle members=2F C1;" || fail "one column"
    [ -s "$d/col-2F-C1.txt" ] || fail "the column's report"
    run export day.TALM --run "RC.DrawColumns.Export file=c-.dxf;mode=1;" || fail "the column sheets' DXF"
    [ -s "$d/c-1.dxf" ] || fail "no column sheet written"
    ;;
column-checks)
    run checks day.TALM --run "CCmd3_ColumnCheck_Column_RC stories=all;" \
        --run "CCmd3_Check_BC_Shear top=RF; bottom=2F; frames=all; direction=+; method=0;" \
        --run "RC.Ductile.check.sColumn.wBeam top=RF; bottom=2F; frames=all; dirs=1,1;" \
        --run "CCmd3_Ductile_Column_RC_N stories=all;" --run "CCmd3_DrawColumns_Check sheets=all;" ||
        fail "the checks"
    said checks "columns OK= 48, NG= 0"
    said checks "joints 96,"
    said checks "檢核接頭 144,"
    said checks "Ductility check: 48 columns, 0 failed"
    for f in tmp-Check-Column.txt tmp-Check_BC_Shear.txt tmp-Check_sColumn_wBeam.txt tmp-Ductile.txt \
        tmp-Check-Column-Shear.txt; do
        [ -s "$d/$f" ] || fail "$f not written"
    done
    run one day.TALM --run "CCmd3_ColumnCheck_Column_RC_1 column=2F C1;" \
        --run "CCmd3_Ductile_Setting x=1.2; y=1.6; z=0;" || fail "one column's check"
    said one "NG= 0"
    ;;
exchange)
    # The workbook the readers read: written and read back, beams and
    # columns, every row of a group saying the same on the redesigned day.
    printf 'run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=2.EXCEL2\nset 1.2 檔名=vx.xlsx\npress 全選\npress 存檔\nend\n' \
        > "$d/vx.talm"
    run vx day.TALM --script vx.talm || fail "the Vandex workbook"
    said vx "NG 0"
    run read day.TALM --run "Drawing_Read form=Vandex;file=vx.xlsx;out=beams.txt;" \
        --run "Drawing_Read form=Vandex_columns;file=vx.xlsx;out=columns.txt;" || fail "the workbook read back"
    ! grep -q "NG" "$d/out-read" || fail "the day's own workbook read back with NG"
    [ "$(grep -c '^F.NO=' "$d/beams.txt")" = 12 ] || fail "the beams read back: not a drawing a group and story"
    printf 'run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=3.TEXT\npress 全選\npress 存檔\nend\n' > "$d/text.talm"
    refused text day.TALM "NG: 3.TEXT 格式無輸出" --script text.talm
    printf 'run Export_Rebar\nset 3.1 選項=1.單梁鋼筋量\npress 全選\npress 存檔\nend\n' > "$d/rebar.talm"
    run rebar day.TALM --script rebar.talm || fail "the rebar list"
    said rebar "輸出樓層數: 4, NG 0"
    printf 'run Assign_BeamGroup\npress 檢視群組\nend\n' > "$d/survey.talm"
    run survey day.TALM --script survey.talm || fail "the group survey"
    [ "$(iconv -f cp950 -t utf-8 "$d/Survey_Group.txt" | grep -c "比對記錄 = 已經比對")" -gt 0 ] ||
        fail "the group survey compares nothing"
    ;;
export)
    run frames day.TALM --run "FrameDrawing_Export type=DXF;prefix=fr-;" || fail "the frame drawings"
    [ "$(ls "$d"/fr-*.dxf | wc -l)" = 10 ] || fail "not a file a frame line"
    run plans day.TALM --run "CCmd3_PlaneDrawing_Export file=plan.dxf;stories=all;" || fail "the plans"
    for s in RF 4F 3F 2F; do [ -s "$d/plan$s.dxf" ] || fail "no plan of $s"; done
    refused story day.TALM "NG: 沒有樓層 9F" --run "CCmd3_PlaneDrawing_Export file=x.dxf;stories=9F;"
    refused version day.TALM "version=5" --run "RC.DrawBeams.export.DWG file=v.dxf;mode=0;version=5;"
    [ ! -e "$d/v.dxf" ] || fail "a file written for a refused version"
    ;;
take-off)
    run counts day.TALM --run "CCmd3_Material_Building stories=all;file=mb.txt;" \
        --run "CCmd3_Material_Volume stories=all;file=mv.txt;" || fail "the quantities"
    [ -s "$d/mb.txt" ] && [ -s "$d/mv.txt" ] || fail "the quantities not written"
    refused volume day.TALM "no story 9F" --run "CCmd3_Material_Volume stories=9F;"
    refused report day.TALM "尚無母檔資料" --run "CCmd3Material_Report kind=1;file=r.txt;"
    printf 'run CCmd3Material_System_Parameter\nshow\nend\n' > "$d/names.talm"
    run names "$d/day.TALM" --script names.talm || fail "the take-off parameters"
    said names "模型名稱 = $d/day.TALM"
    ;;
simulation)
    $py "$src/examples/demo/time_history_demo.py" "$d" > "$d/out-data" 2>&1 || fail "the data set"
    run th day.TALM --run "CCmd3_Simulate_Setup open=time_history_demo.this; joints=1; check=1; report=1; save=copy.this;" ||
        fail "the time history"
    said th "tmp-time-history-beams.txt"
    # The numbered girders carry their group's bars: 2F B1 yields, later
    # than it fails; the saved copy read again lists the same beams.
    awk '$2 == "2F" && $3 == "B1" && $4 > 0 && $5 > $4 { ok = 1 } END { exit !ok }' \
        "$d/tmp-time-history-beams.txt" || fail "2F B1 does not yield before it fails"
    cp "$d/tmp-time-history-beams.txt" "$d/first.txt"
    run copy day.TALM --run "CCmd3_Simulate_Setup open=copy.this; joints=1; check=1; report=1;" ||
        fail "the saved copy"
    diff <(sed 1,2d "$d/first.txt") <(sed 1,2d "$d/tmp-time-history-beams.txt") > "$d/out-diff" ||
        fail "the saved copy lists other beams"
    printf 'run CCmd3_Simulate_Setup\npress Save As\nend\n' > "$d/nothing.talm"
    refused nothing day.TALM "NG: 無歷時資料可存 !" --script nothing.talm
    mkdir "$d/other"
    printf 'run CCmd3_Simulate_Setup\nset Open File=time_history_demo.this\ninput %s\npress Save As\nend\n' \
        "$d/other/x.this" > "$d/other.talm"
    refused other day.TALM "NG: 檔案路徑必須為" --script other.talm
    [ ! -e "$d/other/x.this" ] || fail "saved outside the model folder"
    printf 'run CCmd3_Code_Rebar_Develop_Length\nshow\nend\n' > "$d/ld.talm"
    run ld day.TALM --script ld.talm || fail "the development lengths"
    # #7, fc' 280, fy 4200: ld = 0.19 x 4200 x 2.222 / sqrt(280) = 106, ldt = 1.3 ld = 138.
    said ld "3.4 梁下層筋,ld = 106"
    said ld "3.3 梁上層筋,ldt = 138"
    ;;
*)
    echo "walk_day_test.sh: no walk \"$walk\""
    exit 2
    ;;
esac
exit 0
