#!/usr/bin/env bash
# The design runs give the same files on one thread and on eight: the main
# job (column and beam design, column and beam sheets written as DXF, the
# column check, the joint shear check, the save) on the demo and on a
# 10-story synthetic building, once with VORN_DESIGN_THREADS=1 and once
# with 8, in the same folder (the reports name the model's path); every file
# the job leaves, and talm's output, byte for byte. The binary model file
# keeps its save time in bytes 80-87: those are left out. Then a thread count
# that is not a positive number refuses the run and writes no file.
# Arguments: talm, the project folder.
set -euo pipefail
. "$(dirname "$0")/threads_compare_lib.sh"

# job MODEL: the main job on run/MODEL.e2k with its forces run/MODEL.s3d
job() {
    local m=$1
    local joints=(--run "CCmd3_Check_BC_Shear top=$3; bottom=$4; frames=all; direction=+; method=0;")
    (cd "$d/run" && "$talm" --run "Import_ETABS_Text path=$d/run/$m.e2k;" \
        --run "Open_QUBEX_Model path=$d/run/$m.s3d;" \
        --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
        --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
        --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
        --run "RC.DrawColumns.Export file=$m-columns.dxf;mode=1;" \
        --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" \
        --run "RC.DrawBeams.export.DWG file=$m-beams.dxf;mode=1;" \
        --run "CCmd3_ColumnCheck_Column_RC stories=all;" \
        "${joints[@]}" \
        --save "$d/run/$m.TALM" > "$d/run/talm.out" 2> "$d/run/talm.err") ||
        { cat "$d/run/talm.err"; fail "the main job on $m with $2 threads"; }
}

# same MODEL TOP BOTTOM: the job on one thread, then on eight, in one folder
same() {
    local m=$1
    run_on_one_and_eight_threads "$@"
    [ -s "$d/threads1/progress.txt" ] || fail "$m: no progress lines"
    for f in log.txt ng_beam.txt result_column.txt log_column.txt ng_column.txt tmp-Check-Column.txt \
        tmp-Check_BC_Shear.txt "$m.TALM" "$m-beams1.dxf" "$m-columns1.dxf"; do
        [ -s "$d/threads1/$f" ] || fail "$m: no $f"
    done
    [ -s "$d/threads1/result.txt" ] || fail "$m: no result.txt"
}

cp "$src/examples/demo/demo.e2k" "$src/examples/demo/demo.s3d" "$d/"
same demo RF 2F
/usr/bin/python3 "$src/bench/make_synthetic_e2k.py" 10 4 3 > "$d/tower.e2k"
# The generated torsions fail every beam (a design run that designs none
# fails): scaled by 0.01, as the speed guard scales them, the beams get bars.
/usr/bin/python3 "$src/bench/make_synthetic_s3d.py" 10 4 3 |
    awk '/^\[/ { beam = /^\[BEAM FORCES/ } beam && /=/ && NF > 8 { $NF = sprintf("%.4f", $NF * 0.01) } { print }' \
        > "$d/tower.s3d"
same tower 10F 1F

# Refused before anything is written: no files, the model not designed.
for bad in 0 -2 abc 2.5 " 3"; do
    rm -rf "$d/run" && mkdir -p "$d/run" && cp "$d/demo.e2k" "$d/demo.s3d" "$d/run/"
    (cd "$d/run" && VORN_DESIGN_THREADS=$bad "$talm" --run "Import_ETABS_Text path=$d/run/demo.e2k;" \
        --run "Open_QUBEX_Model path=$d/run/demo.s3d;" \
        --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" > "$d/run/out" 2>&1) &&
        fail "VORN_DESIGN_THREADS=$bad ran"
    grep -qF "VORN_DESIGN_THREADS=$bad: not a positive number of threads" "$d/run/out" ||
        { cat "$d/run/out"; fail "VORN_DESIGN_THREADS=$bad: no reason given"; }
    [ ! -e "$d/run/result.txt" ] && [ ! -e "$d/run/log.txt" ] && [ ! -e "$d/run/ng_beam.txt" ] ||
        fail "VORN_DESIGN_THREADS=$bad wrote a file"
done
# The column check refuses it the same way, its report not written.
rm -rf "$d/run" && mkdir -p "$d/run" && cp "$d/demo.e2k" "$d/demo.s3d" "$d/run/"
(cd "$d/run" && VORN_DESIGN_THREADS=x "$talm" --run "Import_ETABS_Text path=$d/run/demo.e2k;" \
    --run "Open_QUBEX_Model path=$d/run/demo.s3d;" \
    --run "CCmd3_ColumnCheck_Column_RC stories=all;" > "$d/run/out" 2>&1) && fail "the column check ran"
grep -qF "VORN_DESIGN_THREADS=x: not a positive number of threads" "$d/run/out" ||
    { cat "$d/run/out"; fail "the column check gave no reason"; }
[ ! -e "$d/run/tmp-Check-Column.txt" ] || fail "the refused column check wrote its report"
echo OK
