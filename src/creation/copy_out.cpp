/*
 * Checks a copy request, fills a job from it and hands that to CreateFromTemplate, which opens the
 * template and makes the file. The link entry, a missing template, a taken target and a user's
 * abort each end the copy before the job is filled. One snapshot then serves both the file times
 * and the expanded text.
 */
#include "creation/copy_out.h"

#include "config/settings.h"
#include "creation/create_from_template.h"
#include "creation/extension_of.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"
#include "variables/snapshot.h"

namespace seedcraft {

CopyOutcome CopyOut(const CopyOutRequest& request, platform::ModuleHandle module, const ProgressSink& progress,
                    platform::FileError* cause) {
    const std::u16string virtualPath = NormalizeVirtualPath(request.entry.c_str());
    if (IsLinkEntry(virtualPath)) return CopyOutcome::NotSupported;

    const Settings settings = LoadSettings(module);
    const std::u16string templatePath = ResolveTemplatePath(virtualPath, settings);
    if (templatePath.empty()) return CopyOutcome::TemplateNotFound;

    // Only an early refusal: the job carries the overwrite flag on, because a target can still
    // appear while the copy runs.
    if (!request.overwrite && platform::FileAttributes(request.targetPath) != platform::kInvalidAttributes) {
        return CopyOutcome::TargetExists;
    }
    CopyProgress reports(progress);
    if (reports.Report(0)) return CopyOutcome::Aborted;

    CopyJob job;
    job.targetPath = request.targetPath;
    job.overwrite = request.overwrite;
    job.snapshot = LookupSnapshot(virtualPath);
    if (!job.snapshot) job.snapshot = CaptureSnapshot();
    job.templatePath = templatePath;
    job.cause = cause;
    // Must come after the fallback capture, since the snapshot is dereferenced here.
    job.times = ChooseFileTimes(settings.SetTimestampsToCurrentTime, templatePath, *job.snapshot);

    const std::u16string extension = ExtensionOf(virtualPath);
    job.expandContents = !extension.empty() && settings.ReplaceContentVariables.count(extension) != 0;
    if (job.expandContents) {
        const std::u16string parent = ParentVirtualPath(virtualPath);
        if (parent != kVirtualRoot) job.parentFolderName = LastComponent(parent);
    }
    // An empty AskUser makes the resolver answer with defaults, so a preview opens no question.
    const bool preview = request.ask && request.mayBePreview && platform::IsBelowTemporaryFolder(request.targetPath);
    CopyAnswers answers(preview ? AskUser() : request.ask, request.targetPath);
    job.answers = &answers;
    return CreateFromTemplate(job, reports);
}

}  // namespace seedcraft
