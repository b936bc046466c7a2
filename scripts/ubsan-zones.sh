#!/usr/bin/env bash
# The zone-rule reader under the undefined-behaviour sanitizer: builds the atlas
# tests in build-ubsan/ with -fsanitize=undefined (any report stops the run) and
# runs the zone tests, the fuzz target among them with many more rounds.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MYREL_UBSAN_BUILD_DIR:-$here/build-ubsan}"
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    "-DCMAKE_CXX_FLAGS=-fsanitize=undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
fi
cmake --build "$build" -j "${MYREL_JOBS:-$(nproc)}" --target atlas_tests
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export MYREL_BASE_DIR="$build/myrel2" MYREL_SOURCE_DIR="$here"
MYREL_FUZZ_ROUNDS="${MYREL_FUZZ_ROUNDS:-20000}" "$build/tests/atlas/atlas_tests" --gtest_filter='Tz*'
