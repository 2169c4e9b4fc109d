#include <optional>
#include <string_view>
#include <utility>

#include "tree/entry.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"

namespace seedcraft {

namespace {

ContentsRule RuleFor(const EntryDescription& entry) {
    if (entry.kind == EntryKind::Link || entry.kind == EntryKind::Untraced) return ContentsRule::NoTemplate;
    if (entry.folder) return ContentsRule::Folder;
    const std::u16string extension = ExtensionOf(entry.virtualPath);
    if (extension.empty()) return ContentsRule::NoExtension;
    return ListedForContents(entry.settings, extension) ? ContentsRule::Listed : ContentsRule::NotListed;
}

}  // namespace

EntryDescription ResolveEntry(const char16_t* hostPath, Settings settings) {
    EntryDescription entry;
    entry.virtualPath = NormalizeVirtualPath(hostPath);
    entry.settings = std::move(settings);
    if (entry.virtualPath == kVirtualRoot) {
        entry.kind = EntryKind::Root;
        entry.templatePath = entry.settings.TemplatesPath;
        entry.folder = true;
        entry.contents = ContentsRule::Folder;
        return entry;
    }
    const std::u16string parent = ParentVirtualPath(entry.virtualPath);
    if (parent != kVirtualRoot) entry.parentFolderName = LastComponent(parent);

    // One read of the record: the template, its snapshot and its sources as
    // one listing left them. An unrecorded path is found by listing its
    // parents first.
    std::optional<RecordedEntry> recorded = LookupRecordedEntry(entry.virtualPath);
    if (!recorded || (!recorded->link && recorded->templatePath.empty())) {
        if (!ResolveTemplatePath(entry.virtualPath, entry.settings).empty()) {
            recorded = LookupRecordedEntry(entry.virtualPath);
        }
    }
    if (recorded && recorded->link) {
        entry.kind = EntryKind::Link;
    } else if (recorded && !recorded->templatePath.empty()) {
        entry.kind = EntryKind::Template;
        entry.templatePath = std::move(recorded->templatePath);
        entry.folder = recorded->folder;
        entry.sources = std::move(recorded->sources);
        entry.snapshot = std::move(recorded->snapshot);
        entry.order = recorded->order;
    }
    entry.contents = RuleFor(entry);
    entry.expandContents = entry.contents == ContentsRule::Listed;
    if (entry.kind == EntryKind::Template && !entry.folder) {
        entry.nameQuestions = FindQuestions(platform::FileNameOf(entry.templatePath));
    }
    return entry;
}

EntryDescription ResolveEntry(const char16_t* hostPath, platform::ModuleHandle module) {
    return ResolveEntry(hostPath, LoadSettings(module));
}

std::vector<Question> AllQuestions(const EntryDescription& entry) {
    return JoinQuestions(entry.nameQuestions, entry.textQuestions);
}

SnapshotRef SnapshotOf(const EntryDescription& entry) { return entry.snapshot ? entry.snapshot : CaptureSnapshot(); }

std::u16string OriginLabel(const SourceFolder& folder) {
    return folder.label.empty() ? std::u16string(u"TemplatesPath") : folder.label;
}

}  // namespace seedcraft
