// A new file from a template, byte for byte, written beside its target and
// moved into place once complete.
#pragma once

#include <cstdint>
#include <string>

#include "creation/report_progress.h"
#include "platform/platform.h"

// The copy in chunks of 256 KiB (a smaller template in one) with a progress
// report after each one and a final 100. Result: FS_FILE_OK to
// FS_FILE_USERABORT.
int CopyTemplateBytes(const std::u16string& templatePath, const std::u16string& targetPath, bool overwrite,
                      const platform::FileTimes& times, CopyProgress& progress);

// Copied × 100 ÷ size, truncated and kept within 0 to 100; 100 when the size is unknown.
int PercentDone(std::uint64_t copied, std::uint64_t size);
