#include "commands/verbs.h"

#include "commands/properties_text.h"
#include "platform/ascii_case.h"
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

}  // namespace

VerbResult RunVerb(std::u16string_view verb, const std::u16string& entryPath, platform::ModuleHandle module) {
    const bool open = platform::EqualsAsciiNoCase(verb, u"open");
    if (!open && !platform::EqualsAsciiNoCase(verb, u"properties")) return {VerbOutcome::NotServed, {}};
    const EntryDescription entry = ResolveEntry(entryPath.c_str(), module);
    return open ? Open(entry) : Properties(entry);
}

}  // namespace seedcraft
