// One copy out of the virtual folder, once the host's leave to start is had:
// the content path for the file types listed for it, else the byte copy.
#pragma once

#include <string>

#include "platform/platform.h"
#include "variables/snapshot.h"

struct CopyJob {
    std::u16string templatePath;
    std::u16string targetPath;
    bool overwrite = false;
    // The entry's extension is listed for variables in its contents.
    bool expandContents = false;
    std::u16string parentFolderName;
    platform::FileTimes times;
    SnapshotRef snapshot;
    // Shown by the progress callback exactly as the host named them.
    std::u16string sourceName;
    std::u16string targetName;
};

// The content path when asked for and not declined, else the byte copy.
int CreateFromTemplate(const CopyJob& job);

// The new file's times: the snapshot's instant for all three when asked or
// when the template's own times cannot be read.
platform::FileTimes ChooseFileTimes(bool useSnapshotTime, const std::u16string& templatePath,
                                    const Snapshot& snapshot);
