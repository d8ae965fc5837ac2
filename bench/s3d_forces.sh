#!/usr/bin/env bash
# Times the attaching of an S3D file (Open_QUBEX_Model: index the file, read
# every beam's and column's forces) on the synthetic building, against
# `wc -l` on the same file:
#
#     bench/s3d_forces.sh [STORIES NX NY] [RUNS]
#
# The attach is the slope of one against six attaches in one talm process:
# the CPU time (perf's task clock) of importing the model and attaching the
# file six times, less that of attaching it once, over five; each figure is
# the least of RUNS runs (the file in the page cache), in CPU time and in
# wall time (the members read on several threads). Needs a release build
# (scripts/build release) and perf (Debian linux-perf).
set -euo pipefail
cd "$(dirname "$0")/.."
stories=${1:-40} nx=${2:-10} ny=${3:-8} runs=${4:-5}
talm=${TALM:-build-release/bin/talm}  # TALM=... times another build
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
/usr/bin/python3 bench/make_synthetic_e2k.py "$stories" "$nx" "$ny" > "$dir/b.e2k"
/usr/bin/python3 bench/make_synthetic_s3d.py "$stories" "$nx" "$ny" > "$dir/b.s3d"

# The least CPU seconds and the least wall seconds of a command over the
# runs ("cpu wall"); the members' forces are read on several threads, so the
# two differ (VORN_READ_THREADS=1 reads on one).
least() {
  local best="" best_wall=""
  for _ in $(seq "$runs"); do
    local t w start
    start=$(date +%s.%N)
    perf stat -x, -e task-clock -o "$dir/stat" "$@" >/dev/null 2>&1 || true
    w=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN { printf "%.4f", b - a }')
    t=$(awk -F, '/task-clock/ { printf "%.4f", $1 / 1000 }' "$dir/stat")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
    if [ -z "$best_wall" ] || awk -v a="$w" -v b="$best_wall" 'BEGIN { exit !(a < b) }'; then best_wall=$w; fi
  done
  echo "$best $best_wall"
}

read -r wc_time wc_wall <<< "$(least wc -l "$dir/b.s3d")"
attach="Open_QUBEX_Model path=$dir/b.s3d;"
read -r import_time import_wall <<< "$(least "$talm" "$dir/b.e2k" --run "$attach")"
six=()
for _ in 1 2 3 4 5 6; do six+=(--run "$attach"); done
read -r attach_time attach_wall <<< "$(least "$talm" "$dir/b.e2k" "${six[@]}")"
size=$(stat -c %s "$dir/b.s3d")
lines=$(wc -l < "$dir/b.s3d")
awk -v s="$size" -v l="$lines" -v w="$wc_time" -v i="$import_time" -v a="$attach_time" -v st="$stories" \
    -v nx="$nx" -v ny="$ny" -v ww="$wc_wall" -v iw="$import_wall" -v aw="$attach_wall" 'BEGIN {
  d = (a - i) / 5; if (d < 0) d = 0
  dw = (aw - iw) / 5; if (dw < 0) dw = 0
  printf "%d stories, %d x %d bays: S3D %.1f MB, %d lines\n", st, nx, ny, s / 1e6, l
  printf "  CPU:  wc -l %.4f s; import + 1 attach %.3f s; import + 6 attaches %.3f s; attach %.3f s (%.2f us a line)\n", w, i, a, d, d / l * 1e6
  if (w > 0) printf "        attach / wc -l = %.0f\n", d / w
  printf "  wall: wc -l %.4f s; import + 1 attach %.3f s; import + 6 attaches %.3f s; attach %.3f s\n", ww, iw, aw, dw
  if (ww > 0) printf "        attach / wc -l = %.1f\n", dw / ww
}'
