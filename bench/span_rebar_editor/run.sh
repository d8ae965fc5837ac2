#!/usr/bin/env bash
# Times the span rebar editor on the designed synthetic building
# (bench_span_rebar_editor), one drawing per beam line and story: the lists
# of a floor group, a waist-bar edit over every span, every drawing written
# to tmp-Beam-Rebar.txt and read back with "取代":
#
#     bench/span_rebar_editor/run.sh [STORIES NX NY [RUNS]]
#
# Needs the bench build (cmake -DVORN_BUILD_BENCH=ON, release; folder
# build-bench).
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-13} ny=${3:-12} runs=${4:-3}
bench=$PWD/build-bench/bin/bench_span_rebar_editor

. bench/bench_lib.sh
bench_scratch
synthetic_model "$dir" "$stories" "$nx" "$ny"
/usr/bin/python3 bench/beam_drawings/make_drawing_block.py "$stories" "$nx" "$ny" > "$dir/block.txt"
"$bench" "$dir/b.e2k" "$dir/b.s3d" "$dir/block.txt" "$runs" 2>/dev/null
