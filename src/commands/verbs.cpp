#include "commands/verbs.h"

#include "commands/properties_text.h"
#include "config/settings.h"
#include "platform/ascii_case.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"

namespace {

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
    return {VerbOutcome::ShowInformation, BuildPropertiesText(virtualPath, templatePath, settings)};
}

}  // namespace

VerbResult RunVerb(std::u16string_view verb, const std::u16string& entry, platform::ModuleHandle module) {
    if (platform::EqualsAsciiNoCase(verb, u"open")) return Open(entry, module);
    if (platform::EqualsAsciiNoCase(verb, u"properties")) return Properties(entry, module);
    return {VerbOutcome::NotServed, {}};
}
