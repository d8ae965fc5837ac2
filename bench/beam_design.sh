#!/usr/bin/env bash
# Times the design of every RC beam of the synthetic building from its S3D
# forces (bench_beam_design: non-ductile for every beam, ductile for every
# girder; CPU time of the design loop alone, the import and attach not
# counted):
#
#     bench/beam_design.sh [STORIES NX NY]
#
# The synthetic forces give every beam a torsion of several tf·m, more
# than its section can carry, so that every design would stop at its first
# case; the beams' torsions are scaled by 0.01 here. Needs the bench build
# (cmake -DVORN_BUILD_BENCH=ON, release; folder build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
stories=${1:-40} nx=${2:-10} ny=${3:-8}
bench=$PWD/build-bench/bin/bench_beam_design
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini
/usr/bin/python3 bench/make_synthetic_e2k.py "$stories" "$nx" "$ny" > "$dir/b.e2k"
/usr/bin/python3 bench/make_synthetic_s3d.py "$stories" "$nx" "$ny" |
  awk '/^\[/ { beam = ($0 ~ /^\[BEAM FORCES/) } beam && /=/ && NF > 8 { $NF = sprintf("%.4f", $NF * 0.01) } { print }' \
  > "$dir/b.s3d"
"$bench" "$dir/b.e2k" "$dir/b.s3d" 2>/dev/null | sed 's/^.*\.\.\.//'
