#include "creation/create_from_template.h"

#include "creation/byte_copy.h"
#include "creation/content_variables.h"

namespace seedcraft {

// A template of a type listed for its contents that cannot be opened counts
// as not there, whatever the reason; otherwise only a missing file or folder
// does, and any other refusal is a failure to read.
CopyOutcome OpenFailure(platform::FileError error, bool expandContents) {
    if (expandContents) return CopyOutcome::TemplateNotFound;
    const bool missing = error == platform::FileError::NotFound || error == platform::FileError::PathNotFound;
    return missing ? CopyOutcome::TemplateNotFound : CopyOutcome::ReadFailed;
}

platform::FileTimes ChooseFileTimes(bool useSnapshotTime, const std::u16string& templatePath, const Snapshot& snapshot) {
    if (!useSnapshotTime) {
        if (const std::optional<platform::FileTimes> own = platform::GetFileTimes(templatePath)) return *own;
    }
    return platform::FileTimes{snapshot.utcNow, snapshot.utcNow, snapshot.utcNow};
}

CopyResult CreateFromTemplate(const CopyJob& job, CopyProgress& progress) {
    platform::FileError openError = platform::FileError::None;
    platform::File source = platform::File::OpenRead(job.templatePath, platform::File::Share::Read, &openError);
    if (!source.IsOpen()) return {OpenFailure(openError, job.expandContents), openError};
    if (job.expandContents) {
        const CopyResult expanded = CopyWithContentVariables(source, job, progress);
        if (expanded.outcome != CopyOutcome::NotUtf8) return expanded;
        // The same template from its start, as bytes.
        if (!source.Seek(0)) return FailedCall(CopyOutcome::ReadFailed);
    }
    return CopyTemplateBytes(source, job, progress);
}

}  // namespace seedcraft
