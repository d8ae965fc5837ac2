#!/usr/bin/env bash
# The concrete volume of the synthetic building: talm imports the model and
# saves it; then "CCmd3_Material_Volume" runs over all stories of the saved
# model (every beam and column weighed for each strength, with the details).
# One run of the volume is the least of RUNS times of opening the model and
# running it REPEAT + 1 times, less the least of RUNS times of opening it and
# running it once, divided by REPEAT (perf's task clock, or wall time without
# perf), so the opening and its spread fall out; it is taken at STORIES and
# at half as many to show the growth, with the time per member:
#
#     bench/material/volume.sh [STORIES NX NY] [RUNS] [REPEAT]
#
# Needs a release build (scripts/build release); TALM= times another build.
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-10} ny=${3:-8} runs=${4:-3} repeat=${5:-10}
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

measure() { # stories -> "once more members"
  local st=$1 m=$dir/m$1
  mkdir -p "$m"
  /usr/bin/python3 bench/make_synthetic_e2k.py "$st" "$nx" "$ny" > "$m/b.e2k"
  (cd "$m" && "$talm" --run "Import_ETABS_Text path=$m/b.e2k;" --save "$m/b.TALM" >/dev/null 2>&1)
  local once=(--run "CCmd3_Material_Volume stories=all;details=1;")
  local more=("${once[@]}")
  for _ in $(seq "$repeat"); do more+=("${once[@]}"); done
  local t1 tn members
  t1=$(cd "$m" && least "$talm" "$m/b.TALM" "${once[@]}")
  tn=$(cd "$m" && least "$talm" "$m/b.TALM" "${more[@]}")
  # The members weighed: one detail line each.
  members=$(grep -c ': L x A=' "$m/tmp-material-volume.txt" || true)
  echo "$t1 $tn $members"
}

half=$((stories / 2))
read -r a1 b1 n1 < <(measure "$half")
read -r a2 b2 n2 < <(measure "$stories")
awk -v a1="$a1" -v b1="$b1" -v n1="$n1" -v a2="$a2" -v b2="$b2" -v n2="$n2" -v k="$repeat" -v st="$stories" -v nx="$nx" -v ny="$ny" 'BEGIN {
  s1 = (b1 - a1) / k; if (s1 < 0) s1 = 0
  s2 = (b2 - a2) / k; if (s2 < 0) s2 = 0
  p1 = 0; if (n1 > 0) p1 = s1 / n1 * 1e6
  p2 = 0; if (n2 > 0) p2 = s2 / n2 * 1e6
  printf "concrete volume, %d stories of %d x %d bays: %.3f s, %d members, %.2f us a member (%d stories: %.3f s, %d members, %.2f us a member)\n",
         st, nx, ny, s2, n2, p2, st / 2, s1, n1, p1
}'
