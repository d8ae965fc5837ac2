#!/usr/bin/env bash
# Times the main job on the synthetic building, step by step: talm imports the
# ETABS text model, attaches the S3D forces (Open_QUBEX_Model), designs every
# RC column, every RC beam, and saves the .TALM; then, apart from the job, the
# saved file is opened again (load).
#
#     bench/main_job.sh [STORIES NX NY] [RUNS]      one building (default 80 10 8, 3 runs)
#     bench/main_job.sh --linearity [RUNS]          10, 20, 40 and 80 stories of 10 x 8 bays
#
# talm does not time its commands, so each step is timed by difference: the
# job is run cut after each step (import; + attach; + columns; + beams;
# + save) and a step's time is the least of RUNS wall times of its cut less the
# least of the cut before it. The whole job is the least of RUNS full runs; a
# step's share is of that. Wall time, and CPU time (user + system of all
# threads), which a machine shared with other work disturbs less.
# TALM=path/to/talm picks another build (default build-release/bin/talm, a
# release build: scripts/build release).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
talm=${TALM:-$root/build-release/bin/talm}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini

# least RUNS CMD...: the least wall time and the least CPU time (user +
# system, all threads) of RUNS runs, in seconds
least() {
  local runs=$1; shift
  local best="" cpu=""
  for _ in $(seq "$runs"); do
    local w c
    (cd "$dir/run" && /usr/bin/time -f "%e %U %S" -o "$dir/time" "$@" >/dev/null 2>&1) ||
      { echo "failed: $*" >&2; exit 1; }
    read -r w u s < "$dir/time"
    c=$(awk -v u="$u" -v s="$s" 'BEGIN { printf "%.2f", u + s }')
    if [ -z "$best" ] || awk -v a="$w" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$w; fi
    if [ -z "$cpu" ] || awk -v a="$c" -v b="$cpu" 'BEGIN { exit !(a < b) }'; then cpu=$c; fi
  done
  echo "$best/$cpu"
}

# job STORIES NX NY RUNS: prints one line of seconds:
#   import attach columns beams save whole load, and the member counts
job() {
  local st=$1 nx=$2 ny=$3 runs=$4
  rm -rf "$dir/run"; mkdir -p "$dir/run"
  /usr/bin/python3 bench/make_synthetic_e2k.py "$st" "$nx" "$ny" > "$dir/run/b.e2k"
  /usr/bin/python3 bench/make_synthetic_s3d.py "$st" "$nx" "$ny" > "$dir/run/b.s3d"
  local e2k=$dir/run/b.e2k
  local attach=(--run "Open_QUBEX_Model path=$dir/run/b.s3d;")
  local columns=(--run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;")
  local beams=(--run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;")
  local save=(--save "$dir/run/b.TALM")
  # A first run outside the timing: the capacity tables are computed once and
  # kept (as they are for the user), and the counts are read from its output.
  (cd "$dir/run" && "$talm" "$e2k" "${attach[@]}" "${columns[@]}" "${beams[@]}" "${save[@]}" \
      > "$dir/first.out" 2>/dev/null)
  local nc nb
  nc=$(grep -o 'RC columns designed: [0-9]* of [0-9]*' "$dir/first.out" | awk '{ print $NF }')
  nb=$(grep -o 'RC beams designed: [0-9]* of [0-9]*' "$dir/first.out" | awk '{ print $NF }')
  local c1 c2 c3 c4 c5 load
  c1=$(least "$runs" "$talm" "$e2k")
  c2=$(least "$runs" "$talm" "$e2k" "${attach[@]}")
  c3=$(least "$runs" "$talm" "$e2k" "${attach[@]}" "${columns[@]}")
  c4=$(least "$runs" "$talm" "$e2k" "${attach[@]}" "${columns[@]}" "${beams[@]}")
  c5=$(least "$runs" "$talm" "$e2k" "${attach[@]}" "${columns[@]}" "${beams[@]}" "${save[@]}")
  load=$(least "$runs" "$talm" "$dir/run/b.TALM")
  # wall/CPU pairs: a step is the difference of its cut and the one before
  awk -v c1="$c1" -v c2="$c2" -v c3="$c3" -v c4="$c4" -v c5="$c5" -v l="$load" -v nc="$nc" -v nb="$nb" '
      function w(x) { split(x, p, "/"); return p[1] }
      function c(x) { split(x, p, "/"); return p[2] }
      function d(a, b) { return a - b < 0 ? 0 : a - b }
      BEGIN { printf "%.2f %.2f %.2f %.2f %.2f %.2f %.2f %d %d %.2f %.2f %.2f %.2f %.2f %.2f %.2f\n",
              w(c1), d(w(c2), w(c1)), d(w(c3), w(c2)), d(w(c4), w(c3)), d(w(c5), w(c4)), w(c5), w(l), nc, nb,
              c(c1), d(c(c2), c(c1)), d(c(c3), c(c2)), d(c(c4), c(c3)), d(c(c5), c(c4)), c(c5), c(l) }'
}

if [ "${1:-}" = "--linearity" ]; then
  runs=${2:-3}
  echo "wall time (CPU time), least of $runs runs"
  echo "| stories | columns | beams | import | attach | column run | beam run | save | whole job | CPU a story | load |"
  echo "|---|---|---|---|---|---|---|---|---|---|---|"
  for st in 10 20 40 80; do
    read -r i a c b s w l nc nb ci ca cc cb cs cw cl < <(job "$st" 10 8 "$runs")
    printf "| %d | %d | %d | %s (%s) s | %s (%s) s | %s (%s) s | %s (%s) s | %s (%s) s | %s (%s) s | %s ms | %s (%s) s |\n" \
      "$st" "$nc" "$nb" "$i" "$ci" "$a" "$ca" "$c" "$cc" "$b" "$cb" "$s" "$cs" "$w" "$cw" \
      "$(awk -v w="$cw" -v st="$st" 'BEGIN { printf "%.0f", w / st * 1000 }')" "$l" "$cl"
  done
  exit 0
fi

stories=${1:-80} nx=${2:-10} ny=${3:-8} runs=${4:-3}
read -r i a c b s w l nc nb ci ca cc cb cs cw cl < <(job "$stories" "$nx" "$ny" "$runs")
echo "$stories stories, $nx x $ny bays: $nc columns, $nb beams; least of $runs runs"
echo "| step | wall time | share | CPU time | share |"
echo "|---|---|---|---|---|"
row() { awk -v n="$1" -v t="$2" -v w="$w" -v c="$3" -v cw="$cw" \
  'BEGIN { printf "| %s | %.2f s | %.0f %% | %.2f s | %.0f %% |\n", n, t, 100 * t / w, c, 100 * c / cw }'; }
row "import (Import_ETABS_Text)" "$i" "$ci"
row "attach (Open_QUBEX_Model)" "$a" "$ca"
row "column run" "$c" "$cc"
row "beam run" "$b" "$cb"
row "save (.TALM)" "$s" "$cs"
row "whole job" "$w" "$cw"
echo "load (opening the saved .TALM, apart from the job): $l s wall, $cl s CPU"
