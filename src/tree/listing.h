// Folder listing behind the host's find calls, and resolution of virtual
// paths to template paths (the two call each other).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/platform.h"

namespace seedcraft {

// One listed entry as the tree knows it. The host's record is made from it
// only when the host asks for that row.
struct ListingRow {
    // The name the user sees, already cut to what the host can show.
    std::u16string name;
    // Empty for the link to the templates folder.
    std::u16string templatePath;
    // The name on disk (the configured text for the link), which orders rows.
    std::u16string templateName;
    // In UTC.
    platform::FileTimes times;
    std::uint64_t size = 0;
    std::uint32_t attributes = 0;
    // 0 where the platform has no modes.
    std::uint32_t unixMode = 0;
    std::uint32_t reserved0 = 0;
    std::uint32_t reserved1 = 0;
};

bool ListFolder(const std::u16string& virtualPath, const Settings& settings, std::vector<ListingRow>& rows);
std::u16string ResolveTemplatePath(const std::u16string& virtualPath, const Settings& settings);

}  // namespace seedcraft
