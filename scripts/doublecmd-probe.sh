#!/usr/bin/env bash
# Measures which content-field functions Double Commander calls of a
# file-system plug-in, and when: registers scripts/doublecmd-probe's stand-in
# (which passes everything else on to the real plug-in) in a private Double
# Commander, opens the plug-in's folder, then the custom-columns options for
# it, and prints what was called. Screens go to build/doublecmd-probe/.
#
#   bash scripts/doublecmd-probe.sh [PLUGIN.so]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

plugin=${1:-}
if [ -z "$plugin" ]; then
  cmake --preset native-release >/dev/null
  cmake --build --preset native-release -j 2 --target Seedcraft >/dev/null
  plugin=build/native-release/Seedcraft.so
fi
keep="$root/build/doublecmd-probe"
source scripts/doublecmd-session.sh

install_dir="$work/plugin" out="$work/out"
mkdir -p "$install_dir/Templates" "$out"
cp "$plugin" "$install_dir/Seedcraft.real.wfx"
c++ -std=c++20 -O1 -shared -fPIC -I src -o "$install_dir/Seedcraft.wfx" scripts/doublecmd-probe/content_probe.cpp -ldl
cp -R samples/Templates/. "$install_dir/Templates/"
export SEEDCRAFT_PROBE_LOG="$keep/calls.log"
rm -f "$SEEDCRAFT_PROBE_LOG"

step() { echo "---- $*" >>"$SEEDCRAFT_PROBE_LOG"; echo "doublecmd-probe: $*"; }
column() { printf '<Column><Title>%s</Title><FuncString>%s</FuncString><Width>%s</Width><Align>0</Align></Column>' "$@"; }
dc_extra_xml="<ColumnsSets><ColumnsSet><Name>Seedcraft order</Name><FileSystem>Seedcraft</FileSystem><Columns>\
$(column Name '[DC().GETFILENAMENOEXT{}]' 200)$(column Ext '[DC().GETFILEEXT{}]' 50)\
$(column Order '[Plugin(Seedcraft).Order{}]' 60)$(column Disk '[Plugin(Seedcraft).Name on disk{}]' 200)\
$(column Exp '[Plugin(Seedcraft).Expanded{}]' 60)</Columns></ColumnsSet></ColumnsSets>"
step "start"
dc_start "$install_dir" "$out" "$out"
step "open the plug-in's folder"
open_plugin
sleep 4
shot folder
step "sort by the Order column"
x mousemove --window "$win" 230 183 click 1
sleep 3
shot sorted
step "the custom columns options"
# A command typed while the plug-in's panel has the focus goes to the plug-in.
click_right_row 0
command_line "cm_Options TfrmOptionsCustomColumns"
wait_for 20 "the options did not open" dc_has_options
options=$(x search --onlyvisible --name '^Options$' | head -1)
x windowraise "$options"
x windowmove "$options" 0 0
x windowsize "$options" 1200 760
sleep 3
shot columns
x mousemove --window "$options" 345 44 click 1    # the file system list
sleep 1
shot file-systems
x key Escape
sleep 0.5
x mousemove --window "$options" 930 737 click 1   # OK
sleep 2
step "quit"
dc_quit
step "done"
cat "$SEEDCRAFT_PROBE_LOG"
cp "$work/config/doublecmd.xml" "$keep/"
