// The configuration record, loaded afresh by every operation that needs it.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/platform.h"

namespace seedcraft {

// Dot-prefixed extensions; members differing only in ASCII case are one.
using ExtensionSet = std::set<std::u16string, platform::AsciiNoCaseLess>;

// A further folder of templates: what people call it, and where it is.
struct TemplateFolder {
    std::u16string Label;
    std::u16string Path;
};

struct Settings {
    std::u16string TemplatesPath;
    bool ReplaceFilenameVariables = true;
    bool HideStartingDigits = true;
    ExtensionSet ReplaceContentVariables;
    std::u16string ShowLinkToTemplatesDir;
    bool SetTimestampsToCurrentTime = false;
    bool UseTimestampsToIndicateOrdering = false;
    // Templates of those types saved as UTF-16 with a byte-order mark are
    // expanded in their own encoding instead of copied unchanged.
    bool ReplaceUtf16ContentVariables = false;
    // Folders whose templates join TemplatesPath's in one view, in priority
    // order after it; empty for everyone who has no [MoreTemplates] section.
    std::vector<TemplateFolder> MoreTemplates;
    std::u16string ConfigFilePath;
    bool ConfigFileExists = false;
    // Why the file at ConfigFilePath, which exists, could not be read, with
    // the system's code; None when it was read or is not there. The fields
    // above then hold the defaults, which a listing may show but no file may
    // be made by.
    platform::FileError ConfigFileError;
};

// The keys of Seedcraft.ini, each with its section and how its value is read.
enum class SettingKind { Path, Text, Bool, Extensions };
struct SettingKey {
    std::u16string_view section;
    std::u16string_view name;
    SettingKind kind;
};
inline constexpr SettingKey kTemplatesPathKey{u"Templates", u"TemplatesPath", SettingKind::Path};
inline constexpr SettingKey kShowLinkKey{u"Templates", u"ShowLinkToTemplatesDir", SettingKind::Text};
inline constexpr SettingKey kCurrentTimeKey{u"Templates", u"SetTimestampsToCurrentTime", SettingKind::Bool};
inline constexpr SettingKey kOrderingKey{u"Templates", u"UseTimestampsToIndicateOrdering", SettingKind::Bool};
inline constexpr SettingKey kFilenameVariablesKey{u"FileNames", u"ReplaceFilenameVariables", SettingKind::Bool};
inline constexpr SettingKey kHideDigitsKey{u"FileNames", u"HideStartingDigits", SettingKind::Bool};
inline constexpr SettingKey kContentVariablesKey{u"FileContents", u"ReplaceContentVariables", SettingKind::Extensions};
inline constexpr SettingKey kUtf16ContentKey{u"FileContents", u"ReplaceUtf16ContentVariables", SettingKind::Bool};
inline constexpr SettingKey kSettingKeys[] = {
    kTemplatesPathKey,     kShowLinkKey,   kCurrentTimeKey,      kOrderingKey,
    kFilenameVariablesKey, kHideDigitsKey, kContentVariablesKey, kUtf16ContentKey,
};
// Its keys are labels of the user's choosing, each naming one further
// template folder.
inline constexpr std::u16string_view kMoreTemplatesSection = u"MoreTemplates";

// Reads Seedcraft.ini (per-user folder first, else beside the plug-in loaded
// as `module`); never fails: every problem ends in defaults, and a file that
// is there but cannot be read says why in ConfigFileError.
Settings LoadSettings(platform::ModuleHandle module);

ExtensionSet ParseExtensionList(std::u16string_view text);

// Whether a file whose name ends in `extension` (".md"; empty: the name has
// no dot) is one whose text gets its variables expanded.
bool ListedForContents(const Settings& settings, std::u16string_view extension);

}  // namespace seedcraft
