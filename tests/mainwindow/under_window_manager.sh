#!/usr/bin/env bash
# Runs the window tests whose geometry matters (gtest filter "UnderWindowManager.*") on a
# real X server of 1600x1000 with a window manager, as a user's desktop shows them: the
# main window maximized (1600x979 inside its frame), the help window, a menu's hints.
# Usage: under_window_manager.sh <mainwindow_tests program>
set -euo pipefail
program=$(realpath "$1")
for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup.sh installs xvfb, openbox and x11-utils)"
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
# A busy machine (two cores, tests beside this one) can take many seconds to start them.
for _ in $(seq 600); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "FAILED: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
managed=0
for _ in $(seq 600); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then managed=1; break; fi
  sleep 0.1
done
[[ $managed -eq 1 ]] || { echo "FAILED: openbox did not start"; cat "$work/openbox.log"; exit 1; }

export QT_QPA_PLATFORM=xcb MYREL_UNDER_WINDOW_MANAGER=1
"$program" --gtest_filter='UnderWindowManager.*'
