/*
 * Composes the text of the "properties" box as one string, section by section.
 * TemplateFolderProblems looks at the further template folders on disk, and BuildPropertiesText
 * takes its answers as a list matched by index to settings.MoreTemplates. That split lets a caller
 * skip the slow look at the folders and pass an empty list. Optional sections bring their own
 * leading line breaks, so leaving one out leaves no gap.
 */
#include "commands/properties_text.h"

#include <cstdint>

#include "platform/platform.h"

namespace seedcraft {

namespace {

// Why a template folder adds nothing to the view; empty when it can be read.
std::u16string FolderProblem(const std::u16string& path) {
    // Goes from the cheapest test to the dearest and stops at the first that fails, so the reason
    // given is the most basic one.
    const std::uint32_t attributes = platform::FileAttributes(path);
    if (attributes == platform::kInvalidAttributes) return u"missing or out of reach";
    if ((attributes & platform::kAttributeDirectory) == 0) return u"not a folder";
    // Attributes can be readable where listing is refused, so the folder is really enumerated. The
    // callback ignores the entries; only the result counts, and anything but Failed passes as
    // readable.
    const platform::EnumerateResult result = platform::EnumerateDirectory(path, [](const platform::DirEntry&) {});
    if (result == platform::EnumerateResult::Failed) return u"cannot be read";
    return std::u16string();
}

const char16_t* OnOff(bool value) { return value ? u"on" : u"off"; }

// The line that says why the settings file in force could not be read.
std::u16string UnreadableLine(const platform::FileError& error) {
    // Begins with a line break because it is appended straight after the settings file's path.
    std::u16string text = u"\nCannot be read (";
    // A code of 0 means the system gave none, so there is nothing to look up.
    text += error.systemCode != 0 ? platform::SystemErrorText(error.systemCode) : std::u16string(u"no reason given");
    text += u"): the settings below are the defaults, and no file is made from a template until it can be read";
    return text;
}

std::u16string ExtensionText(const ExtensionSet& extensions) {
    if (extensions.empty()) return u"(none)";
    std::u16string text;
    for (const std::u16string& extension : extensions) {
        // The comma goes before every extension but the first: ".md" and ".txt" give ".md,.txt".
        if (!text.empty()) text += u',';
        text += extension;
    }
    return text;
}

void AppendOrigin(std::u16string& text, const MergedSources& sources) {
    // Guards front() below; an entry without a backing folder gets no list of shadowed ones
    // either.
    if (sources.backing.empty()) return;
    text += u"\n\nFrom folder:\n";
    text += OriginLabel(sources.backing.front());
    // The first backing folder is already named above, so the heading needs at least two, and the
    // loop starts at 1. With folders A and B, A stands under "From folder" and B, with its path,
    // under "Merged with".
    if (sources.backing.size() > 1) text += u"\n\nMerged with:";
    for (std::size_t i = 1; i < sources.backing.size(); ++i) {
        text += u"\n  ";
        text += OriginLabel(sources.backing[i]);
        text += u": ";
        text += sources.backing[i].path;
    }
    if (sources.shadowed.empty()) return;
    text += u"\n\nShadows:";
    for (const SourceFolder& shadowed : sources.shadowed) {
        text += u"\n  ";
        text += OriginLabel(shadowed);
        text += u": ";
        text += shadowed.path;
    }
}

// "Client (default 'ACME')", one question a line, as a copy asks them.
void AppendQuestions(std::u16string& text, const std::vector<Question>& questions) {
    if (questions.empty()) return;
    text += u"\n\nQuestions:";
    for (const Question& question : questions) {
        text += u"\n  ";
        text += question.label;
        // Tests whether a default is present, not whether it has text: an empty default still
        // shows as (default '').
        if (!question.defaultValue) continue;
        text += u" (default '";
        text += *question.defaultValue;
        text += u"')";
    }
}

void AppendMoreTemplates(std::u16string& text, const Settings& settings,
                         const std::vector<std::u16string>& folderProblems) {
    text += u"\n  MoreTemplates:";
    for (std::size_t i = 0; i < settings.MoreTemplates.size(); ++i) {
        text += u"\n    ";
        text += settings.MoreTemplates[i].Label;
        text += u" = ";
        text += settings.MoreTemplates[i].Path;
        // The list of problems may be shorter than the list of folders, or empty when nobody
        // looked; such folders are shown without a remark, as are those whose problem is empty.
        if (i < folderProblems.size() && !folderProblems[i].empty()) {
            text += u" (not shown: ";
            text += folderProblems[i];
            text += u')';
        }
    }
}

}  // namespace

// Gives one answer per folder in the order of MoreTemplates, empty strings included, since
// AppendMoreTemplates pairs the two lists by index. Each folder that can be reached is enumerated,
// which may take time.
std::vector<std::u16string> TemplateFolderProblems(const Settings& settings) {
    std::vector<std::u16string> problems;
    for (const TemplateFolder& folder : settings.MoreTemplates) problems.push_back(FolderProblem(folder.Path));
    return problems;
}

// Needs `folderProblems` either empty or in the order of entry.settings.MoreTemplates. The
// settings shown are those the entry was resolved with, not a fresh reading, so paths and settings
// in the box agree.
std::u16string BuildPropertiesText(const EntryDescription& entry, const std::vector<std::u16string>& folderProblems) {
    const Settings& settings = entry.settings;
    // Where an entry comes from is told only of a view over several folders.
    const bool merged = !settings.MoreTemplates.empty();
    std::u16string text;
    text += u"Virtual name:\n";
    text += entry.virtualPath;
    text += u"\n\nTemplate source:\n";
    text += entry.templatePath.empty() ? std::u16string(u"(not found)") : entry.templatePath;
    // An entry without a template has no folder to come from, even in a merged view.
    if (merged && !entry.templatePath.empty()) AppendOrigin(text, entry.sources);
    AppendQuestions(text, AllQuestions(entry));
    text += u"\n\nActive config file";
    text += settings.ConfigFileExists ? u":\n" : u" (does not exist, using defaults):\n";
    text += settings.ConfigFilePath;
    // Only then: the text is otherwise the same as ever, line for line.
    if (settings.ConfigFileError != platform::FileError::None) text += UnreadableLine(settings.ConfigFileError);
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
    // Told only when on, as MoreTemplates is: the box of a setup that does
    // not use it stays line for line what it always was.
    if (settings.ReplaceUtf16ContentVariables) text += u"\n  ReplaceUtf16ContentVariables = on";
    // Without further folders the heading would stand over an empty list.
    if (merged) AppendMoreTemplates(text, settings, folderProblems);
    return text;
}

}  // namespace seedcraft
