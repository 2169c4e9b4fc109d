#!/usr/bin/env bash
# Installs what the build and the tests need, once, and prepares the private
# headless Wine prefix. Safe to run again: it only does what is missing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

packages=(cmake ninja-build g++ clang libclang-rt-14-dev googletest libgtest-dev libbenchmark-dev
          g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
          wine64 zip unzip
          doublecmd-gtk xvfb xdotool imagemagick tzdata lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if ! command -v apt-get >/dev/null; then
    echo "setup: apt-get is not available; install these packages by hand: ${missing[*]}" >&2; exit 1
  fi
  sudo=""
  if [ "$(id -u)" != 0 ]; then
    if command -v sudo >/dev/null; then sudo="sudo"; else
      echo "setup: not root and no sudo; install these packages as root: ${missing[*]}" >&2; exit 1
    fi
  fi
  # Another installer may hold the package locks (unattended upgrades, a
  # parallel build): wait for them instead of failing.
  wait_lock=(-o DPkg::Lock::Timeout=600)
  for attempt in 1 2 3 4 5 6; do
    $sudo apt-get "${wait_lock[@]}" update -qq && break
    ((attempt < 6)) || exit 1
    echo "setup: apt-get update failed (lists locked?), retrying" >&2; sleep 20
  done
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The cross compilers must use the posix thread model for std::thread and std::mutex.
for cc in x86_64-w64-mingw32-g++-posix i686-w64-mingw32-g++-posix; do
  command -v "$cc" >/dev/null || { echo "setup: $cc missing after install" >&2; exit 1; }
done

source "$here/wine-env.sh"
if ! seedcraft_prepare_prefix; then
  echo "setup: stopped: the Wine prefix $WINEPREFIX is not ready, and the Windows DLL's tests and tools need it" >&2
  echo "setup: once the cause above is fixed, run scripts/setup.sh again (it keeps what is done)" >&2
  exit 1
fi

# Double Commander 1.1 beside the machine's 1.0, for the test that drives
# both; without it that test runs on 1.0 alone and says so.
bash "$here/setup-doublecmd11.sh" >/dev/null ||
  echo "setup: Double Commander 1.1 is not ready (above); scripts/doublecmd-test.sh runs on 1.0 alone" >&2

# 32-bit Wine for Seedcraft.wfx's tests: not every machine allows it, and the
# rest works without it.
bash "$here/setup-win32.sh" || true
