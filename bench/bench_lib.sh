# Shared by the bench scripts that time talm runs (source it after setting
# `runs` and `dir`; needs perf (linux-perf) and bench/'s model generators).
#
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

# synthetic_model FOLDER STORIES NX NY: the synthetic building's ETABS text
# model (FOLDER/b.e2k) and S3D forces (FOLDER/b.s3d). The synthetic beams
# fail in torsion as generated: their torsions are scaled by 0.01, as in
# bench/beam_design.sh, so that they get bars.
synthetic_model() {
  local m=$1
  mkdir -p "$m"
  /usr/bin/python3 bench/make_synthetic_e2k.py "$2" "$3" "$4" > "$m/b.e2k"
  /usr/bin/python3 bench/make_synthetic_s3d.py "$2" "$3" "$4" |
    awk '/^\[/ { beam = ($0 ~ /^\[BEAM FORCES/) } beam && /=/ && NF > 8 { $NF = sprintf("%.4f", $NF * 0.01) } { print }' \
    > "$m/b.s3d"
}
