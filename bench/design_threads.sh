#!/usr/bin/env bash
# The design runs and the column check with their stories side by side: on
# the synthetic building (10 x 8 bays) with its S3D forces, talm imports,
# attaches, designs every RC column, every RC beam, lays the column sheets
# out and checks every RC column, once with VORN_DESIGN_THREADS=1 and once
# with the machine's threads (at most 8):
#
#     bench/design_threads.sh [STORIES...] [RUNS=n]     default 10 40 80, 1 run
#
# Each step is timed by difference: the job is cut after each step (attach;
# + columns; + beams; + column sheets; + column check) and a step's time is
# the least of RUNS wall times of its cut less the least of the cut before
# it; CPU time (user + system of all threads) beside it. Needs a release
# build (scripts/build release); TALM=path/to/talm picks another, and
# BEFORE=path/to/talm times that build (one built before the stories went
# side by side) in place of the one-thread runs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
talm=${TALM:-$root/build-release/bin/talm}
runs=1
sizes=()
for a in "$@"; do
  case $a in
    RUNS=*) runs=${a#RUNS=} ;;
    *) sizes+=("$a") ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(10 40 80)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini

# least CMD...: the least wall time and CPU time of RUNS runs, "wall/cpu"
least() {
  local best="" cpu=""
  for _ in $(seq "$runs"); do
    local w u s c
    (cd "$dir/run" && /usr/bin/time -f "%e %U %S" -o "$dir/time" "$@" >/dev/null 2>&1) ||
      { echo "failed: $*" >&2; exit 1; }
    read -r w u s < "$dir/time"
    c=$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }')
    if [ -z "$best" ] || awk -v a="$w" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$w; fi
    if [ -z "$cpu" ] || awk -v a="$c" -v b="$cpu" 'BEGIN { exit !(a < b) }'; then cpu=$c; fi
  done
  echo "$best/$cpu"
}

echo "wall time (CPU time) in seconds, least of $runs runs; ${BEFORE:+before (}1 thread${BEFORE:+)} -> 8 threads"
echo "| stories | column run | beam run | column check | the three |"
echo "|---|---|---|---|---|"
for st in "${sizes[@]}"; do
  rm -rf "$dir/run"; mkdir -p "$dir/run"
  /usr/bin/python3 bench/make_synthetic_e2k.py "$st" 10 8 > "$dir/run/b.e2k"
  /usr/bin/python3 bench/make_synthetic_s3d.py "$st" 10 8 > "$dir/run/b.s3d"
  cut0=("$talm" "$dir/run/b.e2k" --run "Open_QUBEX_Model path=$dir/run/b.s3d;")
  cut1=("${cut0[@]}" --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;")
  cut2=("${cut1[@]}" --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;")
  cut3=("${cut2[@]}" --run "RC.DrawSheet_Column.Create groups=all;frames=all;")
  cut4=("${cut3[@]}" --run "CCmd3_ColumnCheck_Column_RC stories=all;")
  # The capacity tables computed once outside the timing, as they are kept
  # for the user.
  (cd "$dir/run" && "${cut1[@]}" >/dev/null 2>&1)
  declare -A t=()
  for n in 1 8; do
    export VORN_DESIGN_THREADS=$n
    local_talm=$talm
    [ "$n" = 1 ] && [ -n "${BEFORE:-}" ] && local_talm=$BEFORE
    for k in 0 1 2 3 4; do
      declare -n cut=cut$k
      t[$n,$k]=$(least "$local_talm" "${cut[@]:1}")
    done
  done
  unset VORN_DESIGN_THREADS
  awk -v st="$st" -v a0="${t[1,0]}" -v a1="${t[1,1]}" -v a2="${t[1,2]}" -v a3="${t[1,3]}" -v a4="${t[1,4]}" \
      -v b0="${t[8,0]}" -v b1="${t[8,1]}" -v b2="${t[8,2]}" -v b3="${t[8,3]}" -v b4="${t[8,4]}" '
    function w(x) { split(x, p, "/"); return p[1] }
    function c(x) { split(x, p, "/"); return p[2] }
    function d(a, b) { return a - b < 0 ? 0 : a - b }
    function cell(x0, x1, y0, y1) {
      return sprintf("%.2f (%.2f) -> %.2f (%.2f)", d(w(x1), w(x0)), d(c(x1), c(x0)), d(w(y1), w(y0)), d(c(y1), c(y0)))
    }
    BEGIN {
      printf "| %d | %s | %s | %s | %s |\n", st, cell(a0, a1, b0, b1), cell(a1, a2, b1, b2), cell(a3, a4, b3, b4),
             sprintf("%.2f -> %.2f", d(w(a2), w(a0)) + d(w(a4), w(a3)), d(w(b2), w(b0)) + d(w(b4), w(b3)))
    }'
done
