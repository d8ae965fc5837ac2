#!/usr/bin/env bash
# The beam sheets and their DXF files as the main job makes them, against
# the number of stories: talm imports the synthetic building of NX x NY bays,
# attaches its forces (torsions scaled by 0.01), designs every RC column and
# RC beam and saves it, once a size. From the saved model it then lays the
# beam drawings of every floor group out on sheets story by story
# ("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;") and writes each
# sheet to a DXF file of its own ("RC.DrawBeams.export.DWG mode=1"). Each
# step's time is its command's share of the task clock of one talm run
# (perf record, a sample every 0.25 ms of task clock with its call stack),
# the least of RUNS runs: the open of the model, most of the run and the
# noisiest part, is left out. The growth is each size's time over the size
# before.
#
#     bench/beam_sheets/growth.sh [-n] [NX NY] [RUNS] [STORIES ...]
#
# With -n the beams are numbered before the model is saved (the automatic
# beam numbering, "5.1計算編號", without continuous beams), as a user
# numbers them before the sheets: each drawn span then stands for a group
# of beams over the stories.
#
# TALM=/path/to/talm times another build. Needs a release build
# (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
numbered=0
if [ "${1:-}" = -n ]; then numbered=1; shift; fi
nx=${1:-10} ny=${2:-8} runs=${3:-3}
shift $(($# < 3 ? $# : 3))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 20 40 80 160)
talm=${TALM:-$PWD/build-release/bin/talm}

. bench/bench_lib.sh
bench_scratch

create=(--run "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;")
export_dxf=(--run "RC.DrawBeams.export.DWG file=beams.dxf;mode=1;")

number=()
if [ "$numbered" = 1 ]; then
  printf 'run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\npress 5.1計算編號\nend\n' > "$dir/number.talm"
  number=(--script "$dir/number.talm")
fi

printf "%8s %8s %8s %12s %8s %12s %8s %8s\n" stories beams files "sheets (s)" growth "DXF (s)" growth "together"
prev_c="" prev_e=""
for st in "${sizes[@]}"; do
  m=$dir/m$st
  synthetic_model "$m" "$st" "$nx" "$ny"
  (cd "$m" && "$talm" --run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;" \
      --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
      --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" ${number[@]+"${number[@]}"} \
      --save "$m/b.TALM" > "$m/first.out" 2>&1)
  beams=$(grep -o 'RC beams designed: [0-9]* of [0-9]*' "$m/first.out" | awk '{ print $NF }')
  rm -f "$m/b.e2k" "$m/b.s3d"
  c="" e=""
  for _ in $(seq "$runs"); do
    (cd "$m" && perf record -q -e task-clock -c 250000 --call-graph dwarf,8192 -o "$m/p.data" \
        "$talm" "$m/b.TALM" "${create[@]}" "${export_dxf[@]}" > "$m/run.out" 2>&1) ||
        { echo "failed at $st stories" >&2; tail -5 "$m/run.out" >&2; exit 1; }
    read -r c1 e1 < <(perf report -i "$m/p.data" --stdio --children --sort symbol -g none 2>/dev/null | awk '
      /Event count/ { total = $NF / 1e9 }
      /CCmd3_DrawSheet_Create::DoCmd_by_args/ { c = $1 + 0 }
      /CCmd3_DrawBeams_Export_DWG::DoCmd_by_args/ { e = $1 + 0 }
      END { printf "%.3f %.3f\n", total * c / 100, total * e / 100 }')
    if [ -z "$c" ] || awk -v a="$c1" -v b="$c" 'BEGIN { exit !(a < b) }'; then c=$c1; fi
    if [ -z "$e" ] || awk -v a="$e1" -v b="$e" 'BEGIN { exit !(a < b) }'; then e=$e1; fi
  done
  files=$(find "$m" -name 'beams*.dxf' | wc -l)
  gc=$(awk -v a="$c" -v b="$prev_c" 'BEGIN { if (b == "" || b <= 0) print "-"; else printf "x %.2f", a / b }')
  ge=$(awk -v a="$e" -v b="$prev_e" 'BEGIN { if (b == "" || b <= 0) print "-"; else printf "x %.2f", a / b }')
  printf "%8s %8s %8s %12s %8s %12s %8s %8.3f\n" "$st" "$beams" "$files" "$c" "$gc" "$e" "$ge" \
      "$(awk -v a="$c" -v b="$e" 'BEGIN { print a + b }')"
  prev_c=$c prev_e=$e
  rm -rf "$m"
done
