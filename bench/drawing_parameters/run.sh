#!/usr/bin/env bash
# Times one drawing parameter edit (every beam sheet laid out again) and the
# validation of the drawn bars with its report on the designed synthetic
# building (bench_drawing_parameters), one drawing per beam line and story
# nested on sheets:
#
#     bench/drawing_parameters/run.sh [STORIES NX NY [RUNS]]
#
# The synthetic torsions are scaled by 0.01 as in bench/beam_design.sh, so
# that the beams design. Needs the bench build (cmake -DVORN_BUILD_BENCH=ON,
# release; folder build-bench).
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-13} ny=${3:-12} runs=${4:-3}
bench=$PWD/build-bench/bin/bench_drawing_parameters

. bench/bench_lib.sh
bench_scratch
synthetic_model "$dir" "$stories" "$nx" "$ny"
/usr/bin/python3 bench/beam_drawings/make_drawing_block.py "$stories" "$nx" "$ny" > "$dir/block.txt"
"$bench" "$dir/b.e2k" "$dir/b.s3d" "$dir/block.txt" "$runs" 2>/dev/null
