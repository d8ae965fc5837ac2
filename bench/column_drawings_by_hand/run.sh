#!/usr/bin/env bash
# The column drawings by hand on the synthetic building with its column
# drawings (15 by 10 bays: 176 columns a story, 7 040 at 40 stories): talm
# imports the model, attaches the forces, designs every RC column, lays the
# column drawings out and saves the model once per size. Then, each a fifth
# of the least task clock of RUNS runs doing it five times in one process,
# less that of the rebar editor opened and left alone:
#   ties   the rebar editor's "2.12重算繫筋-ALL" (every drawing, with its
#          report "tmp-Col-重算繫筋.txt");
#   files  "5.1Write" of every drawing in format A and "5.2Read" of the file
#          back (match, compare, report "tmp-異動資訊.txt");
#   shear  "CCmd3_DrawColumns_Check sheets=all;" (bench_lib's check_time).
# Sizes 10, 20 and 40 stories (or those given) show the time per column.
#
#     bench/column_drawings_by_hand/run.sh [NX NY] [RUNS] [STORIES ...]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
nx=${1:-15} ny=${2:-10} runs=${3:-3}
shift $(( $# < 3 ? $# : 3 ))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 20 40)
talm=${TALM:-$PWD/build-release/bin/talm}

. bench/bench_lib.sh
bench_scratch

printf "%8s %8s %10s %10s %10s %14s %14s %14s\n" stories drawings "ties (s)" "files (s)" "shear (s)" \
  "ties/col (ms)" "files/col (ms)" "shear/col (ms)"
for st in "${sizes[@]}"; do
  m=$dir/m$st
  synthetic_model "$m" "$st" "$nx" "$ny" as_generated
  (cd "$m" && "$talm" --run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;" \
     --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
     --run "RC.DrawSheet_Column.Create groups=all;frames=all;" --save "$m/b.TALM" >/dev/null 2>&1)
  printf 'run CCmd3_DrawColumns_Edit_Rebar\nend\n' > "$m/open.talm"
  { echo "run CCmd3_DrawColumns_Edit_Rebar"; for _ in 1 2 3 4 5; do echo "press 2.12重算繫筋-ALL"; done
    echo end; } > "$m/ties.talm"
  printf 'run CCmd3_DrawColumns_Edit_Rebar\nset 5.1.1 輸出格式=A 標準型\nset 5.1.3 輸出範圍=全部柱圖\npress 5.1Write\ninput %s\npress 5.2Read\nend\n' \
    "$m/all.txt" > "$m/files.talm"
  # The export names its file by the first drawing's floor group and line.
  (cd "$m" && "$talm" "$m/b.TALM" --script "$m/files.talm" > "$m/files.out" 2>&1) || true
  out=$(sed -n 's/^5.1Write: //p' "$m/files.out" | head -1)
  [ -n "$out" ] || { tail -5 "$m/files.out"; exit 1; }
  sed -i "s|^input .*|input $out|" "$m/files.talm"
  (cd "$m" && "$talm" "$m/b.TALM" --script "$m/files.talm" > "$m/files.out" 2>&1)
  grep -q "實際異動柱數: 0" "$m/tmp-異動資訊.txt" || { echo "the round trip changed drawings"; exit 1; }
  # Five round trips in one run.
  { echo "run CCmd3_DrawColumns_Edit_Rebar"; sed -n '2,3p' "$m/files.talm"
    for _ in 1 2 3 4 5; do sed -n '4,6p' "$m/files.talm"; done; echo end; } > "$m/files5.talm"
  n=$(sed -n 's/^重算繫筋: \([0-9]*\) 柱.*/\1/p' <(cd "$m" && "$talm" "$m/b.TALM" --script "$m/ties.talm" 2>&1) | head -1)
  base=$(cd "$m" && least "$talm" "$m/b.TALM" --script "$m/open.talm")
  ties=$(cd "$m" && least "$talm" "$m/b.TALM" --script "$m/ties.talm")
  files=$(cd "$m" && least "$talm" "$m/b.TALM" --script "$m/files5.talm")
  shear=$(check_time "$m" "CCmd3_DrawColumns_Check sheets=all;" "$m/b.TALM")
  awk -v st="$st" -v n="$n" -v b="$base" -v t="$ties" -v f="$files" -v s="$shear" 'BEGIN {
    t = (t - b) / 5; f = (f - b) / 5; if (t < 0) t = 0; if (f < 0) f = 0
    printf "%8d %8d %10.3f %10.3f %10.3f %14.4f %14.4f %14.4f\n", st, n, t, f, s,
      (n > 0 ? 1000 * t / n : 0), (n > 0 ? 1000 * f / n : 0), (n > 0 ? 1000 * s / n : 0) }'
done
