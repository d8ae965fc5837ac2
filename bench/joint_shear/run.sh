#!/usr/bin/env bash
# The joint shear check of the designed synthetic building: talm imports the
# model, attaches the forces, designs every RC column and beam, lays the
# column and beam drawings out on sheets (the drawn bars whose end cores the
# check uses) and saves it, once; then, from the saved model, it runs
# "CCmd3_Check_BC_Shear" over every frame and story, five times in one
# process. The check's time is a fifth of the least of RUNS such runs less
# the same open without the check (perf's task clock), at 10, 20 and 40
# stories to show the growth per joint.
#
#     bench/joint_shear/run.sh [NX NY] [RUNS]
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
  local check="CCmd3_Check_BC_Shear top=${st}F; bottom=1F; frames=all; direction=+; method=0;"
  local joints
  joints=$(cd "$m" && "$talm" "$m/b.TALM" --run "$check" 2>/dev/null | sed -n 's/.*(joints \([0-9]*\),.*/\1/p')
  echo "$(check_time "$m" "$check" "$m/b.TALM") $joints"
}

growth_table joint
