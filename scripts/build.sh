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
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# MYREL_WERROR=1 (the test command): a compiler warning stops the build.
if [[ -n "${MYREL_WERROR:-}" ]]; then
  cmake -S "$here" -B "$build" -DMYREL_WERROR="$( [[ "$MYREL_WERROR" == 0 ]] && echo OFF || echo ON )" >/dev/null
fi
targets=()
(($#)) && targets=(--target "$@")
cmake --build "$build" -j "$jobs" "${targets[@]}"
