#!/usr/bin/env bash
# Sets up, builds and runs every test, headless.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
MYREL_WERROR=1 "$here/scripts/build.sh"
build="${MYREL_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build"
# One test more than the cores: the suites spend much of their time waiting on their pages,
# and on two cores three at once end the suite in about three quarters of the time.
ctest --output-on-failure -j "${MYREL_TEST_JOBS:-$(( $(nproc) + 1 ))}" --timeout 900
