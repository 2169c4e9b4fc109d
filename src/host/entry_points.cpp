// The load hook and the host's initialisation calls.
#include <algorithm>
#include <cstring>

#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "host/export_guard.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {
constexpr char kRootName[] = "Seedcraft";
}

#ifdef _WIN32
namespace {
constexpr unsigned long kProcessAttach = 1;
}

// The loader's entry point of a DLL, declared with the types of the Windows
// binary interface (HINSTANCE, DWORD, LPVOID; BOOL as the result).
extern "C" int SC_CALL DllMain(void* instance, unsigned long reason, void*) {
    if (reason == kProcessAttach) {
        abi::GetPluginState().module.store(instance, std::memory_order_relaxed);
        platform::DeclineThreadNotifications(instance);
    }
    return 1;
}
#else
// A shared object has no DllMain; a constructor plays its part at load.
__attribute__((constructor)) static void RecordLoadedModule() {
    abi::GetPluginState().module.store(platform::CurrentModule(), std::memory_order_relaxed);
}
#endif

// None of these allocate today; they keep the guard so that nothing added
// later can throw into the host.

SC_EXPORT int SC_CALL abi::FsInit(int pluginNr, ProgressProc progress, UnusedCallback, RequestProc request) {
    GuardExport([&] {
        PluginState& state = GetPluginState();
        state.pluginNumber.store(pluginNr, std::memory_order_relaxed);
        state.ansiProgress.store(progress, std::memory_order_relaxed);
        state.ansiRequest.store(request, std::memory_order_relaxed);
    });
    return 0;
}

SC_EXPORT int SC_CALL abi::FsInitW(int pluginNr, ProgressProcW progress, UnusedCallback, RequestProcW request) {
    GuardExport([&] {
        PluginState& state = GetPluginState();
        state.pluginNumber.store(pluginNr, std::memory_order_relaxed);
        state.wideProgress.store(progress, std::memory_order_relaxed);
        state.wideRequest.store(request, std::memory_order_relaxed);
    });
    return 0;
}

SC_EXPORT void SC_CALL abi::FsGetDefRootName(char* defRootName, int maxLen) {
    GuardExport([&] {
        // As lstrcpynA: at most maxLen - 1 characters, then a terminator.
        if (defRootName == nullptr || maxLen <= 0) return;
        const std::size_t room = static_cast<std::size_t>(maxLen) - 1;
        const std::size_t count = std::min(room, std::strlen(kRootName));
        std::memcpy(defRootName, kRootName, count);
        defRootName[count] = '\0';
    });
}

SC_EXPORT void SC_CALL abi::FsSetDefaultParams(DefaultParams*) {
    GuardExport([] {});
}

#ifndef _WIN32
// A record shorter than the one declared here comes from a host that does not
// offer these dialogs; its fields are not read.
SC_EXPORT void abi::ExtensionInitialize(HostStartupInfo* startupInfo) {
    GuardExport([&] {
        HostMessageBox messageBox = nullptr;
        if (startupInfo != nullptr && startupInfo->StructSize >= sizeof(HostStartupInfo)) {
            messageBox = startupInfo->MessageBox;
        }
        GetPluginState().messageBox.store(messageBox, std::memory_order_relaxed);
    });
}

SC_EXPORT void abi::ExtensionFinalize(void*) {
    GuardExport([] { GetPluginState().messageBox.store(nullptr, std::memory_order_relaxed); });
}
#endif

}  // namespace seedcraft
