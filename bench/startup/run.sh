#!/usr/bin/env bash
# The desktop program's start-up under Xvfb with the real plug-ins and a
# fresh profile: RUNS starts of bench_startup, each timed from just before
# the process starts to the main window shown, its views drawn and the event
# loop idle; prints every run and the least and the median of the usable
# time. MODEL, when given, is opened as from the command line.
# Needs a release build with the benchmarks:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_BENCH=ON
#   cmake --build build-release --target bench_startup VORN_TALM
# Usage: bench/startup/run.sh [BUILD_DIR] [RUNS] [MODEL]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-release}
runs=${2:-10}
model=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export LIBGL_ALWAYS_SOFTWARE=1 XDG_CONFIG_HOME="$work/config" HOME="$work"
# One X server for every run: its own start is not the program's.
cat > "$work/runs.sh" <<'INNER'
set -euo pipefail
bench=$1 runs=$2 model=$3 work=$4
for i in $(seq "$runs"); do
  rm -rf "$work/config" "$work/.config"
  "$bench" "$(date +%s%N)" ${model:+"$model"} > "$work/run$i.txt"
  grep usable "$work/run$i.txt" | sed 's/.*: *\([0-9.]*\) ms.*/\1/' >> "$work/usable.txt"
  grep CPU "$work/run$i.txt" | sed 's/.*: *\([0-9.]*\) ms.*/\1/' >> "$work/cpu.txt"
done
cat "$work/run1.txt"
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/runs.sh" "$build/bin/bench_startup" "$runs" "$model" "$work"
for f in usable cpu; do
  sort -n "$work/$f.txt" | awk -v what="$f" '{v[NR]=$1} END {printf "%s over %d runs: least %.1f ms, median %.1f ms, most %.1f ms\n", what, NR, v[1], v[int((NR+1)/2)], v[NR]}'
done
