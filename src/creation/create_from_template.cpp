#include "abi/result_codes.h"
#include "creation/copy_out.h"

FileTimes ChooseFileTimes(bool useSnapshotTime, const std::u16string& templatePath, const Snapshot& snapshot) {
    if (!useSnapshotTime) {
        if (const std::optional<FileTimes> own = platform::GetFileTimes(templatePath)) return *own;
    }
    return FileTimes{snapshot.utcNow, snapshot.utcNow, snapshot.utcNow};
}

int CreateFromTemplate(const CopyJob& job) {
    CopyProgress progress(job.sourceName, job.targetName);
    if (job.expandContents) {
        const int result = CopyWithContentVariables(job, progress);
        if (result != -1) return result;
    }
    return CopyTemplateBytes(job.templatePath, job.targetPath, job.overwrite, job.times, progress);
}
