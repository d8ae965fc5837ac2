#!/usr/bin/env bash
# Times "RC.DrawSheet_Beam.ReNesting1" of every sheet of the designed
# synthetic building (bench_beam_renesting), one drawing per beam line and
# story, twenty a sheet, at 10, 20 and 40 stories, with the time per drawing:
#
#     bench/beam_renesting/run.sh [NX NY [RUNS]]
#
# The synthetic torsions are scaled by 0.01 as in bench/beam_design.sh, so
# that the beams design. Needs the bench build (cmake -DVORN_BUILD_BENCH=ON,
# release; folder build-release).
set -euo pipefail
cd "$(dirname "$0")/../.."
nx=${1:-15} ny=${2:-10} runs=${3:-3}
bench=$PWD/build-release/bin/bench_beam_renesting

. bench/bench_lib.sh
bench_scratch

printf "%8s %9s %8s %15s %22s\n" stories drawings sheets "ReNesting1 (s)" "per drawing (µs)"
for st in 10 20 40; do
  m=$dir/s$st
  synthetic_model "$m" "$st" "$nx" "$ny"
  /usr/bin/python3 bench/beam_drawings/make_drawing_block.py "$st" "$nx" "$ny" > "$m/block.txt"
  out=$("$bench" "$m/b.e2k" "$m/b.s3d" "$m/block.txt" "$runs" 2>/dev/null)
  read -r n t <<< "$(tail -1 <<< "$out")"
  sheets=$(( (n + 19) / 20 ))
  printf "%8s %9s %8s %15.3f %22.1f\n" "$st" "$n" "$sheets" "$t" "$(awk -v t="$t" -v n="$n" 'BEGIN { print 1e6 * t / n }')"
done
