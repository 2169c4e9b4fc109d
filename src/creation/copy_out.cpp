#include "creation/copy_out.h"

#include "creation/create_from_template.h"
#include "creation/text_questions.h"
#include "tree/display_names.h"
#include "tree/entry.h"
#include "tree/virtual_path.h"

namespace seedcraft {

namespace {

// The host names the new file after the listing's row, which shows each
// question of the name as its default or its label. When the user kept that
// name, the file takes the answers in its place; a name the user changed in
// the host's dialog, a name that asks nothing, and a copy with nobody to ask
// keep the host's path.
bool AnswersName(const CopyOutRequest& request, const EntryDescription& entry, bool asksUser) {
    return request.nameFromListing && asksUser && entry.settings.ReplaceFilenameVariables &&
           !entry.nameQuestions.empty() &&
           platform::FileNameOf(request.targetPath) == LastComponent(entry.virtualPath);
}

std::u16string AnsweredTarget(const CopyOutRequest& request, const EntryDescription& entry, const SnapshotRef& snapshot,
                              CopyAnswers& answers) {
    const std::u16string_view hostName = platform::FileNameOf(request.targetPath);
    const std::u16string answered =
        MakeDisplayName(platform::FileNameOf(entry.templatePath), true, entry.settings.HideStartingDigits,
                        MomentOf(*snapshot), entry.parentFolderName, MakeVariableResolver(snapshot), answers.Resolver());
    std::u16string path = request.targetPath;
    path.replace(path.size() - hostName.size(), hostName.size(), answered);
    return path;
}

// False when the user cancelled a question. A template that cannot be read
// here asks nothing: the copy itself then meets and reports the failure.
bool AskBeforeCopying(const CopyJob& job, CopyAnswers& answers) {
    if (!job.expandContents || !answers.asksUser()) return true;
    return answers.AskFirst(QuestionsOfText(job.templatePath, job.parentFolderName, job.snapshot, job.expandUtf16));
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

    const bool preview = request.ask && request.mayBePreview && platform::IsBelowTemporaryFolder(request.targetPath);
    const AskUser ask = preview ? AskUser() : request.ask;
    // A name that takes answers is not the name the host knows: the file it
    // names is the plug-in's to ask about, once the answers are in.
    const bool answersName = AnswersName(request, entry, static_cast<bool>(ask));
    if (!answersName && !request.overwrite &&
        platform::FileAttributes(request.targetPath) != platform::kInvalidAttributes) {
        return CopyOutcome::TargetExists;
    }
    CopyJob job;
    job.overwrite = request.overwrite;
    job.snapshot = SnapshotOf(entry);
    job.templatePath = entry.templatePath;
    job.times = ChooseFileTimes(entry.settings.SetTimestampsToCurrentTime, entry.templatePath, *job.snapshot);
    job.expandContents = entry.expandContents;
    job.expandUtf16 = entry.settings.ReplaceUtf16ContentVariables;
    job.parentFolderName = entry.parentFolderName;
    CopyAnswers answers(ask, request.targetPath);
    job.answers = &answers;

    // The name's questions come first, as they come first in the listing.
    job.targetPath = request.targetPath;
    if (answersName) {
        job.targetPath = AnsweredTarget(request, entry, job.snapshot, answers);
        if (answers.cancelled()) return CopyOutcome::Aborted;
        // Leave to replace given for the name the host showed holds for that name only.
        const bool hostAsked = request.overwrite && job.targetPath == request.targetPath;
        if (!hostAsked && platform::FileAttributes(job.targetPath) != platform::kInvalidAttributes) {
            if (!request.confirmReplace || !request.confirmReplace(job.targetPath)) return CopyOutcome::Declined;
            job.overwrite = true;
        }
    }
    // The user answers before the host shows any progress and before anything
    // lies at the target, so that a question left open, or cancelled, leaves
    // the target folder as it was.
    if (!AskBeforeCopying(job, answers)) return CopyOutcome::Aborted;
    CopyProgress reports(progress);
    if (reports.Report(0)) return CopyOutcome::Aborted;
    return CreateFromTemplate(job, reports);
}

}  // namespace seedcraft
