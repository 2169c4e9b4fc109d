/*
 * Builds the properties text by appending to one string, top to bottom: the entry and its
 * template, the config file, then the settings in effect. The merged facts are optional; when they
 * are null, the origin and MoreTemplates parts are left out and the rest stays the same. Each part
 * after the first opens with its own line breaks, so a part that is skipped leaves no gap.
 */
#include "commands/properties_text.h"

namespace seedcraft {

namespace {

const char16_t* OnOff(bool value) { return value ? u"on" : u"off"; }

// An empty set is spelled out, so its line does not look cut off. Otherwise the extensions follow
// in the set's own order, with commas only between them.
std::u16string ExtensionText(const ExtensionSet& extensions) {
    if (extensions.empty()) return u"(none)";
    std::u16string text;
    for (const std::u16string& extension : extensions) {
        if (!text.empty()) text += u',';
        text += extension;
    }
    return text;
}

// TemplatesPath has no label of its own: it is named by its key.
std::u16string LabelOf(const SourceFolder& folder) {
    return folder.label.empty() ? std::u16string(u"TemplatesPath") : folder.label;
}

void AppendOrigin(std::u16string& text, const MergedSources& sources) {
    // With no backing folder nothing is written, not even the shadowed folders.
    if (sources.backing.empty()) return;
    text += u"\n\nFrom folder:\n";
    text += LabelOf(sources.backing.front());
    // The first backing folder is the origin, shown by label alone; the others are listed with
    // their paths. For A, B and C, A stands under "From folder" and B and C under "Merged with", a
    // heading written only when there is a second folder.
    if (sources.backing.size() > 1) text += u"\n\nMerged with:";
    for (std::size_t i = 1; i < sources.backing.size(); ++i) {
        text += u"\n  ";
        text += LabelOf(sources.backing[i]);
        text += u": ";
        text += sources.backing[i].path;
    }
    if (sources.shadowed.empty()) return;
    text += u"\n\nShadows:";
    for (const SourceFolder& shadowed : sources.shadowed) {
        text += u"\n  ";
        text += LabelOf(shadowed);
        text += u": ";
        text += shadowed.path;
    }
}

void AppendMoreTemplates(std::u16string& text, const Settings& settings, const MergedFacts& merged) {
    text += u"\n  MoreTemplates:";
    for (std::size_t i = 0; i < settings.MoreTemplates.size(); ++i) {
        text += u"\n    ";
        text += settings.MoreTemplates[i].Label;
        text += u" = ";
        text += settings.MoreTemplates[i].Path;
        // Problems are matched to the configured folders by index. The list may be shorter, so the
        // bound is tested first, and an absent or empty entry means no remark.
        if (i < merged.folderProblems.size() && !merged.folderProblems[i].empty()) {
            text += u" (not shown: ";
            text += merged.folderProblems[i];
            text += u')';
        }
    }
}

}  // namespace

std::u16string BuildPropertiesText(const std::u16string& virtualPath, const std::u16string& templatePath,
                                   const Settings& settings, const MergedFacts* merged) {
    std::u16string text;
    text += u"Virtual name:\n";
    text += virtualPath;
    text += u"\n\nTemplate source:\n";
    text += templatePath.empty() ? std::u16string(u"(not found)") : templatePath;
    // A template that was not found has no origin to name, even when merged facts were passed.
    if (merged && !templatePath.empty()) AppendOrigin(text, merged->sources);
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
    // An empty list is skipped here, as the heading would otherwise stand with nothing below it.
    if (merged && !settings.MoreTemplates.empty()) AppendMoreTemplates(text, settings, *merged);
    return text;
}

}  // namespace seedcraft
