#!/usr/bin/env bash
# The column drawing block of the designed synthetic building: talm imports
# the model, attaches the forces, designs every RC column, lays the column
# drawings of every floor group and frame line out on column sheets and saves
# the text model file; bench_column_drawing_file then reads the block into a
# controller of its own, writes it and takes an edited copy over, at two
# sizes (half the stories and all) to show the growth:
#
#     bench/column_drawing_file/run.sh [STORIES NX NY] [RUNS]
#
# The binary model file saved beside it lets the takeover by end
# coordinates be timed too.
#
# Needs a release build with the benchmarks (-DVORN_BUILD_BENCH=ON).
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-10} ny=${3:-15} runs=${4:-3}
talm=$PWD/build-release/bin/talm
bench=$PWD/build-release/bin/bench_column_drawing_file
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini
for st in $((stories / 2)) "$stories"; do
  m=$dir/m$st
  mkdir -p "$m"
  /usr/bin/python3 bench/make_synthetic_e2k.py "$st" "$nx" "$ny" > "$m/b.e2k"
  /usr/bin/python3 bench/make_synthetic_s3d.py "$st" "$nx" "$ny" > "$m/b.s3d"
  (cd "$m" && "$talm" --run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;" \
     --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
     --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
     --run "Export_VORN_TALM path=$m/b.txt; binary=no;" --save "$m/b.TALM" > /dev/null 2>&1)
  echo "== $st stories, $nx x $ny"
  "$bench" "$m/b.txt" "$runs" "$m/b.TALM"
done
