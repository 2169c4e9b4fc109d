#!/usr/bin/env bash
# The native plug-in in a real file manager, set up as the user guide tells a
# new user: "seedcraft init" in a fresh home, then the cm_AddPlugin line it
# prints, typed into Double Commander (on a private X display, with a private
# configuration) and confirmed with OK. Then it opens the plug-in's folder,
# compares its rows with the same files in a normal panel (times under a zone
# other than UTC, and modes), copies the whole folder out and checks the
# created files' names and texts.
#
#   bash scripts/doublecmd-test.sh [PLUGIN.so SEEDCRAFT]
#
# Without arguments it builds the native release plug-in and seedcraft first. It stops
# only the processes it started and bounds every wait. On failure the screen
# is kept in build/doublecmd-test/failure.png.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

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

keep="$root/build/doublecmd-test"
source scripts/doublecmd-session.sh
started=$SECONDS

# ---- A private installation, and a new user's first run ----------------------
# The installation's samples are this test's templates; init copies them into
# the user's ~/Templates, which the plug-in then shows.
install_dir="$work/plugin" samples="$work/plugin/Templates" out="$work/out"
home="$work/home" templates="$work/home/Templates"
plugin_install "$plugin" "$install_dir"
mkdir -p "$samples/Projects" "$out" "$home"
printf '[Templates]\nTemplatesPath=\n[FileContents]\nReplaceContentVariables=.md\n' >"$install_dir/Seedcraft.ini"
printf 'Written on $YYYY-$MM-$DD by %%USERNAME%%.\n' >"$samples/Note \$YYYY-\$MM-\$DD.md"
printf 'Plan for $PARENT_FOLDER_NAME, $YYYY.\n' >"$samples/Projects/Plan \$YYYY.md"
printf 'summer\n' >"$samples/Summer.txt"
printf 'winter\n' >"$samples/Winter.txt"
HOME="$home" XDG_CONFIG_HOME="$home/.config" env -u APPDATA \
  "$seedcraft" --plugin "$install_dir/Seedcraft.wfx" init >"$work/init.txt" 2>&1 ||
  fail "seedcraft init failed: $(cat "$work/init.txt")"
grep -q '^Copied 4 sample templates' "$work/init.txt" || fail "seedcraft init said: $(cat "$work/init.txt")"
add_line=$(sed -n 's/^  \(cm_AddPlugin file=.*\)$/\1/p' "$work/init.txt")
[ -n "$add_line" ] || fail "seedcraft init printed no cm_AddPlugin line: $(cat "$work/init.txt")"
touch -d '2024-07-01 12:00:00 UTC' "$templates/Summer.txt"
touch -d '2024-12-01 12:00:00 UTC' "$templates/Winter.txt"
chmod 640 "$templates/Summer.txt"
chmod 604 "$templates/Winter.txt"

# Nothing registered: the plug-in is added the way the guide says.
dc_start "" "$out" "$templates"
dc_add_plugin "$add_line"
echo "doublecmd-test: registered with '$add_line' ($((SECONDS - started))s)"
# The plug-in's folder on the left, the templates in a normal panel on the right.
open_plugin

# ---- The folder, read from the screen -----------------------------------------
# A row of the right panel must appear in the left one pixel for pixel: the
# same name, size, time and mode. An empty folder has no such row.
row_matches() {  # INDEX: the row of the right panel (0 is "..")
  shot screen
  convert "$keep/screen.png" -crop "560x30+640+$((183 + 34 * $1))" +repage "$work/row.png"
  convert "$keep/screen.png" -crop "600x520+0+180" +repage "$work/left.png"
  compare -metric AE -subimage-search "$work/left.png" "$work/row.png" null: >/dev/null 2>"$work/ae" || true
  [ "$(cut -d' ' -f1 <"$work/ae")" = 0 ]
}
# The right panel, by name: .., [Projects], Note..., Summer.txt, Winter.txt.
wait_for 30 "the plug-in's folder is empty, or its Summer.txt row differs from the normal panel's" row_matches 3
row_matches 4 || fail "the Winter.txt row of the plug-in's folder differs from the normal panel's"
echo "doublecmd-test: the plug-in's rows show the same times and modes as a normal panel ($((SECONDS - started))s)"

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
echo "doublecmd-test: copied out: $(cd "$out" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | paste -sd, -)"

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
echo "doublecmd-test: an existing file is replaced after the host's question"

dc_quit

# ---- The author's order in a column ----------------------------------------------
# Double Commander sorts the folder itself; the Order column shows the number
# each name on disk begins with, and nothing for a name without one.
printf 'one\n' >"$templates/01 First.txt"
printf 'two\n' >"$templates/02 Second.txt"
printf 'ten\n' >"$templates/10 Tenth.txt"
dc_extra_xml=$(dc_column_sets) dc_start "$install_dir" "$out" "$templates"
open_plugin
sleep 1
dc_use_seedcraft_columns
# Rows 1 to 7 below "..": [Projects], Note, Summer, Winter and the three numbered.
order_cells() {
  local row inked=0 mean
  shot columns
  for row in 1 2 3 4 5 6 7; do
    mean=$(convert "$keep/columns.png" -crop "68x22+185+$((205 + 34 * row))" +repage -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m < 0.995) }' && inked=$((inked + 1))
  done
  [ "$inked" = 3 ]
}
wait_for 20 "the Order column does not show a number in exactly the 3 numbered rows (build/doublecmd-test/columns.png)" order_cells
echo "doublecmd-test: the Order column shows the numbers of the numbered templates only"
dc_quit
echo "doublecmd-test: passed in $((SECONDS - started))s"
