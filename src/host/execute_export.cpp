// The host's verbs: "open" and "properties".
#include <string>

#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "commands/verbs.h"
#include "host/export_guard.h"
#include "host/host_results.h"
#include "platform/platform.h"
#include "platform/surrogates.h"

namespace seedcraft {

namespace {

// As lstrcpynW with the host's MAX_PATH buffer: 259 characters and a
// terminator, but never half a character.
void WriteFolder(abi::HostWideChar* buffer, const std::u16string& folder) {
    const std::u16string_view path = platform::CutWhole(folder, abi::kMaxPath - 1);
    char16_t* out = abi::AsChar16(buffer);
    path.copy(out, path.size());
    out[path.size()] = u'\0';
}

void ShowInformation(abi::HostWindow mainWin, const std::u16string& text) {
    // A host on Linux never shows what goes to standard error: its own box, when it offers one.
    if (const abi::HostMessageBox hostBox = abi::GetPluginState().messageBox.load(std::memory_order_relaxed)) {
        // A person reads this box: the stray bytes of a name that is not UTF-8 show as \xE9.
        std::string utf8Text = platform::WideToUtf8(platform::ReadableName(text));
        std::string caption = platform::WideToUtf8(kInformationCaption);
        hostBox(utf8Text.data(), caption.data(), abi::kHostMessageBoxInformation);
        return;
    }
    platform::ShowInformationBox(mainWin, text, kInformationCaption);
}

}  // namespace

SC_EXPORT int SC_CALL abi::FsExecuteFileW(HostWindow mainWin, HostWideChar* remoteName, const HostWideChar* verb) {
    // The host's buffer is written only after the last allocation, so a
    // failure leaves it as it was.
    return GuardExport(FS_EXEC_ERROR, [&] {
        const std::u16string_view verbText =
            verb != nullptr ? std::u16string_view(AsChar16(verb)) : std::u16string_view();
        const std::u16string entry = remoteName != nullptr ? std::u16string(AsChar16(remoteName)) : std::u16string();
        const VerbResult result = RunVerb(verbText, entry, LoadedModule());
        switch (result.outcome) {
            case VerbOutcome::OpenFolder:
                // Without a buffer there is nowhere to tell the host the folder.
                if (remoteName == nullptr) return ToExecResult(VerbOutcome::HostOpens);
                WriteFolder(remoteName, result.text);
                break;
            case VerbOutcome::ShowInformation:
                ShowInformation(mainWin, result.text);
                break;
            case VerbOutcome::HostOpens:
            case VerbOutcome::Declined:
            case VerbOutcome::NotServed:
                break;
        }
        return ToExecResult(result.outcome);
    });
}

}  // namespace seedcraft
