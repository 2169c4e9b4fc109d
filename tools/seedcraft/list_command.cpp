// `list`: a folder of the virtual folder as a file manager's name column
// shows it: folders first, then files, each in natural order (numbers by
// value, case ignored), folders and the link entry marked.
#include <algorithm>

#include "commands.h"
#include "console.h"
#include "entry_facts.h"
#include "entry_path.h"
#include "exit_status.h"
#include "folder_walk.h"
#include "platform/program.h"
#include "platform/surrogates.h"
#include "template_questions.h"

namespace seedcraft {

using namespace abi;

namespace {

struct ListedRow {
    Row row;
    std::u16string virtualPath;
    std::optional<std::u16string> linkTarget;  // for the link entry
    // The plug-in's description, where the listing needed one.
    std::optional<EntryFacts> facts;
};

char Type(const ListedRow& listed) { return listed.linkTarget ? 'l' : listed.row.IsFolder() ? 'd' : '-'; }

// Writes one character per tested bit, with '-' for a clear one, so the text is always four wide
// and the columns after it line up. A value of 0x24 gives "--sa".
std::string Attributes(std::uint32_t a) {
    std::string text;
    text += (a & kAttrReadOnly) != 0 ? 'r' : '-';
    text += (a & kAttrHidden) != 0 ? 'h' : '-';
    text += (a & 0x4u) != 0 ? 's' : '-';
    text += (a & 0x20u) != 0 ? 'a' : '-';
    return text;
}

// `describeAll`: every row described, files with their questions; otherwise
// only what may be the link entry, a file at the root.
std::vector<ListedRow> ReadSorted(const PluginExports& plugin, const std::u16string& folder,
                                  const std::vector<Row>& rows, bool describeAll) {
    std::vector<ListedRow> listed;
    for (const Row& row : rows) {
        ListedRow item{row, ChildVirtualPath(folder, row.name), std::nullopt, std::nullopt};
        if (describeAll || (IsVirtualRoot(folder) && !row.IsFolder())) {
            item.facts = DescribeEntry(plugin, item.virtualPath, row.IsFolder() ? 0 : kDescribeQuestions);
            if (item.facts && item.facts->kind == EntryFacts::Kind::Link) item.linkTarget = item.facts->templatesPath;
        }
        listed.push_back(std::move(item));
    }
    std::stable_sort(listed.begin(), listed.end(), [](const ListedRow& a, const ListedRow& b) {
        if (a.row.IsFolder() != b.row.IsFolder()) return a.row.IsFolder();
        return platform::CompareLogical(a.row.name, b.row.name) < 0;
    });
    return listed;
}

std::string FormatText(const std::vector<ListedRow>& rows) {
    std::vector<std::string> sizes;
    std::size_t width = 1;
    for (const ListedRow& listed : rows) {
        sizes.push_back(Type(listed) == '-' ? std::to_string(listed.row.size) : "-");
        width = std::max(width, sizes.back().size());
    }
    const std::u16string separator = VirtualPathFromUser(u"");
    std::string out;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ListedRow& listed = rows[i];
        out += Type(listed);
        out += ' ' + Attributes(listed.row.attributes);
        out += "  " + std::string(width - sizes[i].size(), ' ') + sizes[i];
        out += "  " + FormatLocalTime(listed.row.lastWrite);
        // Quoted where it needs it, so that no name breaks its line or reads as another.
        out += "  " + ShownName(listed.row.name);
        if (listed.row.IsFolder()) out += ToUtf8(separator);
        if (listed.linkTarget) out += " -> " + ShownName(*listed.linkTarget);
        out += "\n";
    }
    return out;
}

std::string JsonString(std::u16string_view text) {
    std::string out = "\"";
    const auto escape = [&out](unsigned unit) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", unit);
        out += escaped;
    };
    // Natively a stray byte shows as \xE9 here (nameBytes holds it exactly);
    // a lone half of a surrogate pair (Windows names may hold one) is kept as
    // its \u escape, which JSON allows.
    const std::u16string readable = platform::ReadableName(text);
    for (std::size_t i = 0; i < readable.size(); ++i) {
        const char16_t c = readable[i];
        if (platform::IsHighSurrogate(c) && i + 1 < readable.size() && platform::IsLowSurrogate(readable[i + 1])) {
            out += ToUtf8(readable.substr(i, 2));
            ++i;
            continue;
        }
        switch (c) {
            case u'"': out += "\\\""; break;
            case u'\\': out += "\\\\"; break;
            case u'\n': out += "\\n"; break;
            case u'\r': out += "\\r"; break;
            case u'\t': out += "\\t"; break;
            default:
                if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF)) {
                    escape(c);
                } else {
                    out += ToUtf8(std::u16string_view(&c, 1));
                }
        }
    }
    return out + "\"";
}

// The exact bytes of a name or path that holds bytes that are not UTF-8, as
// hexadecimal digits; nothing for any other, whose "name" is exact.
std::optional<std::string> JsonBytes(std::u16string_view text) {
    if (!platform::HoldsStrayBytes(text)) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const unsigned char c : platform::TypedTextToBytes(text)) {
        out += kHex[c >> 4];
        out += kHex[c & 0xF];
    }
    return out + "\"";
}

// What a file entry's template asks, as a JSON array; a template that asks
// nothing has none.
std::string JsonQuestions(const std::vector<TemplateQuestion>& questions) {
    std::string out = "[";
    for (std::size_t i = 0; i < questions.size(); ++i) {
        out += std::string(i == 0 ? "" : ", ") + "{\"label\": " + JsonString(questions[i].label);
        // A question without a default has no "default" key, which keeps it apart from one whose
        // default is empty.
        if (questions[i].defaultValue) out += ", \"default\": " + JsonString(*questions[i].defaultValue);
        out += "}";
    }
    return out + "]";
}

// `folder` is the label of the template folder the entry comes from; empty for
// TemplatesPath and for an entry not traced, which then have no "folder" key.
std::string FormatJson(const ListedRow& listed, const std::u16string& folder,
                       const std::vector<TemplateQuestion>* questions) {
    const char type = Type(listed);
    std::string time = FormatLocalTime(listed.row.lastWrite);
    if (time.size() > 10) time[10] = 'T';
    std::string out = "{\"name\": " + JsonString(listed.row.name) + ", \"path\": " + JsonString(listed.virtualPath);
    if (const std::optional<std::string> bytes = JsonBytes(listed.row.name)) out += ", \"nameBytes\": " + *bytes;
    if (const std::optional<std::string> bytes = JsonBytes(listed.virtualPath)) out += ", \"pathBytes\": " + *bytes;
    out += std::string(", \"type\": \"") + (type == 'l' ? "link" : type == 'd' ? "folder" : "file") + "\"";
    if (type == '-') out += ", \"size\": " + std::to_string(listed.row.size);
    out += ", \"modified\": " + (time == "-" ? std::string("null") : "\"" + time + "\"");
    out += ", \"attributes\": \"" + Attributes(listed.row.attributes) + "\"";
    if (!folder.empty()) out += ", \"folder\": " + JsonString(folder);
    if (listed.linkTarget) out += ", \"target\": " + JsonString(*listed.linkTarget);
    if (questions != nullptr && !questions->empty()) out += ", \"questions\": " + JsonQuestions(*questions);
    return out + "}";
}

class Lister {
public:
    Lister(const PluginExports& plugin, bool json) : plugin_(plugin), json_(json), visited_(plugin) {}

    // The folder the listing starts from, entered first.
    void Start(const std::u16string& folder) { visited_.Enter(folder); }

    // One folder's rows, and with `recursive` every sub-folder's after them, depth first.
    int List(const std::u16string& folder, const std::vector<Row>& rows, bool recursive, int depth) {
        const std::vector<ListedRow> sorted = ReadSorted(plugin_, folder, rows, json_);
        if (json_) {
            for (const ListedRow& listed : sorted) {
                std::optional<std::vector<TemplateQuestion>> questions;
                std::u16string origin;
                if (Type(listed) != 'l') {
                    const std::optional<EntryFacts>& facts = listed.facts;
                    if (facts && facts->templateSource) {
                        origin = facts->fromFolder.value_or(u"");
                        if (Type(listed) == '-') questions = facts->questions;
                    } else if (Type(listed) == '-') {
                        questions.emplace();
                    }
                }
                json_rows_.push_back(FormatJson(listed, origin, questions ? &*questions : nullptr));
            }
        } else {
            Out((recursive ? ShownName(folder) + ":\n" : std::string()) + FormatText(sorted));
        }
        if (!recursive) return kExitSuccess;
        std::vector<std::u16string> folders;
        for (const ListedRow& listed : sorted) {
            if (listed.row.IsFolder()) folders.push_back(listed.virtualPath);
        }
        visited_.Meet(folders);
        int status = kExitSuccess;
        for (const ListedRow& listed : sorted) {
            if (!listed.row.IsFolder()) continue;
            if (!json_) Out(std::string_view("\n"));
            if (depth + 1 >= kMaxWalkDepth) {
                Err("seedcraft: '" + ToUtf8(listed.virtualPath) + "': nested too deep; not listed\n");
                continue;
            }
            if (const std::optional<std::u16string> earlier = visited_.Enter(listed.virtualPath)) {
                Err("seedcraft: " + LinkBack(listed.virtualPath, *earlier) + "; not listed again\n");
                continue;
            }
            const std::optional<std::vector<Row>> childRows = ListRows(plugin_, listed.virtualPath);
            if (!childRows) {
                Err("seedcraft: '" + ToUtf8(listed.virtualPath) + "' cannot be listed\n");
                status = kExitNotFound;
                continue;
            }
            const int childStatus = List(listed.virtualPath, *childRows, true, depth + 1);
            if (childStatus != kExitSuccess) status = childStatus;
        }
        return status;
    }

    // With no rows the output is "[]"; otherwise each object stands on its own line, indented by
    // two spaces.
    void FinishJson() const {
        std::string out = "[";
        for (std::size_t i = 0; i < json_rows_.size(); ++i) out += (i == 0 ? "\n  " : ",\n  ") + json_rows_[i];
        Out(out + (json_rows_.empty() ? "]\n" : "\n]\n"));
    }

private:
    const PluginExports& plugin_;
    bool json_;
    VisitedFolders visited_;
    std::vector<std::string> json_rows_;
};

}  // namespace

int RunList(const PluginExports& plugin, const Invocation& invocation) {
    const Lookup lookup = LocateEntry(plugin, invocation.entry.value_or(u""));
    if (!lookup.entry) return ReportLookupFailure(plugin, lookup);
    const LocatedEntry& entry = *lookup.entry;
    for (const std::string& note : entry.notes) Err("seedcraft: note: " + note + "\n");
    if (!entry.row.IsFolder()) {
        Err("seedcraft: '" + ToUtf8(entry.virtualPath) + "' is a file, not a folder\n");
        return kExitNotFound;
    }
    const std::optional<std::vector<Row>> rows = ListRows(plugin, entry.virtualPath);
    if (!rows) {
        if (entry.isRoot) return ReportLookupFailure(plugin, {std::nullopt, LookupFailure::RootUnreadable, {}, {}});
        Err("seedcraft: '" + ToUtf8(entry.virtualPath) + "' cannot be listed\n");
        return kExitNotFound;
    }
    Lister lister(plugin, invocation.json);
    if (invocation.recursive) lister.Start(entry.virtualPath);
    const int status = lister.List(entry.virtualPath, *rows, invocation.recursive, 0);
    if (invocation.json) lister.FinishJson();
    return status;
}

}  // namespace seedcraft
