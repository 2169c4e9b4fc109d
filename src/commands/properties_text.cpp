#include "commands/properties_text.h"

namespace {

const char16_t* OnOff(bool value) { return value ? u"on" : u"off"; }

std::u16string ExtensionText(const ExtensionSet& extensions) {
    if (extensions.empty()) return u"(none)";
    std::u16string text;
    for (const std::u16string& extension : extensions) {
        if (!text.empty()) text += u',';
        text += extension;
    }
    return text;
}

}  // namespace

std::u16string BuildPropertiesText(const std::u16string& virtualPath, const std::u16string& templatePath,
                                   const Settings& settings) {
    std::u16string text;
    text += u"Virtual name:\n";
    text += virtualPath;
    text += u"\n\nTemplate source:\n";
    text += templatePath.empty() ? std::u16string(u"(not found)") : templatePath;
    text += u"\n\nActive config file";
    text += settings.ConfigFileExists ? u":\n" : u" (does not exist, using defaults):\n";
    text += settings.ConfigFilePath;
    text += u"\n\nSettings in effect:";
    text += u"\n  TemplatesPath = ";
    text += settings.TemplatesPath;
    text += u"\n  ReplaceFilenameVariables = ";
    text += OnOff(settings.ReplaceFilenameVariables);
    text += u"\n  HideStartingDigits = ";
    text += OnOff(settings.HideStartingDigits);
    text += u"\n  ReplaceContentVariables = ";
    text += ExtensionText(settings.ReplaceContentVariables);
    text += u"\n  ShowLinkToTemplatesDir = ";
    text += settings.ShowLinkToTemplatesDir.empty() ? std::u16string(u"(none)") : settings.ShowLinkToTemplatesDir;
    text += u"\n  SetTimestampsToCurrentTime = ";
    text += OnOff(settings.SetTimestampsToCurrentTime);
    text += u"\n  UseTimestampsToIndicateOrdering = ";
    text += OnOff(settings.UseTimestampsToIndicateOrdering);
    return text;
}
