/*
 * Sends verbs to the plug-in through executeFileW and turns each answer into a C++ value. The path
 * travels in a fixed buffer the plug-in may rewrite; the answer is read either from a caught
 * message box or from that same buffer. PropertiesOf passes the box's text on to ParseProperties.
 */
#include "plugin_calls.h"

#include <array>

#include "platform/program.h"

namespace seedcraft {

using namespace abi;

namespace {

// The host's path buffer: MAX_PATH characters the plug-in may overwrite.
using PathBuffer = std::array<HostWideChar, kMaxPath>;

PathBuffer ToBuffer(const std::u16string& text) {
    PathBuffer buffer{};
    // Copies at most kMaxPath - 1 characters, so the last element keeps its initial zero and the
    // text is terminated; a longer path is cut.
    for (std::size_t i = 0; i < text.size() && i + 1 < buffer.size(); ++i) {
        buffer[i] = static_cast<HostWideChar>(text[i]);
    }
    return buffer;
}

std::u16string FromBuffer(const PathBuffer& buffer) {
    std::u16string text;
    for (HostWideChar c : buffer) {
        if (c == 0) break;
        text += static_cast<char16_t>(c);
    }
    return text;
}

const HostWideChar* Verb(const char16_t* verb) { return reinterpret_cast<const HostWideChar*>(verb); }

}  // namespace

std::optional<std::u16string> PropertiesText(const PluginExports& plugin, const std::u16string& virtualPath,
                                             int* answer) {
    PathBuffer buffer = ToBuffer(virtualPath);
    // Counts as a refusal unless the call inside the capture sets it.
    int result = FS_EXEC_ERROR;
    std::optional<std::u16string> text =
        platform::CaptureMessageBox([&] { result = plugin.executeFileW(nullptr, buffer.data(), Verb(u"properties")); });
    // Handed over before the check, so the caller gets the code on a refusal too.
    if (answer != nullptr) *answer = result;
    if (result != FS_EXEC_OK) return std::nullopt;
    return text;
}

std::optional<Properties> PropertiesOf(const PluginExports& plugin, const std::u16string& virtualPath) {
    const std::optional<std::u16string> text = PropertiesText(plugin, virtualPath);
    if (!text) return std::nullopt;
    return ParseProperties(*text);
}

std::optional<std::u16string> LinkTarget(const PluginExports& plugin, const std::u16string& virtualPath) {
    PathBuffer buffer = ToBuffer(virtualPath);
    // With this answer the plug-in has written the link's target over the path in the buffer.
    if (plugin.executeFileW(nullptr, buffer.data(), Verb(u"open")) != FS_EXEC_SYMLINK) return std::nullopt;
    return FromBuffer(buffer);
}

}  // namespace seedcraft
