#!/usr/bin/env bash
# Prepares 32-bit Wine for the tests of Seedcraft.wfx. The CPUs this project
# runs on may execute no 32-bit code at all, natively or through Wine's own
# 64-bit bridge, so every i386 program, 32-bit Wine included, is handed to
# qemu's user-mode emulator by a binfmt_misc entry. Bookworm's own qemu takes
# minutes for each Wine process; the backports suite's is usable.
#
# Safe to run again: it only does what is missing. When a step cannot be done
# it says why and exits non-zero; the 32-bit tests are then skipped, and
# scripts/test-all.sh says so.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

say() { echo "setup (32-bit): $*"; }
stop() { echo "setup (32-bit): $*" >&2; echo "setup (32-bit): the 32-bit DLL's tests will be skipped" >&2; exit 1; }

sudo=""
if [ "$(id -u)" != 0 ]; then
  command -v sudo >/dev/null || stop "not root and no sudo: cannot install packages or register qemu with the kernel"
  sudo="sudo"
fi
command -v apt-get >/dev/null || stop "apt-get is not available"

# Another installer may hold the package lock: wait for it rather than fail.
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
[ -n "$codename" ] || stop "cannot tell the Debian release from /etc/os-release"
backports="$codename-backports"

# The machine's own Debian mirror and keyring for the main suite, from either
# source format; the official ones when none is found.
debian_source() {
  local uri="" key=""
  read -r uri key < <(
    { cat /etc/apt/sources.list.d/*.sources 2>/dev/null; echo; } | awk -v suite="$codename" '
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { if (ok && uri != "") { print uri, (key == "" ? "-" : key); exit } ok = 0; uri = ""; key = ""; next }
      tolower($1) == "uris:" { uri = $2 }
      tolower($1) == "signed-by:" { key = $2 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) ok = 1 }'
  ) || true
  if [ -z "$uri" ]; then
    read -r uri key < <(
      cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null | awk -v suite="$codename" '
        $1 != "deb" { next }
        { key = "-"; i = 2
          if ($2 ~ /^\[/) { for (; i <= NF; i++) { if ($i ~ /signed-by=/) { key = $i; sub(/.*signed-by=/, "", key); sub(/\]$/, "", key) } if ($i ~ /\]$/) break } i++ }
          if ($(i + 1) == suite) { print $i, key; exit } }'
    ) || true
  fi
  [ -n "$uri" ] || uri=http://deb.debian.org/debian
  if [ -z "$key" ] || [ "$key" = - ]; then key=/usr/share/keyrings/debian-archive-keyring.gpg; fi
  echo "$uri $key"
}

# 1. The backports suite, from the same mirror and with the same keyring.
lists_stale=0
active=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
  grep -v '^[[:space:]]*#' || true)
if ! grep -qw -- "$backports" <<<"$active"; then
  read -r mirror keyring < <(debian_source)
  say "adding the $backports suite from $mirror"
  printf 'Types: deb\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' "$mirror" "$backports" "$keyring" |
    $sudo tee /etc/apt/sources.list.d/seedcraft-backports.sources >/dev/null || stop "cannot write the apt source for $backports"
  lists_stale=1
fi

# 2. qemu's static user-mode emulator from backports (8 or later).
qemu=/usr/bin/qemu-i386-static
qemu_version=$(dpkg-query -W -f='${Version}' qemu-user-static 2>/dev/null || true)
if ! installed qemu-user-static || ! dpkg --compare-versions "$qemu_version" ge 1:8; then
  if ((lists_stale)) || ! apt-cache policy qemu-user-static 2>/dev/null | grep -q "$backports"; then
    say "updating the package lists"
    apt_get update -qq || stop "apt-get update failed"
    lists_stale=0
  fi
  say "installing qemu-user-static from $backports"
  apt_get install -y -qq --no-install-recommends -t "$backports" qemu-user-static >/dev/null ||
    stop "cannot install qemu-user-static from $backports"
fi
[ -x "$qemu" ] || stop "$qemu is missing after installing qemu-user-static"

# 3. binfmt_misc, and an entry that hands every i386 ELF program to qemu. The
# flag F opens the interpreter now, so it also serves programs started inside
# other mount namespaces and chroots.
binfmt=/proc/sys/fs/binfmt_misc
if [ ! -e "$binfmt/register" ]; then
  say "mounting binfmt_misc on $binfmt"
  $sudo mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
    stop "cannot mount binfmt_misc on $binfmt (a container without the privilege to do so?)"
fi
entry="$binfmt/qemu-i386"
if [ -e "$entry" ] && ! { grep -qx enabled "$entry" && grep -qx "interpreter $qemu" "$entry" && grep -q '^flags:.*F' "$entry"; }; then
  say "replacing the qemu-i386 binfmt entry: it is disabled, or not $qemu with the flag F"
  echo -1 | $sudo tee "$entry" >/dev/null || stop "cannot remove the old qemu-i386 entry from binfmt_misc"
fi
if [ ! -e "$entry" ]; then
  say "registering $qemu for i386 programs with binfmt_misc"
  magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf '%s\n' ":qemu-i386:M::$magic:$mask:$qemu:F" | $sudo tee "$binfmt/register" >/dev/null ||
    stop "cannot register qemu-i386 with binfmt_misc: no permission to add an interpreter to this kernel"
fi
grep -qx enabled "$binfmt/status" || stop "binfmt_misc is disabled on this machine ($binfmt/status)"

# 4. The i386 architecture and 32-bit Wine.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  say "adding the i386 architecture to dpkg"
  $sudo dpkg --add-architecture i386 || stop "cannot add the i386 architecture"
  lists_stale=1
fi
if ! installed wine32:i386; then
  if ((lists_stale)) || [ -z "$(apt-cache policy wine32:i386 2>/dev/null | awk '/Candidate:/ { print $2 }' | grep -v none)" ]; then
    say "updating the package lists"
    apt_get update -qq || stop "apt-get update failed"
  fi
  say "installing wine32:i386 (32-bit Wine)"
  apt_get install -y -qq --no-install-recommends wine32:i386 >/dev/null || stop "cannot install wine32:i386"
fi

# 5. The private headless 32-bit prefix.
source "$here/wine-env.sh"
seedcraft_wine_arch win32
[ -x "$SEEDCRAFT_WINE" ] || stop "$SEEDCRAFT_WINE is missing after installing wine32:i386"
seedcraft_prepare_prefix || stop "32-bit Wine does not start in $WINEPREFIX"
