# Sourced by the scripts that drive Double Commander (doublecmd-test.sh,
# doublecmd-picture.sh): a private X display, a private configuration that
# registers one copy of the plug-in, and the few gestures they need. Every
# wait is bounded; only the processes started here are stopped, at exit.
#
# Before sourcing: root (the repository) and keep (where screenshots go);
# dc_program, when set, is the Double Commander to run (default: the
# machine's own). After dc_start: $work (scratch, removed at exit), $win (the
# main window).

dc_program=${dc_program:-doublecmd}
for tool in "$dc_program" Xvfb xdotool import convert compare; do
  command -v "$tool" >/dev/null || { echo "doublecmd: $tool is missing (run scripts/setup.sh)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/seedcraft.XXXXXX")
xvfb_pid="" dc_pid="" win=""
mkdir -p "$keep"

stop_started() {  # PID: asked, then made to stop
  local pid=$1 i
  [ -n "$pid" ] || return 0
  kill "$pid" 2>/dev/null || return 0
  for i in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
}
dc_cleanup() {
  stop_started "$dc_pid"
  stop_started "$xvfb_pid"
  rm -rf "$work"
}
trap dc_cleanup EXIT
# A time limit (timeout) or Ctrl+C still stops what was started here.
trap 'exit 143' TERM INT

shot() { timeout 20 import -window root "$keep/$1.png" 2>/dev/null || true; }
fail() {
  echo "doublecmd: FAILED: $*" >&2
  shot failure
  echo "doublecmd: the screen at the failure: $keep/failure.png" >&2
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

# plugin_install PLUGIN FOLDER: the plug-in as Seedcraft.wfx in FOLDER. A copy,
# not a link: the plug-in finds its templates beside its own resolved path.
plugin_install() {
  mkdir -p "$2/Templates"
  cp "$1" "$2/Seedcraft.wfx"
}

# dc_start PLUGIN_FOLDER LEFT RIGHT: the file manager with PLUGIN_FOLDER's
# Seedcraft.wfx registered (none when PLUGIN_FOLDER is empty), its panels on
# LEFT and RIGHT, in a known geometry; $dc_extra_xml, when set, goes into the
# configuration as it is.
dc_start() {
  local plugins=""
  [ -z "$1" ] ||
    plugins="<Plugins><WfxPlugins><WfxPlugin Enabled=\"True\"><Name>Seedcraft</Name><Path>$1/Seedcraft.wfx</Path></WfxPlugin></WfxPlugins></Plugins>"
  mkdir -p "$work/home" "$work/config"
  cat >"$work/config/doublecmd.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<doublecmd DCVersion="1.0.10" ConfigVersion="13">
  <Behaviours><DateTimeFormat>yy-mm-dd hh:nn</DateTimeFormat></Behaviours>
  $plugins
  ${dc_extra_xml:-}
</doublecmd>
EOF
  # -displayfd picks a free display, so runs side by side do not collide. A
  # second start (after dc_quit) uses the display of the first.
  if [ -z "$xvfb_pid" ]; then
    Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x800x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    wait_for 20 "Xvfb did not report its display" grep -q '[0-9]' "$work/display"
    export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
  fi

  # Now and then a start right after a quit shows no window at all: the one
  # we started is stopped and started once more before the test gives up.
  local attempt deadline
  for attempt in 1 2; do
    # Berlin: one hour ahead of UTC in winter, two in summer. Nothing of the
    # user's own settings (home, APPDATA) reaches the file manager or the plug-in.
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" TZ=Europe/Berlin LC_ALL=C.UTF-8 \
      USERNAME="${DC_USERNAME:-tester}" env -u APPDATA \
      "$dc_program" --config-dir="$work/config" "$2" "$3" >"$work/doublecmd.log" 2>&1 &
    dc_pid=$!
    deadline=$((SECONDS + 45))
    until dc_has_window || ((SECONDS >= deadline)); do sleep 0.2; done
    dc_has_window && break
    [ "$attempt" = 2 ] && break
    echo "doublecmd-test: Double Commander showed no window in 45s; starting it once more" >&2
    shot no-window
    stop_started "$dc_pid"
  done
  wait_for 15 "Double Commander did not show its window" dc_has_window
  win=$(dc_window)
  x windowmove "$win" 0 0
  x windowsize "$win" 1260 760
  sleep 1
}
dc_window() { x search --onlyvisible --name '^Double Commander' 2>/dev/null | head -1; }
dc_has_window() { [ -n "$(dc_window)" ]; }

# The column sets of the user guide: Double Commander's default one, and one
# for the Seedcraft file system with the plug-in's columns, the order after
# the name.
# For $dc_extra_xml.
dc_column_sets() {
  local column='<Column><Title>%s</Title><FuncString>%s</FuncString><Width>%s</Width><Align>%s</Align></Column>'
  local set='<ColumnsSet><Name>%s</Name><FileSystem>%s</FileSystem><Columns>%s</Columns></ColumnsSet>'
  local general seedcraft
  general=$(printf "$column" Name '[DC().GETFILENAMENOEXT{}]' 250 0 Ext '[DC().GETFILEEXT{}]' 50 0 \
    Size '[DC().GETFILESIZE{}]' 70 1 Date '[DC().GETFILETIME{}]' 140 1 Attr '[DC().GETFILEATTR{}]' 100 0)
  seedcraft=$(printf "$column" Name '[DC().GETFILENAMENOEXT{}]' 180 0 Order '[Plugin(Seedcraft).Order{}]' 75 1 \
    Ext '[DC().GETFILEEXT{}]' 50 0 'Name on disk' '[Plugin(Seedcraft).Name on disk{}]' 225 0 \
    Expanded '[Plugin(Seedcraft).Expanded{}]' 80 0)
  printf '<ColumnsSets>%s%s</ColumnsSets>' "$(printf "$set" Default '&lt;General&gt;' "$general")" \
    "$(printf "$set" Seedcraft Seedcraft "$seedcraft")"
}
# The focused plug-in panel shows the Seedcraft column set, chosen as a user
# does: a right click on the column headings, then the set's name, the first
# entry of the menu.
dc_use_seedcraft_columns() {
  x mousemove --window "$win" 100 183 click 3
  sleep 1
  x mousemove --window "$win" 110 214 click 1
  sleep 1
}

# Keys typed while a panel has focus go to its quick search; commands go to
# the command line at the bottom of the window, and act on the panel that had
# the focus last.
command_line() {
  x mousemove --window "$win" 600 720 click 1
  sleep 0.3
  x type --delay 20 "$1"
  x key Return
}
# A click on a panel's first row focuses that panel. The left panel of a
# plug-in has one more heading line than a normal one.
click_left_row() { x mousemove --window "$win" 300 "$((216 + 34 * $1))" click 1; sleep 0.3; }
click_right_row() { x mousemove --window "$win" 900 "$((199 + 34 * $1))" click 1; sleep 0.3; }

# dc_add_plugin LINE: types LINE (a cm_AddPlugin command) as a user does and
# confirms the options it opens with OK (Return, the dialog's default, which
# sits elsewhere in each version). Without a window manager the options open
# behind the main window: raised first.
dc_add_plugin() {
  command_line "$1"
  wait_for 20 "the options did not open after '$1'" dc_has_options
  local options
  options=$(x search --onlyvisible --name '^Options$' | head -1)
  x windowraise "$options"
  x windowmove "$options" 100 50
  sleep 1
  shot options
  x key --window "$options" Return   # OK
  wait_for 20 "OK did not close the options" dc_options_closed
  wait_for 20 "OK in the options did not save Seedcraft in doublecmd.xml" \
    grep -q '<Name>Seedcraft</Name>' "$work/config/doublecmd.xml"
  sleep 1
}
dc_options_closed() { ! dc_has_options; }
dc_has_options() { [ -n "$(x search --onlyvisible --name '^Options$' 2>/dev/null)" ]; }

# The plug-ins' root, then Seedcraft in it (found by typing its name: 1.1
# lists its own FTP plug-in too), in the focused panel.
open_plugin() {
  command_line cm_OpenVirtualFileSystemList
  sleep 1.5
  x type --delay 50 Seedcraft
  sleep 0.5
  x key Return
}

dc_quit() {
  local i
  # Under load the key is now and then lost: once more before giving up.
  for i in 1 2; do
    x key alt+x
    for _ in $(seq 75); do dc_gone && break 2; sleep 0.2; done
  done
  wait_for 15 "Double Commander did not quit" dc_gone
  dc_pid=""
}
dc_gone() { ! kill -0 "$dc_pid" 2>/dev/null; }
