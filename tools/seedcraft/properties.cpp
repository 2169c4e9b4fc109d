/*
 * Reads the text of the plug-in's properties box back into a Properties value. ParseProperties
 * splits the text into lines once and then picks values by the heading above them, by their key,
 * or as an indented block. Headings, keys and indents are matched to the exact space and case, so
 * they must change together with the text the plug-in writes. One missing required item fails the
 * whole parse; the origin folder and the two lists may be absent.
 */
#include "properties.h"

#include "platform/ascii_case.h"

namespace seedcraft {
namespace {

std::vector<std::u16string> Lines(const std::u16string& text) {
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    // The test includes the end, so "a\n" gives "a" and an empty line, and an empty text gives one
    // empty line. After the last line `start` is past the size, which ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string::npos) end = text.size();
        std::u16string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == u'\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The value after "  Key = " in the settings block.
std::optional<std::u16string> Setting(const std::vector<std::u16string>& lines, std::u16string_view key) {
    const std::u16string prefix = u"  " + std::u16string(key) + u" = ";
    for (const std::u16string& line : lines) {
        // A line shorter than the prefix simply compares unequal. The first matching line wins.
        if (line.compare(0, prefix.size(), prefix) == 0) return line.substr(prefix.size());
    }
    return std::nullopt;
}

// The line after a heading.
std::optional<std::u16string> After(const std::vector<std::u16string>& lines, std::u16string_view heading) {
    // Stops one line early, since a heading on the last line has no value after it.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] == heading) return lines[i + 1];
    }
    return std::nullopt;
}

// The indented lines after a heading, up to the first that is not.
std::vector<std::u16string> Block(const std::vector<std::u16string>& lines, std::u16string_view heading,
                                  std::u16string_view indent) {
    std::vector<std::u16string> block;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != heading) continue;
        // The block ends at a line that lacks the indent, holds nothing but the indent, or is
        // indented deeper: with an indent of two spaces, "  a" is taken and "    b" ends it.
        for (std::size_t j = i + 1; j < lines.size() && lines[j].compare(0, indent.size(), indent) == 0 &&
                                    lines[j].size() > indent.size() && lines[j][indent.size()] != u' ';
             ++j) {
            block.push_back(lines[j].substr(indent.size()));
        }
        break;
    }
    return block;
}

// "Label<separator>path", split at the first separator: a label is an INI
// key and holds no line break, a path may hold the separator itself.
FolderLine SplitFolder(const std::u16string& line, std::u16string_view separator) {
    const std::size_t at = line.find(separator);
    // Without a separator the whole line becomes the label and the path stays empty.
    if (at == std::u16string::npos) return {line, u"", u""};
    return {line.substr(0, at), line.substr(at + separator.size()), u""};
}

}  // namespace

std::optional<Properties> ParseProperties(const std::u16string& text) {
    const std::vector<std::u16string> lines = Lines(text);
    Properties p;
    p.text = text;
    const auto name = After(lines, u"Virtual name:");
    const auto source = After(lines, u"Template source:");
    auto config = After(lines, u"Active config file:");
    // Must be set before the second heading is tried, because that one also fills `config`.
    p.configExists = config.has_value();
    if (!config) config = After(lines, u"Active config file (does not exist, using defaults):");
    const auto path = Setting(lines, u"TemplatesPath");
    const auto names = Setting(lines, u"ReplaceFilenameVariables");
    const auto digits = Setting(lines, u"HideStartingDigits");
    const auto extensions = Setting(lines, u"ReplaceContentVariables");
    const auto link = Setting(lines, u"ShowLinkToTemplatesDir");
    const auto stamps = Setting(lines, u"SetTimestampsToCurrentTime");
    const auto ordering = Setting(lines, u"UseTimestampsToIndicateOrdering");
    if (!name || !source || !config || !path || !names || !digits || !extensions || !link || !stamps || !ordering) {
        return std::nullopt;
    }
    p.virtualName = *name;
    // A source that was not found leaves templateSource unset but does not fail the parse, unlike
    // a missing heading.
    if (*source != u"(not found)") p.templateSource = *source;
    p.configFile = *config;
    p.templatesPath = *path;
    // Any value other than "on" reads as off.
    p.replaceFilenameVariables = *names == u"on";
    p.hideStartingDigits = *digits == u"on";
    if (*extensions != u"(none)") {
        std::size_t start = 0;
        // Splits at commas without trimming: ".txt,.md" gives ".txt" and ".md", and an empty piece
        // is kept as an empty entry.
        while (start <= extensions->size()) {
            std::size_t end = extensions->find(u',', start);
            if (end == std::u16string::npos) end = extensions->size();
            p.contentExtensions.push_back(extensions->substr(start, end - start));
            start = end + 1;
        }
    }
    if (*link != u"(none)") p.linkName = *link;
    p.setTimestampsToCurrentTime = *stamps == u"on";
    p.useTimestampsToIndicateOrdering = *ordering == u"on";
    if (const auto from = After(lines, u"From folder:")) {
        // The word TemplatesPath stands for the main folder and is stored as an empty string.
        p.fromFolder = *from == u"TemplatesPath" ? std::u16string() : *from;
    }
    constexpr std::u16string_view kNotShown = u" (not shown: ";
    for (const std::u16string& line : Block(lines, u"  MoreTemplates:", u"    ")) {
        // A label is an INI key, so it holds no "=".
        FolderLine folder = SplitFolder(line, u" = ");
        // The last occurrence counts, so a path holding the same words keeps them.
        const std::size_t at = folder.path.rfind(kNotShown);
        if (at != std::u16string::npos && !folder.path.empty() && folder.path.back() == u')') {
            // The final 1 drops the closing bracket: "/t (not shown: gone)" has 20 characters with
            // the marker at 2, so 20 - 2 - 13 - 1 = 4 characters, "gone", are taken. The marker
            // ends in a space, so the bracket lies behind it and the length cannot go below zero.
            // The path is shortened only afterwards, as the reason is read from it.
            folder.problem = folder.path.substr(at + kNotShown.size(), folder.path.size() - at - kNotShown.size() - 1);
            folder.path.resize(at);
        }
        p.moreTemplates.push_back(std::move(folder));
    }
    // A label may hold ": " itself: the labels just read say where it ends.
    for (const std::u16string& line : Block(lines, u"Shadows:", u"  ")) {
        FolderLine shadow = SplitFolder(line, u": ");
        // Needs moreTemplates filled first. The longest matching label wins whatever the order:
        // with labels "a" and "a: b", the line "a: b: x" is first split after "a", then corrected
        // to label "a: b" and path "x".
        for (const FolderLine& folder : p.moreTemplates) {
            const std::u16string prefix = folder.label + u": ";
            if (folder.label.size() > shadow.label.size() && line.compare(0, prefix.size(), prefix) == 0) {
                shadow = {folder.label, line.substr(prefix.size()), u""};
            }
        }
        p.shadows.push_back(std::move(shadow));
    }
    return p;
}

bool ExpandsContents(const Properties& properties, const std::u16string& displayName) {
    // Only the last extension counts, dot included: "a.tar.gz" is looked up as ".gz", so listed
    // entries match only if they carry their dot.
    const std::size_t dot = displayName.find_last_of(u'.');
    if (dot == std::u16string::npos) return false;
    const std::u16string_view extension = std::u16string_view(displayName).substr(dot);
    for (const std::u16string& listed : properties.contentExtensions) {
        if (platform::EqualsAsciiNoCase(listed, extension)) return true;
    }
    return false;
}

}  // namespace seedcraft
