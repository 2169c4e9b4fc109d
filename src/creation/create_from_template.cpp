#include "abi/result_codes.h"
#include "creation/copy_out.h"

FileTimes ChooseFileTimes(bool useSnapshotTime, const std::u16string& templatePath, const Snapshot& snapshot) {
    if (!useSnapshotTime) {
        if (const std::optional<FileTimes> own = platform::GetFileTimes(templatePath)) return *own;
    }
    return FileTimes{snapshot.utcNow, snapshot.utcNow, snapshot.utcNow};
}

int CreateFromTemplate(const CopyJob& job) {
    if (job.expandContents) {
        const int result = CopyWithContentVariables(job.templatePath, job.targetPath, job.parentFolderName, job.times,
                                                    job.snapshot, job.overwrite);
        if (result == FS_FILE_OK) ReportProgress(job.sourceName, job.targetName, 100);
        if (result != -1) return result;
    }
    return CopyTemplateBytes(job.templatePath, job.targetPath, job.overwrite, job.times, job.sourceName,
                             job.targetName);
}
