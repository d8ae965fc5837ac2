#!/usr/bin/env bash
# The designed model file of the synthetic building: its size, the CPU time
# of opening it again and the peak memory of the job that made it.
#
#     bench/model_file_size.sh [STORIES NX NY] [RUNS]   (default 80 10 8, 3 runs)
#
# talm imports the ETABS text model, attaches the S3D forces, designs every
# RC column and every RC beam and saves the .TALM (the job, its peak
# resident memory by /usr/bin/time -v); then the saved file is opened alone
# RUNS times (the open: least CPU time, user + system, and its peak memory).
# TALM=path/to/talm picks another build (default build-release/bin/talm).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
talm=${TALM:-$root/build-release/bin/talm}
st=${1:-80} nx=${2:-10} ny=${3:-8} runs=${4:-3}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini
/usr/bin/python3 bench/make_synthetic_e2k.py "$st" "$nx" "$ny" > "$dir/b.e2k"
/usr/bin/python3 bench/make_synthetic_s3d.py "$st" "$nx" "$ny" > "$dir/b.s3d"
cd "$dir"
/usr/bin/time -f "%e %U %S %M" -o job.time "$talm" b.e2k --run "Open_QUBEX_Model path=$dir/b.s3d;" \
  --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
  --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" --save "$dir/b.TALM" > job.out 2>&1 ||
  { echo "failed: the job (see $dir/job.out)" >&2; cat job.out >&2; exit 1; }
read -r _ _ _ job_kb < job.time
best="" open_kb=0
for _ in $(seq "$runs"); do
  /usr/bin/time -f "%e %U %S %M" -o open.time "$talm" "$dir/b.TALM" > open.out 2>&1 ||
    { echo "failed: the open" >&2; cat open.out >&2; exit 1; }
  read -r _ u s kb < open.time
  c=$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }')
  if [ -z "$best" ] || awk -v a="$c" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$c; open_kb=$kb; fi
done
bytes=$(stat -c %s "$dir/b.TALM")
awk -v st="$st" -v b="$bytes" -v c="$best" -v j="$job_kb" -v o="$open_kb" 'BEGIN {
  printf "stories %d: .TALM %.1f MB, open %.2f s CPU (peak %.0f MB), job peak %.0f MB\n",
         st, b / 1e6, c, o / 1024, j / 1024 }'
