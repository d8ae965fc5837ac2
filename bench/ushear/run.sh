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
#     bench/ushear/run.sh [NX NY] [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
nx=${1:-10} ny=${2:-8} runs=${3:-3}
talm=$PWD/build-release/bin/talm
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini

least() {
  local best=""
  for _ in $(seq "$runs"); do
    local t
    perf stat -x, -e task-clock -o "$dir/stat" "$@" >/dev/null 2>&1 || true
    t=$(awk -F, '/task-clock/ { printf "%.4f", $1 / 1000 }' "$dir/stat")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

measure() { # stories -> "seconds"
  local st=$1 m=$dir/m$1
  mkdir -p "$m"
  /usr/bin/python3 bench/make_synthetic_e2k.py "$st" "$nx" "$ny" > "$m/b.e2k"
  /usr/bin/python3 bench/make_synthetic_s3d.py "$st" "$nx" "$ny" > "$m/b.s3d"
  { for s in $(seq "$st" -1 1); do echo "EQX ${s}F 10 0"; echo "EQY ${s}F 0 10"; done; } > "$m/forces.txt"
  (cd "$m" && "$talm" --run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;" \
      --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
      --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
      --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
      --run "RC.DrawSheet_Beam.Create groups=all;format=0;" --save "$m/b.TALM" >/dev/null 2>&1)
  local base=("$m/b.TALM"
              --run "UShear_Setting dead=DL; live=LL; live_factor=0.5; eqx=EQX; eqy=EQY; allow_empty=N; story_forces=$m/forces.txt;"
              --run "UShear_Plastic_Hing highest=${st}F; lowest=1F;")
  local with without
  local repeat=()
  for _ in 1 2 3 4 5; do repeat+=(--run "UShearCal direction=+X;"); done
  with=$(cd "$m" && least "$talm" "${base[@]}" "${repeat[@]}")
  without=$(cd "$m" && least "$talm" "${base[@]}")
  awk -v a="$with" -v b="$without" 'BEGIN { printf "%.3f", (a - b) / 5 }'
}

printf '%8s %10s %14s\n' stories "check (s)" "per story (ms)"
for st in 10 20 40; do
  t=$(measure "$st")
  printf '%8s %10s %14.1f\n' "$st" "$t" "$(awk -v t="$t" -v s="$st" 'BEGIN { print 1000 * t / s }')"
done
