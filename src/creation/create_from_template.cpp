#include "creation/create_from_template.h"

#include "abi/result_codes.h"
#include "creation/byte_copy.h"
#include "creation/content_variables.h"
#include "creation/report_progress.h"

platform::FileTimes ChooseFileTimes(bool useSnapshotTime, const std::u16string& templatePath, const Snapshot& snapshot) {
    if (!useSnapshotTime) {
        if (const std::optional<platform::FileTimes> own = platform::GetFileTimes(templatePath)) return *own;
    }
    return platform::FileTimes{snapshot.utcNow, snapshot.utcNow, snapshot.utcNow};
}

int CreateFromTemplate(const CopyJob& job) {
    if (job.expandContents) {
        const int result = CopyWithContentVariables(job.templatePath, job.targetPath, job.parentFolderName, job.times,
                                                    job.snapshot, job.overwrite);
        if (result == FS_FILE_OK) ReportProgress(job.sourceName, job.targetName, 100);
        if (result != kContentDeclined) return result;
    }
    return CopyTemplateBytes(job.templatePath, job.targetPath, job.overwrite, job.times, job.sourceName,
                             job.targetName);
}
