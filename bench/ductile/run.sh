#!/usr/bin/env bash
# The column ductility check (strong column, weak beam) of every RC column of
# the designed synthetic building: talm imports the model, attaches the
# forces, designs every RC column and beam, lays the column and beam drawings
# out on sheets (the drawn bars the beam strengths come from) and saves it,
# once; then, from the saved model, it sets the ductility loads (EQX, EQY,
# base 1F) and runs "CCmd3_Ductile_Column_RC_N stories=all; frames=all;"
# five times in one process. The check's time is a fifth of the least of
# RUNS such runs less the same open and settings without the check (perf's
# task clock), at 10, 20 and 40 stories to show the growth per column.
#
#     bench/ductile/run.sh [NX NY] [RUNS]
#
# Needs a release build (scripts/build release; TALM=<path> runs another
# talm) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
nx=${1:-10} ny=${2:-8} runs=${3:-3}
talm=${TALM:-$PWD/build-release/bin/talm}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini

. bench/bench_lib.sh

measure() { # stories -> "seconds columns"
  local st=$1 m=$dir/m$1
  synthetic_model "$m" "$st" "$nx" "$ny"
  (cd "$m" && "$talm" --run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;" \
      --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
      --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
      --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
      --run "RC.DrawSheet_Beam.Create groups=all;format=0;" \
      --run "CCmd3_Ductile_Setting eqx=EQX; eqy=EQY; base=1F;" --save "$m/b.TALM" >/dev/null 2>&1)
  local check="CCmd3_Ductile_Column_RC_N stories=all; frames=all;"
  local columns
  columns=$(cd "$m" && "$talm" "$m/b.TALM" --run "$check" 2>/dev/null |
    awk '/^Ductility check: / { print $3 }')
  local with without repeat=()
  for _ in 1 2 3 4 5; do repeat+=(--run "$check"); done
  with=$(cd "$m" && least "$talm" "$m/b.TALM" "${repeat[@]}")
  without=$(cd "$m" && least "$talm" "$m/b.TALM")
  awk -v a="$with" -v b="$without" -v n="$columns" 'BEGIN { printf "%.3f %s", (a - b) / 5, n }'
}

printf '%8s %8s %10s %17s\n' stories columns "check (s)" "per column (µs)"
for st in 10 20 40; do
  read -r t n <<< "$(measure "$st")"
  printf '%8s %8s %10s %17.1f\n' "$st" "$n" "$t" "$(awk -v t="$t" -v n="$n" 'BEGIN { print (n > 0 ? 1e6 * t / n : 0) }')"
done
