#include "config/ini_document.h"

#include <optional>
#include <set>
#include <vector>

#include "config/leading_decimal.h"
#include "config/text_trim.h"
#include "platform/ascii_case.h"
#include "platform/platform.h"

namespace {

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = bigEndian ? static_cast<char16_t>(first << 8 | second) : static_cast<char16_t>(second << 8 | first);
    }
    return text;
}

bool StartsWithBytes(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

std::u16string_view UnquoteValue(std::u16string_view raw) {
    std::u16string_view value = config::TrimBlanks(raw);
    if (value.size() >= 2 && value.front() == u'"' && value.back() == u'"') value = value.substr(1, value.size() - 2);
    return value;
}

// Calls `visit(section, key, rawValue)` for every key line in file order
// until it returns false. The views point into `text`.
template <typename Visit>
void ForEachKeyLine(std::u16string_view text, Visit visit) {
    std::u16string_view current;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", position);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view line = config::TrimBlanks(text.substr(position, end - position));
        position = end + 1;

        if (line.empty() || line.front() == u';' || line.front() == u'#') continue;
        if (line.front() == u'[') {
            const std::size_t close = line.find(u']');
            if (close != std::u16string_view::npos) current = line.substr(1, close - 1);
            continue;
        }
        const std::size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos) continue;
        if (!visit(current, config::TrimBlanks(line.substr(0, equals)), line.substr(equals + 1))) return;
    }
}

// The value of the first line that names `key` in a block of `section`. The
// result points into `text`.
std::optional<std::u16string_view> FindValue(std::u16string_view text, std::u16string_view section,
                                             std::u16string_view key) {
    std::optional<std::u16string_view> found;
    ForEachKeyLine(text, [&](std::u16string_view lineSection, std::u16string_view lineKey, std::u16string_view raw) {
        if (!platform::EqualsAsciiNoCase(lineKey, key) || !platform::EqualsAsciiNoCase(lineSection, section)) {
            return true;
        }
        found = UnquoteValue(raw);
        return false;
    });
    return found;
}

}  // namespace

IniDocument IniDocument::Load(std::u16string_view path) {
    platform::File file = platform::File::OpenRead(path, platform::File::Share::ReadWrite);
    if (!file.IsOpen()) return {};
    const std::uint64_t size = file.Size().value_or(0);
    if (size == 0 || size > kMaxFileBytes) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::size_t got = 0;
    if (!file.Read(bytes.data(), bytes.size(), got)) got = 0;
    bytes.resize(got);
    file.Close();
    return FromBytes(bytes);
}

IniDocument IniDocument::FromBytes(std::string_view bytes) {
    IniDocument document;
    if (StartsWithBytes(bytes, "\xFF\xFE")) {
        document.text_ = DecodeUtf16(bytes.substr(2), false);
    } else if (StartsWithBytes(bytes, "\xFE\xFF")) {
        document.text_ = DecodeUtf16(bytes.substr(2), true);
    } else {
        if (StartsWithBytes(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
        // Never a legacy code page: a file without a mark is UTF-8, and what
        // is not well-formed UTF-8 becomes U+FFFD.
        if (!bytes.empty()) document.text_ = platform::Utf8ToWideLenient(bytes);
    }
    return document;
}

bool IniDocument::GetString(std::u16string_view section, std::u16string_view key, std::u16string& value) const {
    if (text_.empty()) return false;
    const std::optional<std::u16string_view> found = FindValue(text_, section, key);
    if (!found) return false;
    value.assign(*found);
    return true;
}

bool IniDocument::GetBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const {
    std::u16string value;
    if (!GetString(section, key, value) || value.empty()) return defaultValue;
    for (const std::u16string_view word : {u"0", u"false", u"no", u"off"}) {
        if (platform::EqualsAsciiNoCase(value, word)) return false;
    }
    for (const std::u16string_view word : {u"1", u"true", u"yes", u"on"}) {
        if (platform::EqualsAsciiNoCase(value, word)) return true;
    }
    return config::ReadLeadingDecimal(value) != 0;
}

std::vector<IniEntry> IniDocument::Entries(std::u16string_view section) const {
    std::vector<IniEntry> entries;
    std::set<std::u16string_view, platform::AsciiNoCaseLess> seen;
    ForEachKeyLine(text_, [&](std::u16string_view lineSection, std::u16string_view key, std::u16string_view raw) {
        if (key.empty() || !platform::EqualsAsciiNoCase(lineSection, section)) return true;
        // A later line of the same key is never the one a lookup finds.
        if (!seen.insert(key).second) return true;
        entries.push_back(IniEntry{std::u16string(key), std::u16string(UnquoteValue(raw))});
        return true;
    });
    return entries;
}
