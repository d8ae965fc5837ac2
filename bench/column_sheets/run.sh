#!/usr/bin/env bash
# The column sheets of the designed synthetic building: talm imports the
# model, attaches the forces, designs every RC column, lays the column
# drawings of every floor group and frame line out on column sheets
# ("RC.DrawSheet_Column.Create") and writes all sheets into one DXF file
# ("RC.DrawColumns.Export"). Each step's time is the least of RUNS runs
# less the same run without it (perf's task clock); the sheets are made at
# two sizes to show the growth. ezdxf then writes the same entities (read
# from our file, not timed) into a DXF file of its own:
#
#     bench/column_sheets/run.sh [STORIES NX NY] [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-10} ny=${3:-15} runs=${4:-3}
talm=$PWD/build-release/bin/talm

. bench/bench_lib.sh
bench_scratch

measure() { # stories -> "columns design sheets export"
  local st=$1 m=$dir/m$1
  synthetic_model "$m" "$st" "$nx" "$ny" as_generated
  local base=(--run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;"
              --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;")
  local create=(--run "RC.DrawSheet_Column.Create groups=all;frames=all;")
  local export=(--run "RC.DrawColumns.Export file=$m/all.dxf;mode=0;by_block=1;")
  (cd "$m" && "$talm" "${base[@]}" > "$m/first.out" 2>/dev/null)
  local n
  n=$(grep -o 'RC columns designed: [0-9]* of [0-9]*' "$m/first.out" | awk '{ print $NF }')
  local t0 t1 t2
  t0=$(cd "$m" && least "$talm" "${base[@]}")
  t1=$(cd "$m" && least "$talm" "${base[@]}" "${create[@]}")
  t2=$(cd "$m" && least "$talm" "${base[@]}" "${create[@]}" "${export[@]}")
  echo "$n $t0 $t1 $t2"
}

half=$((stories / 2))
read -r n1 a1 b1 c1 < <(measure "$half")
read -r n2 a2 b2 c2 < <(measure "$stories")
ours=$(awk -v a="$b2" -v b="$c2" 'BEGIN { d = b - a; if (d < 0) d = 0; printf "%.3f", d }')
theirs=$(/usr/bin/python3 bench/column_sheets/ezdxf_rewrite.py "$dir/m$stories/all.dxf" "$dir/ezdxf.dxf")
awk -v n1="$n1" -v n2="$n2" -v a1="$a1" -v b1="$b1" -v a2="$a2" -v b2="$b2" -v ours="$ours" -v theirs="$theirs" \
    -v st="$stories" -v nx="$nx" -v ny="$ny" 'BEGIN {
  s1 = b1 - a1; if (s1 < 0) s1 = 0
  s2 = b2 - a2; if (s2 < 0) s2 = 0
  split(theirs, t, " ")
  printf "%d stories, %d x %d bays\n", st, nx, ny
  printf "  column sheets: %d columns %.3f s (%.1f us a column); %d columns %.3f s (%.1f us a column)\n",
         n1, s1, s1 / n1 * 1e6, n2, s2, s2 / n2 * 1e6
  printf "  export of all sheets (one DXF, by block): %.3f s; ezdxf writing the same %d entities: %.3f s (%.1f x)\n",
         ours, t[2], t[1], (ours > 0 ? t[1] / ours : 0)
}'
