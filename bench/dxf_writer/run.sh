#!/usr/bin/env bash
# The DXF writer against ezdxf on the same 1 000 000 entities: writes both
# files, times both writers, and has ezdxf read our file back and count.
# Usage: bench/dxf_writer/run.sh [BUILD_DIR] [OUT_DIR]
# (BUILD_DIR a release build configured with -DVORN_BUILD_BENCH=ON; default
# build-release, OUT_DIR default /tmp/dxf-bench).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build-release}
out=${2:-/tmp/dxf-bench}
mkdir -p "$out"
cmake --build "$build" --target bench_dxf_writer >/dev/null
"$build/bin/bench_dxf_writer" "$out/ours.dxf"
/usr/bin/python3 "$here/ezdxf_write.py" "$out/ezdxf.dxf"
/usr/bin/python3 "$here/ezdxf_count.py" "$out/ours.dxf"
