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
#     bench/ductility/run.sh [NX NY] [RUNS]
#
# Needs a release build (scripts/build release; TALM=<path> runs another
# talm) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
talm=${TALM:-$PWD/build-release/bin/talm}

. bench/bench_lib.sh
bench_args "$@"

measure() { # stories -> "seconds columns"
  local st=$1 m=$dir/m$1
  designed_synthetic "$m" "$st" --run "CCmd3_Ductile_Setting eqx=EQX; eqy=EQY; base=1F;"
  local check="CCmd3_Ductile_Column_RC_N stories=all; frames=all;"
  local columns
  columns=$(cd "$m" && "$talm" "$m/b.TALM" --run "$check" 2>/dev/null |
    awk '/^Ductility check: / { print $3 }')
  echo "$(check_time "$m" "$check" "$m/b.TALM") $columns"
}

growth_table column
