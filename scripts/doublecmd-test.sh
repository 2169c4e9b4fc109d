#!/usr/bin/env bash
# The native plug-in in a real file manager, Double Commander 1.0 (the
# machine's own) or 1.1 (unpacked by scripts/setup-doublecmd11.sh), on a
# private X display with a private configuration, set up as the user guide
# tells a new user of that version:
# - 1.0: "seedcraft init" in a fresh home, then the cm_AddPlugin line it
#   prints, typed into Double Commander and confirmed with OK;
# - 1.1: cm_AddPlugin with the plug-in archive (a zip with pluginst.inf at
#   its root), confirmed with OK, then the installed seedcraft's "init".
# Then it opens the plug-in's folder; on 1.0 compares its rows with the same
# files in a normal panel (times under a zone other than UTC, and modes); on
# 1.1 the folder shows the plug-in's own columns without any setup, and
# installing the archive again keeps the user's settings. It
# copies the whole folder out and checks the created files' names and texts,
# replaces a file after the host's question, answers a question in the text
# and one in the name (the file takes the answer's name), cancels one
# (nothing is made), and sorts by the Order column (the listing's order).
#
#   bash scripts/doublecmd-test.sh [--host 1.0|1.1] [PLUGIN.so SEEDCRAFT]
#
# Without PLUGIN.so and SEEDCRAFT it builds the native release plug-in and
# seedcraft first. It stops only the processes it started and bounds every
# wait. On failure the screen is kept in build/doublecmd-test/<host>/failure.png.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

host=1.0
if [ "${1:-}" = --host ]; then host=${2:-}; shift 2; fi
case "$host" in
  1.0) dc_program=doublecmd ;;
  1.1)
    source scripts/doublecmd11-env.sh
    dc_program=$SEEDCRAFT_DOUBLECMD11
    [ -x "$dc_program" ] || { echo "doublecmd-test: no Double Commander 1.1 at $dc_program (run scripts/setup-doublecmd11.sh)" >&2; exit 1; }
    ;;
  *) echo "doublecmd-test: --host takes 1.0 or 1.1, not '$host'" >&2; exit 2 ;;
esac

plugin=${1:-} seedcraft=${2:-}
if [ -z "$plugin" ]; then
  echo "doublecmd-test: building the native release plug-in and seedcraft"
  log=$(mktemp)
  if ! { cmake --preset native-release && cmake --build --preset native-release -j 2 --target Seedcraft seedcraft; } >"$log" 2>&1; then
    tail -30 "$log"; rm -f "$log"; exit 1
  fi
  rm -f "$log"
  plugin=build/native-release/Seedcraft.so seedcraft=build/native-release/seedcraft
fi
[ -f "$plugin" ] || { echo "doublecmd-test: no plug-in at $plugin" >&2; exit 1; }
[ -x "$seedcraft" ] || { echo "doublecmd-test: no seedcraft at '$seedcraft' (give both PLUGIN.so and SEEDCRAFT)" >&2; exit 1; }

keep="$root/build/doublecmd-test/$host"
source scripts/doublecmd-session.sh
started=$SECONDS
say() { echo "doublecmd-test $host: $* ($((SECONDS - started))s)"; }
# The plug-in asks nothing for copies below the temporary folder (the host's
# previews); the session's own folder is below it, so the file manager gets
# a temporary folder of its own inside the session.
mkdir -p "$work/tmp"
export TMPDIR="$work/tmp"

# ---- What the user installs: the plug-in, seedcraft, settings, samples -------
# The installation's samples are this test's templates; init copies them into
# the user's ~/Templates, which the plug-in then shows.
stage="$work/stage" out="$work/out" home="$work/home" templates="$work/home/Templates"
mkdir -p "$stage/Templates/Projects" "$out" "$home"
cp "$plugin" "$stage/Seedcraft.wfx"
cp "$seedcraft" "$stage/seedcraft"
cp packaging/pluginst.inf "$stage/"
printf '[Templates]\nTemplatesPath=\n[FileContents]\nReplaceContentVariables=.md\n' >"$stage/Seedcraft.default.ini"
printf 'Written on $YYYY-$MM-$DD by %%USERNAME%%.\n' >"$stage/Templates/Note \$YYYY-\$MM-\$DD.md"
printf 'Plan for $PARENT_FOLDER_NAME, $YYYY.\n' >"$stage/Templates/Projects/Plan \$YYYY.md"
printf 'summer\n' >"$stage/Templates/Summer.txt"
printf 'winter\n' >"$stage/Templates/Winter.txt"
as_user() { HOME="$home" XDG_CONFIG_HOME="$home/.config" env -u APPDATA "$@"; }

# Nothing registered: the plug-in is added the way the guide says.
if [ "$host" = 1.0 ]; then
  install_dir="$work/Seedcraft"
  cp -R "$stage" "$install_dir"
  as_user "$install_dir/seedcraft" init >"$work/init.txt" 2>&1 || fail "seedcraft init failed: $(cat "$work/init.txt")"
  add_line=$(sed -n 's/^  \(cm_AddPlugin file=.*\)$/\1/p' "$work/init.txt")
  [ -n "$add_line" ] || fail "seedcraft init printed no cm_AddPlugin line: $(cat "$work/init.txt")"
  dc_start "" "$out" "$out"
  dc_add_plugin "$add_line"
else
  archive="$work/Seedcraft-linux-x86_64.zip"
  bash scripts/make-zip.sh "$stage" "$archive" "$(date +%s)"
  add_line="cm_AddPlugin $archive"
  dc_start "" "$out" "$out"
  dc_add_plugin "$add_line"
  install_dir="$home/.local/share/doublecmd/plugins/wfx/seedcraft"
  [ -f "$install_dir/Seedcraft.wfx" ] || fail "the archive was not installed into $install_dir"
  as_user "$install_dir/seedcraft" init >"$work/init.txt" 2>&1 || fail "seedcraft init failed: $(cat "$work/init.txt")"
fi
grep -q '^Copied 4 sample templates' "$work/init.txt" || fail "seedcraft init said: $(cat "$work/init.txt")"
say "registered with '$add_line'"
touch -d '2024-07-01 12:00:00 UTC' "$templates/Summer.txt"
touch -d '2024-12-01 12:00:00 UTC' "$templates/Winter.txt"
chmod 640 "$templates/Summer.txt"
chmod 604 "$templates/Winter.txt"

# The templates in a normal panel on the right, the plug-in's folder on the left.
click_right_row 0
command_line "cd $templates"
sleep 1
click_left_row 0
open_plugin

# ---- The folder, read from the screen -----------------------------------------
# 1.0 shows its usual columns: a row of the right panel must appear in the
# left one pixel for pixel, the same name, size, time and mode (an empty
# folder has no such row). 1.1 builds a column set of the plug-in's fields
# by itself, which doublecmd.xml keeps; that the Order column is on screen
# is what the sorting below checks.
row_matches() {  # INDEX: the row of the right panel (0 is "..")
  shot screen
  convert "$keep/screen.png" -crop "560x30+640+$((183 + 34 * $1))" +repage "$work/row.png"
  convert "$keep/screen.png" -crop "600x520+0+180" +repage "$work/left.png"
  compare -metric AE -subimage-search "$work/left.png" "$work/row.png" null: >/dev/null 2>"$work/ae" || true
  [ "$(cut -d' ' -f1 <"$work/ae")" = 0 ]
}
if [ "$host" = 1.0 ]; then
  # The right panel, by name: .., [Projects], Note..., Summer.txt, Winter.txt.
  wait_for 30 "the plug-in's folder is empty, or its Summer.txt row differs from the normal panel's" row_matches 3
  row_matches 4 || fail "the Winter.txt row of the plug-in's folder differs from the normal panel's"
  say "the plug-in's rows show the same times and modes as a normal panel"
else
  sleep 3
  shot default-view
fi

# ---- Copying the whole folder out -------------------------------------------------
click_right_row 0
command_line "cd $out"
sleep 1
click_left_row 0
x key KP_Multiply              # invert the selection: everything
x key F5
sleep 1
x key Return                   # the copy dialog's default: start

# Dates as the session's clock shows them, not this shell's: they differ
# for an hour or more around midnight.
year=$(TZ=Europe/Berlin date +%Y)
before=$(TZ=Europe/Berlin date +%Y-%m-%d)
# Files appear whole (the plug-in writes them aside, then renames); Winter.txt comes last.
copied() { compgen -G "$out/Note *.md" >/dev/null && [ -f "$out/Projects/Plan $year.md" ] && [ -f "$out/Winter.txt" ]; }
wait_for 30 "the copy created nothing: is the plug-in's folder empty?" copied
after=$(TZ=Europe/Berlin date +%Y-%m-%d)
note=$(cd "$out" && echo Note\ *.md)
case "$note" in
  "Note $before.md" | "Note $after.md") ;;
  *) fail "created '$note', expected 'Note $before.md'" ;;
esac
text=$(cat "$out/$note")
[ "$text" = "Written on ${note:5:10} by tester." ] || fail "'$note' holds '$text'"
plan=$(cat "$out/Projects/Plan $year.md")
[ "$plan" = "Plan for Projects, $year." ] || fail "Projects/Plan $year.md holds '$plan'"
[ "$(cat "$out/Summer.txt")" = summer ] && [ "$(cat "$out/Winter.txt")" = winter ] || fail "plain copies differ"
say "copied out: $(cd "$out" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | paste -sd, -)"

# ---- Copying onto a file that exists --------------------------------------------
# The plug-in answers "exists"; the host asks, and after "Overwrite" asks again
# with leave to overwrite.
printf 'older text\n' >"$out/$note"
click_left_row 2               # .., [Projects], Note...
x key F5
sleep 1
x key Return                   # start
sleep 1
x key Return                   # the question's default: overwrite
replaced() { [ "$(cat "$out/$note")" = "$text" ]; }
wait_for 20 "the existing '$note' was not replaced after the host's question" replaced
say "an existing file is replaced after the host's question"

# ---- A question, answered in the host's input box ---------------------------------
# The box is titled with the new file's name and asks for the label, its
# default filled in. Quick view copies the entry below the temporary folder
# on every cursor move, and never asks.
printf 'Offer for %%?Client=ACME%%.\n' >"$templates/Offer.md"
# The name's question as the guide first shows it, "?" (Linux names hold one;
# the "@" form, which every system's names hold, is the same question).
printf 'Report on %%@Project%%.\n' >"$templates/Report %?Project%.md"
click_left_row 0
x key ctrl+r                   # read the folder again
sleep 1
click_left_row 3               # .., [Projects], Note..., Offer.md
x key F5
sleep 1
x key Return                   # start
box_titled() { [ -n "$(x search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)" ]; }
wait_for 20 "no input box for the template's question" box_titled 'Offer\.md'
x key ctrl+a
x type --delay 20 "Zeta Corp"
x key Return
answered() { [ "$(cat "$out/Offer.md" 2>/dev/null)" = "Offer for Zeta Corp." ]; }
wait_for 20 "Offer.md does not hold the answer typed in the input box" answered
say "the template's question was asked in the host's input box and answered"
click_left_row 3
x key ctrl+q                   # quick view of Offer.md
sleep 2
x key Up Down                  # away and back: copied again each time
sleep 2
! box_titled 'Offer\.md' || fail "quick view raised the input box"
x key ctrl+q
say "quick view asked nothing"

# ---- A question in the name -----------------------------------------------------
# The row shows the label; the new file takes the answer's name, and the
# host shows it in the target panel.
click_left_row 4               # .., [Projects], Note..., Offer.md, Report Project.md
x key F5
sleep 1
x key Return
wait_for 20 "no input box for the question in the name" box_titled 'Report Project\.md'
x key ctrl+a
x type --delay 20 Apollo
x key Return
named() { [ "$(cat "$out/Report Apollo.md" 2>/dev/null)" = "Report on Apollo." ]; }
wait_for 20 "'Report Apollo.md' was not made from 'Report %?Project%.md'" named
[ ! -e "$out/Report Project.md" ] || fail "'Report Project.md' was made as well"
sleep 1
shot answered-name
say "the question in the name was answered: 'Report Apollo.md'"

# ---- Cancel ------------------------------------------------------------------------
listing() { (cd "$out" && find . | LC_ALL=C sort); }
listing >"$work/before.txt"
click_left_row 4
x key F5
sleep 1
x key Return
wait_for 20 "no input box for the question in the name" box_titled 'Report Project\.md'
x key Escape
sleep 2
! box_titled 'Report Project\.md' || fail "the input box stayed after Escape"
listing >"$work/after.txt"
cmp -s "$work/before.txt" "$work/after.txt" || fail "cancel left something: $(diff "$work/before.txt" "$work/after.txt" | tail -n +2)"
say "cancel at the question made nothing"
dc_quit
if [ "$host" = 1.1 ]; then
  grep -q '<FuncString>\[Plugin(FS).Order{}\]</FuncString>' "$work/config/doublecmd.xml" ||
    fail "Double Commander 1.1 kept no column set of the plug-in's fields"
  # ---- Installing the archive again, over settings the user changed ------------
  # As the guide says: in a Double Commander started afresh, before the
  # Seedcraft folder is opened. The archive brings its own settings under
  # another name, so the user's Seedcraft.ini stays as it is.
  printf '; mine\n[FileNames]\nHideStartingDigits=off\n' >"$install_dir/Seedcraft.ini"
  cp "$install_dir/Seedcraft.ini" "$work/mine.ini"
  printf 'again\n' >"$stage/REINSTALLED"
  bash scripts/make-zip.sh "$stage" "$archive" "$(date +%s)"
  dc_start "" "$out" "$out"
  dc_add_plugin "$add_line"
  [ -f "$install_dir/REINSTALLED" ] || fail "the archive was not installed again into $install_dir"
  cmp -s "$install_dir/Seedcraft.ini" "$work/mine.ini" || fail "installing the archive again changed the user's Seedcraft.ini"
  dc_quit
  say "installed again from the archive: the user's Seedcraft.ini is kept"
fi

# ---- The author's order in a column ----------------------------------------------
# Double Commander sorts the folder itself; sorting by the Order column gives
# the listing's order: the numbered templates by number, then the others.
printf 'one\n' >"$templates/01 First.txt"
printf 'two\n' >"$templates/02 Second.txt"
printf 'ten\n' >"$templates/10 Tenth.txt"
if [ "$host" = 1.0 ]; then
  # 1.0 needs the guide's column set; 1.1 makes its own again from the plug-in.
  dc_extra_xml=$(dc_column_sets) dc_start "$install_dir" "$out" "$templates"
  order_heading=220
else
  dc_start "$install_dir" "$out" "$templates"
  order_heading=268
fi
open_plugin
sleep 2
[ "$host" = 1.0 ] && dc_use_seedcraft_columns
sleep 1
shot by-name
x mousemove --window "$win" "$order_heading" 183 click 1
sleep 2
shot by-order
# Files below [Projects], by name: First, Note, Offer, Report, Second,
# Summer, Tenth, Winter; by Order: First, Second, Tenth, then the others.
name_cell() { convert "$keep/$1.png" -crop "130x24+38+$((205 + 34 * $2))" +repage "$work/cell-$1-$2.png"; }
row=2
for from in 2 6 8 3 4 5 7 9; do
  name_cell by-name "$from"
  name_cell by-order "$row"
  ae=$(compare -metric AE "$work/cell-by-name-$from.png" "$work/cell-by-order-$row.png" null: 2>&1 || true)
  [ "${ae%% *}" = 0 ] || fail "sorted by Order, row $row is not what row $from is sorted by name (build/doublecmd-test/$host/by-order.png)"
  row=$((row + 1))
done
say "sorting by the Order column gives the listing's order"
dc_quit
say "passed"
