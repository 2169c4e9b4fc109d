/*
 * Maps a verb on an entry to a VerbResult that tells the host what to do; showing the text or
 * going to the folder is left to the caller. RunVerb normalizes nothing itself: each handler
 * cleans the entry's path and loads the settings when it needs them, so no state is kept between
 * calls.
 */
#include "commands/verbs.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "commands/properties_text.h"
#include "config/settings.h"
#include "platform/ascii_case.h"
#include "platform/platform.h"
#include "tree/listing.h"
#include "tree/merged_sources.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"

namespace seedcraft {

namespace {

// Why a template folder adds nothing to the view, in the user's words; empty
// when it can be read.
std::u16string FolderProblem(const std::u16string& path) {
    // The attributes come first so that a missing path and a plain file each get their own reason.
    const std::uint32_t attributes = platform::FileAttributes(path);
    if (attributes == platform::kInvalidAttributes) return u"missing or out of reach";
    if ((attributes & platform::kAttributeDirectory) == 0) return u"not a folder";
    // The callback ignores what it is given: the listing is run only to learn whether it works,
    // which attributes alone do not show.
    const platform::EnumerateResult result = platform::EnumerateDirectory(path, [](const platform::DirEntry&) {});
    if (result == platform::EnumerateResult::Failed) return u"cannot be read";
    return std::u16string();
}

VerbResult Open(const std::u16string& entry, platform::ModuleHandle module) {
    const std::u16string virtualPath = NormalizeVirtualPath(entry.c_str());
    if (!IsLinkEntry(virtualPath)) return {VerbOutcome::HostOpens, {}};
    // The configured folder now, not at the time of the listing.
    return {VerbOutcome::OpenFolder, LoadSettings(module).TemplatesPath};
}

VerbResult Properties(const std::u16string& entry, platform::ModuleHandle module) {
    const std::u16string virtualPath = NormalizeVirtualPath(entry.c_str());
    const Settings settings = LoadSettings(module);
    const std::u16string templatePath = ResolveTemplatePath(virtualPath, settings);
    if (settings.MoreTemplates.empty()) {
        return {VerbOutcome::ShowInformation, BuildPropertiesText(virtualPath, templatePath, settings)};
    }
    MergedFacts merged;
    // Without a recorded lookup result the sources stay empty, which the text takes as not listed
    // from several folders.
    if (std::optional<MergedSources> sources = LookupMergedSources(virtualPath)) merged.sources = std::move(*sources);
    // A readable folder adds an empty string, so index i here stays the folder at index i of
    // MoreTemplates.
    for (const TemplateFolder& folder : settings.MoreTemplates) merged.folderProblems.push_back(FolderProblem(folder.Path));
    return {VerbOutcome::ShowInformation, BuildPropertiesText(virtualPath, templatePath, settings, &merged)};
}

}  // namespace

VerbResult RunVerb(std::u16string_view verb, const std::u16string& entry, platform::ModuleHandle module) {
    if (platform::EqualsAsciiNoCase(verb, u"open")) return Open(entry, module);
    if (platform::EqualsAsciiNoCase(verb, u"properties")) return Properties(entry, module);
    return {VerbOutcome::NotServed, {}};
}

}  // namespace seedcraft
