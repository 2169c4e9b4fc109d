// An INI-style file held as its decoded text; every lookup scans it afresh.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace seedcraft {

// One key of a section with its value as GetString gives it.
struct IniEntry {
    std::u16string key;
    std::u16string value;
};

// One line of an INI text as the lookups read it; the views point into the text.
struct IniLine {
    enum class Kind {
        Blank,
        Comment,          // ";" or "#" first
        Section,          // "[name]", whatever follows the "]" ignored
        UnclosedSection,  // "[" without "]": ignored, the section stays as it was
        Setting,          // "key=value"
        NotUnderstood,    // none of these: ignored
    };
    Kind kind = Kind::Blank;
    int number = 1;            // as an editor counts lines: CR LF, a lone CR and a lone LF each end one
    std::u16string_view text;  // trimmed of blanks
    // Section: its name. Setting: the section it stands in (empty above the first header).
    std::u16string_view section;
    std::u16string_view key;       // Setting: trimmed
    std::u16string_view rawValue;  // Setting: trimmed, quotes kept
    std::u16string_view value;     // Setting: as GetString gives it
};

// Every line of `text` in order, until `visit` returns false.
void ForEachIniLine(std::u16string_view text, const std::function<bool(const IniLine&)>& visit);

// How GetBool reads a value that was found and is not empty: one of the on
// and off words, or else the number it begins with.
struct IniBoolReading {
    bool value = false;
    bool byWord = false;
};
IniBoolReading ReadIniBool(std::u16string_view value);

class IniDocument {
public:
    IniDocument() = default;

    // A larger file is not read at all and counts as unreadable, so a wrong
    // path or a runaway file can never exhaust memory or stall an operation.
    static constexpr std::uint64_t kMaxFileBytes = 1024 * 1024;

    // A file that cannot be read gives an empty text, and `error`, when
    // given, the reason: None when the file was read, when it does not exist,
    // when it is a folder (which reads as empty) and when it is too large.
    static IniDocument Load(std::u16string_view path, platform::FileError* error = nullptr);
    // The text of a file's bytes: UTF-16 by its mark, otherwise UTF-8.
    static IniDocument FromBytes(std::string_view bytes);

    // True and `value` replaced when the key is found; `value` untouched otherwise.
    bool GetString(std::u16string_view section, std::u16string_view key, std::u16string& value) const;
    bool GetBool(std::u16string_view section, std::u16string_view key, bool defaultValue) const;
    // Every key of `section` in file order, each once with the value GetString
    // would give it, so a list read this way agrees with single lookups.
    std::vector<IniEntry> Entries(std::u16string_view section) const;

    const std::u16string& text() const { return text_; }

private:
    std::u16string text_;
};

}  // namespace seedcraft
