#include "commands/verbs.h"

#include "commands/properties_text.h"
#include "config/text_trim.h"
#include "creation/text_questions.h"
#include "platform/ascii_case.h"
#include "platform/platform.h"
#include "tree/entry.h"

namespace seedcraft {

namespace {

VerbResult Open(const EntryDescription& entry) {
    if (entry.kind != EntryKind::Link) return {VerbOutcome::HostOpens, {}};
    // The configured folder now, not at the time of the listing.
    return {VerbOutcome::OpenFolder, entry.settings.TemplatesPath};
}

VerbResult Properties(const EntryDescription& entry) {
    return {VerbOutcome::ShowInformation, BuildPropertiesText(entry, TemplateFolderProblems(entry.settings))};
}

constexpr std::u16string_view kCommandLine = u"quote ";
constexpr std::u16string_view kChangeFolder = u"cd";

bool StartsWithNoCase(std::u16string_view text, std::u16string_view start) {
    return text.size() >= start.size() && platform::EqualsAsciiNoCase(text.substr(0, start.size()), start);
}

// Only "cd" to a folder on disk has a meaning here: the host takes the panel
// there, as for the link entry. Every other line, and "cd" to anything else,
// is let go without a word, as a shell panel's would be where the plug-in's
// folder cannot run it.
VerbResult CommandLine(std::u16string_view line) {
    line = TrimBlanks(line);
    if (!StartsWithNoCase(line, kChangeFolder) || line.size() == kChangeFolder.size() ||
        !IsBlank(line[kChangeFolder.size()])) {
        return {VerbOutcome::Declined, {}};
    }
    std::u16string_view folder = TrimBlanks(line.substr(kChangeFolder.size()));
    if (folder.size() >= 2 && folder.front() == u'"' && folder.back() == u'"') folder = folder.substr(1, folder.size() - 2);
    std::u16string path = platform::ExpandHomeFolder(std::u16string(folder));
    // The host's buffer holds a folder of at most 259 characters; a longer
    // one would take the panel somewhere else.
    if (!platform::IsAbsolutePath(path) || path.size() > kLongestHostFolder) return {VerbOutcome::Declined, {}};
    const std::uint32_t attributes = platform::FileAttributes(path);
    if (attributes == platform::kInvalidAttributes || (attributes & platform::kAttributeDirectory) == 0) {
        return {VerbOutcome::Declined, {}};
    }
    return {VerbOutcome::OpenFolder, std::move(path)};
}

}  // namespace

VerbResult RunVerb(std::u16string_view verb, const std::u16string& entryPath, platform::ModuleHandle module) {
    if (StartsWithNoCase(verb, kCommandLine)) return CommandLine(verb.substr(kCommandLine.size()));
    const bool open = platform::EqualsAsciiNoCase(verb, u"open");
    if (!open && !platform::EqualsAsciiNoCase(verb, u"properties")) return {VerbOutcome::NotServed, {}};
    EntryDescription entry = ResolveEntry(entryPath.c_str(), module);
    if (open) return Open(entry);
    ReadTextQuestions(entry);
    return Properties(entry);
}

}  // namespace seedcraft
