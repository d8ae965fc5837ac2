#!/usr/bin/env bash
# Times beam drawings arranged by hand on the designed synthetic building
# (bench_beam_arrange), one drawing per beam line and story, 20 a sheet:
#
#     bench/beam_arrange/run.sh [STORIES NX NY [RUNS]]
#
# The synthetic torsions are scaled by 0.01 as in bench/beam_design.sh, so
# that the beams design. Needs the bench build (cmake -DVORN_BUILD_BENCH=ON,
# release; folder build-bench).
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-13} ny=${3:-12} runs=${4:-3}
bench=$PWD/build-bench/bin/bench_beam_arrange

. bench/bench_lib.sh
bench_scratch
synthetic_model "$dir" "$stories" "$nx" "$ny"
/usr/bin/python3 bench/beam_drawings/make_drawing_block.py "$stories" "$nx" "$ny" > "$dir/block.txt"
"$bench" "$dir/b.e2k" "$dir/b.s3d" "$dir/block.txt" "$runs" 2>"$dir/err" || { tail -5 "$dir/err"; exit 1; }
