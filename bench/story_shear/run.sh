#!/usr/bin/env bash
# The story-shear check of the designed synthetic building: talm imports the
# model, attaches the forces, designs every RC column and beam, lays the
# column and beam drawings out on sheets (the drawn bars whose probable
# moments and P-M curves the check uses) and saves it, once; then, from the
# saved model, it enters story forces of 10 tf a story, hinges the lowest
# story and runs "UShearCal direction=+X" over all valid frames five times
# in one process. The check's time is a fifth of the least of RUNS such runs
# less the same run from the saved model without "UShearCal" (perf's task
# clock; five checks so that the open's spread does not hide one), at 10, 20
# and 40 stories to show the growth per story. Members without drawn bars are refused
# ("allow_empty=N").
#
#     bench/story_shear/run.sh [NX NY] [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
talm=$PWD/build-release/bin/talm

. bench/bench_lib.sh
bench_args "$@"

measure() { # stories -> "seconds"
  local st=$1 m=$dir/m$1
  synthetic_model "$m" "$st" "$nx" "$ny" as_generated
  { for s in $(seq "$st" -1 1); do echo "EQX ${s}F 10 0"; echo "EQY ${s}F 0 10"; done; } > "$m/forces.txt"
  designed_model "$m"
  local base=("$m/b.TALM"
              --run "UShear_Setting dead=DL; live=LL; live_factor=0.5; eqx=EQX; eqy=EQY; allow_empty=N; story_forces=$m/forces.txt;"
              --run "UShear_Plastic_Hing highest=${st}F; lowest=1F;")
  check_time "$m" "UShearCal direction=+X;" "${base[@]}"
}

printf '%8s %10s %14s\n' stories "check (s)" "per story (ms)"
for st in 10 20 40; do
  t=$(measure "$st")
  printf '%8s %10s %14.1f\n' "$st" "$t" "$(awk -v t="$t" -v s="$st" 'BEGIN { print 1000 * t / s }')"
done
