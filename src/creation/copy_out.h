// Creating a new file from a template.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "variables/snapshot.h"

using FileTimes = platform::FileTimes;

// True when the user asked to abort.
bool ReportProgress(const std::u16string& sourceName, const std::u16string& targetName, int percent);

std::u16string ExtensionOf(std::u16string_view virtualPath);

// ---- The copy core, below the host's export ---------------------------------
//
// Every new file is written under a temporary name in the target's folder and
// moved over the target only once it is complete, so a failed or aborted copy
// never harms a file the user already had.

// The progress reports of one copy, by bytes read. A report never shows less
// than the one before it: when a template turns out not to be text part-way
// through the content path, the byte copy that follows does not take the
// host's bar back to the start.
class CopyProgress {
public:
    CopyProgress(std::u16string sourceName, std::u16string targetName)
        : sourceName_(std::move(sourceName)), targetName_(std::move(targetName)) {}
    // True when the user asked to abort.
    bool Report(int percent);

private:
    std::u16string sourceName_;
    std::u16string targetName_;
    int shown_ = 0;
};

// The byte copy in 256 KiB chunks with a progress report after each one and
// a final 100. An existing target is replaced only when `overwrite` is set;
// one that appeared meanwhile without it gives 1 (FS_FILE_EXISTS). Result: a
// copy result code (0 to 5).
int CopyTemplateBytes(const std::u16string& templatePath, const std::u16string& targetPath, bool overwrite,
                      const FileTimes& times, CopyProgress& progress);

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

// The template's text with its variables expanded, read and written in
// chunks with a progress report after each: a copy result code (0 to 5), or
// -1 when the template is not UTF-8 text (nothing left behind; the caller
// copies it byte for byte).
int CopyWithContentVariables(const CopyJob& job, CopyProgress& progress);

// The content path when asked for and not declined, else the byte copy.
int CreateFromTemplate(const CopyJob& job);

// The new file's times: the snapshot's instant for all three when asked or
// when the template's own times cannot be read.
FileTimes ChooseFileTimes(bool useSnapshotTime, const std::u16string& templatePath, const Snapshot& snapshot);

// Copied × 100 ÷ size, truncated and kept within 0 to 100; 100 when the size is unknown.
int PercentDone(std::uint64_t copied, std::uint64_t size);
