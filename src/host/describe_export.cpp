// The command-line host's view of an entry: the resolver's description laid
// out as the record of abi/entry_record.h.
#include <string>
#include <vector>

#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "commands/properties_text.h"
#include "creation/text_questions.h"
#include "host/export_guard.h"
#include "tree/entry.h"

namespace seedcraft {

namespace {

// A view, not a copy: the record points into `text`, which must stay alive and unchanged until the
// callback has returned. The length counts UTF-16 units, not bytes, so u"abc" gives 3.
abi::RecordText Text(const std::u16string& text) {
    return {reinterpret_cast<const abi::HostWideChar*>(text.data()), static_cast<std::uint32_t>(text.size()), 0};
}

// Borrows the vector's storage in the same way. Take the list only once the vector is full, since
// a later push_back may move the items.
template <typename Item>
abi::RecordList<Item> List(const std::vector<Item>& items) {
    return {items.data(), static_cast<std::uint32_t>(items.size()), 0};
}

// There is no default case, so a compiler can warn when a new kind is left out. Untraced, and any
// value outside the enumeration, ends at the last return.
std::uint32_t KindOf(EntryKind kind) {
    switch (kind) {
        case EntryKind::Root: return abi::kEntryRoot;
        case EntryKind::Template: return abi::kEntryTemplate;
        case EntryKind::Link: return abi::kEntryLink;
        case EntryKind::Untraced: break;
    }
    return abi::kEntryUntraced;
}

std::uint32_t RuleOf(ContentsRule rule) {
    switch (rule) {
        case ContentsRule::Listed: return abi::kContentsListed;
        case ContentsRule::NotListed: return abi::kContentsNotListed;
        case ContentsRule::NoExtension: return abi::kContentsNoExtension;
        case ContentsRule::Folder: return abi::kContentsFolder;
        case ContentsRule::NoTemplate: break;
    }
    return abi::kContentsNoTemplate;
}

// The bits are independent and add up: a folder whose settings file exists carries at least
// kEntryIsFolder and kConfigFileExists.
std::uint32_t FlagsOf(const EntryDescription& entry) {
    const Settings& s = entry.settings;
    std::uint32_t flags = 0;
    if (entry.folder) flags |= abi::kEntryIsFolder;
    if (entry.expandContents) flags |= abi::kEntryExpandsContents;
    if (s.ConfigFileExists) flags |= abi::kConfigFileExists;
    if (s.ReplaceFilenameVariables) flags |= abi::kReplaceFilenameVariables;
    if (s.HideStartingDigits) flags |= abi::kHideStartingDigits;
    if (s.SetTimestampsToCurrentTime) flags |= abi::kSetTimestampsToCurrentTime;
    if (s.UseTimestampsToIndicateOrdering) flags |= abi::kUseTimestampsToIndicateOrdering;
    if (s.ReplaceUtf16ContentVariables) flags |= abi::kReplaceUtf16ContentVariables;
    // Only tells that reading failed; the system's code for the failure travels in the record's
    // configReadError.
    if (s.ConfigFileError != platform::FileError::None) flags |= abi::kConfigFileUnreadable;
    return flags;
}

// The records point into the strings of `folders`, so pass a list that outlives them. The third
// field, which holds a problem's text for the additional template folders, stays empty here.
std::vector<abi::RecordFolder> Folders(const std::vector<SourceFolder>& folders) {
    std::vector<abi::RecordFolder> records;
    for (const SourceFolder& folder : folders) records.push_back({Text(folder.label), Text(folder.path), {}});
    return records;
}

std::vector<abi::RecordQuestion> Questions(const std::vector<Question>& questions) {
    std::vector<abi::RecordQuestion> records;
    for (const Question& question : questions) {
        // An empty default and no default both have length 0, so a separate 1 or 0 tells them
        // apart.
        const bool offers = question.defaultValue.has_value();
        records.push_back({Text(question.label), offers ? Text(*question.defaultValue) : abi::RecordText{},
                           offers ? 1u : 0u, static_cast<std::uint32_t>(question.mark)});
    }
    return records;
}

}  // namespace

// Hands the record to `take` once, before returning. Everything the record points to belongs to
// locals of this call, so a callback that needs any of it later must copy it. What `take` does
// with the record has no influence on the result.
SC_EXPORT int SC_CALL abi::SeedcraftDescribeEntryW(const HostWideChar* remoteName, int detail, DescribeEntryProc take,
                                                   void* context) {
    return GuardExport(FS_FILE_WRITEERROR, [&] {
        if (take == nullptr) return FS_FILE_WRITEERROR;
        EntryDescription entry = ResolveEntry(remoteName != nullptr ? AsChar16(remoteName) : nullptr, LoadedModule());
        // Reading the text's questions opens the template, so it is done only on request. Without
        // the request the name's questions are dropped as well. This comes before the properties
        // text, which is built from the same entry.
        if ((detail & kDescribeQuestions) != 0) {
            ReadTextQuestions(entry);
        } else {
            entry.nameQuestions.clear();
        }
        const Settings& settings = entry.settings;
        const bool properties = (detail & kDescribeProperties) != 0;
        const std::vector<std::u16string> problems =
            properties ? TemplateFolderProblems(settings) : std::vector<std::u16string>();
        const std::u16string text = properties ? BuildPropertiesText(entry, problems) : std::u16string();

        // These vectors are named locals because the record only borrows their storage: they have
        // to last until `take` returns.
        std::vector<RecordText> extensions;
        for (const std::u16string& extension : settings.ReplaceContentVariables) extensions.push_back(Text(extension));
        std::vector<RecordFolder> more;
        for (std::size_t i = 0; i < settings.MoreTemplates.size(); ++i) {
            const TemplateFolder& folder = settings.MoreTemplates[i];
            // Problems are matched to folders by position. When the properties were not asked for,
            // `problems` is empty and the bounds check gives each folder an empty text.
            more.push_back({Text(folder.Label), Text(folder.Path), i < problems.size() ? Text(problems[i]) : RecordText{}});
        }
        const std::vector<RecordFolder> backing = Folders(entry.sources.backing);
        const std::vector<RecordFolder> shadowed = Folders(entry.sources.shadowed);
        const std::vector<RecordQuestion> nameQuestions = Questions(entry.nameQuestions);
        const std::vector<RecordQuestion> textQuestions = Questions(entry.textQuestions);

        // Zeroed first, so a field that is not set below reads as zero.
        EntryRecord record{};
        record.size = sizeof record;
        record.version = kEntryRecordVersion;
        record.kind = KindOf(entry.kind);
        record.contentsRule = RuleOf(entry.contents);
        record.flags = FlagsOf(entry);
        record.virtualPath = Text(entry.virtualPath);
        record.templatePath = Text(entry.templatePath);
        record.parentFolderName = Text(entry.parentFolderName);
        record.configFile = Text(settings.ConfigFilePath);
        record.templatesPath = Text(settings.TemplatesPath);
        record.linkName = Text(settings.ShowLinkToTemplatesDir);
        record.propertiesText = Text(text);
        record.contentExtensions = List(extensions);
        record.moreTemplates = List(more);
        record.backing = List(backing);
        record.shadowed = List(shadowed);
        record.nameQuestions = List(nameQuestions);
        record.textQuestions = List(textQuestions);
        record.configReadError = settings.ConfigFileError.systemCode;
        take(context, &record);
        return FS_FILE_OK;
    });
}

}  // namespace seedcraft
