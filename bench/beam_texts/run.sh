#!/usr/bin/env bash
# Times the TYPE_K text of every beam drawing of the designed synthetic
# building (bench_beam_texts): written, and read back.
#
#     bench/beam_texts/run.sh [STORIES NX NY [RUNS]]
#
# Needs the bench build (cmake -DVORN_BUILD_BENCH=ON, release; folder
# build-bench).
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-13} ny=${3:-12} runs=${4:-3}
bench=$PWD/build-bench/bin/bench_beam_texts

. bench/bench_lib.sh
bench_scratch
synthetic_model "$dir" "$stories" "$nx" "$ny"
/usr/bin/python3 bench/beam_drawings/make_drawing_block.py "$stories" "$nx" "$ny" > "$dir/block.txt"
"$bench" "$dir/b.e2k" "$dir/b.s3d" "$dir/block.txt" "$runs" 2>/dev/null
