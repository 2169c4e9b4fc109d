// LoadSettings runs at the start of every listing, copy, verb and icon
// request; this times one load of a typical 1 KiB configuration file.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/ini_document.h"
#include "config/settings.h"
#include "config/settings_loader.h"

namespace {

std::string TypicalIni() {
    std::string ini =
        "; Seedcraft configuration\r\n"
        "; Lines starting with ; or # are notes.\r\n"
        "\r\n"
        "[Templates]\r\n"
        "; Where the templates live; environment variables are expanded.\r\n"
        "TemplatesPath=%APPDATA%\\QUORLAN\\Templates\\\r\n"
        "ShowLinkToTemplatesDir=\"> Open the templates folder\"\r\n"
        "SetTimestampsToCurrentTime=yes\r\n"
        "UseTimestampsToIndicateOrdering=0\r\n"
        "\r\n"
        "[FileNames]\r\n"
        "ReplaceFilenameVariables=on\r\n"
        "HideStartingDigits=1 ; hide 01_, 02_ ...\r\n"
        "\r\n"
        "[FileContents]\r\n"
        "ReplaceContentVariables=txt, md, html, htm, css, js, json, xml, ini, cfg, bat, cmd, ps1, py, c, h, cpp\r\n";
    while (ini.size() < 1024) ini += "; padding note to make the file one kibibyte long, as a commented file is\r\n";
    return ini;
}

}  // namespace

static void BM_LoadSettings(benchmark::State& state) {
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("seedcraft-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(root / "user" / "QUORLAN");
    std::filesystem::create_directories(root / "plugin");
    std::ofstream(root / "user" / "QUORLAN" / "Seedcraft.ini", std::ios::binary) << TypicalIni();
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
    const std::string bytes = TypicalIni();
    for (auto _ : state) {
        const IniDocument ini = IniDocument::FromBytes(bytes);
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
