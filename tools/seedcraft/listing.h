// Reads virtual folders through the find calls, as a file manager browses
// them, and prints their rows like a long directory listing.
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
    bool IsFolder() const { return (attributes & kAttrDirectory) != 0; }
};

enum class FolderState {
    Listed,          // rows may be empty: an empty folder
    Missing,         // no such entry in its parent
    NotAFolder,      // the entry is a file
    RootUnreadable,  // the templates folder is missing or cannot be read
};

struct Folder {
    FolderState state = FolderState::Listed;
    std::vector<Row> rows;
};

// The rows the find calls give for a virtual path; empty when the plug-in
// reports no more files, nothing when it reports any other failure.
std::optional<std::vector<Row>> ListRows(const PluginExports& plugin, const std::u16string& virtualPath,
                                         std::uint32_t* failure = nullptr);

// The rows of a folder. Below the root the entry is first looked up in its
// parent: the plug-in answers a missing and an empty sub-folder alike.
Folder ReadFolder(const PluginExports& plugin, const std::u16string& virtualPath);

// The row of an entry from a fresh listing of its parent (names compared with
// ASCII letters folded, as the plug-in does); nothing when it is not there or
// for the root.
std::optional<Row> FindEntry(const PluginExports& plugin, const std::u16string& virtualPath);

// One line per row: type (d or -), attributes (r h s a), size (- for
// folders), local time of last change, name.
std::string FormatRows(const std::vector<Row>& rows);

// "YYYY-MM-DD hh:mm:ss" in local time; "-" when it cannot be shown.
std::string FormatLocalTime(std::uint64_t fileTime);

}  // namespace seedcraft
