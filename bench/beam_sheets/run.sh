#!/usr/bin/env bash
# The beam sheets of the designed synthetic building: talm imports the
# model, attaches the forces (torsions scaled by 0.01 as for the beam
# design), designs every RC beam and saves it, once. From the saved model it
# then creates the beam drawings of every floor group in the four formats,
# story by story and frame line by frame line ("RC.DrawSheet_Beam.Create",
# eight creations, each updating the drawings it makes), and writes all
# sheets into one DXF file ("RC.DrawBeams.export.DWG"). Each step's time is
# the least of RUNS runs less the same run without it (perf's task clock),
# at half the stories and at all of them to show the growth. ezdxf then
# writes the same entities (read from our file, not timed) into a DXF file
# of its own:
#
#     bench/beam_sheets/run.sh [STORIES NX NY] [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
stories=${1:-40} nx=${2:-10} ny=${3:-8} runs=${4:-3}
talm=$PWD/build-release/bin/talm
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini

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

measure() { # stories -> "beams open create export"
  local st=$1 m=$dir/m$1
  mkdir -p "$m"
  /usr/bin/python3 bench/make_synthetic_e2k.py "$st" "$nx" "$ny" > "$m/b.e2k"
  /usr/bin/python3 bench/make_synthetic_s3d.py "$st" "$nx" "$ny" |
    awk '/^\[/ { beam = ($0 ~ /^\[BEAM FORCES/) } beam && /=/ && NF > 8 { $NF = sprintf("%.4f", $NF * 0.01) } { print }' \
    > "$m/b.s3d"
  (cd "$m" && "$talm" --run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;" \
      --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" --save "$m/b.TALM" > "$m/first.out" 2>/dev/null)
  local n
  n=$(grep -o 'RC beams designed: [0-9]* of [0-9]*' "$m/first.out" | awk '{ print $NF }')
  local create=()
  for f in 0 1 2 3; do
    create+=(--run "RC.DrawSheet_Beam.Create groups=all;format=$f;nesting=0;")
    create+=(--run "RC.DrawSheet_Beam.Create groups=all;format=$f;nesting=1;")
  done
  local export=(--run "RC.DrawBeams.export.DWG file=$m/all.dxf;mode=0;by_block=1;")
  local t0 t1 t2
  t0=$(cd "$m" && least "$talm" "$m/b.TALM")
  t1=$(cd "$m" && least "$talm" "$m/b.TALM" "${create[@]}")
  t2=$(cd "$m" && least "$talm" "$m/b.TALM" "${create[@]}" "${export[@]}")
  echo "$n $t0 $t1 $t2"
}

half=$((stories / 2))
read -r n1 a1 b1 c1 < <(measure "$half")
read -r n2 a2 b2 c2 < <(measure "$stories")
out=$(ls "$dir/m$stories"/all*.dxf "$dir/m$stories"/all*.DXF 2>/dev/null | head -1 || true)
theirs=$(/usr/bin/python3 bench/column_sheets/ezdxf_rewrite.py "$out" "$dir/ezdxf.dxf")
awk -v n1="$n1" -v n2="$n2" -v a1="$a1" -v b1="$b1" -v c1="$c1" -v a2="$a2" -v b2="$b2" -v c2="$c2" \
    -v theirs="$theirs" -v st="$stories" -v nx="$nx" -v ny="$ny" 'BEGIN {
  s1 = b1 - a1; if (s1 < 0) s1 = 0
  s2 = b2 - a2; if (s2 < 0) s2 = 0
  e1 = c1 - b1; if (e1 < 0) e1 = 0
  e2 = c2 - b2; if (e2 < 0) e2 = 0
  split(theirs, t, " ")
  printf "%d stories, %d x %d bays\n", st, nx, ny
  printf "  eight creations (four formats, by story and by frame): %d beams %.3f s (%.1f us a beam); %d beams %.3f s (%.1f us a beam)\n",
         n1, s1, s1 / n1 * 1e6, n2, s2, s2 / n2 * 1e6
  printf "  export of all sheets (one DXF, by block): %.3f s and %.3f s; creations and export together at %d stories %.3f s\n",
         e1, e2, st, s2 + e2
  printf "  ezdxf writing the same %d entities: %.3f s (%.1f x our export)\n", t[2], t[1], (e2 > 0 ? t[1] / e2 : 0)
}'
