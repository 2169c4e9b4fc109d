#include "config/settings.h"

#include <optional>

#include "config/ini_document.h"
#include "config/settings_loader.h"
#include "config/text_trim.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {

constexpr char16_t kSeparator = platform::kPathSeparator;
// The host's own per-user folder below APPDATA, and the file's name.
constexpr std::u16string_view kVendorFolder = u"QUORLAN";
constexpr std::u16string_view kFileName = u"Seedcraft.ini";
// APPDATA is read into a MAX_PATH buffer: a longer value does not fit.
constexpr std::size_t kAppDataLimit = 260;
// When expansion under this limit gives nothing back, FinishTemplatesPath keeps the path with its
// references as written.
constexpr std::size_t kExpansionLimit = 4096;

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    path += kSeparator;
    path += name;
    return path;
}

// True for a folder as well as a file; only the presence of the path is asked.
bool Exists(const std::u16string& path) { return platform::FileAttributes(path) != platform::kInvalidAttributes; }

std::optional<std::u16string> PerUserFolder() {
    std::optional<std::u16string> appData = platform::ReadEnvironmentVariable(u"APPDATA");
    // The comparison is strict because the terminating null needs a place: 259 characters pass,
    // 260 go to the fallback.
    if (appData && !appData->empty() && appData->size() < kAppDataLimit) return appData;
    return platform::FallbackUserConfigRoot();
}

// The settings file in force, and whether it is there, as looked at once.
struct ChosenConfigFile {
    std::u16string path;
    bool exists = false;
};

ChosenConfigFile ChooseConfigFile(const std::u16string& pluginFolder) {
    if (std::optional<std::u16string> candidate = PerUserConfigFile(); candidate && Exists(*candidate)) {
        return {std::move(*candidate), true};
    }
    std::u16string beside = Join(pluginFolder, kFileName);
    if (Exists(beside)) return {std::move(beside), true};
    // The settings an archive ships lie under a name of their own, so that
    // installing it again never replaces a Seedcraft.ini the user made; they
    // count only while there is none.
    if (std::u16string shipped = Join(pluginFolder, kShippedConfigFileName); Exists(shipped)) {
        return {std::move(shipped), true};
    }
    return {std::move(beside), false};
}

// A leading "~" and environment references expanded, then trailing separators dropped (a lone
// one is a path of its own and stays). Relative paths stay relative.
std::u16string FinishTemplatesPath(std::u16string value) {
    // The home folder goes first, so a "~" that comes out of an environment variable is not
    // expanded.
    value = platform::ExpandHomeFolder(std::move(value));
    if (std::optional<std::u16string> expanded = platform::ExpandEnvironmentReferences(value, kExpansionLimit)) {
        value = std::move(*expanded);
    }
    while (value.size() > 1 && (value.back() == u'\\' || value.back() == u'/')) value.pop_back();
    return value;
}

}  // namespace

std::optional<std::u16string> PerUserConfigFile() {
    const std::optional<std::u16string> folder = PerUserFolder();
    if (!folder) return std::nullopt;
    std::u16string candidate = Join(*folder, kVendorFolder);
    candidate += kSeparator;
    candidate += kFileName;
    return candidate;
}

std::u16string DefaultTemplatesPath(std::u16string_view pluginFolder) { return Join(pluginFolder, u"Templates"); }

std::u16string PluginFolderOf(std::u16string_view modulePath) {
    // A module at "X/plug/a.so", with "/" as separator, gives "X/plug".
    const std::size_t cut = modulePath.rfind(kSeparator);
    return std::u16string(cut == std::u16string_view::npos ? modulePath : modulePath.substr(0, cut));
}

Settings LoadSettingsFor(const std::u16string& pluginFolder) {
    Settings settings;
    ChosenConfigFile chosen = ChooseConfigFile(pluginFolder);
    settings.ConfigFilePath = std::move(chosen.path);
    settings.ConfigFileExists = chosen.exists;
    const IniDocument ini = IniDocument::Load(settings.ConfigFilePath, &settings.ConfigFileError);

    std::u16string templatesPath;
    if (ini.GetString(kTemplatesPathKey.section, kTemplatesPathKey.name, templatesPath) && !templatesPath.empty()) {
        settings.TemplatesPath = FinishTemplatesPath(std::move(templatesPath));
    } else {
        settings.TemplatesPath = DefaultTemplatesPath(pluginFolder);
    }
    const auto flag = [&](const SettingKey& key, bool defaultValue) {
        return ini.GetBool(key.section, key.name, defaultValue);
    };
    settings.ReplaceFilenameVariables = flag(kFilenameVariablesKey, true);
    settings.HideStartingDigits = flag(kHideDigitsKey, true);
    std::u16string extensions;
    ini.GetString(kContentVariablesKey.section, kContentVariablesKey.name, extensions);
    settings.ReplaceContentVariables = ParseExtensionList(extensions);
    ini.GetString(kShowLinkKey.section, kShowLinkKey.name, settings.ShowLinkToTemplatesDir);
    settings.SetTimestampsToCurrentTime = flag(kCurrentTimeKey, false);
    settings.UseTimestampsToIndicateOrdering = flag(kOrderingKey, false);
    settings.ReplaceUtf16ContentVariables = flag(kUtf16ContentKey, false);
    for (IniEntry& entry : ini.Entries(kMoreTemplatesSection)) {
        // A line without a folder names nothing to show.
        if (entry.value.empty()) continue;
        settings.MoreTemplates.push_back(TemplateFolder{std::move(entry.key), FinishTemplatesPath(std::move(entry.value))});
    }
    return settings;
}

Settings LoadSettings(platform::ModuleHandle module) {
    return LoadSettingsFor(PluginFolderOf(platform::ModuleFilePath(module)));
}

// "txt; .md,,TXT" gives ".txt" and ".md": blanks are trimmed, a missing dot is added, the empty
// piece is dropped and "TXT" is already there.
ExtensionSet ParseExtensionList(std::u16string_view text) {
    ExtensionSet extensions;
    std::u16string token;
    const auto finishToken = [&] {
        // A view into token, so it must be used up before token is cleared.
        const std::u16string_view trimmed = TrimBlanks(token);
        if (!trimmed.empty()) {
            std::u16string member;
            if (trimmed.front() != u'.') member = u".";
            member += trimmed;
            // A member equal but for ASCII case is kept as first written.
            extensions.insert(std::move(member));
        }
        token.clear();
    };
    for (const char16_t c : text) {
        if (c == u',' || c == u';') {
            finishToken();
        } else {
            token += c;
        }
    }
    // The last piece has no separator after it; without this call "txt,md" would lose "md".
    finishToken();
    return extensions;
}

bool ListedForContents(const Settings& settings, std::u16string_view extension) {
    return !extension.empty() && settings.ReplaceContentVariables.count(extension) != 0;
}

}  // namespace seedcraft
