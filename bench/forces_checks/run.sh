#!/usr/bin/env bash
# The beam force extremes by section (CCmd3Structure_Analyze_Member_Forces
# over every story: every beam, force file, combination and station) and
# the member validation of every story ("building.validate.member") on the
# synthetic building with its S3D forces, at 10, 20 and 40 stories. Each is
# run 20 times in one talm process from a script (both take milliseconds: a
# few runs would drown in the spread of the import); its time is a
# twentieth of the least task clock of RUNS such runs less that of the same
# import and attach without it.
#
#     bench/forces_checks/run.sh [NX NY] [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
talm=$PWD/build-release/bin/talm

. bench/bench_lib.sh
bench_args "$@"

# script_time FOLDER SCRIPT: the time (s) of one run of the script's
# statements, as check_time times a command.
script_time() {
  local m=$1 body=$2 with without
  : > "$m/runs.talm"
  for _ in $(seq 20); do printf '%s\n' "$body" >> "$m/runs.talm"; done
  local base=("$talm" "$m/b.e2k" --run "Open_QUBEX_Model path=$m/b.s3d;")
  with=$(cd "$m" && least "${base[@]}" --script "$m/runs.talm")
  without=$(cd "$m" && least "${base[@]}")
  awk -v a="$with" -v b="$without" 'BEGIN { printf "%.4f", (a - b) / 20 }'
}

printf '%8s %14s %14s %16s %16s\n' stories "extremes (s)" "per story (ms)" "validation (s)" "per story (ms)"
for st in 10 20 40; do
  m=$dir/m$st
  synthetic_model "$m" "$st" "$nx" "$ny" as_generated
  e=$(script_time "$m" $'run CCmd3Structure_Analyze_Member_Forces\npress 計算\nend')
  v=$(script_time "$m" $'select building\nrun building.validate.member\nset beam=1\npress 套用\nend')
  printf '%8s %14s %14.1f %16s %16.1f\n' "$st" "$e" "$(awk -v t="$e" -v s="$st" 'BEGIN { print 1000 * t / s }')" \
    "$v" "$(awk -v t="$v" -v s="$st" 'BEGIN { print 1000 * t / s }')"
done
