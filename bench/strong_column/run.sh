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
#     bench/strong_column/run.sh [NX NY] [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
talm=$PWD/build-release/bin/talm

. bench/bench_lib.sh
bench_args "$@"

measure() { # stories -> "seconds joints"
  local st=$1 m=$dir/m$1
  designed_synthetic "$m" "$st"
  local check="RC.Ductile.check.sColumn.wBeam frames=all; dirs=1,1;"
  (cd "$m" && "$talm" "$m/b.TALM" --run "$check" >/dev/null 2>&1)
  local joints
  joints=$(awk '/^正向\(\+\): 檢核接頭數/ { sub(",", "", $3); print $3 }' "$m/tmp-Check_sColumn_wBeam.txt")
  echo "$(check_time "$m" "$check" "$m/b.TALM") $joints"
}

growth_table joint
