#include "host/report_progress.h"

#include <cstddef>

#include "abi/plugin_state.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {
// The host's ANSI names are MAX_PATH characters of up to two bytes each.
constexpr std::size_t kAnsiNameBuffer = 520;
}  // namespace

bool ReportProgress(const std::u16string& sourceName, const std::u16string& targetName, int percent) {
    const abi::PluginState& state = abi::GetPluginState();
    const int pluginNumber = state.pluginNumber.load(std::memory_order_relaxed);
    if (const abi::ProgressProcW wide = state.wideProgress.load(std::memory_order_relaxed)) {
        // The callback's parameters are not const, but a host only reads them;
        // handing over our own strings keeps the copy loop free of allocations.
        auto* source = reinterpret_cast<abi::HostWideChar*>(const_cast<char16_t*>(sourceName.c_str()));
        auto* target = reinterpret_cast<abi::HostWideChar*>(const_cast<char16_t*>(targetName.c_str()));
        return wide(pluginNumber, source, target, percent) != 0;
    }
    if (const abi::ProgressProc ansi = state.ansiProgress.load(std::memory_order_relaxed)) {
        // A name too long for its buffer is cut at a character boundary.
        char source[kAnsiNameBuffer] = {};
        char target[kAnsiNameBuffer] = {};
        platform::WideToAnsi(sourceName, source, sizeof source);
        platform::WideToAnsi(targetName, target, sizeof target);
        return ansi(pluginNumber, source, target, percent) != 0;
    }
    return false;
}

}  // namespace seedcraft
