// Reads virtual folders through the find calls, as a file manager browses them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "plugin_library.h"

namespace seedcraft {

struct Row {
    std::u16string name;
    std::uint32_t attributes = 0;
    std::uint64_t size = 0;
    std::uint64_t lastWrite = 0;  // UTC, 100 ns since 1601
    bool IsFolder() const { return (attributes & abi::kAttrDirectory) != 0; }
};

// The rows the find calls give for a virtual path; empty when the plug-in
// reports no more files, nothing when it reports any other failure.
std::optional<std::vector<Row>> ListRows(const PluginExports& plugin, const std::u16string& virtualPath,
                                         std::uint32_t* failure = nullptr);

// "YYYY-MM-DD hh:mm:ss" in local time; "-" when it cannot be shown.
std::string FormatLocalTime(std::uint64_t fileTime);

}  // namespace seedcraft
