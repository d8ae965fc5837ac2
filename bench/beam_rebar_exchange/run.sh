#!/usr/bin/env bash
# Beam rebar out and in on the designed synthetic building with a beam group
# for every beam (add_groups.py), its column and beam drawings, at 10, 20
# and 40 stories: the RCB (k0_MOLP) and Vandex (k1_Vandex) workbooks, the
# beam rebar list (tmp-rebar.txt) and the beam list of sheets
# (tmp-sheets-beams.txt), each the time of one run (a fifth of five runs
# in one talm process less the open alone, the least of RUNS), the
# workbooks against python3-openpyxl writing the same cells
# (openpyxl_compare.py, which also reads our file back with equal cells);
# then the governing merge of 20 CNK files of 100 000 lines (make_cnk.py),
# talm's run less its start.
#
#     bench/beam_rebar_exchange/run.sh [NX NY] [RUNS]
#
# Needs a release build (scripts/build release) and perf (linux-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
src=$PWD
talm=$PWD/${RELEASE_BUILD:-build-release}/bin/talm
writer=$PWD/${BENCH_BUILD:-build-bench}/bin/bench_xlsx_write
py=/usr/bin/python3

. bench/bench_lib.sh
bench_args "$@"

# five_times SCRIPT_BODY: the script of five runs of the statements.
five_times() {
  for _ in 1 2 3 4 5; do printf '%s' "$1"; done
}

printf '[files]\npath.Template.folder=%s\n' "$src/examples/templates" >> "$dir/p.ini"
printf '%8s %8s | %8s %8s %9s %6s | %8s %8s %9s %6s | %9s %9s %8s\n' stories beams "RCB" writer openpyxl ratio \
  "Vandex" writer openpyxl ratio "rebar" "sheets" "µs/beam"
for st in 10 20 40; do
  m=$dir/m$st
  synthetic_model "$m" "$st" "$nx" "$ny"
  (cd "$m" && "$talm" "$m/b.e2k" --run "Export_VORN_TALM path=$m/b.txt;binary=no;" >/dev/null 2>&1)
  $py bench/beam_rebar_exchange/add_groups.py "$m/b.txt" "$m/b.e2k"
  (cd "$m" && "$talm" "$m/b.txt" --run "Open_QUBEX_Model path=$m/b.s3d;" \
      --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
      --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
      --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
      --run "RC.DrawSheet_Beam.Create groups=all;format=0;" --save "$m/b.TALM" >/dev/null 2>&1)
  beams=$(grep -c '^  LINE  "B' "$m/b.e2k")
  beams=$((beams * st))
  without=$(cd "$m" && least "$talm" "$m/b.TALM")
  timed() {  # timed NAME BODY: seconds of one run of the statements
    five_times "$2" > "$m/$1.talm"
    local with
    with=$(cd "$m" && least "$talm" "$m/b.TALM" --script "$m/$1.talm")
    awk -v a="$with" -v b="$without" 'BEGIN { printf "%.3f", (a - b) / 5 }'
  }
  k0=$(timed k0 $'run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=1.EXCEL1\nset 1.2 檔名=rcb.xlsx\npress 全選\npress 存檔\n')
  k1=$(timed k1 $'run RC.DrawBeams.export.EXCEL\nset 2.1 輸出格式=2.EXCEL2\nset 1.2 檔名=vandex.xlsx\npress 全選\npress 存檔\n')
  rebar=$(timed rebar $'run Export_Rebar\nset 3.1 選項=1.單梁鋼筋量\npress 全選\npress 存檔\n')
  sheets=$(timed sheets $'run ListBeams\npress 全選\npress write\nend\n')
  read -r o0 _ <<< "$($py bench/beam_rebar_exchange/openpyxl_compare.py "$m/rcb.xlsx" "$m/o0.xlsx" "$runs")"
  read -r o1 _ <<< "$($py bench/beam_rebar_exchange/openpyxl_compare.py "$m/vandex.xlsx" "$m/o1.xlsx" "$runs")"
  read -r w0 _ <<< "$("$writer" "$m/rcb.xlsx" "$m/w0.xlsx" "$runs")"
  read -r w1 _ <<< "$("$writer" "$m/vandex.xlsx" "$m/w1.xlsx" "$runs")"
  ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (b > 0 ? a / b : 0) }'; }
  printf '%8s %8s | %8s %8s %9s %6s | %8s %8s %9s %6s | %9s %9s %8.1f\n' "$st" "$beams" "$k0" "$w0" "$o0" \
    "$(ratio "$o0" "$w0")" "$k1" "$w1" "$o1" "$(ratio "$o1" "$w1")" "$rebar" "$sheets" \
    "$(awk -v t="$k1" -v n="$beams" 'BEGIN { print 1e6 * t / n }')"
done

c=$dir/cnk
mkdir -p "$c"
$py bench/beam_rebar_exchange/make_cnk.py "$c" 20 100000
names=$(for k in $(seq 20); do printf '%s;' "$c/r$k.CNK"; done)
printf 'run CCmd3Structure_File_Compare_N_CNK\ninput %s\npress 選ETABS6檔案,按<Ctl>多選\nset 存檔=max.CNK\npress 計算\n' \
  "${names%;}" > "$c/merge.talm"
with=$(cd "$c" && least "$talm" --script "$c/merge.talm")
without=$(cd "$c" && least "$talm")
printf 'CNK merge, 20 files of 100 000 lines: %s s\n' "$(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.3f", a - b }')"
