#!/usr/bin/env bash
# Sets up, builds and runs every test, headless.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build="${MYREL_BUILD_DIR:-$here/build}"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
cd "$build"
ctest --output-on-failure -j "${MYREL_JOBS:-$(nproc)}" --timeout 900
