#!/usr/bin/env bash
# Fails when a file of src/ or tools/ includes a header that
# scripts/layering.rules does not allow it, when the rules form a cycle, or
# when tools/ includes a header of src/ whose source the plug-in alone links:
# the tool links the rules library (SEEDCRAFT_RULE_SOURCES in CMakeLists.txt)
# and the platform, nothing else of the plug-in.
# usage: check-layering.sh [ROOT]   (ROOT: the repository; this one by default)
set -uo pipefail
root=${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
root=$(cd "$root" && pwd)
rules=$root/scripts/layering.rules

declare -A allowed=()
folders=() system=" " errors=()
while IFS= read -r line; do
  line=${line%%#*}
  [[ $line == *:* ]] || continue
  read -r folder <<<"${line%%:*}"
  targets=$(echo ${line#*:})
  if [ "$folder" = system ]; then system=" $targets "; else folders+=("$folder"); allowed[$folder]=" $targets "; fi
done <"$rules"

# The rule folder that holds a path (the longest that matches), in $owner.
owner_of() {
  owner=""
  for f in "${folders[@]}"; do
    [[ $1 == "$f"/* && ${#f} -gt ${#owner} ]] && owner=$f
  done
}

loop=$(for f in "${folders[@]}"; do for t in ${allowed[$f]}; do echo "$t $f"; done; done | tsort 2>&1 >/dev/null)
[ -n "$loop" ] && errors+=("the rules form a cycle: $(echo $loop)")

files=0 includes=0
cd "$root"
rule_sources=" $(sed -n '/^set(SEEDCRAFT_RULE_SOURCES/,/)/p' CMakeLists.txt 2>/dev/null | grep -o 'src/[^ )]*\.cpp' | tr '\n' ' ')"
[ "$rule_sources" = " " ] && errors+=("CMakeLists.txt: no SEEDCRAFT_RULE_SOURCES list, the rules library's sources")
while IFS= read -r file; do
  owner_of "$file"
  if [ -n "$owner" ]; then files=$((files + 1))
  elif [[ $file == src/* ]]; then errors+=("$file: its folder has no rule in scripts/layering.rules")
  fi
done < <(find src tools -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

# One "file:<name>" or "file:"name"" line per include, read in one pass.
while IFS= read -r hit; do
  file=${hit%%:*} include=${hit#*:}
  owner_of "$file"
  from=$owner
  [ -z "$from" ] && continue
  includes=$((includes + 1))
  name=${include:1:${#include}-2}
  if [[ $include == \<* ]]; then
    if [[ $name == */* || $name == *.* ]] && [[ $system != *" $from "* ]]; then
      errors+=("$file: <$name> is a system header; only${system% }/ may include one")
    fi
    continue
  fi
  beside=${file%/*}/$name
  [[ $beside == *..* ]] && beside=$(realpath -m --relative-to=. "$beside")
  if [ -f "$beside" ]; then target=$beside
  elif [ -f "src/$name" ]; then target=src/$name
  else errors+=("$file: \"$name\" is neither beside it nor in src/"); continue
  fi
  owner_of "$target"
  # A header with a source of its own is the tool's only when the rules library holds that source.
  if [ "$from" = tools ] && [[ $target == src/* && $target != src/platform/* ]]; then
    source=${target%.h}.cpp
    if [ -f "$source" ] && [[ $rule_sources != *" $source "* ]]; then
      errors+=("$file: includes \"$name\", but $source is not in the rules library (SEEDCRAFT_RULE_SOURCES)")
    fi
  fi
  [ "$owner" = "$from" ] && continue
  if [ -z "$owner" ] || [[ ${allowed[$from]} != *" $owner "* ]]; then
    errors+=("$file: includes \"$name\", but $from/ may not include ${owner:-$target}/")
  fi
done < <(grep -rH --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include' src tools |
         sed -n 's/^\([^:]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*\([<"][^>"]*[>"]\).*/\1:\2/p' | sort)

if ((${#errors[@]})); then
  printf 'layering: %s\n' "${errors[@]}"
  echo "layering: ${#errors[@]} violation(s) of scripts/layering.rules"
  exit 1
fi
echo "layering: $includes includes in $files files follow scripts/layering.rules"
