#!/usr/bin/env bash
# Names in a real file manager: templates whose names on disk are not UTF-8,
# and dot-files, copied out of the plug-in's folder in Double Commander. The
# logging shim of the call-log tools sits between the host and the plug-in, so
# the names the host hands back to FsGetFileW are on record; the check is that
# they are the very units the listing gave, and that each file is created
# under its template's own bytes.
#
#   bash scripts/doublecmd-names.sh PLUGIN.so SHIM_SOURCE_DIR
#
# It stops only the processes it started and bounds every wait.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
plugin=$(realpath "$1") shim_dir=$2
keep="$root/build/doublecmd-names"
source scripts/doublecmd-session.sh
started=$SECONDS

# ---- The shim as Seedcraft.wfx, the plug-in beside it ------------------------
install_dir="$work/plugin" templates="$work/plugin/Templates" out="$work/out"
mkdir -p "$templates" "$out"
gcc -shared -fPIC -O1 -o "$install_dir/Seedcraft.wfx" "$shim_dir/shim.c" -ldl -lpthread
cp "$plugin" "$install_dir/Seedcraft.so"
export SHIM_LOG="$keep/calls.log"
rm -f "$SHIM_LOG"

# Latin-1 with a variable, a cut sequence, 0xFF, an overlong '/', and dot-files.
printf 'latin\n' >"$templates/Caf"$'\xe9'" %USERNAME%.txt"
printf 'cut\n' >"$templates/cut "$'\xe2\x82'".txt"
printf 'ff\n' >"$templates/"$'\xff'".txt"
printf 'overlong\n' >"$templates/over"$'\xc0\xaf'"long.txt"
printf 'ignore\n' >"$templates/01 .gitignore"
printf 'env\n' >"$templates/.env"

dc_start "$install_dir" "$out" "$out"
# Double Commander hides names that begin with a dot until asked to show them.
command_line cm_ShowSysFiles
sleep 1
open_plugin
sleep 2
shot names

# ---- Copying the whole folder out -------------------------------------------------
click_left_row 0
x key KP_Multiply              # invert the selection: everything
x key F5
sleep 1
x key Return                   # the copy dialog's default: start

expected=("Caf"$'\xe9'" tester.txt" "cut "$'\xe2\x82'".txt" $'\xff'".txt" "over"$'\xc0\xaf'"long.txt" .gitignore .env)
all_there() { local f; for f in "${expected[@]}"; do [ -f "$out/$f" ] || return 1; done; }
wait_for 30 "not every file was created under its own bytes: $(ls -b "$out" | paste -sd' ' -)" all_there
[ "$(cat "$out/Caf"$'\xe9'" tester.txt")" = latin ] && [ "$(cat "$out/"$'\xff'".txt")" = ff ] &&
  [ "$(cat "$out/.gitignore")" = ignore ] || fail "the created files do not hold their templates' texts"
echo "doublecmd-names: created $(ls -A -b "$out" | paste -sd' ' -)"

# The held byte E9 is U+EFE9, EE BF A9 in the shim's UTF-8 log: the host gave
# it back as it was listed.
held=$'\xee\xbf\xa9'
grep -aq "record: .* name=\"Caf$held tester.txt\"" "$SHIM_LOG" ||
  fail "the listing did not hand out the held byte"
grep -a "FsGetFileW(remote=" "$SHIM_LOG" | grep -aq "remote=\"/Caf$held tester.txt\", local=\"[^\"]*/Caf$held tester.txt\"" ||
  fail "FsGetFileW did not get the held byte back unchanged"
grep -a "FsGetFileW(remote=" "$SHIM_LOG" | sed 's/, flags.*//' >"$keep/get-file-calls.txt"
echo "doublecmd-names: FsGetFileW got back the listed units (calls in $keep/get-file-calls.txt)"

dc_quit
echo "doublecmd-names: passed in $((SECONDS - started))s"
