#!/usr/bin/env bash
# The native plug-in in a real file manager: starts Double Commander on a
# private X display with a private configuration that registers a fresh copy
# of the plug-in, opens the plug-in's folder, compares its rows with the same
# files in a normal panel (times under a zone other than UTC, and modes), then
# copies the whole folder out and checks the created files' names and texts.
#
#   bash scripts/doublecmd-test.sh [PLUGIN.so]
#
# Without an argument it builds the native release plug-in first. It stops
# only the processes it started and bounds every wait. On failure the last
# screenshot is kept in build/doublecmd-test/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

for tool in doublecmd Xvfb xdotool import compare; do
  command -v "$tool" >/dev/null || { echo "doublecmd-test: $tool is missing (run scripts/setup.sh)" >&2; exit 1; }
done

plugin=${1:-}
if [ -z "$plugin" ]; then
  echo "doublecmd-test: building the native release plug-in"
  log=$(mktemp)
  if ! { cmake --preset native-release && cmake --build --preset native-release -j 2 --target Seedcraft; } >"$log" 2>&1; then
    tail -30 "$log"; rm -f "$log"; exit 1
  fi
  rm -f "$log"
  plugin=build/native-release/Seedcraft.so
fi
[ -f "$plugin" ] || { echo "doublecmd-test: no plug-in at $plugin" >&2; exit 1; }

keep="$root/build/doublecmd-test"
mkdir -p "$keep"
work=$(mktemp -d)
xvfb_pid="" dc_pid=""
started=$(date +%s)

stop() {  # PID: ask, then insist; only processes this script started
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}
cleanup() {
  stop "$dc_pid"
  stop "$xvfb_pid"
  rm -rf "$work"
}
trap cleanup EXIT

shot() { timeout 20 import -window root "$keep/$1.png" 2>/dev/null || true; }
fail() {
  echo "doublecmd-test: FAILED: $*" >&2
  shot failure
  echo "doublecmd-test: screen at the failure: $keep/failure.png" >&2
  exit 1
}
# wait_for SECONDS WHAT COMMAND...: polls COMMAND until it succeeds.
wait_for() {
  local seconds=$1 what=$2; shift 2
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || fail "$what (waited ${seconds}s)"
    sleep 0.2
  done
}
x() { timeout 10 xdotool "$@"; }

# ---- A private installation -------------------------------------------------
install_dir="$work/plugin" templates="$work/plugin/Templates" out="$work/out"
mkdir -p "$templates/Projects" "$out" "$work/home" "$work/config"
# Copied, not linked: the plug-in finds its templates beside its own resolved path.
cp "$plugin" "$install_dir/Seedcraft.wfx"
cat >"$install_dir/Seedcraft.ini" <<'EOF'
[FileContents]
ReplaceContentVariables=.md
EOF
printf 'Written on $YYYY-$MM-$DD by %%USERNAME%%.\n' >"$templates/Note \$YYYY-\$MM-\$DD.md"
printf 'Plan for $PARENT_FOLDER_NAME, $YYYY.\n' >"$templates/Projects/Plan \$YYYY.md"
printf 'summer\n' >"$templates/Summer.txt"
printf 'winter\n' >"$templates/Winter.txt"
touch -d '2024-07-01 12:00:00 UTC' "$templates/Summer.txt"
touch -d '2024-12-01 12:00:00 UTC' "$templates/Winter.txt"
chmod 640 "$templates/Summer.txt"
chmod 604 "$templates/Winter.txt"

cat >"$work/config/doublecmd.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<doublecmd DCVersion="1.0.10" ConfigVersion="13">
  <Behaviours><DateTimeFormat>yy-mm-dd hh:nn</DateTimeFormat></Behaviours>
  <Plugins><WfxPlugins><WfxPlugin Enabled="True"><Name>Seedcraft</Name><Path>$install_dir/Seedcraft.wfx</Path></WfxPlugin></WfxPlugins></Plugins>
</doublecmd>
EOF

# ---- A private display and the file manager ------------------------------------
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
wait_for 20 "Xvfb did not report its display" grep -q '[0-9]' "$work/display"
export DISPLAY=":$(tr -dc 0-9 <"$work/display")"

# Berlin: one hour ahead of UTC in winter, two in summer.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TZ=Europe/Berlin USERNAME=tester LC_ALL=C.UTF-8 \
  env -u APPDATA doublecmd --config-dir="$work/config" "$out" "$templates" >"$work/doublecmd.log" 2>&1 &
dc_pid=$!
window() { x search --onlyvisible --name '^Double Commander' 2>/dev/null | head -1; }
has_window() { [ -n "$(window)" ]; }
wait_for 60 "Double Commander did not show its window" has_window
win=$(window)
# A known geometry: the clicks and the rows compared below depend on it.
x windowmove "$win" 0 0
x windowsize "$win" 1260 760
sleep 1

# Keys typed while a panel has focus go to its quick search: commands go to
# the command line at the bottom of the window.
command_line() {
  x mousemove --window "$win" 600 720 click 1
  sleep 0.3
  x type --delay 20 "$1"
  x key Return
}
command_line cm_OpenVirtualFileSystemList
sleep 1
x key Down Return   # the only plug-in: Seedcraft

# ---- The folder, read from the screen -----------------------------------------
# The plug-in's panel is on the left, the templates folder in a normal panel on
# the right. A row of the right panel must appear in the left one pixel for
# pixel: the same name, size, time and mode.
row_matches() {  # NAME_INDEX: the row of the right panel (0 = "..") found on the left
  local y=$((183 + 34 * $1))
  shot screen
  convert "$keep/screen.png" -crop "560x30+640+$y" +repage "$work/row.png"
  convert "$keep/screen.png" -crop "600x520+0+180" +repage "$work/left.png"
  compare -metric AE -subimage-search "$work/left.png" "$work/row.png" null: >/dev/null 2>"$work/ae" || true
  [ "$(cut -d' ' -f1 <"$work/ae")" = 0 ]
}
# Right panel, by name: .., [Projects], Note..., Summer.txt, Winter.txt.
wait_for 30 "the plug-in's folder is empty, or its Summer.txt row differs from the normal panel's" row_matches 3
row_matches 4 || fail "the Winter.txt row of the plug-in's folder differs from the normal panel's"
echo "doublecmd-test: the plug-in's rows show the same times and modes as a normal panel"

# ---- Copying the whole folder out -------------------------------------------------
# A click on a row focuses its panel; the command line acts on that panel.
x mousemove --window "$win" 900 199 click 1
command_line "cd $out"
sleep 1
x mousemove --window "$win" 300 216 click 1
sleep 0.5
x key KP_Multiply              # invert the selection: everything
x key F5
sleep 1
x key Return                   # the copy dialog's default: start

before=$(date +%Y-%m-%d)
note_done() { compgen -G "$out/Note *.md" >/dev/null && [ -f "$out/Projects/Plan $(date +%Y).md" ]; }
wait_for 30 "the copy created nothing: is the plug-in's folder empty?" note_done
sleep 1
after=$(date +%Y-%m-%d)
note=$(cd "$out" && ls Note\ *.md)
case "$note" in
  "Note $before.md"|"Note $after.md") ;;
  *) fail "created '$note', expected 'Note $before.md'" ;;
esac
text=$(cat "$out/$note")
[ "$text" = "Written on ${note:5:10} by tester." ] || fail "'$note' holds '$text'"
plan=$(cat "$out/Projects/Plan $(date +%Y).md")
[ "$plan" = "Plan for Projects, $(date +%Y)." ] || fail "the plan holds '$plan'"
[ "$(cat "$out/Summer.txt")" = summer ] && [ "$(cat "$out/Winter.txt")" = winter ] || fail "plain copies differ"
echo "doublecmd-test: copied out: $(cd "$out" && find . -type f | sed 's|^\./||' | sort | paste -sd, -)"

x key alt+x
quit() { ! kill -0 "$dc_pid" 2>/dev/null; }
wait_for 15 "Double Commander did not quit" quit
dc_pid=""
echo "doublecmd-test: passed in $(($(date +%s) - started))s"
