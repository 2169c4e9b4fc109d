/*
 * Finds the user's templates folder in the text of a user-dirs file and writes template folders
 * into ini text. It works on strings alone: reading and saving the files is left to the caller,
 * and the edited ini comes back as a new string.
 */
#include "user_setup.h"

#include <cstddef>
#include <vector>

#include "config/ini_editor.h"
#include "config/settings.h"
#include "console.h"

namespace seedcraft {
namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // A last non-blank exists here because a first one was found, so the length is at least 1.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The file's lines, each with its own line end ("\n", "\r\n" or none at the end).
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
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

// The size check keeps a lone "/" from becoming empty.
std::u16string WithoutTrailingSlashes(std::u16string path) {
    while (path.size() > 1 && path.back() == u'/') path.pop_back();
    return path;
}

}  // namespace

// A later valid assignment replaces an earlier one, while a malformed line is skipped and leaves
// the earlier result standing.
std::optional<std::u16string> TemplatesDirFromUserDirs(std::string_view text, std::u16string_view home) {
    constexpr std::string_view kKey = "XDG_TEMPLATES_DIR";
    std::optional<std::u16string> found;
    for (std::string_view line : Lines(text)) {
        line = Trim(WithoutLineEnd(line));
        if (line.substr(0, kKey.size()) != kKey) continue;
        line = Trim(line.substr(kKey.size()));
        // Also turns away longer names that merely begin with the key, since their next character
        // is not "=".
        if (line.empty() || line.front() != '=') continue;
        line = Trim(line.substr(1));
        if (line.empty() || line.front() != '"') continue;
        line.remove_prefix(1);
        std::u16string folder;
        constexpr std::string_view kHome = "$HOME";
        if (line.substr(0, kHome.size()) == kHome) {
            folder = home;
            line.remove_prefix(kHome.size());
            // "$HOME" must end here: "$HOMES/x" names another variable and is skipped.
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
            // A backslash makes the next character literal, so an escaped quote does not close the
            // value.
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            rest += line[i];
        }
        if (!closed) continue;
        // With home "/home/u", the value "$HOME/Templates" gives folder "/home/u" and rest
        // "/Templates", joined to "/home/u/Templates".
        found = folder + FromUtf8(rest);
    }
    // A value that is the home folder itself, with or without a trailing slash, counts as no
    // templates folder.
    if (!found || WithoutTrailingSlashes(*found) == WithoutTrailingSlashes(std::u16string(home))) return std::nullopt;
    return found;
}

std::string WithTemplatesPath(std::string_view ini, std::string_view path) {
    return WithIniValue(ini, kTemplatesPathKey.section, kTemplatesPathKey.name, FromUtf8(path));
}

std::string WithMoreTemplatesFolder(std::string_view ini, std::string_view label, std::string_view path) {
    return WithIniValue(ini, kMoreTemplatesSection, FromUtf8(label), FromUtf8(path));
}

}  // namespace seedcraft
