#!/usr/bin/env bash
# Makes docs/images/doublecmd.png, the picture in the README and the user
# guide: Double Commander 1.1 with the plug-in's folder (the sample
# templates, in the columns 1.1 makes for it by itself) on the left and, on
# the right, a real folder holding the file just created from one of them;
# and docs/images/doublecmd-order.png, the plug-in's folder sorted by the
# Order column.
#
#   bash scripts/doublecmd-picture.sh [PLUGIN.so]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh

plugin=${1:-}
if [ -z "$plugin" ]; then
  cmake --preset native-release >/dev/null
  cmake --build --preset native-release -j 2 --target Seedcraft >/dev/null
  plugin=build/native-release/Seedcraft.so
fi

keep="$root/build/doublecmd-picture"
source scripts/doublecmd11-env.sh
[ -x "$SEEDCRAFT_DOUBLECMD11" ] || bash scripts/setup-doublecmd11.sh >/dev/null
dc_program=$SEEDCRAFT_DOUBLECMD11
source scripts/doublecmd-session.sh

install_dir="$work/Seedcraft" documents="$work/Documents"
plugin_install "$plugin" "$install_dir"
mkdir -p "$documents"
cp -R samples/Templates/. "$install_dir/Templates/"
sed 's/^ShowLinkToTemplatesDir=$/ShowLinkToTemplatesDir=Edit templates/' samples/linux/Seedcraft.ini >"$install_dir/Seedcraft.ini"

DC_USERNAME=ann dc_start "$install_dir" "$documents" "$documents"
open_plugin
# The plug-in's root: .., [Projects], Edit templates, Meeting notes..., ...
sleep 2
click_left_row 3
x key F5
sleep 1
x key Return
created() { compgen -G "$documents/Meeting notes *.md" >/dev/null; }
wait_for 30 "the meeting notes were not created" created
sleep 2
shot screen
mkdir -p docs/images
convert "$keep/screen.png" -crop 1260x760+0+0 +repage -strip docs/images/doublecmd.png
dc_quit
echo "==> docs/images/doublecmd.png"

DC_USERNAME=ann dc_start "$install_dir" "$documents" "$documents"
open_plugin
sleep 2
x mousemove --window "$win" 268 183 click 1   # the Order heading: sorted by it
sleep 2
click_left_row 0
shot order
convert "$keep/order.png" -crop 1260x760+0+0 +repage -strip docs/images/doublecmd-order.png
dc_quit
echo "==> docs/images/doublecmd-order.png"
