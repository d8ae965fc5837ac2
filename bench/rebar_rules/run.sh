#!/usr/bin/env bash
# Times Find of each span rule, change all and its undo, and the copy of one
# floor group's span rebar to all others on the designed synthetic building
# (bench_rebar_rules), one drawing per beam line and story:
#
#     bench/rebar_rules/run.sh [STORIES NX NY [RUNS]]
#
# Needs the bench build (cmake -DVORN_BUILD_BENCH=ON, release; folder
# build-bench).
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-13} ny=${3:-12} runs=${4:-3}
bench=$PWD/build-bench/bin/bench_rebar_rules

. bench/bench_lib.sh
bench_scratch
synthetic_model "$dir" "$stories" "$nx" "$ny"
/usr/bin/python3 bench/beam_drawings/make_drawing_block.py "$stories" "$nx" "$ny" > "$dir/block.txt"
"$bench" "$dir/b.e2k" "$dir/b.s3d" "$dir/block.txt" "$runs" 2>/dev/null
