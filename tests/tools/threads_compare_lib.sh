# Sourced by the tests that compare a talm job on one thread and on eight
# (design_threads_test.sh, check_threads_test.sh): the scratch folder $d,
# fail, and run_on_one_and_eight_threads.
# Arguments of the test: talm, the project folder.
talm=$1
src=$2
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export XDG_DATA_HOME=$d/data VORN_TALM_PROFILE=$d/p.ini
fail() {
    echo "FAILED: $*"
    exit 1
}

# run_on_one_and_eight_threads MODEL TOP BOTTOM: the test's job MODEL
# THREADS TOP BOTTOM (run in $d/run, with MODEL.e2k and MODEL.s3d copied
# there) with VORN_DESIGN_THREADS=1 and then 8, in the same folder (the
# reports name the model's path); the folders are kept as $d/threads1 and
# $d/threads8, and every file the job leaves must be the same in both, byte
# for byte, with the progress lines of talm's error output (they come in
# story or frame order on any number of threads; the working line between
# them changes as the threads go) and without the binary model file's save
# time (bytes 80-87).
run_on_one_and_eight_threads() {
    local m=$1 top=$2 bottom=$3
    for n in 1 8; do
        rm -rf "$d/run" && mkdir -p "$d/run" && cp "$d/$m.e2k" "$d/$m.s3d" "$d/run/"
        VORN_DESIGN_THREADS=$n job "$m" "$n" "$top" "$bottom"
        tr '\r' '\n' < "$d/run/talm.err" | grep -E "completed|^[0-9]+-[0-9]+ " > "$d/run/progress.txt" || true
        rm "$d/run/talm.err"
        printf '\0\0\0\0\0\0\0\0' | dd of="$d/run/$m.TALM" bs=1 seek=80 conv=notrunc status=none
        rm -rf "$d/threads$n" && mv "$d/run" "$d/threads$n"
    done
    local files
    files=$(cd "$d/threads1" && find . -type f | sort)
    [ "$files" = "$(cd "$d/threads8" && find . -type f | sort)" ] || fail "$m: other files on 8 threads"
    for f in $files; do
        cmp -s "$d/threads1/$f" "$d/threads8/$f" || fail "$m: $f differs on 8 threads"
    done
}
