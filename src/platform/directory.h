// The entries of a folder on disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include "platform/files.h"

namespace seedcraft::platform {

struct DirEntry {
    std::u16string name;
    std::uint32_t attributes = 0;
    FileTimes times;
    std::uint64_t size = 0;
    std::uint32_t reserved0 = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t unixMode = 0;  // as UnixMode gives it
};

enum class EnumerateResult {
    Listed,          // the folder was read (entries went to the callback)
    NothingMatched,  // FindFirstFileW's ERROR_FILE_NOT_FOUND: no entry at all
    Failed,          // missing, not a folder, no access, ...
};

// Every entry of `folder`, "." and ".." included where the platform yields
// them, in the platform's order. Enumeration stops quietly at the first
// failure after the first entry. The callback may take what it needs out of
// the entry: each one is filled afresh. `error`, when given, says why it Failed.
EnumerateResult EnumerateDirectory(std::u16string_view folder, const std::function<void(DirEntry&)>& onEntry,
                                   FileError* error = nullptr);

// Names of the entries of `folder` that may match `pattern` (a `*` stands for
// any run of characters). The pattern only spares work where the platform can
// filter: callers check every name they are given.
void ForEachNameLike(std::u16string_view folder, std::u16string_view pattern,
                     const std::function<void(const std::u16string&)>& onName);

}  // namespace seedcraft::platform
