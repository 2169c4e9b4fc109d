// LoadSettings runs at the start of every listing, copy, verb and icon
// request; this times one load of a typical 1 KiB configuration file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_texts.h"
#include "config/ini_document.h"
#include "config/settings.h"
#include "config/settings_loader.h"

using namespace seedcraft;

// Times LoadSettingsFor with the configuration in a user folder and an empty plug-in folder.
// Creating and removing the files happens outside the loop and is not counted.
static void BM_LoadSettings(benchmark::State& state) {
    // The clock's tick count makes the folder name differ from run to run.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("seedcraft-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(root / "user" / "QUORLAN");
    std::filesystem::create_directories(root / "plugin");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first load. Binary mode keeps the CRLF line ends as they are.
    std::ofstream(root / "user" / "QUORLAN" / "Seedcraft.ini", std::ios::binary) << bench::TypicalIni();
    // Must be set before the loop, so that the loads see the folder made above and not the user's
    // own.
    setenv("APPDATA", (root / "user").c_str(), 1);
    const std::u16string pluginFolder = (root / "plugin").u16string();

    for (auto _ : state) {
        Settings settings = LoadSettingsFor(pluginFolder);
        benchmark::DoNotOptimize(settings);
    }
    std::filesystem::remove_all(root);
}
BENCHMARK(BM_LoadSettings);

// The same file without the file system: decoding and the seven lookups.
static void BM_DecodeAndLookUp(benchmark::State& state) {
    // Made once, outside the loop: building the text is not part of the decoding time.
    const std::string bytes = bench::TypicalIni();
    for (auto _ : state) {
        // Decoded anew in each iteration, so the figure is one decode plus all the lookups, not
        // the lookups alone.
        const IniDocument ini = IniDocument::FromBytes(bytes);
        // One string serves the three GetString calls in turn. Passing each call's result to
        // DoNotOptimize keeps the compiler from dropping lookups whose answers are otherwise
        // unused.
        std::u16string value;
        benchmark::DoNotOptimize(ini.GetString(u"Templates", u"TemplatesPath", value));
        benchmark::DoNotOptimize(ini.GetBool(u"FileNames", u"ReplaceFilenameVariables", true));
        benchmark::DoNotOptimize(ini.GetBool(u"FileNames", u"HideStartingDigits", true));
        benchmark::DoNotOptimize(ini.GetString(u"FileContents", u"ReplaceContentVariables", value));
        benchmark::DoNotOptimize(ini.GetString(u"Templates", u"ShowLinkToTemplatesDir", value));
        benchmark::DoNotOptimize(ini.GetBool(u"Templates", u"SetTimestampsToCurrentTime", false));
        benchmark::DoNotOptimize(ini.GetBool(u"Templates", u"UseTimestampsToIndicateOrdering", false));
    }
}
BENCHMARK(BM_DecodeAndLookUp);

BENCHMARK_MAIN();
