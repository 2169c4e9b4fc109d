// The host's request to create a file from the entry it copies out.
#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "config/settings.h"
#include "creation/create_from_template.h"
#include "creation/extension_of.h"
#include "creation/report_progress.h"
#include "platform/common/export_guard.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"

namespace {

// A null name becomes an empty string here and does not reach AsChar16.
std::u16string HostText(const HostWideChar* text) { return text == nullptr ? std::u16string() : AsChar16(text); }

// The entry is checked first, then its template, then the target, and only then is progress
// reported, so a refused copy never shows any.
int GetFile(const HostWideChar* remoteName, const HostWideChar* localName, int copyFlags) {
    const std::u16string virtualPath = NormalizeVirtualPath(AsChar16(remoteName));
    if (IsLinkEntry(virtualPath)) return FS_FILE_NOTSUPPORTED;

    const Settings settings = LoadSettings(LoadedModule());
    const std::u16string templatePath = ResolveTemplatePath(virtualPath, settings);
    if (templatePath.empty()) return FS_FILE_NOTFOUND;

    CopyJob job;
    job.sourceName = HostText(remoteName);
    job.targetName = HostText(localName);
    job.targetPath = job.targetName;
    job.overwrite = (copyFlags & FS_COPYFLAGS_OVERWRITE) != 0;
    // Any readable attributes mean the name is taken, so a folder in the way counts as much as a
    // file.
    if (!job.overwrite && platform::FileAttributes(job.targetPath) != platform::kInvalidAttributes) {
        return FS_FILE_EXISTS;
    }
    // Zero percent doubles as the request for leave to start: an abort here comes before
    // CreateFromTemplate has opened or made anything.
    if (ReportProgress(job.sourceName, job.targetName, 0)) return FS_FILE_USERABORT;

    // An entry with no snapshot on record gets one captured now, so the pointer is set before
    // ChooseFileTimes dereferences it.
    job.snapshot = LookupSnapshot(virtualPath);
    if (!job.snapshot) job.snapshot = CaptureSnapshot();
    job.templatePath = templatePath;
    job.times = ChooseFileTimes(settings.SetTimestampsToCurrentTime, templatePath, *job.snapshot);

    const std::u16string extension = ExtensionOf(virtualPath);
    // The lookup includes the dot, so "notes.md" is sought as ".md". A name without a dot is
    // copied as bytes whatever the list holds.
    job.expandContents = !extension.empty() && settings.ReplaceContentVariables.count(extension) != 0;
    if (job.expandContents) {
        const std::u16string parent = ParentVirtualPath(virtualPath);
        // An entry directly under the root has no parent folder to name, so the field stays empty.
        if (parent != kVirtualRoot) job.parentFolderName = LastComponent(parent);
    }
    return CreateFromTemplate(job);
}

}  // namespace

SC_EXPORT int SC_CALL FsGetFileW(const HostWideChar* remoteName, const HostWideChar* localName, int copyFlags,
                                 RemoteInfo*) {
    // Every file this call makes is owned by an object that removes it while
    // an exception unwinds, so a failed copy leaves the old file or the new one.
    return platform::GuardExport(FS_FILE_WRITEERROR, [&] {
        // Either flag alone refuses the call, before the names are looked at.
        if ((copyFlags & (FS_COPYFLAGS_RESUME | FS_COPYFLAGS_MOVE)) != 0) return FS_FILE_NOTSUPPORTED;
        return GetFile(remoteName, localName, copyFlags);
    });
}
