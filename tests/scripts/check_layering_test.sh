#!/usr/bin/env bash
# scripts/check-layering.sh against a copy of the tree: it passes the tree as
# it is and fails, naming the file, for each kind of violation planted in it.
set -uo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/tree/scripts"
cp -r "$repo/src" "$repo/tools" "$work/tree/"
cp "$repo/scripts/layering.rules" "$repo/scripts/check-layering.sh" "$work/tree/scripts/"
cp "$repo/CMakeLists.txt" "$work/tree/"
# Any existing file of a folder, so that renames elsewhere do not break the cases.
some() { (cd "$work/tree" && find "$1" -maxdepth 1 -name "$2" | sort | head -1); }
header_of() { local h; h=$(some "src/$1" '*.h'); echo "${h#src/}"; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$(bash "$work/tree/scripts/check-layering.sh" "$work/tree" 2>&1) || fail "the tree as it is: $out"

# file to plant in | line planted | what the report must name
cases=(
  "$(some src/tree '*.cpp')|#include \"$(header_of creation)\"|src/tree/ may not include src/creation/"
  "$(some src/tree '*.cpp')|#include \"$(header_of commands)\"|src/tree/ may not include src/commands/"
  "$(some src/variables '*.cpp')|#include \"$(header_of tree)\"|src/variables/ may not include src/tree/"
  "$(some src/config '*.cpp')|#include \"$(header_of creation)\"|src/config/ may not include src/creation/"
  "$(some src/platform '*.h')|#include \"abi/records.h\"|src/platform/ may not include src/abi/"
  "$(some src/tree '*.cpp')|#include \"abi/records.h\"|src/tree/ may not include src/abi/"
  "$(some src/creation '*.cpp')|#include \"abi/result_codes.h\"|src/creation/ may not include src/abi/"
  "$(some src/commands '*.cpp')|#include \"abi/result_codes.h\"|src/commands/ may not include src/abi/"
  "$(some src/config '*.h')|#include \"abi/records.h\"|src/config/ may not include src/abi/"
  "$(some src/variables '*.cpp')|#include \"abi/plugin_state.h\"|src/variables/ may not include src/abi/"
  "$(some src/creation '*.cpp')|#include <windows.h>|<windows.h> is a system header"
  "$(some src/abi '*.h')|#include <sys/stat.h>|<sys/stat.h> is a system header"
  "$(some tools/seedcraft '*.cpp')|#include \"$(header_of commands)\"|tools/ may not include src/commands/"
  "$(some tools/seedcraft '*.cpp')|#include \"creation/staged_target.h\"|src/creation/staged_target.cpp is not in the rules library"
  "$(some tools/seedcraft '*.cpp')|#include <unistd.h>|<unistd.h> is a system header"
  "$(some tools/seedcraft '*.cpp')|#include \"support/temp_dir.h\"|is neither beside it nor in src/"
  "$(some tools/seedcraft '*.cpp')|#include \"tree/listing.h\"|src/tree/listing.cpp is not in the rules library"
  "$(some tools/seedcraft '*.h')|#include \"tree/path_registry.h\"|src/tree/path_registry.cpp is not in the rules library"
  "scripts/layering.rules|src/platform: src/tree|the rules form a cycle"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r file line expected <<<"$entry"
  cp "$work/tree/$file" "$work/original"
  echo "$line" >>"$work/tree/$file"
  if out=$(bash "$work/tree/scripts/check-layering.sh" "$work/tree" 2>&1); then
    fail "$line in $file passed"
  elif ! grep -qF -- "$expected" <<<"$out"; then
    fail "$line in $file: expected \"$expected\", got: $out"
  elif [[ $file != scripts/* ]] && ! grep -qF -- "$file:" <<<"$out"; then
    fail "$line in $file: the report does not name the file: $out"
  fi
  mv "$work/original" "$work/tree/$file"
done

# A new folder of src/ needs a rule before it can hold code.
mkdir "$work/tree/src/extras" && echo '#pragma once' >"$work/tree/src/extras/extra.h"
out=$(bash "$work/tree/scripts/check-layering.sh" "$work/tree" 2>&1) && fail "a folder without a rule passed"
grep -qF "src/extras/extra.h: its folder has no rule" <<<"$out" || fail "a folder without a rule: $out"

if ((failures)); then echo "check-layering: $failures case(s) failed"; exit 1; fi
echo "check-layering: $((${#cases[@]} + 2)) cases passed"
