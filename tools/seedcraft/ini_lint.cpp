/*
 * Goes through the bytes of a settings file line by line and collects a finding for what is
 * ignored or likely to be read differently from what was meant. Run decodes the text and hands
 * each line to Look, which sends headers to Header and settings to Setting; from there Folder
 * checks labelled folders and Value checks the values of known keys. The current section, the keys
 * seen and the labels seen carry over from line to line, so lines must come in file order. Beside
 * the findings, the result keeps the lines of some settings.
 */
#include "ini_lint.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/ini_document.h"
#include "config/settings.h"
#include "config/text_trim.h"
#include "console.h"
#include "name_match.h"
#include "platform/ascii_case.h"
#include "platform/common/utf8.h"

namespace seedcraft {
namespace {

// The sections the plug-in asks for, in the order of its keys.
std::vector<std::u16string_view> KnownSections() {
    std::vector<std::u16string_view> sections;
    for (const SettingKey& key : kSettingKeys) {
        // Several keys can share a section; adding it at its first key only keeps table order,
        // which settles ties in NearestName.
        if (std::find(sections.begin(), sections.end(), key.section) == sections.end()) sections.push_back(key.section);
    }
    sections.push_back(kMoreTemplatesSection);
    return sections;
}

// Returns the table's spelling, not the typed one, so that Setting can compare sections with a
// plain !=. The view refers to the table's text and outlives the temporary vector.
std::optional<std::u16string_view> KnownSection(std::u16string_view name) {
    for (const std::u16string_view section : KnownSections()) {
        if (platform::EqualsAsciiNoCase(name, section)) return section;
    }
    return std::nullopt;
}

// Searches the keys of all sections, which lets Setting tell a misplaced key from an unknown one.
// The pointer leads into the table and so identifies the key.
const SettingKey* FindKey(std::u16string_view name) {
    for (const SettingKey& key : kSettingKeys) {
        if (platform::EqualsAsciiNoCase(name, key.name)) return &key;
    }
    return nullptr;
}

// The closest known name that is a near miss of the typed one.
template <typename Candidates, typename NameOf>
auto NearestName(std::u16string_view typed, const Candidates& candidates, NameOf nameOf) -> decltype(&*std::begin(candidates)) {
    // The result points into candidates, so the container must outlive it; that is why Header
    // keeps its sections in a named variable. Null means no near miss.
    decltype(&*std::begin(candidates)) best = nullptr;
    std::size_t bestDistance = 0;
    for (const auto& candidate : candidates) {
        const std::u16string_view name = nameOf(candidate);
        const std::size_t distance = EditDistance(typed, name);
        // With the strict <, the earlier candidate wins when two are equally close.
        if (IsNearMiss(typed, name) && (best == nullptr || distance < bestDistance)) {
            bestDistance = distance;
            best = &candidate;
        }
    }
    return best;
}

// Where a "; note" or "# note" starts inside a value: a ; or # after a blank.
std::optional<std::size_t> InlineComment(std::u16string_view value) {
    // Starts at 1 because a mark needs a blank before it: "on ; note" gives 3, while "a;b" and a
    // value that begins with ";" give nothing.
    for (std::size_t i = 1; i < value.size(); ++i) {
        if ((value[i] == u';' || value[i] == u'#') && IsBlank(value[i - 1])) return i;
    }
    return std::nullopt;
}

// A plain number is a deliberate way to write a flag; anything else that is
// no on/off word is most likely a slip.
bool IsWholeNumber(std::u16string_view value) {
    // Drops one sign, then tests for emptiness again, so "+1" and "-0" pass but a lone "+" does
    // not.
    if (!value.empty() && (value.front() == u'+' || value.front() == u'-')) value.remove_prefix(1);
    return !value.empty() && std::all_of(value.begin(), value.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// Asks the same reader as the check in Value, so the message names the value ReadIniBool arrives
// at.
std::string BooleanReading(std::u16string_view value) { return ReadIniBool(value).value ? "on" : "off"; }

// Holds the state of one pass. Run moves the result out, so each text needs a new object.
class Linter {
public:
    IniLint Run(std::string_view bytes) {
        const IniDocument document = IniDocument::FromBytes(bytes);
        // Without a mark a file is read as UTF-8, so UTF-16 saved without one
        // decodes with a NUL beside each of its letters.
        if (document.text().find(u'\0') != std::u16string::npos) {
            Report(1, "the file holds NUL bytes: it looks like UTF-16 saved without a byte-order mark, which is "
                      "read as UTF-8, so none of its settings is found; save it as UTF-8");
            return std::move(result_);
        }
        // Must be set before the lines are visited: it lets Look tell a U+FFFD put in by decoding
        // from one that a well-formed file really contains.
        illFormed_ = !platform::utf8::StrictDecodedLength(bytes).has_value();
        ForEachIniLine(document.text(), [&](const IniLine& line) {
            Look(line);
            return true;
        });
        return std::move(result_);
    }

private:
    struct Seen {
        const SettingKey* key;
        int line;
    };

    // The file name stays empty because only bytes are known here.
    void Report(int line, std::string message) { result_.findings.push_back({u"", line, std::move(message)}); }

    void Look(const IniLine& line) {
        // Comes before the encoding test, so bad bytes in a comment are not reported.
        if (line.kind == IniLine::Kind::Blank || line.kind == IniLine::Kind::Comment) return;
        if (illFormed_ && line.text.find(u'\uFFFD') != std::u16string_view::npos) {
            Report(line.number, "holds bytes that are not UTF-8, which are read as the replacement character U+FFFD; "
                                "save the file as UTF-8");
            return;
        }
        switch (line.kind) {
            case IniLine::Kind::Section: return Header(line.number, line.section);
            case IniLine::Kind::UnclosedSection:
                return Report(line.number, Quoted(line.text) + " has no ']': it is not a section header and is "
                                                               "ignored, so the keys below it stay in the section before");
            case IniLine::Kind::NotUnderstood:
                return Report(line.number, "ignored: neither a comment, a [section] nor a key=value line");
            default: return Setting(line);
        }
    }

    void Header(int number, std::u16string_view name) {
        // Set for unknown sections too, or the keys below one would be reported as coming before
        // any section.
        headerSeen_ = true;
        section_ = KnownSection(name);
        if (section_) return;
        std::string message = "unknown section [" + ToUtf8(name) + "]; the keys in it are ignored";
        // Tried before the near misses, because a name that is right apart from its blanks
        // deserves the exact reason.
        if (const std::optional<std::u16string_view> same = KnownSection(TrimBlanks(name))) {
            message += "; did you mean [" + ToUtf8(*same) + "]? Spaces inside the brackets are part of the name";
        } else if (const std::vector<std::u16string_view> sections = KnownSections();
                   auto near = NearestName(name, sections, [](std::u16string_view s) { return s; })) {
            message += "; did you mean [" + ToUtf8(*near) + "]?";
        }
        Report(number, message);
    }

    void Setting(const IniLine& line) {
        const int number = line.number;
        const std::u16string_view name = line.key;
        if (!headerSeen_) {
            std::string message = Quoted(name) + " comes before any [section] and is ignored";
            if (const SettingKey* key = FindKey(name)) message += "; put it under [" + ToUtf8(key->section) + "]";
            Report(number, message);
            return;
        }
        if (!section_) return;  // its unknown section is reported once
        // Names in this section are free labels, so it has to branch off before FindKey, which
        // would call them unknown.
        if (platform::EqualsAsciiNoCase(*section_, kMoreTemplatesSection)) return Folder(number, name, line.value);
        const SettingKey* key = FindKey(name);
        if (key == nullptr) {
            std::string message = "unknown key " + Quoted(name) + " in [" + ToUtf8(*section_) + "]; it is ignored";
            if (auto near = NearestName(name, kSettingKeys, [](const SettingKey& k) { return k.name; })) {
                message += "; did you mean " + Quoted(near->name);
                if (near->section != *section_) message += " (in [" + ToUtf8(near->section) + "])";
                message += "?";
            }
            Report(number, message);
            return;
        }
        // Tested before the search for repeats and without being recorded, so a misplaced key does
        // not make a later, well-placed one count as a repeat.
        if (key->section != *section_) {
            Report(number, Quoted(key->name) + " belongs in [" + ToUtf8(key->section) + "], not in [" +
                               ToUtf8(*section_) + "]; here it is ignored");
            return;
        }
        for (const Seen& seen : seen_) {
            if (seen.key == key) {
                Report(number, Quoted(key->name) + " is already set on line " + std::to_string(seen.line) +
                                   "; the first one wins and this one is ignored");
                return;
            }
        }
        seen_.push_back({key, number});
        // Reached only by the first valid occurrence of a key, so the line kept is that of the
        // setting that wins. One key per kind is assumed: a second would overwrite the line.
        if (key->kind == SettingKind::Path) result_.templatesPathLine = number;
        if (key->kind == SettingKind::Text) result_.linkLine = number;
        Value(number, *key, line.rawValue, line.value);
    }

    void Folder(int number, std::u16string_view label, std::u16string_view folder) {
        if (label.empty()) {
            Report(number, "a folder without a label in [MoreTemplates] is ignored; write Label=folder");
            return;
        }
        for (const auto& [earlier, line] : labels_) {
            if (platform::EqualsAsciiNoCase(earlier, label)) {
                Report(number, Quoted(label) + " is already a label on line " + std::to_string(line) +
                                   "; the first one wins and this folder is ignored");
                return;
            }
        }
        labels_.emplace_back(std::u16string(label), number);
        if (!folder.empty()) result_.folderLines.emplace_back(std::u16string(label), number);
        if (folder.empty()) Report(number, Quoted(label) + " names no folder and is ignored");
    }

    void Value(int number, const SettingKey& key, std::u16string_view rawValue, std::u16string_view value) {
        // Returns after reporting, because the comment text would also upset the checks below and
        // give a second finding for the same slip.
        if (const std::optional<std::size_t> comment = InlineComment(rawValue)) {
            std::string message = "the comment " + Quoted(rawValue.substr(*comment)) + " is part of the value of " +
                                  Quoted(key.name) + "; comments go on lines of their own";
            if (key.kind == SettingKind::Bool) message += " (the value counts as " + BooleanReading(value) + ")";
            Report(number, message);
            return;
        }
        // An empty value passes without a finding, and so does a whole number such as "2".
        if (key.kind == SettingKind::Bool && !value.empty() && !ReadIniBool(value).byWord && !IsWholeNumber(value)) {
            Report(number, Quoted(value) + " is not on or off; " + Quoted(key.name) + " counts it as " +
                               BooleanReading(value) + " (by the number it begins with); write on or off");
            return;
        }
        if (key.kind == SettingKind::Extensions) Extensions(number, value);
    }

    // A wildcard in the list becomes part of the extension itself, and so
    // does a blank between two extensions: no file name ends with either.
    void Extensions(int number, std::u16string_view value) {
        for (const std::u16string& member : ParseExtensionList(value)) {
            // Tested first, so a member with both a blank and a wildcard gets one finding.
            if (member.find_first_of(u" \t") != std::u16string::npos) {
                Report(number, Quoted(member) + " is taken as one extension, blank and all; separate extensions "
                                                "with commas, as in '.md, .txt'");
                continue;
            }
            if (member.find_first_of(u"*?") == std::u16string::npos) continue;
            // Quotes what was typed: if the member does not occur in the value, its first
            // character is dropped. Member ".*.md" from the value "*.md" is shown as "*.md".
            const std::u16string_view written =
                value.find(member) != std::u16string_view::npos ? std::u16string_view(member)
                                                                : std::u16string_view(member).substr(1);
            Report(number, Quoted(written) + " is taken as the extension " + Quoted(member) +
                               ", which no file name ends with; write the extension alone, as in 'txt'");
        }
    }

    IniLint result_;
    bool illFormed_ = false;
    bool headerSeen_ = false;
    // Empty before the first header and also under an unknown one; headerSeen_ tells the two
    // apart.
    std::optional<std::u16string_view> section_;
    std::vector<Seen> seen_;
    std::vector<std::pair<std::u16string, int>> labels_;
};

}  // namespace

IniLint LintIni(std::string_view bytes) { return Linter().Run(bytes); }

}  // namespace seedcraft
