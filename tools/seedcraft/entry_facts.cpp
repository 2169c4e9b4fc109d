/*
 * Fetches the plug-in's description of an entry and copies it into strings and vectors the tool
 * owns. DescribeEntry passes Take and a local Taken to the plug-in, which calls Take with a
 * record; FactsOf copies all it needs during that call, so no pointer into the record is kept
 * afterwards. TextQuestionsOf and LinkTarget are built on DescribeEntry and pick single facts from
 * its result.
 */
#include "entry_facts.h"

namespace seedcraft {

using namespace abi;

namespace {

// The length decides where the text ends, not a terminating zero. Null units stand for empty text
// and must not reach the string constructor.
std::u16string TextOf(const RecordText& text) {
    if (text.units == nullptr) return {};
    return std::u16string(AsChar16(text.units), text.length);
}

template <typename Item>
const Item* Begin(const RecordList<Item>& list) {
    return list.items;
}
template <typename Item>
const Item* End(const RecordList<Item>& list) {
    // A list without items ends where it begins whatever its count says, so the loops below never
    // step through a null pointer.
    return list.items == nullptr ? list.items : list.items + list.count;
}

std::vector<FolderLine> FoldersOf(const RecordList<RecordFolder>& list) {
    std::vector<FolderLine> folders;
    for (const RecordFolder* f = Begin(list); f != End(list); ++f) {
        folders.push_back({TextOf(f->label), TextOf(f->path), TextOf(f->problem)});
    }
    return folders;
}

std::vector<Question> QuestionsOf(const RecordList<RecordQuestion>& list) {
    std::vector<Question> questions;
    for (const RecordQuestion* q = Begin(list); q != End(list); ++q) {
        Question question{TextOf(q->label), std::nullopt};
        // The flag tells a default that is empty text from no default at all; the text alone could
        // not.
        if (q->hasDefault != 0) question.defaultValue = TextOf(q->defaultValue);
        // Only '@' is taken over. Any other value leaves the mark that Question starts with.
        if (q->mark == u'@') question.mark = u'@';
        questions.push_back(std::move(question));
    }
    return questions;
}

EntryFacts FactsOf(const EntryRecord& record) {
    EntryFacts facts;
    switch (record.kind) {
        case kEntryRoot: facts.kind = EntryFacts::Kind::Root; break;
        case kEntryTemplate: facts.kind = EntryFacts::Kind::Template; break;
        case kEntryLink: facts.kind = EntryFacts::Kind::Link; break;
        default: facts.kind = EntryFacts::Kind::Untraced; break;
    }
    facts.virtualPath = TextOf(record.virtualPath);
    // For the other kinds the source stays unset rather than empty, and callers rely on that to
    // see that no template stands behind the entry.
    if (facts.kind == EntryFacts::Kind::Root || facts.kind == EntryFacts::Kind::Template) {
        facts.templateSource = TextOf(record.templatePath);
    }
    facts.folder = (record.flags & kEntryIsFolder) != 0;
    facts.expandsContents = (record.flags & kEntryExpandsContents) != 0;
    facts.configFile = TextOf(record.configFile);
    facts.configExists = (record.flags & kConfigFileExists) != 0;
    facts.configUnreadable = (record.flags & kConfigFileUnreadable) != 0;
    if (facts.configUnreadable) {
        facts.configReadError = platform::FileErrorFromSystem(record.configReadError);
        // Keeps an unreadable settings file from carrying the error None, as a code that maps to
        // None would otherwise leave the failure looking like a success.
        if (facts.configReadError == platform::FileError::None) facts.configReadError = platform::FileError::Other;
    }
    facts.templatesPath = TextOf(record.templatesPath);
    facts.replaceFilenameVariables = (record.flags & kReplaceFilenameVariables) != 0;
    facts.hideStartingDigits = (record.flags & kHideStartingDigits) != 0;
    facts.replaceUtf16ContentVariables = (record.flags & kReplaceUtf16ContentVariables) != 0;
    for (const RecordText* t = Begin(record.contentExtensions); t != End(record.contentExtensions); ++t) {
        facts.contentExtensions.push_back(TextOf(*t));
    }
    facts.linkName = TextOf(record.linkName);
    facts.moreTemplates = FoldersOf(record.moreTemplates);
    // Needs the further folders and the template source filled in above. `fromFolder` then holds
    // the first backing folder's label; set but empty it means TemplatesPath, while unset it means
    // the origin is not known or does not apply.
    if (!facts.moreTemplates.empty() && facts.templateSource) {
        const std::vector<FolderLine> backing = FoldersOf(record.backing);
        if (!backing.empty()) facts.fromFolder = backing.front().label;
        facts.shadows = FoldersOf(record.shadowed);
    }
    facts.propertiesText = TextOf(record.propertiesText);
    facts.nameQuestions = QuestionsOf(record.nameQuestions);
    facts.textQuestions = QuestionsOf(record.textQuestions);
    facts.questions = JoinQuestions(facts.nameQuestions, facts.textQuestions);
    return facts;
}

// Carries the result out of the callback. It stays empty when Take is not called or turns the
// record down, so DescribeEntry returns nothing even if the plug-in reports success.
struct Taken {
    std::optional<EntryFacts> facts;
};

void SC_CALL Take(void* context, const EntryRecord* record) {
    // A record of another layout, or older than the fields read here, is not read.
    if (record == nullptr || record->version < kEntryRecordVersion || record->size < sizeof(EntryRecord)) return;
    static_cast<Taken*>(context)->facts = FactsOf(*record);
}

}  // namespace

std::optional<EntryFacts> DescribeEntry(const PluginExports& plugin, const std::u16string& virtualPath, int detail) {
    Taken taken;
    const int result =
        plugin.describeEntryW(reinterpret_cast<const HostWideChar*>(virtualPath.c_str()), detail, &Take, &taken);
    if (result != FS_FILE_OK) return std::nullopt;
    return std::move(taken.facts);
}

std::function<std::vector<Question>()> TextQuestionsOf(const PluginExports& plugin, std::u16string virtualPath) {
    // The plug-in is held by reference and must outlive the returned function, while the path is
    // owned by it. Answers are not kept, so each call asks the plug-in again.
    return [&plugin, path = std::move(virtualPath)] {
        std::optional<EntryFacts> facts = DescribeEntry(plugin, path, kDescribeQuestions);
        return facts ? std::move(facts->textQuestions) : std::vector<Question>();
    };
}

std::optional<std::u16string> LinkTarget(const PluginExports& plugin, const std::u16string& virtualPath) {
    const std::optional<EntryFacts> facts = DescribeEntry(plugin, virtualPath);
    if (!facts || facts->kind != EntryFacts::Kind::Link) return std::nullopt;
    // For the link entry the folder it leads to is the templates folder in force.
    return facts->templatesPath;
}

}  // namespace seedcraft
