#!/usr/bin/env bash
# The binary save of the designed synthetic building: talm imports the
# model, attaches the forces, designs every RC column and beam, lays the
# column and beam drawings out on sheets and saves it, once; then, from the
# saved model, "Export_VORN_TALM" writes the binary model file again, five
# times in one process. The save's time is a fifth of the least of RUNS such
# runs less the same open without the save (perf's task clock), at 10, 20
# and 40 stories to show the growth per megabyte written.
#
#     bench/model_save/run.sh [NX NY] [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
talm=$PWD/build-release/bin/talm

. bench/bench_lib.sh
bench_args "$@"

printf "%8s %10s %9s %14s\n" stories "file (MB)" "save (s)" "per MB (ms)"
for st in 10 20 40; do
  m=$dir/m$st
  designed_synthetic "$m" "$st"
  t=$(check_time "$m" "Export_VORN_TALM path=$m/again.TALM; binary=yes;" "$m/b.TALM")
  mb=$(awk -v b="$(stat -c %s "$m/b.TALM")" 'BEGIN { printf "%.1f", b / 1048576 }')
  printf "%8s %10s %9s %14.2f\n" "$st" "$mb" "$t" "$(awk -v t="$t" -v mb="$mb" 'BEGIN { print 1000 * t / mb }')"
  rm -rf "$m"
done
