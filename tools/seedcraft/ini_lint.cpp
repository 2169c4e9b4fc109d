#include "ini_lint.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console.h"
#include "name_match.h"
#include "platform/ascii_case.h"
#include "platform/common/utf8.h"

namespace seedcraft {
namespace {

enum class Kind { Path, Text, Bool, Extensions };

struct KnownKey {
    const char16_t* section;
    const char16_t* name;
    Kind kind;
};

constexpr KnownKey kKeys[] = {
    {u"Templates", u"TemplatesPath", Kind::Path},
    {u"Templates", u"ShowLinkToTemplatesDir", Kind::Text},
    {u"Templates", u"SetTimestampsToCurrentTime", Kind::Bool},
    {u"Templates", u"UseTimestampsToIndicateOrdering", Kind::Bool},
    {u"FileNames", u"ReplaceFilenameVariables", Kind::Bool},
    {u"FileNames", u"HideStartingDigits", Kind::Bool},
    {u"FileContents", u"ReplaceContentVariables", Kind::Extensions},
};

constexpr const char16_t* kSections[] = {u"Templates", u"FileNames", u"FileContents", u"MoreTemplates"};
// Its keys are labels of the user's choosing, one further template folder each.
constexpr std::u16string_view kFolderList = u"MoreTemplates";

struct Line {
    int number = 0;
    std::u16string text;  // decoded, not yet trimmed
    bool illFormed = false;
};

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Lines as an editor numbers them: CR LF, a lone CR and a lone LF each end one.
template <typename Unit, typename Decode>
std::vector<Line> SplitLines(std::basic_string_view<Unit> text, Decode decode) {
    std::vector<Line> lines;
    std::size_t start = 0;
    int number = 1;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != Unit('\r') && text[end] != Unit('\n')) ++end;
        Line line;
        line.number = number++;
        decode(text.substr(start, end - start), line);
        lines.push_back(std::move(line));
        if (end >= text.size()) break;
        start = end + (text[end] == Unit('\r') && end + 1 < text.size() && text[end + 1] == Unit('\n') ? 2 : 1);
        if (start == text.size()) break;
    }
    return lines;
}

std::vector<Line> DecodeLines(std::string_view bytes, bool& looksLikeBomlessUtf16) {
    looksLikeBomlessUtf16 = false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
        const bool little = byte(0) == 0xFF;
        std::u16string text;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            text += static_cast<char16_t>(little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1));
        }
        return SplitLines<char16_t>(std::u16string_view(text),
                                    [](std::u16string_view part, Line& line) { line.text = part; });
    }
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) bytes.remove_prefix(3);
    looksLikeBomlessUtf16 = bytes.find('\0') != std::string_view::npos;
    return SplitLines<char>(bytes, [](std::string_view part, Line& line) {
        line.illFormed = !platform::utf8::StrictDecodedLength(part).has_value();
        line.text = platform::utf8::DecodeLenient(part);
    });
}

const char16_t* KnownSection(std::u16string_view name) {
    for (const char16_t* section : kSections) {
        if (platform::EqualsAsciiNoCase(name, section)) return section;
    }
    return nullptr;
}

const KnownKey* FindKey(std::u16string_view name) {
    for (const KnownKey& key : kKeys) {
        if (platform::EqualsAsciiNoCase(name, key.name)) return &key;
    }
    return nullptr;
}

// The closest known name that is a near miss of the typed one.
template <typename Candidate, std::size_t N, typename NameOf>
const Candidate* NearestName(std::u16string_view typed, const Candidate (&candidates)[N], NameOf nameOf) {
    const Candidate* best = nullptr;
    std::size_t bestDistance = 0;
    for (const Candidate& candidate : candidates) {
        const std::u16string_view name = nameOf(candidate);
        const std::size_t distance = EditDistance(typed, name);
        if (IsNearMiss(typed, name) && (best == nullptr || distance < bestDistance)) {
            bestDistance = distance;
            best = &candidate;
        }
    }
    return best;
}

// The value as the plug-in takes it: trimmed, then one pair of enclosing quotes removed.
std::u16string_view Unquoted(std::u16string_view value) {
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') return value.substr(1, value.size() - 2);
    return value;
}

// Where a "; note" or "# note" starts inside a value: a ; or # after a blank.
std::optional<std::size_t> InlineComment(std::u16string_view value) {
    for (std::size_t i = 1; i < value.size(); ++i) {
        if ((value[i] == u';' || value[i] == u'#') && IsBlank(value[i - 1])) return i;
    }
    return std::nullopt;
}

bool IsBooleanWord(std::u16string_view value) {
    for (const char16_t* word : {u"0", u"1", u"false", u"true", u"no", u"yes", u"off", u"on"}) {
        if (platform::EqualsAsciiNoCase(value, word)) return true;
    }
    return false;
}

bool IsWholeNumber(std::u16string_view value) {
    if (!value.empty() && (value.front() == u'+' || value.front() == u'-')) value.remove_prefix(1);
    return !value.empty() && std::all_of(value.begin(), value.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// What the plug-in makes of a value that is no on/off word: the number it begins with.
bool CountsAsOn(std::u16string_view value) {
    std::size_t i = 0;
    while (i < value.size() && (IsBlank(value[i]) || value[i] == u'\n' || value[i] == u'\r')) ++i;
    if (i < value.size() && (value[i] == u'+' || value[i] == u'-')) ++i;
    for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
        if (value[i] != u'0') return true;
    }
    return false;
}

std::string BooleanReading(std::u16string_view value) {
    if (IsBooleanWord(value)) {
        for (const char16_t* on : {u"1", u"true", u"yes", u"on"}) {
            if (platform::EqualsAsciiNoCase(value, on)) return "on";
        }
        return "off";
    }
    return CountsAsOn(value) ? "on" : "off";
}

class Linter {
public:
    IniLint Run(std::string_view bytes) {
        bool bomlessUtf16 = false;
        const std::vector<Line> lines = DecodeLines(bytes, bomlessUtf16);
        if (bomlessUtf16) {
            Report(1, "the file holds NUL bytes: it looks like UTF-16 saved without a byte-order mark, which is "
                      "read as UTF-8, so none of its settings is found; save it as UTF-8");
            return std::move(result_);
        }
        for (const Line& line : lines) Look(line);
        return std::move(result_);
    }

private:
    struct Seen {
        const KnownKey* key;
        int line;
    };

    void Report(int line, std::string message) { result_.findings.push_back({u"", line, std::move(message)}); }

    void Look(const Line& line) {
        const std::u16string_view text = Trim(line.text);
        if (text.empty() || text.front() == u';' || text.front() == u'#') return;
        if (line.illFormed) {
            Report(line.number, "holds bytes that are not UTF-8, which are read as the replacement character U+FFFD; "
                                "save the file as UTF-8");
            return;
        }
        if (text.front() == u'[') return Header(line.number, text);
        const std::size_t equals = text.find(u'=');
        if (equals == std::u16string_view::npos) {
            Report(line.number, "ignored: neither a comment, a [section] nor a key=value line");
            return;
        }
        Setting(line.number, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)));
    }

    void Header(int number, std::u16string_view text) {
        const std::size_t close = text.find(u']');
        if (close == std::u16string_view::npos) {
            Report(number, Quoted(text) + " has no ']': it is not a section header and is ignored, so the keys "
                                          "below it stay in the section before");
            return;
        }
        const std::u16string_view name = text.substr(1, close - 1);
        headerSeen_ = true;
        section_ = KnownSection(name);
        if (section_ != nullptr) return;
        std::string message = "unknown section [" + ToUtf8(name) + "]; the keys in it are ignored";
        if (const char16_t* same = KnownSection(Trim(name))) {
            message += "; did you mean [" + ToUtf8(same) + "]? Spaces inside the brackets are part of the name";
        } else if (auto near = NearestName(name, kSections, [](const char16_t* s) { return std::u16string_view(s); })) {
            message += "; did you mean [" + ToUtf8(*near) + "]?";
        }
        Report(number, message);
    }

    void Setting(int number, std::u16string_view name, std::u16string_view rawValue) {
        if (!headerSeen_) {
            std::string message = Quoted(name) + " comes before any [section] and is ignored";
            if (const KnownKey* key = FindKey(name)) message += "; put it under [" + ToUtf8(key->section) + "]";
            Report(number, message);
            return;
        }
        if (section_ == nullptr) return;  // its unknown section is reported once
        if (platform::EqualsAsciiNoCase(section_, kFolderList)) return Folder(number, name, rawValue);
        const KnownKey* key = FindKey(name);
        if (key == nullptr) {
            std::string message = "unknown key " + Quoted(name) + " in [" + ToUtf8(section_) + "]; it is ignored";
            if (auto near = NearestName(name, kKeys, [](const KnownKey& k) { return std::u16string_view(k.name); })) {
                message += "; did you mean " + Quoted(near->name);
                if (near->section != section_) message += " (in [" + ToUtf8(near->section) + "])";
                message += "?";
            }
            Report(number, message);
            return;
        }
        if (key->section != section_) {
            Report(number, Quoted(key->name) + " belongs in [" + ToUtf8(key->section) + "], not in [" +
                               ToUtf8(section_) + "]; here it is ignored");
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
        if (key->kind == Kind::Path) result_.templatesPathLine = number;
        if (key->kind == Kind::Text) result_.linkLine = number;
        Value(number, *key, rawValue);
    }

    void Folder(int number, std::u16string_view label, std::u16string_view rawValue) {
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
        if (Unquoted(rawValue).empty()) Report(number, Quoted(label) + " names no folder and is ignored");
    }

    void Value(int number, const KnownKey& key, std::u16string_view rawValue) {
        const std::u16string_view value = Unquoted(rawValue);
        if (const std::optional<std::size_t> comment = InlineComment(rawValue)) {
            std::string message = "the comment " + Quoted(rawValue.substr(*comment)) + " is part of the value of " +
                                  Quoted(key.name) + "; comments go on lines of their own";
            if (key.kind == Kind::Bool) message += " (the value counts as " + BooleanReading(value) + ")";
            Report(number, message);
            return;
        }
        if (key.kind == Kind::Bool && !value.empty() && !IsBooleanWord(value) && !IsWholeNumber(value)) {
            Report(number, Quoted(value) + " is not on or off; " + Quoted(key.name) + " counts it as " +
                               BooleanReading(value) + " (by the number it begins with); write on or off");
            return;
        }
        if (key.kind == Kind::Extensions) Extensions(number, value);
    }

    void Extensions(int number, std::u16string_view value) {
        std::size_t start = 0;
        while (start <= value.size()) {
            std::size_t end = value.find_first_of(u",;", start);
            if (end == std::u16string_view::npos) end = value.size();
            const std::u16string_view token = Trim(value.substr(start, end - start));
            if (token.find_first_of(u"*?") != std::u16string_view::npos) {
                const std::u16string taken = token.front() == u'.' ? std::u16string(token) : u"." + std::u16string(token);
                Report(number, Quoted(token) + " is taken as the extension " + Quoted(taken) +
                                   ", which no file name ends with; write the extension alone, as in 'txt'");
            }
            start = end + 1;
        }
    }

    IniLint result_;
    bool headerSeen_ = false;
    const char16_t* section_ = nullptr;
    std::vector<Seen> seen_;
    std::vector<std::pair<std::u16string, int>> labels_;
};

}  // namespace

IniLint LintIni(std::string_view bytes) { return Linter().Run(bytes); }

}  // namespace seedcraft
