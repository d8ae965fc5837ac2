#!/usr/bin/env bash
# The export to QM ("export.to.qm") of all six kinds, one file a kind, on
# the designed synthetic building with its column and beam drawings at 10,
# 20 and 40 stories. Five exports run in one talm process from a script
# (each writes its own numbered files); the time of one is a fifth of the
# least task clock of RUNS such runs less that of opening the model alone.
#
#     bench/export_qm/run.sh [NX NY] [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
talm=$PWD/build-release/bin/talm

. bench/bench_lib.sh
bench_args "$@"

printf '%8s %12s %14s %10s\n' stories "export (s)" "per story (ms)" "bytes"
for st in 10 20 40; do
  m=$dir/m$st
  designed_synthetic "$m" "$st"
  mkdir -p "$m/qm"
  {
    printf 'run export.to.qm\nset 1.1位置=%s\nset 5.1輸出單一檔案=0\n' "$m/qm"
    printf 'set 3.3柱-無群組編號, N=1\nset 4.3梁-無群組編號, N=1\n'
    for _ in 1 2 3 4 5; do printf 'press 套用\n'; done
    printf 'end\n'
  } > "$m/export.talm"
  with=$(cd "$m" && least "$talm" "$m/b.TALM" --script "$m/export.talm")
  without=$(cd "$m" && least "$talm" "$m/b.TALM")
  t=$(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.3f", (a - b) / 5 }')
  bytes=$(cat "$m"/qm/inp-0[2-5]-b-*s.txt "$m"/qm/inp-09-b-beams.txt "$m"/qm/inp-10-b-columns.txt | wc -c)
  printf '%8s %12s %14.1f %10s\n' "$st" "$t" "$(awk -v t="$t" -v s="$st" 'BEGIN { print 1000 * t / s }')" "$bytes"
done
