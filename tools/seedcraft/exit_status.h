// The tool's exit statuses: one per outcome, so scripts can tell them apart.
#pragma once

namespace seedcraft {

enum ExitStatus : int {
    kExitSuccess = 0,
    kExitNotFound = 1,        // the entry or folder does not exist
    kExitProblems = 1,        // check: it found a problem
    kExitUsage = 2,           // the command line was wrong, or lacks an answer a template needs
    kExitPluginUnusable = 3,  // the plug-in file cannot be loaded or lacks an export
    kExitExists = 4,          // new: the target exists and --overwrite was not given
    kExitReadError = 5,       // new: the template could not be read
    kExitWriteError = 6,      // new: the target could not be created or written
    kExitAborted = 7,         // new: stopped with Ctrl+C; no partial file is left
    kExitNotSupported = 8,    // new: the entry is a folder or the link entry
    kExitRefused = 9,         // the plug-in refused the request or gave an unknown answer
    kExitOutputError = 10,    // standard output or standard error could not be written
};

}  // namespace seedcraft
