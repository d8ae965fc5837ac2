#!/bin/sh
# install_test.sh CMAKE BUILD_DIR DEMO_E2K APP_BUILT [UPDATE_MIME_DATABASE]
# Installs the build into a fresh prefix and checks what lands where, that
# nothing installed looks for its libraries outside the prefix, and that
# talm, with the prefix moved elsewhere and started from an unrelated folder,
# imports the demo and loads the same plug-ins as the build's own talm.
set -u
cmake=$1 build=$2 demo=$3 app=$4 mimedb=${5:-}
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
fail() {
    echo "install: $*" >&2
    exit 1
}
export VORN_TALM_PROFILE="$d/profile.ini" XDG_DATA_HOME="$d/data"

p=$d/prefix
"$cmake" --install "$build" --prefix "$p" > "$d/install.log" 2>&1 || { cat "$d/install.log"; fail "cmake --install failed"; }

for f in bin/talm lib/VORN_TALM/libKTDLL_Structure.so lib/VORN_TALM/plugins/KTDLL_Import_Cmd.so \
         lib/VORN_TALM/plugins/KTDLL_Column_RC.so share/mime/packages/VORN_TALM.xml; do
    [ -f "$p/$f" ] || fail "$f is not installed"
done
desktop=$p/share/applications/VORN_TALM.desktop
if [ "$app" = 1 ]; then
    for f in bin/VORN_TALM share/icons/hicolor/scalable/apps/VORN_TALM.svg; do
        [ -f "$p/$f" ] || fail "$f is not installed"
    done
    [ -f "$desktop" ] || fail "the desktop entry is not installed"
    grep -qxF "Exec=$p/bin/VORN_TALM %f" "$desktop" || fail "the desktop entry does not start the installed program"
    grep -qxF "MimeType=application/x-vorn-talm;application/x-etabs-e2k;" "$desktop" ||
        fail "the desktop entry does not name the file types"
else
    [ ! -e "$desktop" ] || fail "a desktop entry without the desktop program"
fi

# Every program, library and plug-in looks for the others relative to itself
# only, and finds each.
for f in $(find "$p/bin" "$p/lib" -type f); do
    runpath=$(readelf -d "$f" | sed -n 's/.*(R\(UN\)\{0,1\}PATH).*\[\(.*\)\]$/\2/p')
    [ -n "$runpath" ] || fail "$f has no RUNPATH"
    for entry in $(echo "$runpath" | tr ':' ' '); do
        case $entry in
        '$ORIGIN' | '$ORIGIN/'*) ;;
        *) fail "$f looks for libraries in $entry" ;;
        esac
    done
    ! ldd "$f" | grep -q "not found" || fail "$f: $(ldd "$f" | grep "not found")"
done

# The prefix moved whole, and talm started from a folder of its own: the
# import report goes beside the model, nothing into the current folder.
mv "$p" "$d/moved"
q=$d/moved
mkdir "$d/elsewhere" "$d/model"
cp "$demo" "$d/model/demo.e2k"
cd "$d/elsewhere" || fail "no folder to start from"
"$q/bin/talm" "$d/model/demo.e2k" --run Model_Summary > "$d/out" 2> "$d/err" || fail "talm failed: $(cat "$d/err")"
grep -qF "Import_ETABS_Text: $d/model/demo.e2k: 4 stories over the base, 48 columns, 92 beams" "$d/out" ||
    fail "talm did not import the demo: $(cat "$d/out" "$d/err")"
grep -qxF "Model summary: Building" "$d/out" || fail "no model summary: $(cat "$d/out")"
[ -f "$d/model/tmp-import-etabs.txt" ] || fail "no import report beside the model"
[ -z "$(ls -A "$d/elsewhere")" ] || fail "talm wrote into the current folder: $(ls -A "$d/elsewhere")"

# The same plug-ins as the build's talm: the same modules and commands, the
# same libraries of the start-up list reported missing.
"$q/bin/talm" --list-commands > "$d/installed.txt" 2>&1 || fail "talm --list-commands failed"
"$build/bin/talm" --list-commands > "$d/built.txt" 2>&1 || fail "the build's talm --list-commands failed"
cmp -s "$d/installed.txt" "$d/built.txt" ||
    fail "the installed talm loads other plug-ins: $(diff "$d/built.txt" "$d/installed.txt")"

# The file types are a package that update-mime-database takes.
if [ -n "$mimedb" ]; then
    "$mimedb" "$q/share/mime" > "$d/mime.log" 2>&1 || fail "update-mime-database failed: $(cat "$d/mime.log")"
    grep -qF "application/x-vorn-talm:*.talm" "$q/share/mime/globs2" || fail "no .TALM type: $(cat "$d/mime.log")"
    grep -qF "application/x-etabs-e2k:*.e2k" "$q/share/mime/globs2" || fail "no .e2k type: $(cat "$d/mime.log")"
fi
exit 0
