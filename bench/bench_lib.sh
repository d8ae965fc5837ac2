# shellcheck shell=bash
# Shared by the bench scripts that time talm runs (source it from the
# repository's root; `least` needs `runs` and `dir` (set it or call
# bench_scratch), the talm runs `talm`; needs perf (linux-perf) and bench/'s
# model generators).

# bench_scratch: a scratch folder `dir`, removed when the script exits, that
# also holds talm's profile and data, so that a run reads no user settings.
bench_scratch() {
  dir=$(mktemp -d)
  trap 'rm -rf "$dir"' EXIT
  export XDG_DATA_HOME=$dir/data VORN_TALM_PROFILE=$dir/p.ini
}

# bench_args [NX NY] [RUNS]: the arguments of the scripts that time a check
# at 10, 20 and 40 stories (`nx` by `ny` bays, 10 by 8 unless given; `runs`,
# 3) and their scratch folder (bench_scratch).
bench_args() {
  nx=${1:-10} ny=${2:-8} runs=${3:-3}
  bench_scratch
}

# least CMD ...: the least task clock (seconds, perf's) of `runs` runs of the
# command; a run that fails stops the script with its last lines.
least() {
  local best=""
  for _ in $(seq "$runs"); do
    local t
    if ! perf stat -x, -e task-clock -o "$dir/stat" "$@" >"$dir/run.out" 2>&1; then
      echo "failed: $*" >&2
      tail -5 "$dir/run.out" >&2
      exit 1
    fi
    t=$(awk -F, '/task-clock/ { printf "%.4f", $1 / 1000 }' "$dir/stat")
    if [ -z "$best" ] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

# synthetic_model FOLDER STORIES NX NY [as_generated]: the synthetic
# building's ETABS text model (FOLDER/b.e2k) and S3D forces (FOLDER/b.s3d).
# The synthetic beams fail in torsion as generated: their torsions are
# scaled by 0.01, as in bench/beam_design.sh, so that they get bars; with
# `as_generated` the forces are kept as the generator writes them.
synthetic_model() {
  local m=$1
  mkdir -p "$m"
  /usr/bin/python3 bench/make_synthetic_e2k.py "$2" "$3" "$4" > "$m/b.e2k"
  if [ "${5:-}" = as_generated ]; then
    /usr/bin/python3 bench/make_synthetic_s3d.py "$2" "$3" "$4" > "$m/b.s3d"
    return
  fi
  /usr/bin/python3 bench/make_synthetic_s3d.py "$2" "$3" "$4" |
    awk '/^\[/ { beam = ($0 ~ /^\[BEAM FORCES/) } beam && /=/ && NF > 8 { $NF = sprintf("%.4f", $NF * 0.01) } { print }' \
    > "$m/b.s3d"
}

# designed_model FOLDER [ARG ...]: talm (`talm`) imports FOLDER/b.e2k,
# attaches FOLDER/b.s3d, designs every RC column and beam, lays the column
# and beam drawings out on sheets, runs the further ARGs (--run ...) and
# saves the model as FOLDER/b.TALM; run in FOLDER, its output dropped.
designed_model() {
  local m=$1; shift
  (cd "$m" && "$talm" --run "Import_ETABS_Text path=$m/b.e2k;" --run "Open_QUBEX_Model path=$m/b.s3d;" \
      --run "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;" \
      --run "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;" \
      --run "RC.DrawSheet_Column.Create groups=all;frames=all;" \
      --run "RC.DrawSheet_Beam.Create groups=all;format=0;" "$@" --save "$m/b.TALM" >/dev/null 2>&1)
}

# designed_synthetic FOLDER STORIES [ARG ...]: the synthetic building of
# STORIES stories and `nx` by `ny` bays (synthetic_model, torsions scaled)
# designed, drawn and saved as FOLDER/b.TALM (designed_model with the ARGs).
designed_synthetic() {
  local m=$1 st=$2; shift 2
  synthetic_model "$m" "$st" "$nx" "$ny"
  designed_model "$m" "$@"
}

# check_time FOLDER CHECK ARG ...: the time (s, "%.3f") of one run of the
# command CHECK: a fifth of the least task clock of `talm ARG ...` running
# CHECK five times in one process (so that the open's spread does not hide
# one), less that of `talm ARG ...` alone; both run in FOLDER.
check_time() {
  local m=$1 check=$2; shift 2
  local with without repeat=()
  for _ in 1 2 3 4 5; do repeat+=(--run "$check"); done
  with=$(cd "$m" && least "$talm" "$@" "${repeat[@]}")
  without=$(cd "$m" && least "$talm" "$@")
  awk -v a="$with" -v b="$without" 'BEGIN { printf "%.3f", (a - b) / 5 }'
}

# growth_table ITEM: the table of `measure STORIES` ("seconds count") at 10,
# 20 and 40 stories, with the count of ITEMs and the time per ITEM (µs).
growth_table() {
  local item=$1 st t n
  local head="per $item (µs)"
  local width=$(( $(printf '%s' "$head" | LC_ALL=C wc -c) + 1 ))
  printf "%8s %8s %10s %${width}s\n" stories "${item}s" "check (s)" "$head"
  for st in 10 20 40; do
    read -r t n <<< "$(measure "$st")"
    printf "%8s %8s %10s %${width}.1f\n" "$st" "$n" "$t" "$(awk -v t="$t" -v n="$n" 'BEGIN { print (n > 0 ? 1e6 * t / n : 0) }')"
  done
}
