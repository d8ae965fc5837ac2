#!/usr/bin/env bash
# The xlsx reader on a small book of repeated content (make_book.py: some
# 12 KB, 501 sheets over one part of 45 000 repeated cells, 500 MB unpacked
# counted against the 512 MB cap): talm's "Drawing_Read form=Vandex_columns"
# of it less the same run of the one-sheet book, the least task clock of
# RUNS, and the run's largest resident size.
#
#     bench/xlsx_read/run.sh [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
talm=$PWD/${RELEASE_BUILD:-build-release}/bin/talm
runs=${1:-5}

. bench/bench_lib.sh
bench_scratch

/usr/bin/python3 bench/xlsx_read/make_book.py "$dir/book.xlsx" 500
/usr/bin/python3 bench/xlsx_read/make_book.py "$dir/one.xlsx" 0
read_of() { echo "Drawing_Read form=Vandex_columns;path=$1;out=$dir/out.txt;"; }
whole=$(least "$talm" --run "$(read_of "$dir/book.xlsx")")
start=$(least "$talm" --run "$(read_of "$dir/one.xlsx")")
rss=$(/usr/bin/time -f %M "$talm" --run "$(read_of "$dir/book.xlsx")" 2>&1 >/dev/null | tail -1)
printf '%8s %10s %10s %10s %12s\n' bytes "run s" "start s" "read s" "max RSS MB"
printf '%8s %10s %10s %10s %12s\n' "$(stat -c %s "$dir/book.xlsx")" "$whole" "$start" \
  "$(awk -v a="$whole" -v b="$start" 'BEGIN { printf "%.3f", a - b }')" "$(awk -v k="$rss" 'BEGIN { printf "%.0f", k / 1024 }')"
