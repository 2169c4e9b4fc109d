/*
 * Reads one setting out of the text of a user-dirs.dirs file and edits the text of an INI file,
 * working on strings alone with no file access. Both jobs cut the text into views with Lines and
 * strip blanks and line ends from those views for matching. The two INI entry points differ only
 * in the section and key they hand to WithKey, which first scans for the place to change and then
 * copies the raw lines around it. The views point into the caller's text, so it must outlive them.
 */
#include "user_setup.h"

#include <cstddef>
#include <vector>

#include "console.h"

namespace seedcraft {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // For "  a b " first is 2 and the last non-blank is at 4, so the length is 4 - 2 + 1 = 3.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Folds A to Z only, whatever the locale; the bytes of non-ASCII UTF-8 characters must match
// exactly.
bool SameAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The file's lines, each with its own line end ("\n", "\r\n" or none at the end).
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Counting the '\n' in the length means the pieces joined together give back the input
        // exactly, which WithKey relies on to keep untouched lines.
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

// The section a heading line opens, or nothing for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // The bracket at 0 puts close at 1 or more, so close - 1 can't wrap. "[ A ] x" gives "A": text
    // after the bracket is ignored.
    return Trim(line.substr(1, close - 1));
}

bool IsKey(std::string_view line, std::string_view name) {
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') return false;
    const std::size_t equals = line.find('=');
    return equals != std::string_view::npos && SameAsciiCase(Trim(line.substr(0, equals)), name);
}

// The text with `name`=`value` in [`section`]: the first such key is
// rewritten in place, else the key goes right after the section's heading,
// else the section is added at the end. Every other line stays as it was.
std::string WithKey(std::string_view ini, std::string_view section, std::string_view name, std::string_view value) {
    const std::vector<std::string_view> lines = Lines(ini);
    // A single "\r\n" anywhere makes the added lines use it too.
    const std::string eol = ini.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    // The INI reader trims values and drops one pair of enclosing quotes.
    const bool quote = !value.empty() && (Trim(value) != value || value.front() == '"');
    const std::string key =
        std::string(name) + "=" + (quote ? "\"" + std::string(value) + "\"" : std::string(value));

    std::optional<std::size_t> heading;
    std::optional<std::size_t> existing;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size() && !existing; ++i) {
        std::string_view line = WithoutLineEnd(lines[i]);
        // A UTF-8 byte order mark would hide a heading on the first line. Only this view drops it;
        // the copy below uses lines[i] and keeps it.
        if (i == 0 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
        if (const std::optional<std::string_view> opened = SectionOf(line)) {
            inSection = SameAsciiCase(*opened, section);
            // The first matching heading is the insertion point, but the scan goes on, so a key in
            // a later section of the same name is still found and rewritten.
            if (inSection && !heading) heading = i;
        } else if (inSection && IsKey(line, name)) {
            existing = i;
        }
    }

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (existing && i == *existing) {
            const std::string_view line = lines[i];
            out += key;
            // Carries over the old line's own end: for "a=1\r\n" the stripped size is 3, leaving
            // "\r\n".
            out += line.substr(WithoutLineEnd(line).size());
            continue;
        }
        out += lines[i];
        if (!existing && heading && i == *heading) {
            // A heading that is the last line may have no line end; without this the key would be
            // glued to it.
            if (WithoutLineEnd(lines[i]).size() == lines[i].size()) out += eol;
            out += key + eol;
        }
    }
    if (!existing && !heading) {
        // Ends an unfinished last line, then leaves a blank line before the new section. Empty
        // input gets neither.
        if (!out.empty() && out.back() != '\n') out += eol;
        if (!out.empty()) out += eol;
        out += "[" + std::string(section) + "]" + eol + key + eol;
    }
    return out;
}

std::u16string WithoutTrailingSlashes(std::u16string path) {
    while (path.size() > 1 && path.back() == u'/') path.pop_back();
    return path;
}

}  // namespace

std::optional<std::u16string> TemplatesDirFromUserDirs(std::string_view text, std::u16string_view home) {
    constexpr std::string_view kKey = "XDG_TEMPLATES_DIR";
    std::optional<std::u16string> found;
    for (std::string_view line : Lines(text)) {
        line = Trim(WithoutLineEnd(line));
        if (line.substr(0, kKey.size()) != kKey) continue;
        line = Trim(line.substr(kKey.size()));
        // Also turns away longer names that merely begin with kKey.
        if (line.empty() || line.front() != '=') continue;
        line = Trim(line.substr(1));
        if (line.empty() || line.front() != '"') continue;
        line.remove_prefix(1);
        std::u16string folder;
        constexpr std::string_view kHome = "$HOME";
        if (line.substr(0, kHome.size()) == kHome) {
            folder = home;
            line.remove_prefix(kHome.size());
            // Rejects names such as "$HOMEX". Like every skip in this loop, it leaves an earlier
            // valid assignment in force.
            if (!line.empty() && line.front() != '/' && line.front() != '"') continue;
        } else if (line.empty() || line.front() != '/') {
            continue;
        }
        std::string rest;
        bool closed = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') {
                closed = true;
                break;
            }
            // Stepping over the backslash keeps an escaped quote from ending the value: a\"b"
            // yields a"b.
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            rest += line[i];
        }
        if (!closed) continue;
        found = folder + FromUtf8(rest);
    }
    // Slashes are trimmed for the comparison only, so "$HOME/" counts as home while the returned
    // path keeps its own.
    if (!found || WithoutTrailingSlashes(*found) == WithoutTrailingSlashes(std::u16string(home))) return std::nullopt;
    return found;
}

std::string WithTemplatesPath(std::string_view ini, std::string_view path) {
    return WithKey(ini, "Templates", "TemplatesPath", path);
}

std::string WithMoreTemplatesFolder(std::string_view ini, std::string_view label, std::string_view path) {
    return WithKey(ini, "MoreTemplates", label, path);
}

}  // namespace seedcraft
