// One copy out of the virtual folder, once leave to start is had: the content
// path for the file types listed for it, else the byte copy.
#pragma once

#include <string>

#include "creation/copy_outcome.h"
#include "creation/copy_progress.h"
#include "creation/question_answers.h"
#include "platform/platform.h"
#include "variables/snapshot.h"

namespace seedcraft {

struct CopyJob {
    std::u16string templatePath;
    std::u16string targetPath;
    bool overwrite = false;
    // The entry's extension is listed for variables in its contents.
    bool expandContents = false;
    // Such a template saved as UTF-16 with its mark is expanded too.
    bool expandUtf16 = false;
    std::u16string parentFolderName;
    platform::FileTimes times;
    SnapshotRef snapshot;
    // Who answers the questions in the text; none: each takes its default.
    CopyAnswers* answers = nullptr;
};

// The content path when asked for and not declined, else the byte copy.
CopyResult CreateFromTemplate(const CopyJob& job, CopyProgress& progress);

// Why a template could not be opened, as a copy reports it.
CopyOutcome OpenFailure(platform::FileError error, bool expandContents);

// The new file's times: the snapshot's instant for all three when asked or
// when the template's own times cannot be read.
platform::FileTimes ChooseFileTimes(bool useSnapshotTime, const std::u16string& templatePath,
                                    const Snapshot& snapshot);

}  // namespace seedcraft
