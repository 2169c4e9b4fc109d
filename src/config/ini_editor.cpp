#include "config/ini_editor.h"

#include <optional>
#include <vector>

#include "config/ini_document.h"
#include "config/text_trim.h"
#include "platform/ascii_case.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The bytes of one line as the reader's walk cuts them: each CR and each LF
// ends one, so CR LF leaves an empty line between them. Neither byte occurs
// inside a UTF-8 sequence, so the bytes and the decoded text cut alike.
struct ByteLine {
    std::string_view text;
    std::string_view end;  // "\r", "\n" or nothing at the end of the file
};

std::vector<ByteLine> CutLines(std::string_view bytes) {
    std::vector<ByteLine> lines;
    std::size_t position = 0;
    while (position < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", position);
        if (end == std::string_view::npos) {
            lines.push_back({bytes.substr(position), {}});
            break;
        }
        lines.push_back({bytes.substr(position, end - position), bytes.substr(end, 1)});
        position = end + 1;
    }
    return lines;
}

// How the file ends its lines, for the lines added to it.
std::string LineEndOf(std::string_view bytes) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos) return "\n";
    if (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') return "\r\n";
    return std::string(1, bytes[end]);
}

std::string SettingLine(std::u16string_view key, std::u16string_view value) {
    // The reader trims a value and drops one pair of enclosing quotes.
    const bool trimmed = TrimBlanks(value) != value;
    const bool quoted = value.size() >= 2 && value.front() == u'"' && value.back() == u'"';
    std::u16string line(key);
    line += u'=';
    if (trimmed || quoted) line += u'"';
    line += value;
    if (trimmed || quoted) line += u'"';
    return platform::WideToUtf8(line);
}

}  // namespace

std::string WithIniValue(std::string_view bytes, std::u16string_view section, std::u16string_view key,
                         std::u16string_view value) {
    std::string_view body = bytes;
    const bool marked = body.substr(0, kUtf8Mark.size()) == kUtf8Mark;
    if (marked) body.remove_prefix(kUtf8Mark.size());

    // Which line the reader takes the key from, or where the section first opens.
    const IniDocument document = IniDocument::FromBytes(bytes);
    std::optional<std::size_t> setting;
    std::optional<std::size_t> heading;
    std::size_t index = 0;
    ForEachIniLine(document.text(), [&](const IniLine& line) {
        const bool inSection = platform::EqualsAsciiNoCase(line.section, section);
        if (line.kind == IniLine::Kind::Section && inSection && !heading) heading = index;
        if (line.kind == IniLine::Kind::Setting && inSection && platform::EqualsAsciiNoCase(line.key, key)) {
            setting = index;
            return false;
        }
        ++index;
        return true;
    });

    const std::vector<ByteLine> lines = CutLines(body);
    const std::string eol = LineEndOf(body);
    const std::string added = SettingLine(key, value);
    std::string out(marked ? kUtf8Mark : std::string_view());
    // After the heading: past the whole of its line end, CR LF included.
    std::optional<std::size_t> insertAfter = heading;
    if (insertAfter && *insertAfter + 1 < lines.size() && lines[*insertAfter].end == "\r" &&
        lines[*insertAfter + 1].text.empty() && lines[*insertAfter + 1].end == "\n") {
        ++*insertAfter;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += setting == i ? std::string_view(added) : lines[i].text;
        out += lines[i].end;
        if (!setting && insertAfter == i) {
            if (lines[i].end.empty()) out += eol;
            out += added + eol;
        }
    }
    if (!setting && !heading) {
        if (!out.empty() && out.back() != '\n' && out.back() != '\r' && out.size() > (marked ? 3u : 0u)) out += eol;
        if (out.size() > (marked ? 3u : 0u)) out += eol;
        out += "[" + platform::WideToUtf8(section) + "]" + eol + added + eol;
    }
    return out;
}

}  // namespace seedcraft
