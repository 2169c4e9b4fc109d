// What the plug-in remembers from load to unload besides the path registry:
// the module it was loaded as and what the host's init calls handed over.
#pragma once

#include <atomic>

#include "abi/callbacks.h"

namespace seedcraft::abi {

// Each field is one machine word written by the load hook and the init calls
// and read while copying, without a lock; atomics keep that well defined.
struct PluginState {
    // The loaded module as the loader identifies it (platform::ModuleHandle).
    std::atomic<void*> module{nullptr};
    std::atomic<int> pluginNumber{0};
    std::atomic<ProgressProc> ansiProgress{nullptr};
    std::atomic<ProgressProcW> wideProgress{nullptr};
    // The host's input boxes, for the questions a template asks.
    std::atomic<RequestProc> ansiRequest{nullptr};
    std::atomic<RequestProcW> wideRequest{nullptr};
    // The host's message box, when it handed one over (hosts on Linux).
    std::atomic<HostMessageBox> messageBox{nullptr};
};

PluginState& GetPluginState();

inline void* LoadedModule() { return GetPluginState().module.load(std::memory_order_relaxed); }

}  // namespace seedcraft::abi
