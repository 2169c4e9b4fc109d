/*
 * Decodes the bytes of an INI-style file into UTF-16 text and answers lookups by walking that text
 * line by line. Load reads the file and passes its bytes to FromBytes, which picks the decoding by
 * the leading mark. GetString, GetBool and Entries build no index: they go through ForEachIniLine,
 * which cuts the lines, has ReadLine classify them and carries the current section from one to the
 * next. Sharing that walk keeps single lookups and lists in agreement. The views in an IniLine
 * point into the walked text and must not outlive it.
 */
#include "config/ini_document.h"

#include <optional>
#include <set>
#include <vector>

#include "config/leading_decimal.h"
#include "config/text_trim.h"
#include "platform/ascii_case.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {

// The halving drops an odd last byte. Units are copied as they come, so unpaired surrogates pass
// through.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Through unsigned char, because a plain char may be signed: a low byte of 0xE9 would then
        // extend its sign and overwrite the high byte with ones.
        const auto first = static_cast<unsigned char>(bytes[2 * i]);
        const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = bigEndian ? static_cast<char16_t>(first << 8 | second) : static_cast<char16_t>(second << 8 | first);
    }
    return text;
}

bool StartsWithBytes(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

// The value of the first line that names `key` in a block of `section`. The
// result points into `text`.
std::optional<std::u16string_view> FindValue(std::u16string_view text, std::u16string_view section,
                                             std::u16string_view key) {
    std::optional<std::u16string_view> found;
    ForEachIniLine(text, [&](const IniLine& line) {
        if (line.kind != IniLine::Kind::Setting || !platform::EqualsAsciiNoCase(line.key, key) ||
            !platform::EqualsAsciiNoCase(line.section, section)) {
            return true;
        }
        // Stopping here makes the first match win over later duplicates.
        found = line.value;
        return false;
    });
    return found;
}

// `section` is the one in force before this line; a closed header replaces it in the result, and
// the caller carries it on.
IniLine ReadLine(std::u16string_view text, std::u16string_view section) {
    IniLine line;
    line.text = TrimBlanks(text);
    line.section = section;
    if (line.text.empty()) return line;
    // Tested before the search for "=", so "; a=b" stays a comment, just as "[a=b]" below is a
    // header.
    if (line.text.front() == u';' || line.text.front() == u'#') {
        line.kind = IniLine::Kind::Comment;
    } else if (line.text.front() == u'[') {
        const std::size_t close = line.text.find(u']');
        line.kind = close == std::u16string_view::npos ? IniLine::Kind::UnclosedSection : IniLine::Kind::Section;
        // The name is not trimmed: "[ A ]" opens a section called " A ", which a lookup of "A"
        // does not match.
        if (close != std::u16string_view::npos) line.section = line.text.substr(1, close - 1);
    } else if (const std::size_t equals = line.text.find(u'='); equals == std::u16string_view::npos) {
        line.kind = IniLine::Kind::NotUnderstood;
    } else {
        line.kind = IniLine::Kind::Setting;
        // Split at the first "=", so "a=b=c" gives key "a" and value "b=c".
        line.key = TrimBlanks(line.text.substr(0, equals));
        line.rawValue = TrimBlanks(line.text.substr(equals + 1));
        line.value = line.rawValue;
        // The size check keeps a lone quote from counting as both ends. Blanks inside the quotes
        // survive, since trimming came first.
        if (line.value.size() >= 2 && line.value.front() == u'"' && line.value.back() == u'"') {
            line.value = line.value.substr(1, line.value.size() - 2);
        }
    }
    return line;
}

}  // namespace

void ForEachIniLine(std::u16string_view text, const std::function<bool(const IniLine&)>& visit) {
    std::u16string_view section;
    int number = 1;
    std::size_t position = 0;
    // Each CR and each LF ends a line, so CR LF leaves an empty one between
    // them; it is blank, and keeps the number of the line after it.
    while (position < text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", position);
        if (end == std::u16string_view::npos) end = text.size();
        IniLine line = ReadLine(text.substr(position, end - position), section);
        line.number = number;
        // This view points into `text`, not into the local `line`, so it stays valid for the
        // following rounds.
        if (line.kind == IniLine::Kind::Section) section = line.section;
        if (!visit(line)) return;
        if (end < text.size() && (text[end] == u'\r' || end == 0 || text[end - 1] != u'\r')) ++number;
        position = end + 1;
    }
}

IniBoolReading ReadIniBool(std::u16string_view value) {
    for (const std::u16string_view word : {u"0", u"false", u"no", u"off"}) {
        if (platform::EqualsAsciiNoCase(value, word)) return {false, true};
    }
    for (const std::u16string_view word : {u"1", u"true", u"yes", u"on"}) {
        if (platform::EqualsAsciiNoCase(value, word)) return {true, true};
    }
    // No word matched: "2" gives true and "abc" gives false, both with byWord unset.
    return {ReadLeadingDecimal(value) != 0, false};
}

IniDocument IniDocument::Load(std::u16string_view path, platform::FileError* error) {
    if (error != nullptr) *error = platform::FileError::None;
    platform::FileError refused = platform::FileError::None;
    platform::File file = platform::File::OpenRead(path, platform::File::Share::ReadWrite, &refused);
    if (!file.IsOpen()) {
        // Gone since it was chosen, or a folder, are no settings; anything
        // else is a file that is there and says nothing we can read.
        const bool missing = refused == platform::FileError::NotFound || refused == platform::FileError::PathNotFound;
        const std::uint32_t attributes = platform::FileAttributes(path);
        const bool folder = attributes != platform::kInvalidAttributes && (attributes & platform::kAttributeDirectory) != 0;
        if (!missing && !folder && error != nullptr) *error = refused;
        return {};
    }
    const std::uint64_t size = file.Size().value_or(0);
    // Checked before the buffer is allocated; a file of exactly kMaxFileBytes is still read.
    if (size == 0 || size > kMaxFileBytes) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A read may stop short of a failure that the next one reports: settings
    // cut off part-way are no settings either.
    std::size_t total = 0;
    while (total < bytes.size()) {
        std::size_t got = 0;
        if (!file.Read(bytes.data() + total, bytes.size() - total, got)) {
            // Fetched right after the failed read, before another system call can replace the
            // code.
            const platform::FileError failed = platform::FileErrorFromSystem(platform::GetLastErrorCode());
            // None would tell the caller that the read succeeded.
            if (error != nullptr) *error = failed == platform::FileError::None ? platform::FileError::Other : failed;
            return {};
        }
        // The file ended sooner than its size promised; without this the loop would never finish.
        if (got == 0) break;
        total += got;
    }
    // Cuts off the zero bytes that no read filled.
    bytes.resize(total);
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
        // Left in place, the mark would become the first character and hide a "[" on the first
        // line.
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
    // An empty value means the default, not off, and "k=" followed by "k=1" still gives the
    // default, because the first line is the one found.
    if (!GetString(section, key, value) || value.empty()) return defaultValue;
    return ReadIniBool(value).value;
}

std::vector<IniEntry> IniDocument::Entries(std::u16string_view section) const {
    std::vector<IniEntry> entries;
    // With the case-folding order, "a=1" then "A=2" yields one entry, "a" with "1".
    std::set<std::u16string_view, platform::AsciiNoCaseLess> seen;
    ForEachIniLine(text_, [&](const IniLine& line) {
        if (line.kind != IniLine::Kind::Setting || line.key.empty() ||
            !platform::EqualsAsciiNoCase(line.section, section)) {
            return true;
        }
        // A later line of the same key is never the one a lookup finds.
        if (seen.insert(line.key).second) entries.push_back(IniEntry{std::u16string(line.key), std::u16string(line.value)});
        // Going on to the end also gathers keys from later blocks with the same section name.
        return true;
    });
    return entries;
}

}  // namespace seedcraft
