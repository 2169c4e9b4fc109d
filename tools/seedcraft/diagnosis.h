// Why something failed, found by the tool itself: the plug-in answers with
// the host's result codes only, so after a failure the tool looks at the
// files involved and names the cause a user can act on.
#pragma once

#include <optional>
#include <string>
#include <system_error>

#include "plugin_library.h"
#include "platform/platform.h"

namespace seedcraft {

// An exit status and the one line (without "seedcraft: " and the newline)
// that says why.
struct Diagnosis {
    int status;
    std::string why;
};

// The templates folder the plug-in shows cannot be listed: where it is,
// where that setting comes from, and for a first start how to begin.
Diagnosis DiagnoseTemplatesFolder(const PluginExports& plugin);

// Before a copy: what stands in the way of creating `target` (its folder
// missing or not a folder, the target a folder, or there and not to be
// replaced); nothing when the way is clear.
std::optional<Diagnosis> CheckTarget(const std::u16string& target, bool overwrite);

// After the new file could not be written or put at `target`; `cause` is the
// reason the plug-in left, None when it gave none (then the folder is looked at).
Diagnosis DiagnoseTargetFailure(const std::u16string& target, platform::FileError cause);

// After the plug-in reported the template not found or unreadable (`result`):
// gone, unreadable with the reason the plug-in left (`cause`) or one found by
// trying, or as the plug-in said.
Diagnosis DiagnoseTemplateFailure(const PluginExports& plugin, const std::u16string& virtualPath, int result,
                                  platform::FileError cause = platform::FileError::None);

// The system's own reason for `error` when it gave one; otherwise what the
// kind tells.
std::string Reason(platform::FileError error);

// The reason of a failed call of the standard library's file system, worded
// as the system's own reasons are everywhere else in the tool.
std::string Reason(const std::error_code& error);

// What `path` is when it is neither a file nor a folder, for a message ("a
// FIFO (named pipe)", "a socket", "a device"); nothing for anything else.
std::optional<std::string> SpecialFileKind(const std::u16string& path);

// The per-user Seedcraft.ini the plug-in would read first, by its rules.
std::u16string UserConfigCandidate();

}  // namespace seedcraft
