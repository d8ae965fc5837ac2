#!/usr/bin/env bash
# The desktop program on the 40-story synthetic building (40 stories, 10 x 8
# bays) under Xvfb with the software OpenGL renderer: time from the open to
# the first picture, and frames a second while the 3-D view is turned.
# Needs a release build with the benchmarks:
#   cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_BENCH=ON
#   cmake --build build-release
# Usage: bench/view_speed.sh [BUILD_DIR] [STORIES NX NY]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-release}
stories=${2:-40} nx=${3:-10} ny=${4:-8}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 bench/make_synthetic_e2k.py "$stories" "$nx" "$ny" > "$work/big.e2k"
export LIBGL_ALWAYS_SOFTWARE=1 XDG_CONFIG_HOME="$work/config" HOME="$work"
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/bin/bench_view_speed" "$work/big.e2k" 120
