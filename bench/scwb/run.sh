#!/usr/bin/env bash
# The strong-column/weak-beam check of the designed synthetic building: talm
# imports the model, attaches the forces, designs every RC column and beam,
# lays the column and beam drawings out on sheets (the drawn bars whose P-M
# curves and end cores the check uses) and saves it, once; then, from the
# saved model, it runs "RC.Ductile.check.sColumn.wBeam" over every frame,
# both senses, five times in one process. The check's time is a fifth of the
# least of RUNS such runs less the same open without the check (perf's task
# clock), at 10, 20 and 40 stories to show the growth per joint.
#
#     bench/scwb/run.sh [NX NY] [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
nx=${1:-10} ny=${2:-8} runs=${3:-3}
talm=$PWD/build-release/bin/talm
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini

. bench/bench_lib.sh

measure() { # stories -> "seconds joints"
  local st=$1 m=$dir/m$1
  synthetic_model "$m" "$st" "$nx" "$ny"
  (cd "$m" && "$talm" --run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;" \
      --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
      --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
      --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
      --run "RC.DrawSheet_Beam.Create groups=all;format=0;" --save "$m/b.TALM" >/dev/null 2>&1)
  local check="RC.Ductile.check.sColumn.wBeam frames=all; dirs=1,1;"
  (cd "$m" && "$talm" "$m/b.TALM" --run "$check" >/dev/null 2>&1)
  local joints
  joints=$(awk '/^正向\(\+\): 檢核接頭數/ { sub(",", "", $3); print $3 }' "$m/tmp-Check_sColumn_wBeam.txt")
  local with without repeat=()
  for _ in 1 2 3 4 5; do repeat+=(--run "$check"); done
  with=$(cd "$m" && least "$talm" "$m/b.TALM" "${repeat[@]}")
  without=$(cd "$m" && least "$talm" "$m/b.TALM")
  awk -v a="$with" -v b="$without" -v j="$joints" 'BEGIN { printf "%.3f %s", (a - b) / 5, j }'
}

printf '%8s %8s %10s %16s\n' stories joints "check (s)" "per joint (µs)"
for st in 10 20 40; do
  read -r t j <<< "$(measure "$st")"
  printf '%8s %8s %10s %16.1f\n' "$st" "$j" "$t" "$(awk -v t="$t" -v j="$j" 'BEGIN { print (j > 0 ? 1e6 * t / j : 0) }')"
done
