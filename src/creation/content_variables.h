// A new file from a text template, with the variables in its text expanded.
//
// Every new file is written under a temporary name in the target's folder and
// moved over the target only once it is complete, so a failed or aborted copy
// never harms a file the user already had.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "creation/report_progress.h"
#include "platform/platform.h"
#include "variables/snapshot.h"

// What the content path answers for a template that is not UTF-8 text:
// nothing is left behind, and the caller copies the template byte for byte
// instead.
inline constexpr int kContentDeclined = -1;

// The template's text read, checked and expanded chunk by chunk, with a
// progress report after each chunk and a final 100, as the byte copy
// reports. An existing target is replaced only when `overwrite` is set; one
// that appeared meanwhile without it gives FS_FILE_EXISTS. Result:
// FS_FILE_OK to FS_FILE_USERABORT, or kContentDeclined.
int CopyWithContentVariables(const std::u16string& templatePath, const std::u16string& targetPath,
                             const std::u16string& parentFolderName, const platform::FileTimes& times,
                             const SnapshotRef& snapshot, bool overwrite, CopyProgress& progress);

// The template's text from the start of the open `source` (`size` bytes as
// far as known), checked and expanded chunk by chunk into `write` (false: a
// failed write), with `report` after each chunk (true: abort). Result:
// FS_FILE_OK, FS_FILE_READERROR, FS_FILE_WRITEERROR, FS_FILE_USERABORT, or
// kContentDeclined once an ill-formed sequence is met, which may be after
// some of the text was written.
int ExpandTemplateText(platform::File& source, std::uint64_t size, const std::u16string& parentFolderName,
                       const SnapshotRef& snapshot, const std::function<bool(std::string_view)>& write,
                       const std::function<bool(int)>& report);
