// Copying an entry out of the virtual folder: the new file made from the
// template behind it.
#pragma once

#include <string>

#include "creation/copy_outcome.h"
#include "creation/copy_progress.h"
#include "creation/question_answers.h"
#include "platform/platform.h"

namespace seedcraft {

struct CopyOutRequest {
    // The entry's virtual path as the host gave it (empty: the root).
    std::u16string entry;
    // The new file's full path.
    std::u16string targetPath;
    bool overwrite = false;
    // Asks the user the template's questions; none: nobody is there to ask.
    AskUser ask;
    // A target below the system's folder for temporary files may be a
    // preview the host makes on its own; false where the caller knows the
    // user asked for this copy.
    bool mayBePreview = true;
    // The host names the new file as the listing showed the entry, so a name
    // that shows its questions' defaults or labels is to take the answers
    // instead; the caller that names the file itself leaves it false.
    bool nameFromListing = false;
    // Asked before a file of the answered name is replaced, which the host
    // knows nothing of; none: such a file is left alone and nothing is made.
    ConfirmReplace confirmReplace;
};

// Finds the template, refuses what cannot be done and asks `progress` for
// leave to start (0 percent) before anything is made. `module`: the loaded
// plug-in, beside which the settings may lie. A target below the system's
// folder for temporary files is a preview the host makes on its own, unless
// the request says otherwise: nobody is asked for it. A failed copy carries
// the system's reason where a call failed.
CopyResult CopyOut(const CopyOutRequest& request, platform::ModuleHandle module, const ProgressSink& progress);

}  // namespace seedcraft
