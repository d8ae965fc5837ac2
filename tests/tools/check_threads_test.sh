#!/usr/bin/env bash
# The frame checks give the same files on one thread and on eight: the joint
# shear check and the strong column / weak beam check after the main job's
# design and its column and beam sheets, on the demo and on a 10-story
# synthetic building (its beams' torsions scaled as the main job's bench
# does, so that they get bars), once with VORN_DESIGN_THREADS=1 and once
# with 8, in the same folder (the reports name the model's path); every file
# the job leaves (the reports, the design runs' files, the binary model file
# and the model exported as text, which holds the checks' joints and marks)
# and talm's output, byte for byte. The binary model file keeps its save
# time in bytes 80-87: those are left out. Then a thread count that is not a
# positive number refuses either check and writes no report.
# Arguments: talm, the project folder.
set -euo pipefail
. "$(dirname "$0")/threads_compare_lib.sh"

# job MODEL THREADS TOP BOTTOM: the checks on run/MODEL.e2k with its forces
# run/MODEL.s3d, designed and drawn on sheets
job() {
    local m=$1
    (cd "$d/run" && "$talm" --run "Import_ETABS_Text path=$d/run/$m.e2k;" \
        --run "Open_QUBEX_Model path=$d/run/$m.s3d;" \
        --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
        --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
        --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
        --run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;" \
        --run "CCmd3_Check_BC_Shear top=$3; bottom=$4; frames=all; direction=+; method=0;" \
        --run "RC.Ductile.check.sColumn.wBeam frames=all; dirs=1,1;" \
        --run "Export_VORN_TALM path=$d/run/$m-text.TALM; binary=no;" \
        --save "$d/run/$m.TALM" > "$d/run/talm.out" 2> "$d/run/talm.err") ||
        { cat "$d/run/talm.err"; fail "the checks on $m with $2 threads"; }
}

# same MODEL TOP BOTTOM: the job on one thread, then on eight, in one folder
same() {
    local m=$1
    run_on_one_and_eight_threads "$@"
    for f in tmp-Check_BC_Shear.txt tmp-Check_sColumn_wBeam.txt "$m.TALM" "$m-text.TALM"; do
        [ -s "$d/threads1/$f" ] || fail "$m: no $f"
    done
    # Both checks went through frames and rated joints.
    grep -q "normally completed" "$d/threads1/tmp-Check_BC_Shear.txt" || fail "$m: no frame of the joint shear check completed"
    grep -qE "ΣMnc/1.2ΣMnb= *[0-9.]+ +(OK|NG)" "$d/threads1/tmp-Check_sColumn_wBeam.txt" ||
        fail "$m: no joint rated for strong column / weak beam"
}

cp "$src/examples/demo/demo.e2k" "$src/examples/demo/demo.s3d" "$d/"
same demo RF 2F
# the synthetic building as the main job's bench makes it (its beams'
# torsions scaled, so that they get bars)
(cd "$src" && . bench/bench_lib.sh && synthetic_model "$d/gen" 10 4 3)
mv "$d/gen/b.e2k" "$d/tower.e2k" && mv "$d/gen/b.s3d" "$d/tower.s3d"
same tower 10F 1F

# Refused before anything is written: the report not written.
for check in "CCmd3_Check_BC_Shear top=RF; bottom=2F; frames=all;" "RC.Ductile.check.sColumn.wBeam frames=all; dirs=1,1;"; do
    for bad in 0 abc " 3"; do
        rm -rf "$d/run" && mkdir -p "$d/run" && cp "$d/demo.e2k" "$d/demo.s3d" "$d/run/"
        (cd "$d/run" && VORN_DESIGN_THREADS=$bad "$talm" --run "Import_ETABS_Text path=$d/run/demo.e2k;" \
            --run "Open_QUBEX_Model path=$d/run/demo.s3d;" --run "$check" > "$d/run/out" 2>&1) &&
            fail "$check ran with VORN_DESIGN_THREADS=$bad"
        grep -qF "VORN_DESIGN_THREADS=$bad: not a positive number of threads" "$d/run/out" ||
            { cat "$d/run/out"; fail "$check with VORN_DESIGN_THREADS=$bad: no reason given"; }
        [ ! -e "$d/run/tmp-Check_BC_Shear.txt" ] && [ ! -e "$d/run/tmp-Check_sColumn_wBeam.txt" ] ||
            fail "$check with VORN_DESIGN_THREADS=$bad wrote its report"
    done
done
echo OK
