#!/usr/bin/env bash
# Times the whole-building design runs on the synthetic building with its S3D
# forces: talm imports the model, attaches the forces and designs every RC
# column, or every RC beam, against the import and attach alone:
#
#     bench/design_runs.sh [STORIES NX NY] [RUNS]
#
# CPU time by perf's task clock, the least of RUNS runs; peak memory (max
# RSS) of the design run and of the run without design. The capacity tables
# are computed once before the timed runs (they are kept between runs, as
# they are for the user). Needs a release build (scripts/build release) and
# perf (Debian linux-perf).
set -euo pipefail
cd "$(dirname "$0")/.."
stories=${1:-40} nx=${2:-10} ny=${3:-8} runs=${4:-3}
talm=$PWD/build-release/bin/talm
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini
/usr/bin/python3 bench/make_synthetic_e2k.py "$stories" "$nx" "$ny" > "$dir/b.e2k"
/usr/bin/python3 bench/make_synthetic_s3d.py "$stories" "$nx" "$ny" > "$dir/b.s3d"

least() {
  local best=""
  for _ in $(seq "$runs"); do
    local t
    perf stat -x, -e task-clock -o "$dir/stat" "$@" >/dev/null 2>&1 || true
    t=$(awk -F, '/task-clock/ { printf "%.4f", $1 / 1000 }' "$dir/stat")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}
rss() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }

attach=(--run "Open_QUBEX_Model path=$dir/b.s3d;")
columns=(--run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;")
beams=(--run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;")
"$talm" "$dir/b.e2k" "${attach[@]}" "${columns[@]}" > "$dir/first.out" 2>/dev/null
members=$(grep -o 'RC columns designed: [0-9]* of [0-9]*' "$dir/first.out")
n_columns=$(echo "$members" | awk '{ print $NF }')
base=$(least "$talm" "$dir/b.e2k" "${attach[@]}")
with_columns=$(least "$talm" "$dir/b.e2k" "${attach[@]}" "${columns[@]}")
"$talm" "$dir/b.e2k" "${attach[@]}" "${beams[@]}" > "$dir/beams.out" 2>/dev/null
beam_members=$(grep -o 'RC beams designed: [0-9]* of [0-9]*' "$dir/beams.out")
n_beams=$(echo "$beam_members" | awk '{ print $NF }')
with_beams=$(least "$talm" "$dir/b.e2k" "${attach[@]}" "${beams[@]}")
rss_base=$(rss "$talm" "$dir/b.e2k" "${attach[@]}")
rss_columns=$(rss "$talm" "$dir/b.e2k" "${attach[@]}" "${columns[@]}")
rss_beams=$(rss "$talm" "$dir/b.e2k" "${attach[@]}" "${beams[@]}")
awk -v st="$stories" -v nx="$nx" -v ny="$ny" -v b="$base" -v c="$with_columns" -v bm="$with_beams" \
    -v nc="$n_columns" -v nb="$n_beams" -v r0="$rss_base" -v r1="$rss_columns" -v r2="$rss_beams" -v m="$members" \
    -v mb="$beam_members" 'BEGIN {
  dc = c - b; if (dc < 0) dc = 0
  db = bm - b; if (db < 0) db = 0
  printf "%d stories, %d x %d bays: %s; %s\n", st, nx, ny, m, mb
  printf "  import + attach %.3f s; column run %.3f s (%.1f us a column); beam run %.3f s for %d beams (%.1f us a beam)\n",
         b, dc, dc / nc * 1e6, db, nb, (nb ? db / nb * 1e6 : 0)
  printf "  peak memory: %d KB without design, %d KB with the column run (%.2f KB a column), %d KB with the beam run (%.2f KB a beam)\n",
         r0, r1, (r1 - r0) / nc, r2, (nb ? (r2 - r0) / nb : 0)
}'
