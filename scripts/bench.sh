#!/usr/bin/env bash
# Every benchmark in one command: builds the release configurations, times the
# plug-in natively and under Wine side by side with the platform's own listing
# and copy, runs the memory soak and the native micro-benchmarks, prints the
# table and writes it with a description of the machine to docs/performance.md.
#
#   bash scripts/bench.sh
#
# SEEDCRAFT_BENCH_ROUNDS (default 5) rounds per side-by-side figure (medians);
# SEEDCRAFT_SOAK_LISTINGS (default 100000) listings in the memory soak.
# Large files (over 1 GiB at once) go to a fresh folder below $TMPDIR (else
# /tmp), removed afterwards however the run ends.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
rounds=${SEEDCRAFT_BENCH_ROUNDS:-5}
listings=${SEEDCRAFT_SOAK_LISTINGS:-100000}
jobs=${SEEDCRAFT_JOBS:-$(nproc)}
report=docs/performance.md

# Only the programs run here (and the plug-in they load), not every target of
# the release configurations.
micro=$(for source in bench/bench_*.cpp; do basename "$source" .cpp; done)
echo "=== Building native-release"
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "$jobs" --target Seedcraft seedcraft host_timings memory_soak fs_calls $micro
echo "=== Building win64-release"
cmake --preset win64-release >/dev/null
cmake --build --preset win64-release -j "$jobs" --target Seedcraft seedcraft host_timings fs_calls

source scripts/wine-env.sh
# The Wine server may be shared with other work: start it when needed, never stop it.
"$SEEDCRAFT_WINESERVER" -p 2>/dev/null || true
"$SEEDCRAFT_WINE" wineboot </dev/null >/dev/null 2>&1 || true

scratch=$(mktemp -d "${TMPDIR:-/tmp}/seedcraft-bench.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
results="$scratch/results"
mkdir "$results"
# Wine shows the Linux file system as drive Z:.
wine_scratch="Z:${scratch//\//\\}"
native=build/native-release/bench
load_before=$(cut -d' ' -f1-3 /proc/loadavg)

echo "=== Side by side, native"
"$native/host_timings" "$scratch" "$rounds" | tee "$results/native.txt"
echo "=== Side by side, under Wine"
scripts/wine-run build/win64-release/bench/host_timings.exe "$wine_scratch" "$rounds" | tr -d '\r' | tee "$results/wine.txt"
echo "=== File-system calls, native"
"$native/fs_calls" "$scratch" | tee "$results/calls-native.txt"
echo "=== File-system calls, under Wine"
scripts/wine-run build/win64-release/bench/fs_calls.exe "$wine_scratch" | tr -d '\r' | tee "$results/calls-wine.txt"
# The command-line host as a user runs it: whole processes, best of the rounds.
# Each template is a text that asks a question, so that `list --json` has to
# look into every one of them; the tool and the plug-in sit together with
# the templates beside them and no settings of the user's.
cli="$scratch/cli"
mkdir -p "$cli/Templates"
cp build/native-release/Seedcraft.so build/native-release/seedcraft build/win64-release/Seedcraft.wfx64 \
   build/win64-release/seedcraft.exe "$cli/"
printf '[FileContents]\nReplaceContentVariables=md\n' >"$cli/Seedcraft.ini"
(cd "$cli/Templates" && for i in $(seq -w 1 10000); do
   printf '# Note %s for %%?Client%%\n\nWritten $YYYY-$MM-$DD by %%USERNAME%%.\n' "$i" >"$i Note $i.md"
 done)
best_ms() {
  local best="" start end ms
  for _ in $(seq "$rounds"); do
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    ms=$(((end - start) / 1000000))
    if [ -z "$best" ] || ((ms < best)); then best=$ms; fi
  done
  echo "$best"
}
echo "=== The command-line host on 10,000 templates"
{
  export APPDATA="" XDG_CONFIG_HOME="$cli/config"
  echo "cli_list_ms $(best_ms "$cli/seedcraft" list)"
  echo "cli_list_json_ms $(best_ms "$cli/seedcraft" list --json)"
  echo "cli_wine_list_ms $(best_ms scripts/wine-run "$cli/seedcraft.exe" list)"
  echo "cli_wine_list_json_ms $(best_ms scripts/wine-run "$cli/seedcraft.exe" list --json)"
} | tee "$results/cli.txt"

echo "=== Memory soak: $listings listings"
"$native/memory_soak" "$listings" | tee "$results/soak.txt"
# The Google Benchmark programs, by their sources (a build folder may hold stale ones).
for name in $micro; do
  echo "=== $name"
  "$native/$name" --benchmark_min_time=0.1 --benchmark_color=false 2>&1 | tee "$results/$name.txt"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# ---- The table ---------------------------------------------------------------

table() {
  awk '
    FNR == 1 { file++ }
    NF == 2 { value[file, $1] = $2 }
    function n(key) { return value[1, key] }
    function w(key) { return value[2, key] }
    function cell(text, ratio, limit, atLeast) {
      if (limit == "") return text
      met = atLeast ? ratio >= limit : ratio <= limit
      return text (met ? " (met)" : " (**missed**)")
    }
    function row(label, target, nativeText, wineText) {
      printf "| %s | %s | %s | %s |\n", label, nativeText, wineText, target
    }
    # The floor beside each ratio: what the bare enumeration costs per entry.
    function listing(f, ratioKey, msKey, bareKey) {
      bareMs = f == 1 ? n(bareKey) : w(bareKey)
      return sprintf("%.2fx (%.0f ms vs %.0f ms; floor %.2f µs per entry)", f == 1 ? n(ratioKey) : w(ratioKey),
                     f == 1 ? n(msKey) : w(msKey), bareMs, bareMs * 1000 / 10002)
    }
    function get(f, key) { return f == 1 ? n(key) : w(key) }
    END {
      print "| Measurement | Native (Linux) | Under Wine (Seedcraft.wfx64) | Target |"
      print "| --- | --- | --- | --- |"
      for (f = 1; f <= 2; f++) {
        a[f] = cell(listing(f, "listing_vs_bare", "listing_ms", "listing_bare_ms"), get(f, "listing_vs_bare"), 2, 0)
        b[f] = cell(listing(f, "listing_ordered_vs_bare", "listing_ordered_ms", "listing_bare_ms") \
                    sprintf("; %.0f ns per name comparison", get(f, "compare_logical_ns")),
                    get(f, "listing_ordered_vs_bare"), 2.5, 0)
        c[f] = sprintf("%.2f µs", get(f, "resolve_recorded_us"))
        d[f] = sprintf("%.0f µs (%.2fx the bare enumeration of its 3 folders)", get(f, "resolve_unrecorded_us"),
                       get(f, "resolve_unrecorded_vs_bare"))
        start = get(f, "copy_platform_start_ms")
        e[f] = cell(sprintf("%.2f (%.0f ms vs %.0f ms%s)", get(f, "copy_speed_vs_platform"), get(f, "copy_ours_ms"),
                            get(f, "copy_platform_ms"), start > 0 ? sprintf(", %.0f ms of it starting cp", start) : ""),
                    get(f, "copy_speed_vs_platform"), 0.8, 1)
        g[f] = cell(sprintf("%.1fx (%.0f ms vs %.0f ms; floors: through one 256 KiB buffer %.2fx, fresh memory %.2f ms per MiB)",
                            get(f, "content_vs_plain"), get(f, "content_ms"), get(f, "content_plain_ms"),
                            get(f, "chunked_read_write_vs_plain"), get(f, "fresh_memory_ms_per_mib")),
                    get(f, "content_vs_plain"), 3, 0)
        g4[f] = sprintf("%.2fx (%.0f µs vs %.0f µs)", get(f, "note_content_vs_plain"), get(f, "note_content_us"),
                        get(f, "note_plain_us"))
        gn[f] = sprintf("%.2fx (%.0f µs vs %.0f µs)", get(f, "new_note_content_vs_plain"), get(f, "new_note_content_us"),
                        get(f, "new_note_plain_us"))
        dr[f] = sprintf("%.2fx (%.0f µs vs %.0f µs)", get(f, "durable_replace_vs_not"), get(f, "durable_replace_us"),
                        get(f, "undurable_replace_us"))
        h[f] = cell(sprintf("%.2f MiB", get(f, "content_peak_mib")), get(f, "content_peak_mib"), 1, 0)
        h1[f] = cell(sprintf("%.2f MiB", get(f, "content_huge_peak_mib")), get(f, "content_huge_peak_mib"), 1, 0)
        sn[f] = cell(listing(f, "listing_same_vs_bare", "listing_same_ms", "listing_same_bare_ms"),
                     get(f, "listing_same_vs_bare"), 2, 0)
        i[f] = sprintf("%.0f MiB/s (%.2f ns per character)", get(f, "expand_mib_per_s"), get(f, "expand_ns_per_char"))
        j[f] = sprintf("%.0f µs", get(f, "load_settings_us"))
        k[f] = sprintf("%.2f ms per MiB", get(f, "fresh_memory_ms_per_mib"))
        l[f] = sprintf("%.1fx (%.0f ms)", get(f, "whole_read_write_vs_plain"), get(f, "whole_read_write_ms"))
        m[f] = sprintf("%.2fx (%.0f ms)", get(f, "chunked_read_write_vs_plain"), get(f, "chunked_read_write_ms"))
        o[f] = sprintf("%.0f ms (%.0f ns per comparison)", get(f, "natural_sort_ms"), get(f, "compare_logical_ns"))
      }
      bare = "readdir + statx natively, FindFirstFileW/FindNextFileW under Wine"
      row("Listing 10,000 templates (FsFindFirstW/FsFindNextW) ÷ bare enumeration (" bare ")", "≤ 2x", a[1], a[2])
      row("The same with UseTimestampsToIndicateOrdering (natural sort)", "≤ 2.5x", b[1], b[2])
      row("Listing 10,000 templates that all display as `Note.txt` (`1 Note.txt`, `2 Note.txt`, ...) ÷ bare enumeration",
          "≤ 2x", sn[1], sn[2])
      row("Resolving a recorded virtual path", "", c[1], c[2])
      row("Resolving an unrecorded path three levels deep", "", d[1], d[2])
      row("Plain copy-out of a 256 MiB template: speed ÷ the platform copy (cp natively, CopyFileW under Wine)",
          "≥ 0.8", e[1], e[2])
      row("Content path on a 64 MiB UTF-8 template ÷ plain copy-out of the same bytes", "≤ 3x", g[1], g[2])
      row("Content path on a 4 KiB UTF-8 template ÷ plain copy-out of the same bytes, per call, replacing the file", "", g4[1], g4[2])
      row("The same into new files", "", gn[1], gn[2])
      row("A 4 KiB file put in another'"'"'s place, per call: flushed as a replacing copy is (the file before the swap, the folder after) ÷ not flushed",
          "", dr[1], dr[2])
      row("Content path peak extra memory, 64 MiB template", "≤ 1 MiB", h[1], h[2])
      row("Content path peak extra memory, 1 GiB template", "≤ 1 MiB", h1[1], h1[2])
      row("ExpandVariables (64 KiB of text with a variable every 30 characters)", "", i[1], i[2])
      row("LoadSettings of a 1 KiB Seedcraft.ini", "", j[1], j[2])
      row("Floor: first touch of fresh memory", "", k[1], k[2])
      row("Floor: whole 64 MiB read into fresh memory and written ÷ plain copy-out", "", l[1], l[2])
      row("Floor: 64 MiB read and written through one 256 KiB buffer ÷ plain copy-out", "", m[1], m[2])
      row("Natural-order sort of the 10,000 names (StrCmpLogicalW under Wine)", "", o[1], o[2])
    }' "$results/native.txt" "$results/wine.txt"
}

# One line per target: met or missed, and by how much.
targets() {
  awk '
    FNR == 1 { file++ }
    NF == 2 { value[file, $1] = $2 }
    function verdict(label, key, limit, atLeast,    f, text, v, where, sep) {
      text = "- " label ": "
      sep = ""
      for (f = 1; f <= 2; f++) {
        v = value[f, key]
        where = f == 1 ? "natively" : "under Wine"
        if (atLeast ? v >= limit : v <= limit) {
          text = text sep sprintf("met %s (%.2f)", where, v)
        } else {
          text = text sep sprintf("**missed %s by a factor of %.2f** (%.2f)", where, atLeast ? limit / v : v / limit, v)
        }
        sep = "; "
      }
      print text
    }
    END {
      verdict("Listing within 2x of bare enumeration", "listing_vs_bare", 2, 0)
      verdict("Listing within 1.5x of bare enumeration (stretch)", "listing_vs_bare", 1.5, 0)
      verdict("The same, ordered by time stamps, within 2.5x", "listing_ordered_vs_bare", 2.5, 0)
      verdict("10,000 templates of one display name within 2x of bare enumeration", "listing_same_vs_bare", 2, 0)
      verdict("Plain copy at 0.8 of the platform copy or better", "copy_speed_vs_platform", 0.8, 1)
      verdict("Content path within 3x of the plain copy", "content_vs_plain", 3, 0)
      verdict("Content path within 2x of the plain copy (stretch)", "content_vs_plain", 2, 0)
      verdict("Content path peak extra memory within 1 MiB on 64 MiB", "content_peak_mib", 1, 0)
      verdict("Content path peak extra memory within 1 MiB on 1 GiB", "content_huge_peak_mib", 1, 0)
    }' "$results/native.txt" "$results/wine.txt"
}

# `list --json` looks into every entry; `list` only lists.
cli_table() {
  awk '
    NF == 2 { v[$1] = $2 }
    function row(label, a, b) {
      ratio = v[b] > 0 ? v[a] / v[b] : 0
      printf "| %s | %.2fx (%d ms vs %d ms)%s |\n", label, ratio, v[a], v[b], ratio <= 1.5 ? " (met)" : " (**missed**)"
    }
    END {
      print "| Whole process, best of the rounds | `list --json` ÷ `list` (target ≤ 1.5x) |"
      print "| --- | --- |"
      row("Native (`seedcraft`)", "cli_list_json_ms", "cli_list_ms")
      row("Under Wine (`seedcraft.exe`, each run starting Wine)", "cli_wine_list_json_ms", "cli_wine_list_ms")
    }' "$results/cli.txt"
}

soak() {
  awk '
    NF == 2 { v[$1] = $2 }
    END {
      printf "- %d listings of a folder of 20 templates, 10 of them named `$ss$fff N.txt`, in %.0f s natively.\n",
             v["soak_listings"], v["soak_seconds"]
      printf "- Newly recorded virtual paths: %d; heap growth (mallinfo2): %.1f MiB; **%.0f bytes per newly recorded path** (target < 1 KiB: %s).\n",
             v["soak_new_paths"], v["soak_heap_growth_bytes"] / 1048576, v["soak_bytes_per_new_path"],
             v["soak_bytes_per_new_path"] < 1024 ? "met" : "**missed**"
      printf "- The snapshots of the first and the last listing are %d distinct snapshots holding %d environment map; that map has %d owners (the capture cache and every live snapshot). Unshared, each snapshot would carry its own copy of the %d variables, about %.1f KiB.\n",
             v["soak_distinct_snapshots_compared"], v["soak_distinct_environment_maps"], v["soak_environment_map_owners"],
             v["soak_environment_variables"], v["soak_environment_map_bytes_estimate"] / 1024
    }' "$results/soak.txt"
}

# Calls per listing and per copy, by kind, natively and under Wine.
calls() {
  awk '
    FNR == 1 { side++ }
    NF == 2 { v[side, $1] = $2 }
    function cell(key) { return sprintf("%d / %d", v[1, "one_folder_" key], v[1, "three_folders_" key]) " | " \
                                sprintf("%d / %d", v[2, "one_folder_" key], v[2, "three_folders_" key]) }
    END {
      print "| Calls (one folder / three folders) | Native (Linux) | Under Wine (Seedcraft.wfx64) |"
      print "| --- | --- | --- |"
      n = split("folder_opens entries metadata file_opens reads_writes calls", kind, " ")
      split("folder enumerations opened|entries read|metadata (statx, stat; GetFileAttributes*, GetFileSizeEx)|files opened|reads and writes|all of them", label, "|")
      for (i = 1; i <= n; i++) print "| Listing the root: " label[i] " | " cell("listing_" kind[i]) " |"
      for (i = 1; i <= n; i++) print "| Copying one template out: " label[i] " | " cell("copy_" kind[i]) " |"
      printf "| Time of the listing (median of 5, counting layer in place) | %.0f ms / %.0f ms | %.0f ms / %.0f ms |\n",
             v[1, "one_folder_listing_ms"], v[1, "three_folders_listing_ms"],
             v[2, "one_folder_listing_ms"], v[2, "three_folders_listing_ms"]
    }' "$results/calls-native.txt" "$results/calls-wine.txt"
}

cpu=$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memory=$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
wine_version=$("$SEEDCRAFT_WINE" --version 2>/dev/null || echo unknown)
commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
git diff --quiet HEAD -- src bench 2>/dev/null || commit="$commit with uncommitted changes"

{
  echo "# Performance"
  echo
  echo "Produced by \`bash scripts/bench.sh\` (rounds per figure: $rounds, medians) on $(date -u '+%Y-%m-%d %H:%M UTC'), at commit $commit."
  echo
  echo "Machine: $cpu, $(nproc) cores (nproc), $memory RAM, Linux $(uname -r), $wine_version."
  echo "Load average (1, 5, 15 min) before the run: $load_before; after: $load_after. The machine is shared, so"
  echo "each figure pairs our measurement with its baseline taken in the same round."
  echo
  echo "## Side by side"
  echo
  table
  echo
  echo "Targets:"
  echo
  targets
  echo
  echo "## File-system calls: 10,000 templates in one folder and over three"
  echo
  echo "Counted by \`bench/fs_calls\` between the loaded plug-in and the system; three folders hold the"
  echo "same 10,000 names, one in ten of a later folder's repeated by an earlier one ([MoreTemplates])."
  echo
  calls
  echo
  echo "## The command-line host: 10,000 templates"
  echo
  echo "Each template is a Markdown text listed in ReplaceContentVariables that asks one question, so that"
  echo "\`list --json\` reads every one of them for its questions; \`list\` reads only the folder."
  echo
  cli_table
  echo
  echo "## Memory soak"
  echo
  soak
  echo
  cat docs/performance-notes.md
  echo
  echo "## Native micro-benchmarks"
  echo
  for file in "$results"/bench_*.txt; do
    echo "\`$(basename "$file" .txt)\`:"
    echo
    echo '```'
    grep -v -e '^\*\*\*WARNING' -e '^Run on' -e '^CPU Caches' -e '^  L[0-9]' -e '^Load Average' -e '^[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]T' "$file"
    echo '```'
    echo
  done
} >"$report"

echo
echo "=== Results (written to $report)"
table
echo
targets
echo
cli_table
echo
soak
