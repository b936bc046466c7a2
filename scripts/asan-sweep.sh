#!/usr/bin/env bash
# Runs the chart sweep (every step of the chart computation from -3000 to +5000, every
# latitude band and house system) and the Jet reader's fuzz test (damaged and mutated Jet
# files read by the reader program) under AddressSanitizer and UndefinedBehaviorSanitizer,
# in a build folder of its own (build-asan/). Any out-of-bounds access, use after free,
# negative index, NaN turned into an integer or other undefined behaviour stops the run.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${MYREL_ASAN_BUILD_DIR:-$here/build-asan}"
jobs="${MYREL_JOBS:-$(nproc)}"
export CCACHE_BASEDIR="$here" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
# Leaks of the process-wide Qt and ephemeris objects at exit are not what this looks for.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

"$here/scripts/setup.sh"
sanitize="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$sanitize -fno-omit-frame-pointer" -DCMAKE_C_FLAGS="$sanitize -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitize"
fi
# The test program and the data it reads (texts, orb sets, stars, configurations).
cmake --build "$build" -j "$jobs" --target chart_tests myrel_database myrel_resources orb_files fixstars_cat \
  myrel_default_configurations
export QT_QPA_PLATFORM=offscreen MYREL_BASE_DIR="$build/myrel2" MYREL_SOURCE_DIR="$here"
"$build/tests/chart/chart_tests" --gtest_filter='ChartSweep.*'

# The Jet reader is a program of its own, which the program runs on each file: a report
# there ends only the reader, and the program takes that as a damaged file. So the fuzz test
# runs the reader through a wrapper that keeps its error output (libmdb's warnings and any
# report), and a report found there fails the run.
cmake --build "$build" -j "$jobs" --target platform_tests myrel-jet-reader
reports="$build/jet-reports"
rm -rf "$reports"
mkdir -p "$reports"
printf '#!/bin/sh\nexec "%s" "$@" 2>>"%s/reader.$$"\n' "$build/platform/myrel-jet-reader" "$reports" > "$build/jet-reader-kept.sh"
chmod +x "$build/jet-reader-kept.sh"
MYREL_JET_READER="$build/jet-reader-kept.sh" MYREL_FUZZ_ROUNDS="${MYREL_FUZZ_ROUNDS:-3000}" \
  "$build/tests/platform/platform_tests" --gtest_filter='MdbFuzz.*'
found=$(grep -l -E 'ERROR: AddressSanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer' "$reports"/reader.* \
  2>/dev/null || true)
if [[ -n "$found" ]]; then
  for report in $found; do
    cat "$report"
    break
  done
  echo "sanitizer reports in $(echo "$found" | wc -l) of the Jet reader's runs (the first above)" >&2
  exit 1
fi
