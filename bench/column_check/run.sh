#!/usr/bin/env bash
# The column check of every story of the designed synthetic building with
# its column drawings: talm imports the model, attaches the forces, designs
# every RC column, lays the column drawings out and saves the model once per
# size; then the saved model is opened with and without
# "CCmd3_ColumnCheck_Column_RC stories=all;progress=0;" and the check's time
# is the difference of the least of RUNS runs each (perf's task clock, which
# a loaded machine disturbs less than the wall clock). Sizes 10,
# 20 and 40 stories (or those given) show the growth per column.
#
#     bench/column_check/run.sh [NX NY] [RUNS] [STORIES ...]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
nx=${1:-10} ny=${2:-8} runs=${3:-3}
shift $(( $# < 3 ? $# : 3 ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 20 40)
talm=${TALM:-$PWD/build-release/bin/talm}

. bench/bench_lib.sh
bench_scratch

printf "%8s %8s %10s %10s %14s\n" stories columns "open (s)" "check (s)" "per column (ms)"
for st in "${sizes[@]}"; do
  m=$dir/m$st
  synthetic_model "$m" "$st" "$nx" "$ny" as_generated
  (cd "$m" && "$talm" --run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;" \
     --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
     --run "RC.DrawSheet_Column.Create groups=all;frames=all;" --save "$m/b.TALM" >/dev/null 2>&1)
  (cd "$m" && "$talm" "$m/b.TALM" --run "CCmd3_ColumnCheck_Column_RC stories=all;progress=0;" > "$m/check.out" 2>&1)
  n=$(grep -o '\.\.\.柱 總數 = [0-9]*' "$m/tmp-Check-Column.txt" | awk '{ print $NF }')
  a=$(cd "$m" && least "$talm" "$m/b.TALM")
  b=$(cd "$m" && least "$talm" "$m/b.TALM" --run "CCmd3_ColumnCheck_Column_RC stories=all;progress=0;")
  awk -v st="$st" -v n="$n" -v a="$a" -v b="$b" 'BEGIN {
    d = b - a; if (d < 0) d = 0
    printf "%8d %8d %10.3f %10.3f %14.4f\n", st, n, a, d, (n > 0 ? 1000 * d / n : 0) }'
done
