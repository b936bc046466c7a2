#!/usr/bin/env bash
# The program installed as a desktop program: `cmake --install` into a prefix of its own
# puts both editions in bin/, the base folder under share/, a desktop entry per edition
# (each passing desktop-file-validate) and the icon in the hicolor theme. Started from the
# prefix under a real X server, with a fresh home folder, each edition finds its base
# folder and opens its main window; what it writes goes to $XDG_DATA_HOME, nothing under
# the prefix; no menu entry of the user's doubles the installed one.
# Usage: install_test.sh <build folder> <cmake>
set -euo pipefail
build=$(cd "$1" && pwd)
cmake=$2
for tool in Xvfb openbox xdotool xprop desktop-file-validate; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (scripts/setup.sh installs xvfb, openbox, xdotool, x11-utils and desktop-file-utils)"
    exit 77
  fi
done

work=$(mktemp -d)
pids=()
planted=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  for f in "${planted[@]}"; do rm -f "$f"; done
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  {
    echo "FAILED: $*"
    for log in "$work"/program-*.log; do
      [[ -f "$log" ]] || continue
      echo "--- $log"
      tail -50 "$log"
    done
  } >&2
  exit 1
}

# The build's base folder as test runs and a program started from the build tree leave it:
# settings, temporary and sent pages, the user's places. None of it may be installed.
# (Only files that are not there are planted, and they go again at the end.)
base="$build/myrel2"
plant() {
  local file="$base/$1"
  [[ -e "$file" ]] && return
  mkdir -p "$(dirname "$file")"
  if [[ -n "$2" ]]; then printf '%s\n' "$2" >"$file"; else : >"$file"; fi
  planted+=("$file")
}
plant Ressources/app.ini $'[Astro]\nInstalledIcon=1'
plant Ressources/FR/app.ini $'[Astro]\nInstalledIcon=1'
plant Ressources/FR/00001filetosend.htm '<html><body>page sent</body></html>'
plant Ressources/EN/00002filetosend.htm '<html><body>page sent</body></html>'
plant Ressources/FR/__TempFile__interpfile1.htm '<html><body>temporary</body></html>'
plant Ressources/FR/x_charttosend.htm '<html><body>chart sent</body></html>'
plant astro_datas/usercities.db ''
plant Ressources/FR/signets.txt 'bookmark'

prefix="$work/prefix with blank"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }

# What is installed.
for f in bin/myrelastro2 bin/myrelastro2e share/myrel2/astro_datas/myrel.db share/myrel2/Ressources/FR \
         share/myrel2/Ressources/EN share/icons/hicolor/scalable/apps/myrelastro2.svg; do
  [[ -e "$prefix/$f" ]] || fail "$f is not installed"
done
[[ -L "$prefix/share/myrel2-e" && -d "$prefix/share/myrel2-e/Ressources" ]] || fail "share/myrel2-e does not name the base folder"
if find "$prefix/share/myrel2" -iname '__tempfile*' | grep -q .; then fail "temporary pages were installed"; fi
for f in "${planted[@]}"; do
  [[ ! -e "$prefix/share/myrel2/${f#"$base"/}" ]] || fail "${f#"$base"/}, left by a run in the build tree, was installed"
done
for edition in myrelastro2 myrelastro2e; do
  entry="$prefix/share/applications/$edition.desktop"
  [[ -f "$entry" ]] || fail "no desktop entry $edition.desktop"
  desktop-file-validate "$entry" || fail "$edition.desktop does not validate"
  grep -qF "Exec=\"$prefix/bin/$edition\" %f" "$entry" || fail "$edition.desktop does not start $prefix/bin/$edition"
  grep -qx 'Icon=myrelastro2' "$entry" || fail "$edition.desktop has not the theme's icon"
done

# Everything under the prefix, with sizes and times, to be compared after the starts.
snapshot() { (cd "$prefix" && find . -printf '%p %y %s %T@\n' | sort); }
snapshot >"$work/before"

# A user who never ran the program, the build's base folder out of reach.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DATA_DIRS QT_QPA_PLATFORM MYREL_BASE_DIR
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start"
export DISPLAY=:$(head -1 "$work/display")
cat >"$work/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="F10"><action name="Close"/></keybind>
  </keyboard>
</openbox_config>
XML
openbox --config-file "$work/rc.xml" >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# Starts an edition from the prefix, waits for its main window (its title the program's
# name: a missing base folder shows an error box instead), then closes it.
run_edition() {
  local edition=$1 folder=$2 log="$work/program-$1.log" pid id="" name=""
  "$prefix/bin/$edition" >"$log" 2>&1 &
  pid=$!
  pids+=("$pid")
  for _ in $(seq 240); do
    kill -0 "$pid" 2>/dev/null || fail "$edition ended before its window showed"
    id=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | head -1 || true)
    if [[ -n "$id" ]]; then
      name=$(xdotool getwindowname "$id" 2>/dev/null || true)
      [[ "$name" == *Myrel* ]] && break
    fi
    sleep 0.5
  done
  [[ "$name" == *Myrel* ]] || fail "$edition showed no main window (\"$name\")"
  echo "$edition: window \"$name\""
  # Its settings are the user's, in the data folder of the edition.
  for _ in $(seq 60); do [[ -d "$HOME/.local/share/$folder/Ressources" ]] && break; sleep 0.5; done
  [[ -d "$HOME/.local/share/$folder/Ressources" ]] || fail "$edition wrote nothing in \$XDG_DATA_HOME/$folder"
  # The pages it writes there find their style sheets and scripts beside them.
  for _ in $(seq 60); do [[ -f "$HOME/.local/share/$folder/Ressources/FR/css/StyleZUL.css" ]] && break; sleep 0.5; done
  [[ -f "$HOME/.local/share/$folder/Ressources/FR/css/StyleZUL.css" && -f "$HOME/.local/share/$folder/Ressources/EN/js/chartpage.js" ]] ||
    fail "$edition's pages in \$XDG_DATA_HOME/$folder have no style sheets or scripts beside them"
  xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
  xdotool key F10
  for _ in $(seq 120); do
    if ! kill -0 "$pid" 2>/dev/null; then
      local status=0
      wait "$pid" || status=$?
      ((status == 0)) || fail "$edition ended with status $status when its window was closed"
      return
    fi
    sleep 0.5
  done
  fail "$edition did not end when its window was closed"
}

run_edition myrelastro2 myrel2
run_edition myrelastro2e myrel2-e

snapshot >"$work/after"
diff "$work/before" "$work/after" >"$work/diff" || { cat "$work/diff"; fail "the program wrote under the prefix"; }
# The installed entries are the menu's: the user has none of their own, and the choice is kept.
for edition in myrelastro2 myrelastro2e; do
  [[ ! -e "$HOME/.local/share/applications/$edition.desktop" ]] || fail "a user menu entry doubles the installed $edition.desktop"
done
for folder in myrel2 myrel2-e; do
  grep -q '^InstalledIcon=1' "$HOME/.local/share/$folder/Ressources/app.ini" || fail "InstalledIcon was not written in $folder"
done
echo "PASSED"
