#!/usr/bin/env bash
# Configures and builds into build/ the targets named (all of them when none is named:
# program, tests, benchmarks, database).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MYREL_BUILD_DIR:-$here/build}"
jobs="${MYREL_JOBS:-$(nproc)}"
# Paths relative to the source tree, so that another clone reuses the compiler cache.
export CCACHE_BASEDIR="$here"
export CCACHE_NOHASHDIR=1
# Precompiled headers are cached too (CMake includes them with -include).
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# MYREL_WERROR=1 (the test command): a compiler warning stops the build. Configured once,
# and again only when the setting asked differs from the build folder's.
werror=()
if [[ -n "${MYREL_WERROR:-}" ]]; then
  werror=(-DMYREL_WERROR="$( [[ "$MYREL_WERROR" == 0 ]] && echo OFF || echo ON )")
fi
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}"
elif ((${#werror[@]})) && ! grep -qx "MYREL_WERROR:BOOL=${werror[0]#-DMYREL_WERROR=}" "$build/CMakeCache.txt"; then
  cmake -S "$here" -B "$build" "${werror[@]}" >/dev/null
fi
targets=()
(($#)) && targets=(--target "$@")
cmake --build "$build" -j "$jobs" "${targets[@]}"
