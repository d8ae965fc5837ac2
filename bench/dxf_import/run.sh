#!/usr/bin/env bash
# The DXF import on 100 000 and 1 000 000 entities (bench_dxf_import write):
# the in-process stages (read, convert and add), then the import command
# itself through talm on an empty model (the least task clock of RUNS runs,
# less talm's start alone), then python3-ezdxf reading the 1 000 000 file.
# Usage: bench/dxf_import/run.sh [RUNS] [BUILD_DIR] [OUT_DIR]
# (BUILD_DIR a release build with -DVORN_BUILD_BENCH=ON; default
# build-release, OUT_DIR default /tmp/dxf-import-bench).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-3}
build=${2:-build-release}
out=${3:-/tmp/dxf-import-bench}
mkdir -p "$out"
cmake --build "$build" --target bench_dxf_import talm VORNLL_ShopDrawing_RC >/dev/null
export XDG_DATA_HOME=$out/data VORN_TALM_PROFILE=$out/p.ini
# The least task clock (seconds) of RUNS runs of the command.
least() {
  local best=
  for _ in $(seq "$runs"); do
    local t
    t=$(perf stat -x, -e task-clock "$@" 2>&1 >/dev/null | awk -F, '/task-clock/ {print $1 / 1000}')
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN {exit !(a < b)}'; then best=$t; fi
  done
  echo "$best"
}
start=$(least "$build/bin/talm" --run Model_Summary)
for n in 100000 1000000; do
  f=$out/import-$n.dxf
  [ -f "$f" ] || "$build/bin/bench_dxf_import" write "$n" "$f"
  "$build/bin/bench_dxf_import" read "$f"
  t=$(least "$build/bin/talm" --run "CCmd3File_OpenDXF_TEST path=$f;" --run Model_Summary)
  awk -v n="$n" -v t="$t" -v s="$start" \
    'BEGIN {printf "talm import of %d entities: %.3f s (%.3f less the start), %.3f us an entity\n", n, t, t - s, (t - s) * 1e6 / n}'
done
/usr/bin/python3 "$here/ezdxf_read.py" "$out/import-1000000.dxf"
