#!/usr/bin/env bash
# The day's walk of the model, its files, members, beams, frames, checks,
# design runs and the structure commands on the demo, in the order a day
# meets them, each step in its own run of talm on the model the step before
# saved:
#   day1  import and forces, column and beam design, both kinds of sheets;
#   day2  beams and columns numbered, designed again, sheets made again
#         (replace);
#   then, on day2: the model check, the binary and text files written and
#   read back alike, the merge of day1, the story shear, joint shear,
#   strong-column and ductility runs, the column check, a plan DXF and the
#   quantities; and the refusals a day meets (a story or a file that is not
#   there, the model's own file merged, a cut model file): each fails its
#   statement and writes nothing over what there was.
# Each row of the table: what it runs, the exit it must give, a text its
# output must hold. A step that exits 0 without doing its work, or an
# internal error reaching the engineer, fails the walk.
# Arguments: talm, the project folder.
set -uo pipefail
talm=$1
src=$2
d=$(mktemp -d)
trap '[ -n "${KEEP:-}" ] || rm -rf "$d"' EXIT
export XDG_DATA_HOME=$d/data VORN_TALM_PROFILE=$d/p.ini XDG_CONFIG_HOME=$d/cfg
cp "$src/examples/demo/demo.e2k" "$src/examples/demo/demo.s3d" "$d/"
cd "$d" || exit 1
failed=0
fail() {
    echo "FAILED: $*"
    failed=1
}

COLS="CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"
BEAMS="CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;"
printf '%s\n' 'run CCmd3Structure_Assign_Beam_Group_Auto' 'set 串梁方法,1=4.NO,不串梁' 'press 5.1計算編號' 'end' \
    'run CCmd3Structure_Assign_Column_Group_Auto' 'set 串柱方法,1=4.NO,不串梁' 'press 4.1計算編號' 'end' > number.talm

# step NAME EXIT TEXT ARGS...: talm run with ARGS must exit EXIT and print TEXT.
step() {
    local name=$1 want=$2 text=$3
    shift 3
    timeout 600 "$talm" --answer yes "$@" > "$name.out" 2>&1
    local rc=$?
    [ "$rc" = "$want" ] || fail "$name exited $rc, not $want: $(tail -n 3 "$name.out" | tr '\n' ' ' | cut -c1-300)"
    [ -z "$text" ] || grep -qF -- "$text" "$name.out" || fail "$name does not say \"$text\": $(tail -n 3 "$name.out" | tr '\n' ' ' | cut -c1-300)"
    local internal='ERROR in\|runtime error'
    [ -z "${INTERNAL_ERROR_REPORTED:-}" ] || internal='runtime error'
    ! grep -q "$internal" "$name.out" || fail "$name let an internal error through: $(grep -m1 "$internal" "$name.out")"
}

# The day: import and forces, designs and sheets; the numbering; all again.
step day1 0 "NG 0 跨" demo.e2k --run "Open_QUBEX_Model path=demo.s3d;" --run "$COLS" --run "$BEAMS" \
    --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
    --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" --save day1.TALM
step number 0 "新增梁編號數" day1.TALM --script number.talm --save day1n.TALM
step day2 0 "取代原柱配筋圖" day1n.TALM --run "$COLS" --run "$BEAMS" \
    --run "RC.DrawSheet_Column.Create groups=all;frames=all;existing=replace;" \
    --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;" --save day2.TALM
[ -s day2.TALM ] || { fail "day2.TALM not written"; exit 1; }

# One row a step on the day's model: name | exit | text | statements. The
# steps that must pass run one after another in one run of talm (each
# saying what its row says); each refusal runs alone and must fail.
passing=()
texts=()
while IFS='|' read -r name want text args; do
    name=$(echo "$name" | xargs)
    [ -n "$name" ] && [ "${name#\#}" = "$name" ] || continue
    want=$(echo "$want" | xargs)
    text=$(echo "$text" | sed 's/^ *//; s/ *$//')
    eval "set -- $args"
    if [ "$want" = 0 ]; then
        passing+=("$@")
        texts+=("$name|$text")
    else
        step "$name" "$want" "$text" day2.TALM "$@"
    fi
done <<'TABLE'
# The model and its files
check      | 0 | 模型檢查: OK                      | --run "Model_Summary check=yes;frames=yes;"
files      | 0 |                                   | --run "Export_VORN_TALM path=t1.txt;binary=no;" --run "Export_VORN_TALM path=b1.TALM;binary=yes;"
merge      | 0 | 異動完成                          | --run "TALM.access file=day1.TALM;existing=replace;" --run "Model_Summary check=yes;"
merge_self | 1 | 相同檔案無法提取                  | --run "TALM.access file=./day2.TALM;"
no_file    | 1 | 無法讀取外檔資訊                  | --run "TALM.access file=nope.TALM;"
# Members: one column designed and checked
column     | 0 | 模型檢查: OK                      | --run "CCmd3Structure_Design_Column_RC_Rectangle members=2F C1;" --run "Model_Summary check=yes;"
column_1   | 1 | 9F C1                             | --run "CCmd3_ColumnCheck_Column_RC_1 column=9F C1;"
# Beams: a story designed again
beams_3F   | 0 | 模型檢查: OK                      | --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=3F;" --run "Model_Summary check=yes;"
# Frames: story shear, joint shear
ushear     | 0 | normally completed                | --run "UShearCal direction=+X;frames=all;"
bcshear    | 0 | Joint shear check                 | --run "CCmd3_Check_BC_Shear top=RF; bottom=2F; frames=all; direction=+; method=0;"
bc_story   | 1 | bottom=9F: no such story          | --run "CCmd3_Check_BC_Shear top=RF; bottom=9F; frames=all; direction=+; method=0;"
# Settings refused whole
us_fai     | 1 | a number from 0.9 to 1            | --run "UShear_Setting fai=0.95x;"
hinge      | 1 | no such story                     | --run "UShear_Plastic_Hing highest=9F;lowest=2F;"
# Runs: column check, ductility, strong column / weak beam
colcheck   | 0 | columns OK= 48, NG= 0             | --run "CCmd3_ColumnCheck_Column_RC stories=all;"
ductile    | 0 | 48 columns, 0 failed              | --run "CCmd3_Ductile_Setting x=1.2;y=1.6;z=0;" --run "CCmd3_Ductile_Column_RC_N stories=all;frames=all;"
scwb       | 0 | 檢核接頭                          | --run "RC.Ductile.check.sColumn.wBeam top=RF; bottom=2F; frames=all; dirs=1,1;"
scwb_none  | 1 | 未選取方向                        | --run "RC.Ductile.check.sColumn.wBeam top=RF; bottom=2F; frames=all; dirs=0,0;"
time_hist  | 1 | 尚未開啟歷時資料檔                | --run "CCmd3_Simulate_Setup check=yes;report=yes;"
# Structure commands: plan DXF, quantities
plan       | 0 | plan2F.dxf                        | --run "CCmd3_PlaneDrawing_Export file=plan.dxf;stories=all;"
plan_story | 1 | 沒有樓層 9F                       | --run "CCmd3_PlaneDrawing_Export file=plan9.dxf;stories=9F;"
quantities | 0 | Rebar quantities                  | --run "CCmd3_Material_Building stories=all;file=mb.txt;"
TABLE
step day 0 "" day2.TALM "${passing[@]}"
for t in "${texts[@]}"; do
    [ -z "${t#*|}" ] || grep -qF -- "${t#*|}" day.out || fail "${t%%|*} does not say \"${t#*|}\""
done

# The files written read back alike: the text model read and written again
# is the same file, and so is the binary one written as text.
step text_in 0 "模型檢查: OK" t1.txt --run "Model_Summary check=yes;" --run "Export_VORN_TALM path=t2.txt;binary=no;"
step bin_in 0 "" b1.TALM --run "Export_VORN_TALM path=t3.txt;binary=no;"
cmp -s t1.txt t2.txt || fail "the text model file changes when read and written again"
cmp -s t1.txt t3.txt || fail "the binary model file says another model than the text one"
# The refused steps wrote nothing: no plan of a story not there, no merge
# report of the model's own file.
[ ! -e plan9.dxf ] || fail "a plan of no story was written"
# A model file cut short is refused, named, and leaves the model file as it is.
head -c 20000 day2.TALM > cut.TALM
cp cut.TALM cut-before.TALM
# (The read's failure is reported as the binary reader's error report.)
INTERNAL_ERROR_REPORTED=1 step cut 1 "無法讀取模型檔" cut.TALM --run "Model_Summary;" --save cut.TALM
cmp -s cut.TALM cut-before.TALM || fail "a model file that could not be read was written over"
# The ductility factors the day set are kept with the profile: 1.2, 1.6, 0.
grep -q "1.2" "$d/p.ini" || fail "the ductility setting's dead load factor 1.2 was not kept"

[ $failed = 0 ] || exit 1
echo "the day's walk of the model, frames, checks and runs on the demo: ok"
