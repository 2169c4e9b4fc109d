// The host's verbs: "open" and "properties".
#include <string>

#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "commands/properties_text.h"
#include "config/settings.h"
#include "platform/ascii_case.h"
#include "platform/common/export_guard.h"
#include "platform/platform.h"
#include "platform/surrogates.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"

namespace {

constexpr char16_t kCaption[] = u"Seedcraft";

int Open(HostWideChar* remoteName) {
    const std::u16string virtualPath = NormalizeVirtualPath(AsChar16(remoteName));
    if (remoteName == nullptr || !IsLinkEntry(virtualPath)) return FS_EXEC_YOURSELF;
    // The configured folder now, not at the time of the listing.
    const Settings settings = LoadSettings(LoadedModule());
    // As lstrcpynW with the host's MAX_PATH buffer: 259 characters and a
    // terminator, but never half a character.
    const std::u16string_view path = platform::CutWhole(settings.TemplatesPath, kMaxPath - 1);
    char16_t* out = AsChar16(remoteName);
    path.copy(out, path.size());
    out[path.size()] = u'\0';
    return FS_EXEC_SYMLINK;
}

int Properties(HostWindow mainWin, const HostWideChar* remoteName) {
    const std::u16string virtualPath = NormalizeVirtualPath(AsChar16(remoteName));
    const Settings settings = LoadSettings(LoadedModule());
    const std::u16string templatePath = ResolveTemplatePath(virtualPath, settings);
    const std::u16string text = BuildPropertiesText(virtualPath, templatePath, settings);
    // A host on Linux never shows what goes to standard error: its own box, when it offers one.
    if (const HostMessageBox hostBox = GetPluginState().messageBox.load(std::memory_order_relaxed)) {
        // A person reads this box: the stray bytes of a name that is not UTF-8 show as \xE9.
        std::string utf8Text = platform::WideToUtf8(platform::ReadableName(text));
        std::string caption = platform::WideToUtf8(kCaption);
        hostBox(utf8Text.data(), caption.data(), kHostMessageBoxInformation);
        return FS_EXEC_OK;
    }
    platform::ShowInformationBox(mainWin, text, kCaption);
    return FS_EXEC_OK;
}

}  // namespace

SC_EXPORT int SC_CALL FsExecuteFileW(HostWindow mainWin, HostWideChar* remoteName, const HostWideChar* verb) {
    // "open" writes the host's buffer only after its last allocation, so a
    // failure leaves the buffer as it was.
    return platform::GuardExport(FS_EXEC_ERROR, [&] {
        const std::u16string_view verbText =
            verb != nullptr ? std::u16string_view(AsChar16(verb)) : std::u16string_view();
        if (platform::EqualsAsciiNoCase(verbText, u"open")) return Open(remoteName);
        if (platform::EqualsAsciiNoCase(verbText, u"properties")) return Properties(mainWin, remoteName);
        return FS_EXEC_ERROR;
    });
}
