#!/usr/bin/env bash
# The first window a new user meets, under a real X server (1600x1000) and a window
# manager: started with a fresh home folder and a base folder of its own, the program
# opens its main window filling the screen (at least 1440x900); resized to 1000x700 and
# closed, it comes back at 1000x700 at the next start; a place saved on a screen that
# is gone gives a window filling the screen again. At its first start the program, run from
# where no installed entry names it, adds its entry to the user's menu, once.
# Usage: first_window_test.sh <program> <build base folder>
set -euo pipefail
program=$(realpath "$1")
build_base=$(cd "$2" && pwd)
for tool in Xvfb openbox xdotool xprop; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup.sh installs xvfb, openbox, xdotool and x11-utils)"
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

# A user who never ran the program: own home, runtime folder and base folder (the
# build's database linked, its language folders copied).
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME QT_QPA_PLATFORM
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/base"
chmod 700 "$XDG_RUNTIME_DIR"
ln -s "$build_base/astro_datas" "$work/base/astro_datas"
# Tests running beside this one write and remove their temporary pages in the build's
# base folder while it is copied: a file that vanishes is no loss.
cp -r "$build_base/Ressources" "$work/base/Ressources" 2>/dev/null || true
[[ -d "$work/base/Ressources/FR" && -d "$work/base/Ressources/EN" ]] || { echo "FAILED: no language folders in $build_base"; exit 1; }
find "$work/base/Ressources" -iname '__tempfile*' -delete
# What a program run from the build tree wrote there is no new user's: no settings (an
# InstalledIcon=1 left by a run would keep the first start from adding its menu entry),
# no open charts, bookmarks or pages it left.
find "$work/base/Ressources" \( -name app.ini -o -name Vuzeri.ini -o -name opencharts.cfg -o -name tabmenu.htm \
  -o -name brs.ini -o -name signets.txt -o -name '*filetosend*' \) -delete
export MYREL_BASE_DIR=$work/base
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"

# A display of our own: the server picks a free number and writes it once it listens.
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || { echo "FAILED: Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -1 "$work/display")
# The window manager with two keys of the test's own: "unmaximize and size 1000x700"
# and "close the window", as a user does with the mouse.
cat >"$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="F9"><action name="Unmaximize"/></keybind>
    <keybind key="F10"><action name="Close"/></keybind>
  </keyboard>
</openbox_config>
XML
openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
pids+=($!)
# The window manager is there once it names itself on the root window.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

fail() {
  {
    echo "FAILED: $*"
    echo "--- program output"
    cat "$work/program.log" 2>/dev/null || true
  } >&2
  exit 1
}

program_pid=
start_program() {
  "$program" >"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}

# The main window of the program, once it is shown and has taken its place (its size
# the same twice half a second apart): prints "id width height".
main_window() {
  local id="" geometry="" previous=""
  for _ in $(seq 240); do
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended"
    if [[ -z "$id" ]]; then
      id=$(xdotool search --onlyvisible --pid "$program_pid" 2>/dev/null | head -1 || true)
    fi
    if [[ -n "$id" ]]; then
      geometry=$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ' || true)
      if [[ -n "$geometry" && "$geometry" == "$previous" ]]; then
        eval "$geometry"
        echo "$id $WIDTH $HEIGHT"
        return
      fi
      previous=$geometry
    fi
    sleep 0.5
  done
  fail "no window of the program after two minutes"
}

stop_program() {
  local id=$1
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  xdotool key F10
  for _ in $(seq 120); do
    if ! kill -0 "$program_pid" 2>/dev/null; then
      local status=0
      wait "$program_pid" || status=$?
      ((status == 0)) || fail "the program ended with status $status when its window was closed"
      return
    fi
    sleep 0.5
  done
  fail "the program did not end when its window was closed"
}

# First start: the window fills the screen.
start_program
shown=$(main_window)
read -r id width height <<<"$shown"
echo "first start: ${width}x${height}"
((width >= 1440 && height >= 900)) || fail "the first window is ${width}x${height}, not at least 1440x900"
entry="$HOME/.local/share/applications/$(basename "$program").desktop"
[[ -f "$entry" ]] || fail "no menu entry of the user's after the first start"
# The program runs here on a base folder named by MYREL_BASE_DIR: the entry names it too,
# since the menu starts the program without the shell that set it.
grep -qxF "Exec=env MYREL_BASE_DIR=$MYREL_BASE_DIR $program %f" "$entry" ||
  fail "the menu entry does not start $program on $MYREL_BASE_DIR: $(grep '^Exec=' "$entry")"
if command -v desktop-file-validate >/dev/null 2>&1; then desktop-file-validate "$entry" || fail "the menu entry does not validate"; fi
entry_time=$(stat -c %Y "$entry")

# The user makes it smaller, then closes it.
xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
xdotool key F9
xdotool windowsize --sync "$id" 1000 700 || true
shown=$(main_window)
read -r id width height <<<"$shown"
[[ "$width" == 1000 && "$height" == 700 ]] || fail "the window could not be sized to 1000x700 (${width}x${height})"
stop_program "$id"

# Next start, from the menu entry as the desktop runs it (without this shell's
# MYREL_BASE_DIR): the same base folder, so the size the user left.
start_from_entry() {
  local exec
  exec=$(sed -n 's/^Exec=//p' "$entry")
  exec=${exec% %f}
  eval "set -- $exec"
  env -u MYREL_BASE_DIR "$@" >"$work/program.log" 2>&1 &
  program_pid=$!
  pids+=("$program_pid")
}
start_from_entry
shown=$(main_window)
read -r id width height <<<"$shown"
echo "second start: ${width}x${height}"
[[ "$width" == 1000 && "$height" == 700 ]] || fail "the window came back at ${width}x${height}, not 1000x700"
[[ $(stat -c %Y "$entry") == "$entry_time" ]] || fail "the menu entry was written again"
stop_program "$id"

# A place saved on a screen that is gone (far right of this one): as a first start.
settings=$(grep -rl '^MainWindowLeft=' "$MYREL_BASE_DIR/Ressources/FR" | head -1)
[[ -n "$settings" ]] || fail "no saved window place in the base folder"
sed -i 's/^MainWindowLeft=.*/MainWindowLeft=4000/; s/^MainWindowTop=.*/MainWindowTop=100/;
        s/^MainWindowRight=.*/MainWindowRight=5000/; s/^MainWindowBottom=.*/MainWindowBottom=800/' "$settings"
start_program
shown=$(main_window)
read -r id width height <<<"$shown"
echo "start on a screen that is gone: ${width}x${height}"
((width >= 1440 && height >= 900)) || fail "the window is ${width}x${height}, not at least 1440x900"
stop_program "$id"
echo "PASSED"
