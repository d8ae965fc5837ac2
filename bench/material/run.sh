#!/usr/bin/env bash
# The rebar take-off of the designed synthetic building: talm imports the
# model, attaches the forces, designs every RC column and RC beam, lays the
# column drawings out on column sheets and saves the model; then
# "CCmd3_Material_Building" runs over all stories of the saved model (beam
# and column weights, per bar size, tmp-tebar.txt). The take-off's time is
# the least of RUNS runs of opening the model with it less the least of RUNS
# runs of opening it alone (perf's task clock, or wall time without perf);
# it is taken at STORIES and at half as many to show the growth:
#
#     bench/material/run.sh [STORIES NX NY] [RUNS]
#
# Needs a release build (scripts/build release); TALM= times another build.
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-10} ny=${3:-8} runs=${4:-3}
talm=${TALM:-$PWD/build-release/bin/talm}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini

seconds() { # command... -> seconds of one run
  if command -v perf >/dev/null 2>&1; then
    perf stat -x, -e task-clock -o "$dir/stat" "$@" >/dev/null 2>&1 || true
    awk -F, '/task-clock/ { printf "%.4f", $1 / 1000 }' "$dir/stat"
  else
    local a b
    a=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || true
    b=$(date +%s.%N)
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.4f", b - a }'
  fi
}

least() {
  local best=""
  for _ in $(seq "$runs"); do
    local t
    t=$(seconds "$@")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

measure() { # stories -> "without with"
  local st=$1 m=$dir/m$1
  mkdir -p "$m"
  /usr/bin/python3 bench/make_synthetic_e2k.py "$st" "$nx" "$ny" > "$m/b.e2k"
  /usr/bin/python3 bench/make_synthetic_s3d.py "$st" "$nx" "$ny" > "$m/b.s3d"
  local base=(--run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;"
              --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;"
              --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;"
              --run "RC.DrawSheet_Column.Create groups=all;frames=all;")
  local take=(--run "CCmd3_Material_Building stories=all;details=1;")
  # The designed model with its sheets is saved once; the take-off is then
  # timed against opening that file alone.
  (cd "$m" && "$talm" "${base[@]}" --save "$m/b.TALM" >/dev/null 2>&1)
  local t0 t1
  t0=$(cd "$m" && least "$talm" "$m/b.TALM")
  t1=$(cd "$m" && least "$talm" "$m/b.TALM" "${take[@]}")
  echo "$t0 $t1"
}

half=$((stories / 2))
read -r a1 b1 < <(measure "$half")
read -r a2 b2 < <(measure "$stories")
awk -v a1="$a1" -v b1="$b1" -v a2="$a2" -v b2="$b2" -v st="$stories" -v nx="$nx" -v ny="$ny" 'BEGIN {
  s1 = b1 - a1; if (s1 < 0) s1 = 0
  s2 = b2 - a2; if (s2 < 0) s2 = 0
  # the ratio apart: a ">" among the arguments of printf reads as a redirection
  r = 0; if (s1 > 0) r = s2 / s1
  printf "take-off, %d stories of %d x %d bays: %.3f s (%d stories: %.3f s; ratio %.2f for twice the stories)\n",
         st, nx, ny, s2, st / 2, s1, r
}'
