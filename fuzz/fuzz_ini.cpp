// Any bytes as a configuration file: decoding, every lookup LoadSettings
// makes, and the extension list built from whatever value comes back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "config/ini_document.h"
#include "config/settings.h"

using namespace seedcraft;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const IniDocument ini = IniDocument::FromBytes(bytes);

    std::u16string value;
    ini.GetString(u"Templates", u"TemplatesPath", value);
    ini.GetString(u"Templates", u"ShowLinkToTemplatesDir", value);
    ini.GetString(u"", u"", value);
    ini.GetBool(u"FileNames", u"ReplaceFilenameVariables", true);
    ini.GetBool(u"FileNames", u"HideStartingDigits", true);
    ini.GetBool(u"Templates", u"SetTimestampsToCurrentTime", false);
    ini.GetBool(u"Templates", u"UseTimestampsToIndicateOrdering", false);

    std::u16string extensions;
    ini.GetString(u"FileContents", u"ReplaceContentVariables", extensions);
    ParseExtensionList(extensions);
    // The whole decoded text as a list, for inputs no section names.
    const ExtensionSet all = ParseExtensionList(ini.text());
    for (const std::u16string& member : all) {
        if (member.empty() || member.front() != u'.') __builtin_trap();
    }
    return 0;
}
