// Creating a new file from a template.
#pragma once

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
