#include "creation/copy_out.h"

#include "creation/create_from_template.h"
#include "creation/text_questions.h"
#include "tree/entry.h"

namespace seedcraft {

namespace {

// False when the user cancelled a question. A template that cannot be read
// here asks nothing: the copy itself then meets and reports the failure.
bool AskBeforeCopying(const CopyJob& job, CopyAnswers& answers) {
    if (!job.expandContents || !answers.asksUser()) return true;
    return answers.AskFirst(QuestionsOfText(job.templatePath, job.parentFolderName, job.snapshot));
}

}  // namespace

CopyResult CopyOut(const CopyOutRequest& request, platform::ModuleHandle module, const ProgressSink& progress) {
    const EntryDescription entry = ResolveEntry(request.entry.c_str(), module);
    if (entry.kind == EntryKind::Link) return CopyOutcome::NotSupported;
    // Settings that are there but cannot be read would make the file under
    // rules other than the user's (a text left unexpanded): nothing is made.
    if (entry.settings.ConfigFileError != platform::FileError::None) {
        return {CopyOutcome::ReadFailed, entry.settings.ConfigFileError};
    }
    if (entry.templatePath.empty()) return CopyOutcome::TemplateNotFound;

    if (!request.overwrite && platform::FileAttributes(request.targetPath) != platform::kInvalidAttributes) {
        return CopyOutcome::TargetExists;
    }
    CopyJob job;
    job.targetPath = request.targetPath;
    job.overwrite = request.overwrite;
    job.snapshot = SnapshotOf(entry);
    job.templatePath = entry.templatePath;
    job.times = ChooseFileTimes(entry.settings.SetTimestampsToCurrentTime, entry.templatePath, *job.snapshot);
    job.expandContents = entry.expandContents;
    job.parentFolderName = entry.parentFolderName;
    const bool preview = request.ask && request.mayBePreview && platform::IsBelowTemporaryFolder(request.targetPath);
    CopyAnswers answers(preview ? AskUser() : request.ask, request.targetPath);
    job.answers = &answers;
    // The user answers before the host shows any progress and before anything
    // lies at the target, so that a question left open, or cancelled, leaves
    // the target folder as it was.
    if (!AskBeforeCopying(job, answers)) return CopyOutcome::Aborted;
    CopyProgress reports(progress);
    if (reports.Report(0)) return CopyOutcome::Aborted;
    return CreateFromTemplate(job, reports);
}

}  // namespace seedcraft
