#!/usr/bin/env bash
# Times the whole main job on the synthetic building, step by step, at several
# sizes: in one talm process each, it imports the ETABS text model, attaches
# the S3D forces, designs every RC column and beam, numbers the beams and the
# columns, lays the column and beam drawings out on sheets and writes each
# sheet as DXF, writes the beam rebar workbook, checks the columns, the joint
# shear, the strong column and the story shear, checks the model, writes the
# text model file and saves the .TALM; then the saved file and the text file
# are each opened again apart from the job.
#
#     bench/main_job.sh [-r RUNS] [-b NX NY] [STORIES ...]
#
# Stories 10 20 40 80 160 unless given (10 20 40 for a quick run), 10 x 8 bays,
# 3 runs. Prints each step's CPU and wall time (the median of the runs), the
# growth per doubling of the stories, the peak memory and the file sizes
# (main_job.py says how the steps are timed). The beam torsions are scaled as
# in bench_lib.sh's synthetic_model, so that every beam gets its bars.
# TALM=path/to/talm picks another build (default build-release/bin/talm:
# scripts/build release); KEEP=folder keeps the sizes' folders (models,
# reports, DXF, times.json) there instead of a scratch folder.
set -euo pipefail
cd "$(dirname "$0")/.."
talm=${TALM:-$PWD/build-release/bin/talm}
runs=3 nx=10 ny=8
while [ $# -gt 0 ]; do
  case "$1" in
    -r) runs=${2:?-r needs a number}; shift 2 ;;
    -b) nx=${2:?-b needs NX NY}; ny=${3:?-b needs NX NY}; shift 3 ;;
    -h|--help) sed -n '2,20p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    -*) echo "main_job.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) break ;;
  esac
done
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 20 40 80 160)
for n in "$runs" "$nx" "$ny" "${sizes[@]}"; do
  [[ $n =~ ^[1-9][0-9]*$ ]] || { echo "main_job.sh: \"$n\" is not a positive whole number" >&2; exit 2; }
done
[ -x "$talm" ] || { echo "main_job.sh: no talm at $talm (scripts/build release, or TALM=)" >&2; exit 2; }

. bench/bench_lib.sh
bench_scratch
out=${KEEP:-$dir}
mkdir -p "$out"
out=$(cd "$out" && pwd)

# A first run outside the timing: the column capacity tables are computed
# once and kept (in the scratch data folder), as they are for the user.
synthetic_model "$out/warm" 2 "$nx" "$ny"
(cd "$out/warm" && "$talm" --run "Import_ETABS_Text path=$out/warm/b.e2k;" --run "Open_QUBEX_Model path=$out/warm/b.s3d;" \
    --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" >/dev/null 2>&1)
rm -rf "$out/warm"

folders=()
for st in "${sizes[@]}"; do
  m=$out/m$st
  rm -rf "$m"
  synthetic_model "$m" "$st" "$nx" "$ny"
  # the story shear's story forces: 10 t a story in X and in Y
  { for s in $(seq "$st" -1 1); do echo "EQX ${s}F 10 0"; echo "EQY ${s}F 0 10"; done; } > "$m/forces.txt"
  echo "$st stories ..." >&2
  /usr/bin/python3 bench/main_job.py time "$talm" "$m" "$st" "$runs" > "$m/times.json.part"
  mv "$m/times.json.part" "$m/times.json"
  folders+=("$m")
done
echo "$nx x $ny bays, $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
/usr/bin/python3 bench/main_job.py table "${folders[@]}"
