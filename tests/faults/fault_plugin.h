// The test-only build of the plug-in that both fault tests load, and what
// they read back from a call.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "abi/records.h"
#include "support/plugin_loader.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace seedcraft::test {

// Built beside the plug-in that ships, under the same file name.
inline std::filesystem::path FaultPluginPath() {
    const std::filesystem::path shipped = BuiltPluginPath();
    return shipped.parent_path() / "fault-injection" / shipped.filename();
}

inline const abi::HostWideChar* W(const std::u16string& s) { return reinterpret_cast<const abi::HostWideChar*>(s.c_str()); }

// The thread's last error, as a host reads it after a call.
inline std::uint32_t LastError() {
#ifdef _WIN32
    return GetLastError();
#else
    return static_cast<std::uint32_t>(errno);
#endif
}

// The old file the copies of both tests replace.
inline constexpr char kFaultsOldText[] = "the user's own text\n";

// A template of two chunks of the byte copy.
inline std::string TwoChunksOfLetters() {
    std::string bytes(300000, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
    return bytes;
}

// What a folder holds, by name and contents, in name order.
using Files = std::vector<std::pair<std::string, std::string>>;
inline Files FolderFiles(const std::filesystem::path& folder) {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.emplace_back(entry.path().filename().string(), ReadFileBytes(entry.path()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The files by name and size, for a failed expectation.
inline std::string DescribeFiles(const Files& files) {
    std::string text = "the target folder holds:";
    for (const auto& [name, contents] : files) text += " " + name + " (" + std::to_string(contents.size()) + " bytes)";
    return text;
}

// What the target folder holds before a copy into it: nothing, the old file
// "made", or the same with a second name "other".
enum class Before { Nothing, File, HardLinkedFile };
inline void ResetTargetFolder(const std::filesystem::path& folder, Before before) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
    if (before != Before::Nothing) std::ofstream(folder / "made", std::ios::binary) << kFaultsOldText;
    if (before == Before::HardLinkedFile) std::filesystem::create_hard_link(folder / "made", folder / "other");
}

}  // namespace seedcraft::test
