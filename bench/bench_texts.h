// Inputs shared by the benchmark programs, so every program times the same
// texts and files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bench {

// Mostly plain prose with a date, a parent name and an environment reference.
inline constexpr std::u16string_view kSparseText =
    u"Dear customer, this invoice was issued on $YYYY-$MM-$DD at $hh:$mm by %USERNAME% for the "
    u"folder $PARENT_FOLDER_NAME. Please pay within thirty days; late payment costs 5% a month. ";

// Lone and doubled signs, unknown tokens, unresolved and unclosed references.
inline constexpr std::u16string_view kPathologicalText = u"%$%%$$%X%$q%%USERNAME%$Y%$%$PARENT_FOLDER_NAM%%a%$$$";

// `unit` repeated (and cut) to exactly `units` code units.
inline std::u16string Repeat(std::u16string_view unit, std::size_t units) {
    std::u16string text;
    text.reserve(units);
    while (text.size() < units) text.append(unit.substr(0, units - text.size()));
    return text;
}

// One line of a letter or a note as a content template has it: mostly ASCII,
// some accents and symbols, CRLF line ends and a few variables.
inline const std::string& LetterLine() {
    static const std::string line =
        "Dear %USERNAME%, on $DD.$MM.$YYYY we confirm the order for Gr\xC3\xBC\xC3\x9F"
        "e & Co: 3 \xC3\xA9l\xC3\xA9ments at 12 \xE2\x82\xAC each, see $PARENT_FOLDER_NAME.\r\n";
    return line;
}

// A commented configuration file of one kibibyte, as users keep them.
inline std::string TypicalIni() {
    std::string ini =
        "; Seedcraft configuration\r\n"
        "; Lines starting with ; or # are notes.\r\n"
        "\r\n"
        "[Templates]\r\n"
        "; Where the templates live; environment variables are expanded.\r\n"
        "TemplatesPath=%APPDATA%\\QUORLAN\\Templates\\\r\n"
        "ShowLinkToTemplatesDir=\"> Open the templates folder\"\r\n"
        "SetTimestampsToCurrentTime=yes\r\n"
        "UseTimestampsToIndicateOrdering=0\r\n"
        "\r\n"
        "[FileNames]\r\n"
        "ReplaceFilenameVariables=on\r\n"
        "HideStartingDigits=1 ; hide 01_, 02_ ...\r\n"
        "\r\n"
        "[FileContents]\r\n"
        "ReplaceContentVariables=txt, md, html, htm, css, js, json, xml, ini, cfg, bat, cmd, ps1, py, c, h, cpp\r\n";
    while (ini.size() < 1024) ini += "; padding note to make the file one kibibyte long, as a commented file is\r\n";
    return ini;
}

// The name on disk of template `i` of a large folder: a share with ordering
// prefixes, date tokens and environment references, the rest plain.
inline std::string ListingTemplateName(int i) {
    const std::string n = std::to_string(i);
    switch (i % 8) {
        case 0: case 1: return n + " Ordered " + n + ".docx";
        case 2: return "Report $YYYY-$MM-$DD " + n + ".txt";
        case 3: return "%USERNAME% notes " + n + ".md";
        default: return "Template " + n + ".txt";
    }
}

// Template `i` of a folder whose templates all display as "Note.txt" once
// their ordering digits are hidden.
inline std::string SameNameTemplateName(int i) { return std::to_string(i + 1) + " Note.txt"; }

}  // namespace bench
