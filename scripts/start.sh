#!/usr/bin/env bash
# Sets up, builds and starts the workstation (English edition with --english).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
build="${MYREL_BUILD_DIR:-$here/build}"
exe=myrelastro2
if [[ "${1:-}" == "--english" ]]; then exe=myrelastro2e; shift; fi
# The build tree's base folder (database, language folders) unless another is set.
export MYREL_BASE_DIR="${MYREL_BASE_DIR:-$build/myrel2}"
exec "$build/mainwindow/$exe" "$@"
