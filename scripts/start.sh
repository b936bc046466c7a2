#!/usr/bin/env bash
# Sets up, builds the program and what it needs at run time (not the tests), and starts
# it (English edition with --english). Under sudo the set-up runs as root, the build and
# the program as the user who called sudo.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [[ $(id -u) -eq 0 && -n "${SUDO_USER:-}" && "${SUDO_USER}" != root ]]; then
  "$here/scripts/setup.sh"
  # The user's own session: display, runtime folder (the running program's socket) and
  # the variables of these scripts; nothing else of root's goes over.
  pass=(HOME="$(getent passwd "$SUDO_USER" | cut -d: -f6)")
  for v in LANG LC_ALL DISPLAY XAUTHORITY WAYLAND_DISPLAY QT_QPA_PLATFORM MYREL_JOBS MYREL_BUILD_DIR MYREL_BASE_DIR; do
    if [[ -n "${!v:-}" ]]; then pass+=("$v=${!v}"); fi
  done
  runtime="/run/user/$(id -u "$SUDO_USER")"
  if [[ -d "$runtime" && "$(stat -c %U "$runtime")" == "$SUDO_USER" ]]; then pass+=("XDG_RUNTIME_DIR=$runtime"); fi
  exec sudo -u "$SUDO_USER" env -i PATH="$PATH" "${pass[@]}" MYREL_SKIP_SETUP=1 bash "$here/scripts/start.sh" "$@"
fi

[[ -n "${MYREL_SKIP_SETUP:-}" ]] || "$here/scripts/setup.sh"
"$here/scripts/build.sh" myrel_program
build="${MYREL_BUILD_DIR:-$here/build}"
exe=myrelastro2
if [[ "${1:-}" == "--english" ]]; then exe=myrelastro2e; shift; fi
# The build tree's base folder (database, language folders) unless another is set.
export MYREL_BASE_DIR="${MYREL_BASE_DIR:-$build/myrel2}"
# The browser engine refuses to run as root inside its sandbox.
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
exec "$build/mainwindow/$exe" "$@"
