// Creating a new file from a template.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "variables/snapshot.h"

using FileTimes = platform::FileTimes;

// True when the user asked to abort.
bool ReportProgress(const std::u16string& sourceName, const std::u16string& targetName, int percent);

std::u16string ExtensionOf(std::u16string_view virtualPath);

// 0, 2, 3 or 4 as the copy results, or -1 when the template is not UTF-8
// text (nothing created; the caller copies it byte for byte).
int CopyWithContentVariables(const std::u16string& templatePath, const std::u16string& targetPath,
                             const std::u16string& parentFolderName, const FileTimes& times, SnapshotRef snapshot);

// ---- The copy core, below the host's export ---------------------------------
//
// Every new file is written under a temporary name in the target's folder and
// moved over the target only once it is complete, so a failed or aborted copy
// never harms a file the user already had.

// As above, but an existing target is replaced only when `overwrite` is set;
// one that appeared meanwhile without it gives 1 (FS_FILE_EXISTS).
int CopyWithContentVariables(const std::u16string& templatePath, const std::u16string& targetPath,
                             const std::u16string& parentFolderName, const FileTimes& times, SnapshotRef snapshot,
                             bool overwrite);

// Content-path templates this large or larger are copied byte for byte: their
// text cannot be converted in one piece.
inline constexpr std::uint64_t kLargestContentTemplate = 0x7FFFFFFFu;

// The byte copy in 256 KiB chunks with a progress report after each one and
// a final 100. Result: a copy result code (0 to 5).
int CopyTemplateBytes(const std::u16string& templatePath, const std::u16string& targetPath, bool overwrite,
                      const FileTimes& times, const std::u16string& sourceName, const std::u16string& targetName);

// What one copy needs once the host's leave to start is had.
struct CopyJob {
    std::u16string templatePath;
    std::u16string targetPath;
    bool overwrite = false;
    // The entry's extension is listed for variables in its contents.
    bool expandContents = false;
    std::u16string parentFolderName;
    FileTimes times;
    SnapshotRef snapshot;
    // Shown by the progress callback exactly as the host named them.
    std::u16string sourceName;
    std::u16string targetName;
};

// The content path when asked for and not declined, else the byte copy.
int CreateFromTemplate(const CopyJob& job);

// The new file's times: the snapshot's instant for all three when asked or
// when the template's own times cannot be read.
FileTimes ChooseFileTimes(bool useSnapshotTime, const std::u16string& templatePath, const Snapshot& snapshot);

// Copied × 100 ÷ size, truncated and kept within 0 to 100; 100 when the size is unknown.
int PercentDone(std::uint64_t copied, std::uint64_t size);
