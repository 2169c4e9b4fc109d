#!/usr/bin/env bash
# Double Commander 1.1 beside the machine's own 1.0, for the tests that drive
# both: Debian 13's doublecmd-gtk, -common and -plugins, fetched with
# apt-get download through a sources list and a state folder of their own
# (the machine's apt sources and package database are never touched) and
# unpacked with dpkg -x into a cache folder. They run on Debian 12's GTK2.
#
#   bash scripts/setup-doublecmd11.sh        prints the program's path
#
# Safe to run again: a folder already unpacked is kept. Where it cannot be
# done it says why and exits non-zero; the rest of the setup does not need it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/doublecmd11-env.sh"

suite=trixie
packages=(doublecmd-gtk doublecmd-common doublecmd-plugins)
say() { echo "setup-doublecmd11: $*" >&2; }

if [ -x "$SEEDCRAFT_DOUBLECMD11" ]; then
  echo "$SEEDCRAFT_DOUBLECMD11"
  exit 0
fi
for tool in apt-get dpkg; do
  command -v "$tool" >/dev/null || { say "$tool is not available; Double Commander 1.1 cannot be fetched"; exit 1; }
done

# The archive the machine already uses, named by its own sources.
uri=""
for sources in /etc/apt/sources.list.d/*.sources; do
  [ -f "$sources" ] || continue
  uri=$(awk '/^URIs:/ { for (i = 2; i <= NF; i++) if ($i ~ /debian\/?$/ && $i !~ /security/) { print $i; exit } }' "$sources")
  [ -n "$uri" ] && break
done
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
  uri=$(awk '$1 == "deb" && $2 ~ /debian\/?$/ && $2 !~ /security/ { print $2; exit }' /etc/apt/sources.list)
fi
[ -n "$uri" ] || { say "no Debian archive in the machine's apt sources to fetch $suite's packages from"; exit 1; }
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
[ -f "$keyring" ] || { say "$keyring is missing (package debian-archive-keyring)"; exit 1; }

cache=$SEEDCRAFT_DOUBLECMD11_CACHE
apt_dir="$cache/apt" unpack="$cache/root.new"
rm -rf "$unpack" "$cache/debs"
mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$cache/debs" "$unpack"
printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' "$uri" "$suite" "$keyring" \
  >"$apt_dir/sources.sources"
apt_options=(-o "Dir::State=$apt_dir/state" -o "Dir::State::status=/dev/null" -o "Dir::Cache=$apt_dir/cache"
             -o "Dir::Etc::SourceList=$apt_dir/sources.sources" -o "Dir::Etc::SourceParts=/dev/null"
             -o "APT::Architecture=amd64" -o "APT::Architectures=amd64" -o "APT::Sandbox::User=root")
log="$cache/apt.log"
if ! apt-get -q "${apt_options[@]}" update >"$log" 2>&1; then
  say "apt-get update of $uri $suite failed:"; tail -5 "$log" >&2; exit 1
fi
if ! (cd "$cache/debs" && apt-get -q "${apt_options[@]}" download "${packages[@]}") >>"$log" 2>&1; then
  say "apt-get download ${packages[*]} from $suite failed:"; tail -5 "$log" >&2; exit 1
fi
for deb in "$cache/debs"/*.deb; do dpkg -x "$deb" "$unpack"; done
version=$(dpkg-deb -f "$cache/debs"/doublecmd-gtk_*.deb Version)
[ -x "$unpack/usr/lib/doublecmd/doublecmd" ] || { say "the packages held no usr/lib/doublecmd/doublecmd"; exit 1; }
missing=$(ldd "$unpack/usr/lib/doublecmd/doublecmd" 2>/dev/null | awk '/not found/ { print $1 }' | paste -sd' ' -)
[ -z "$missing" ] || { say "Double Commander 1.1 needs libraries this machine lacks: $missing"; exit 1; }
rm -rf "$cache/root" "$cache/debs"
mv "$unpack" "$cache/root"
echo "$version" >"$cache/root/version"
say "Double Commander $version in $cache/root"
echo "$SEEDCRAFT_DOUBLECMD11"
