#!/usr/bin/env bash
# The beam sheets of the designed synthetic building: talm imports the
# model, attaches the forces (torsions scaled by 0.01 as for the beam
# design), designs every RC beam and saves it, once. From the saved model it
# then creates the beam drawings of every floor group in the four formats,
# story by story and frame line by frame line ("RC.DrawSheet_Beam.Create",
# eight creations, each updating the drawings it makes), and writes all
# sheets into one DXF file ("RC.DrawBeams.export.DWG"). Each step's time is
# the least of RUNS runs less the same run without it (perf's task clock;
# the export's from a model saved with the sheets, opened with and without it),
# on the plan of NX x NY bays and on half as many bays each way, to show the
# growth. The drawings are made per floor group, and the synthetic
# building's stories are all alike, so they fall into one group: its
# drawings grow with the plan, not with the number of stories. ezdxf then
# writes the same entities (read from our file, not timed; every kind our
# writer makes, ezdxf_rewrite.py) into a DXF file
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

. bench/bench_lib.sh

measure() { # stories nx ny -> "beams open create export blocks entities"
  local st=$1 x=$2 y=$3 m=$dir/m$2x$3
  synthetic_model "$m" "$st" "$x" "$y"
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
  local t0 t1 t2 ts
  t0=$(cd "$m" && least "$talm" "$m/b.TALM")
  t1=$(cd "$m" && least "$talm" "$m/b.TALM" "${create[@]}")
  # The export alone: from a model saved with the sheets of the eight
  # creations, opening and exporting less opening only (the difference of
  # two creation runs is inside their noise).
  (cd "$m" && "$talm" "$m/b.TALM" "${create[@]}" --save "$m/s.TALM" > /dev/null 2>&1)
  ts=$(cd "$m" && least "$talm" "$m/s.TALM")
  t2=$(cd "$m" && least "$talm" "$m/s.TALM" "${export[@]}")
  t2=$(awk -v a="$t1" -v b="$t2" -v c="$ts" 'BEGIN { printf "%.4f", a + b - c }')
  local blocks entities
  read -r blocks entities < <(/usr/bin/python3 -c '
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
b = [x for x in d.blocks if not x.name.startswith("*")]
print(len(b), sum(len(x) for x in b) + len(d.modelspace()))' "$m/all.dxf")
  echo "$n $t0 $t1 $t2 $blocks $entities"
}

read -r n1 a1 b1 c1 k1 e1 < <(measure "$stories" $((nx / 2)) $((ny / 2)))
read -r n2 a2 b2 c2 k2 e2 < <(measure "$stories" "$nx" "$ny")
theirs=$(/usr/bin/python3 bench/beam_sheets/ezdxf_rewrite.py "$dir/m${nx}x$ny/all.dxf" "$dir/ezdxf.dxf")
awk -v n1="$n1" -v n2="$n2" -v a1="$a1" -v b1="$b1" -v c1="$c1" -v a2="$a2" -v b2="$b2" -v c2="$c2" \
    -v k1="$k1" -v k2="$k2" -v E1="$e1" -v E2="$e2" \
    -v theirs="$theirs" -v st="$stories" -v nx="$nx" -v ny="$ny" 'BEGIN {
  s1 = b1 - a1; if (s1 < 0) s1 = 0
  s2 = b2 - a2; if (s2 < 0) s2 = 0
  e1 = c1 - b1; if (e1 < 0) e1 = 0
  e2 = c2 - b2; if (e2 < 0) e2 = 0
  split(theirs, t, " ")
  printf "%d stories, %d x %d bays against %d x %d\n", st, nx, ny, int(nx / 2), int(ny / 2)
  printf "  eight creations (four formats, by story and by frame): %d beams %.3f s, %d beams %.3f s (x %.2f for x %.2f beams)\n",
         n1, s1, n2, s2, (s1 > 0 ? s2 / s1 : 0), n2 / n1
  printf "  export of all sheets of the eight creations (one DXF, by block): %d drawings, %d entities %.3f s; %d drawings, %d entities %.3f s (x %.2f for x %.2f entities)\n",
         k1, E1, e1, k2, E2, e2, (e1 > 0 ? e2 / e1 : 0), E2 / E1
  printf "  creations and export together at %d x %d bays: %.3f s\n", nx, ny, s2 + e2
  printf "  ezdxf writing the same %d entities (%d read): %.3f s (%.1f x our export)\n", t[2], t[3], t[1], (e2 > 0 ? t[1] / e2 : 0)
}'
