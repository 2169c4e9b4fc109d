// A new file from a text template, with the variables in its text expanded.
//
// Every new file is written under a temporary name in the target's folder and
// moved over the target only once it is complete, so a failed or aborted copy
// never harms a file the user already had.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "variables/snapshot.h"

// What the content path answers for a template that is not UTF-8 text or
// whose memory cannot be had: nothing was created, and the caller copies the
// template byte for byte instead.
inline constexpr int kContentDeclined = -1;

// Content-path templates this large or larger are copied byte for byte: their
// text cannot be converted in one piece.
inline constexpr std::uint64_t kLargestContentTemplate = 0x7FFFFFFFu;

// FS_FILE_OK, FS_FILE_NOTFOUND, FS_FILE_READERROR or FS_FILE_WRITEERROR, or
// kContentDeclined. An existing target is replaced.
int CopyWithContentVariables(const std::u16string& templatePath, const std::u16string& targetPath,
                             const std::u16string& parentFolderName, const platform::FileTimes& times,
                             SnapshotRef snapshot);

// As above, but an existing target is replaced only when `overwrite` is set;
// one that appeared meanwhile without it gives FS_FILE_EXISTS.
int CopyWithContentVariables(const std::u16string& templatePath, const std::u16string& targetPath,
                             const std::u16string& parentFolderName, const platform::FileTimes& times,
                             SnapshotRef snapshot, bool overwrite);
