#!/usr/bin/env bash
# Times the force listing of one member (talm.read.forces, 3.1匯出內力: the
# member's basic and combination forces at every station, written beside
# the model) on the synthetic buildings with their S3D forces:
#
#     bench/forces_list/forces_list.sh [STORIES...] [-- RUNS]
#
# One listing is the slope of 41 listings against 1 in one talm process
# (beam B1 of the middle story, every combination switched on first), each
# figure the least wall time of RUNS runs. Needs a release build
# (scripts/build release); TALM=... times another build.
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=(10 20 40)
runs=3
if [ $# -gt 0 ]; then
  stories=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do stories+=("$1"); shift; done
  [ "${1:-}" = "--" ] && runs=${2:-3}
fi
talm=${TALM:-build-release/bin/talm}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini

least() {
  local best=""
  for _ in $(seq "$runs"); do
    local start w
    start=$(date +%s.%N)
    "$@" > "$dir/out" 2>&1 || { cat "$dir/out"; exit 1; }
    w=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.4f", b - a }')
    if [ -z "$best" ] || awk -v a="$w" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$w; fi
  done
  echo "$best"
}

printf "%8s %12s\n" stories "1 listing"
for n in "${stories[@]}"; do
  /usr/bin/python3 bench/make_synthetic_e2k.py "$n" 10 8 > "$dir/b.e2k"
  /usr/bin/python3 bench/make_synthetic_s3d.py "$n" 10 8 > "$dir/b.s3d"
  mid=$(( (n + 1) / 2 ))F
  for k in 1 41; do
    { echo "run talm.set.loading.case"; echo "press 全選"; echo "end"
      echo "select $mid B1"; echo "run talm.read.forces"
      for _ in $(seq "$k"); do echo "press 3.1匯出內力"; done; echo "end"; } > "$dir/s$k.talm"
  done
  open=(--run "Import_ETABS_Text path=$dir/b.e2k;" --run "Open_QUBEX_Model path=$dir/b.s3d;")
  t1=$(least "$talm" "${open[@]}" --script "$dir/s1.talm")
  t41=$(least "$talm" "${open[@]}" --script "$dir/s41.talm")
  awk -v n="$n" -v a="$t1" -v b="$t41" 'BEGIN { printf "%8d %9.2f ms\n", n, (b - a) / 40 * 1000 }'
done
