#!/usr/bin/env bash
# Times the rebar file comparison (ten TYPE_K files of 2 000 spans) and the
# beam rebar output's two collectors on the designed synthetic building
# (bench_exchange_files).
#
#     bench/exchange_files/run.sh [STORIES NX NY [RUNS]]
#
# Needs the bench build (cmake -DVORN_BUILD_BENCH=ON, release; folder
# build-bench, or BENCH_BUILD).
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-13} ny=${3:-12} runs=${4:-3}
bench=$PWD/${BENCH_BUILD:-build-bench}/bin/bench_exchange_files

. bench/bench_lib.sh
bench_scratch
synthetic_model "$dir" "$stories" "$nx" "$ny"
/usr/bin/python3 bench/beam_drawings/make_drawing_block.py "$stories" "$nx" "$ny" > "$dir/block.txt"
"$bench" "$dir/b.e2k" "$dir/b.s3d" "$dir/block.txt" "$runs" 2>/dev/null
