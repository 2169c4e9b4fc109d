// The INI dialect: decoding, line rules, first match, quotes and booleans.
#include "config/ini_document.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/leading_decimal.h"
#include "platform/platform.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace seedcraft;

namespace {

// Writes each code unit as two bytes in the order asked for and adds no mark, so callers put FF FE
// or FE FF in front themselves. U+20AC gives AC 20 in little-endian order and 20 AC in big-endian
// order. Surrogates are not paired up or checked, which is what lets a later case write lone ones.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// Turns GetString's out-parameter into an optional. The preset text makes each miss check a second
// rule as well: a failed lookup must leave the caller's value alone. An empty value that was found
// comes back as an empty string, not as nullopt.
std::optional<std::u16string> Lookup(const IniDocument& ini, std::u16string_view section, std::u16string_view key) {
    std::u16string value = u"untouched";
    if (!ini.GetString(section, key, value)) {
        EXPECT_EQ(value, u"untouched");
        return std::nullopt;
    }
    return value;
}

// Failure messages are narrow streams, so UTF-16 text is converted to UTF-8 before it is shown.
std::string Printable(std::u16string_view text) { return platform::WideToUtf8(text); }

// Literals with embedded NULs, at their full length.
template <typename Char, std::size_t N>
std::basic_string<Char> Whole(const Char (&literal)[N]) {
    // N counts the literal's closing NUL, hence N - 1. Building the string from a bare pointer
    // would stop at the first NUL: "[S]\nK=a\0b" would keep 7 of its 9 characters.
    return std::basic_string<Char>(literal, N - 1);
}

// ---- Decoding ---------------------------------------------------------------

TEST(IniDecoding, EveryEncodingWithItsMarkGivesTheSameValue) {
    // The value covers every UTF-8 length: ASCII takes one byte, U+00E9 two, U+20AC three and
    // U+1F600 four. The last one is also a surrogate pair in UTF-16, so a decoder working on
    // single units is exercised too.
    const std::u16string content = u"[Templates]\r\nTemplatesPath=X:\\Vorlagen \u00E9\u20AC\U0001F600\r\n";
    const std::u16string expected = u"X:\\Vorlagen \u00E9\u20AC\U0001F600";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"UTF-16LE with mark", "\xFF\xFE" + Utf16Bytes(content, false)},
        {"UTF-16BE with mark", "\xFE\xFF" + Utf16Bytes(content, true)},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + platform::WideToUtf8(content)},
        {"UTF-8 without mark", platform::WideToUtf8(content)},
        // The last odd byte of a UTF-16 file is dropped.
        {"UTF-16LE odd length", "\xFF\xFE" + Utf16Bytes(content, false) + "\x41"},
        {"UTF-16BE odd length", "\xFE\xFF" + Utf16Bytes(content, true) + "\x41"},
    };
    for (const Case& c : cases) {
        const IniDocument ini = IniDocument::FromBytes(c.bytes);
        // Comparing the whole text shows that the mark is gone and that CR LF is kept as it
        // stands; the lookup alone would reveal neither.
        EXPECT_EQ(ini.text(), content) << c.name;
        EXPECT_EQ(Lookup(ini, u"Templates", u"TemplatesPath"), expected) << c.name;
    }
}

// Without a mark the zero half of each ASCII unit becomes a NUL character in the text. In
// little-endian order the header then names "\0T\0e\0..." and not "Templates"; in big-endian order
// the line starts with a NUL and is no header at all. The text is not empty, so the miss comes
// from the names and not from a failed decode.
TEST(IniDecoding, UnmarkedUtf16IsReadAsUtf8AndFindsNothing) {
    const std::u16string content = u"[Templates]\r\nTemplatesPath=X\r\n";
    for (const bool bigEndian : {false, true}) {
        const IniDocument ini = IniDocument::FromBytes(Utf16Bytes(content, bigEndian));
        EXPECT_FALSE(ini.text().empty());
        EXPECT_EQ(Lookup(ini, u"Templates", u"TemplatesPath"), std::nullopt) << bigEndian;
    }
}

TEST(IniDecoding, MarksAloneAndShortInputsGiveEmptyOrLiteralText) {
    struct Case {
        std::string bytes;
        std::u16string text;
    };
    // FF FE 41 is a mark plus half a unit, and dropping that half leaves nothing. EF BB is one
    // cut-off sequence and yields a single U+FFFD, not one for each byte. The literal ending in
    // "a" is split in two because a hex escape takes every hex digit that follows, so \xBFa would
    // be read as one escape.
    const std::vector<Case> cases = {
        {"", u""},
        {"\xFF\xFE", u""},
        {"\xFE\xFF", u""},
        {"\xFF\xFE\x41", u""},
        {"\xEF\xBB\xBF", u""},
        // Too short to be a mark: the bytes are (ill-formed) UTF-8.
        {"\xEF\xBB", u"\uFFFD"},
        {"\xFF", u"\uFFFD"},
        // Only the leading mark is skipped; a second one is text.
        {"\xEF\xBB\xBF\xEF\xBB\xBF" "a", u"\uFEFFa"},
        {"\xFF\xFE\xFF\xFE", u"\uFEFF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniDocument::FromBytes(c.bytes).text(), c.text) << testing::PrintToString(c.bytes);
    }
}

// A bad byte must cost only itself. E4 announces a three-byte sequence, but the "g" after it
// cannot continue one, so E4 alone becomes U+FFFD and decoding resumes at "g".
TEST(IniDecoding, IllFormedUtf8BecomesReplacementCharactersAndKeysStillWork) {
    // A file saved in a legacy code page: the ASCII keys survive.
    const IniDocument ini = IniDocument::FromBytes("[Templates]\nTemplatesPath=C:\\Vorl\xE4gen\n\xFF\x80\xC0\n");
    EXPECT_EQ(Lookup(ini, u"Templates", u"TemplatesPath"), u"C:\\Vorl\uFFFDgen");
    // Encoded surrogates are not characters.
    const std::optional<std::u16string> value =
        Lookup(IniDocument::FromBytes("[S]\nK=\xED\xA0\x80"), u"S", u"K");
    // Both checks are ASSERTs because the loop dereferences the optional, and an empty value would
    // let that loop pass without comparing anything. How many U+FFFD the three bytes ED A0 80 give
    // is left open; only their kind is fixed.
    ASSERT_TRUE(value.has_value());
    ASSERT_FALSE(value->empty());
    for (const char16_t unit : *value) EXPECT_EQ(unit, u'\uFFFD');
}

// ---- Lookup rules -----------------------------------------------------------

TEST(IniLookup, LineRules) {
    // One row is a complete INI text, one question and its answer. An expected nullopt means the
    // key is not found, while an expected u"" means it is found with an empty value; the rows
    // depend on that difference.
    struct Case {
        const char* name;
        std::string ini;
        const char16_t* section;
        const char16_t* key;
        std::optional<std::u16string> expected;
    };
    // Quotes come off only as a pair, so a lone quote stays and \"\"x\"\" loses just its outer
    // two. Names match without regard to ASCII case but otherwise exactly, including blanks inside
    // the brackets. The name in a header ends at the first ], and a header that never closes
    // leaves the section before it in force. Blocks with the same name are searched in file order,
    // and the first matching key wins.
    const std::vector<Case> cases = {
        {"plain", "[Templates]\r\nTemplatesPath=X\r\n", u"Templates", u"TemplatesPath", u"X"},
        {"header and key in lower case", "[templates]\ntemplatespath=X", u"Templates", u"TemplatesPath", u"X"},
        {"asked in upper case", "[Templates]\nTemplatesPath=X", u"TEMPLATES", u"TEMPLATESPATH", u"X"},
        {"non-ASCII letters keep their case", "[T\u00C9]\nK=X", u"t\u00E9", u"K", std::nullopt},
        {"spaces inside brackets are part of the name", "[ Templates ]\nK=X", u"Templates", u"K", std::nullopt},
        {"spaced section asked as written", "[ Templates ]\nK=X", u" Templates ", u"K", u"X"},
        {"note after the header", "[Templates] ;note\nK=X", u"Templates", u"K", u"X"},
        {"text after the first ] ignored", "[S]]x\nK=X", u"S", u"K", u"X"},
        {"header without ] keeps the section", "[S]\n[Broken\nK=X", u"S", u"K", u"X"},
        {"header without ] is no section", "[Broken\nK=X", u"Broken", u"K", std::nullopt},
        {"empty header names the empty section", "[S]\n[]\nK=X", u"", u"K", u"X"},
        {"blanks around name, = and quoted value", "[S]\n \t K \t=  \"C:\\T\"  \t", u"S", u"K", u"C:\\T"},
        {"key names are trimmed, not squeezed", "[S]\nTemplates Path=X", u"S", u"TemplatesPath", std::nullopt},
        {"two quotes give an empty value", "[S]\nK=\"\"", u"S", u"K", u""},
        {"one quote stays", "[S]\nK=\"", u"S", u"K", u"\""},
        {"only one pair of quotes is removed", "[S]\nK=\"\"x\"\"", u"S", u"K", u"\"x\""},
        {"quote at one end only stays", "[S]\nK=\"x", u"S", u"K", u"\"x"},
        {"nothing after = is an empty value", "[S]\nK=", u"S", u"K", u""},
        {"two = signs", "[S]\nK=a=b", u"S", u"K", u"a=b"},
        {"a note after a value is part of it", "[S]\nK=no ;note", u"S", u"K", u"no ;note"},
        {"# later in a line is text", "[S]\nK=a#b", u"S", u"K", u"a#b"},
        {"; comment line", "[S]\n;K=X\nK=Y", u"S", u"K", u"Y"},
        {"# comment line", "[S]\n#K=X\nK=Y", u"S", u"K", u"Y"},
        {"indented comment line", "[S]\n  ;K=X", u"S", u"K", std::nullopt},
        {"line without =", "[S]\nK\nK=Y", u"S", u"K", u"Y"},
        {"other blanks are not trimmed", "[S]\nK=\x0BX\xC2\xA0", u"S", u"K", u"\vX\u00A0"},
        {"first of two in one block", "[S]\nK=1\nK=2", u"S", u"K", u"1"},
        {"first of two blocks", "[S]\nK=1\n[T]\nK=t\n[S]\nK=2", u"S", u"K", u"1"},
        {"every block of a section is searched", "[S]\nA=1\n[T]\nK=t\n[S]\nK=2", u"S", u"K", u"2"},
        {"same key in another section", "[T]\nK=t\n[S]\nK=s", u"S", u"K", u"s"},
        {"key above the first header", "K=X\n[S]\nA=1", u"S", u"K", std::nullopt},
        {"key above the first header is in the empty section", "K=X\n[S]\nA=1", u"", u"K", u"X"},
        {"lone CR line ends", "[S]\rA=1\rK=X\rL=2", u"S", u"K", u"X"},
        {"lone LF line ends", "[S]\nA=1\nK=X", u"S", u"K", u"X"},
        {"CRLF and no final line end", "[S]\r\nK=X", u"S", u"K", u"X"},
        {"missing section", "[S]\nK=X", u"T", u"K", std::nullopt},
        {"missing key", "[S]\nK=X", u"S", u"L", std::nullopt},
        {"NUL inside a value is kept", Whole("[S]\nK=a\0b"), u"S", u"K", Whole(u"a\0b")},
    };
    for (const Case& c : cases) {
        // The document is a temporary that dies at the end of this statement. That is fine because
        // Lookup returns a string of its own and not a view into the document's text.
        const std::optional<std::u16string> got = Lookup(IniDocument::FromBytes(c.ini), c.section, c.key);
        // Presence is compared first, and the values only when both sides have one. A row that
        // differs in presence is thus reported here, and no empty optional is dereferenced.
        EXPECT_EQ(got.has_value(), c.expected.has_value()) << c.name;
        if (got && c.expected) {
            EXPECT_EQ(Printable(*got), Printable(*c.expected)) << c.name;
        }
    }
}

// Keys above the first header belong to the empty section, so asking for an empty section and an
// empty key is a real question. With no lines at all it must still find nothing.
TEST(IniLookup, EmptyDocumentLeavesEveryValueUntouched) {
    const IniDocument ini;
    EXPECT_EQ(Lookup(ini, u"", u""), std::nullopt);
    // Both defaults are tried because a function returning a constant would pass with just one of
    // them.
    EXPECT_TRUE(ini.GetBool(u"S", u"K", true));
    EXPECT_FALSE(ini.GetBool(u"S", u"K", false));
}

TEST(IniBool, WordsNumbersAndDefaults) {
    // Default means that the answer follows the caller's default. False and True must come out
    // whatever default is passed.
    enum Result { False, True, Default };
    struct Case {
        const char* value;  // nullptr: the key is missing
        Result expected;
    };
    // A value is first compared as a whole with the known words, and otherwise its leading decimal
    // number decides, nonzero being true. "yes ;note" is therefore false: it is not the word, and
    // it starts with no digits, so it counts as 0. "1 ;note" reads as 1, "0x10" stops at the x
    // with 0, and "- 1" has no digit right after its sign. 4294967296 is 2 to the 32nd, which
    // would become 0 if cut to 32 bits. Only a missing key or an empty value, quoted or not, gives
    // the default.
    const std::vector<Case> cases = {
        {"Yes", True}, {"ON", True}, {"true", True}, {"1", True}, {"2", True}, {"-1", True}, {"7", True},
        {"1 ;note", True}, {"+3x", True}, {"\"on\"", True}, {"\x0B 5", True},
        {"off", False}, {"FALSE", False}, {"No", False}, {"0", False}, {"abc", False}, {"-0", False},
        {"yes ;note", False}, {"0x10", False}, {"+", False}, {"- 1", False}, {"00000000000000000000000", False},
        // wcstol saturates instead of wrapping: never zero.
        {"99999999999999999999999999", True}, {"-99999999999999999999999999", True}, {"4294967296", True},
        {"", Default}, {"\"\"", Default}, {nullptr, Default},
    };
    for (const Case& c : cases) {
        // A null value must be caught before the concatenation. Its text still has section S, so
        // what is missing is the key and not the section.
        const std::string text = c.value == nullptr ? "[S]\nOther=1" : std::string("[S]\nK=") + c.value;
        const IniDocument ini = IniDocument::FromBytes(text);
        for (const bool defaultValue : {false, true}) {
            // Every row runs with both defaults, so a row such as "Yes" also proves that a false
            // default does not override the file.
            const bool expected = c.expected == Default ? defaultValue : c.expected == True;
            EXPECT_EQ(ini.GetBool(u"S", u"K", defaultValue), expected)
                << (c.value ? c.value : "(missing)") << " default " << defaultValue;
        }
    }
}

TEST(IniBool, LeadingDecimalSaturatesAtThirtyTwoBits) {
    struct Case {
        const char16_t* text;
        std::int32_t value;
    };
    // One past either limit stays at the limit: 2147483648 gives 2147483647. "  \t\r\n+42abc"
    // skips the blanks, takes the sign and stops at the a. A no-break space is not a skipped blank
    // and a full-width digit is not a digit, so both of those rows read as 0.
    for (const Case& c : {Case{u"2147483647", INT32_MAX}, Case{u"2147483648", INT32_MAX},
                          Case{u"-2147483648", INT32_MIN}, Case{u"-2147483649", INT32_MIN},
                          Case{u"-99999999999999999999999", INT32_MIN}, Case{u"  \t\r\n+42abc", 42},
                          Case{u"-17", -17}, Case{u"", 0}, Case{u"x1", 0}, Case{u"\u00A01", 0},
                          Case{u"\uFF11", 0}}) {
        EXPECT_EQ(ReadLeadingDecimal(c.text), c.value) << Printable(c.text);
    }
}

// ---- Enumerating a section ---------------------------------------------------

std::vector<std::u16string> Flatten(const std::vector<IniEntry>& entries) {
    // A line's key ends at its first =, so joining with = stays unambiguous even for a value like
    // b=c.
    std::vector<std::u16string> flat;
    for (const IniEntry& e : entries) flat.push_back(e.key + u"=" + e.value);
    return flat;
}

// Asking for "More" joins the blocks [more] and [MORE] and passes over [Other] between them. The
// later "team" is dropped because it repeats "Team" apart from case, just as a lookup would stop
// at the first one. A line with nothing before its = is left out, while a key with an empty value
// is listed.
TEST(IniEntries, KeysInFileOrderWithTheValuesALookupGives) {
    const IniDocument ini = IniDocument::FromBytes(
        "[more]\r\n"
        "  Team = \"\\\\server\\t\" \r\n"
        "; Hidden=comment\n"
        "# Hash=comment\n"
        "no equals sign\n"
        "=no key\n"
        "Empty=\n"
        "[Other]\n"
        "Elsewhere=x\n"
        "[MORE]\n"
        "Samples=S\n"
        "team=later line of a key already seen\n"
        "A=b=c\n");
    // Keys come back as spelled in the file, and values come back trimmed and without their outer
    // quotes.
    EXPECT_EQ(Flatten(ini.Entries(u"More")),
              (std::vector<std::u16string>{u"Team=\\\\server\\t", u"Empty=", u"Samples=S", u"A=b=c"}));
    // The enumeration and the single lookup agree on every key.
    for (const IniEntry& e : ini.Entries(u"More")) EXPECT_EQ(Lookup(ini, u"more", e.key), e.value);
    // A section that does not exist gives an empty list, the same answer as a document without any
    // text.
    EXPECT_TRUE(ini.Entries(u"Missing").empty());
    EXPECT_TRUE(IniDocument().Entries(u"More").empty());
}

// ---- Lines as the lookups read them ---------------------------------------------

TEST(IniLines, EachLineWithItsKindNumberAndSection) {
    using Kind = IniLine::Kind;
    // One expected line. The section is the one in force after the line was read, so a header
    // already carries its own name. rawValue is trimmed but keeps its quotes and value has lost
    // them: K = \"v\" gives \"v\" and then v.
    struct Row {
        Kind kind;
        int number;
        std::u16string section;
        std::u16string key;
        std::u16string rawValue;
        std::u16string value;
    };
    // CR LF, a lone CR and a lone LF each end one line as an editor counts
    // them; the empty piece inside a CR LF keeps the next line's number.
    const std::u16string text =
        u"top=1\r\n; note\r[ Odd ]\n\t[Templates] after\n[Open\nK = \"v\"  \nwords\n\n# x\n=none\nQ=\"";
    const std::vector<Row> expected = {
        {Kind::Setting, 1, u"", u"top", u"1", u"1"},
        {Kind::Blank, 2, u"", u"", u"", u""},
        {Kind::Comment, 2, u"", u"", u"", u""},
        {Kind::Section, 3, u" Odd ", u"", u"", u""},
        {Kind::Section, 4, u"Templates", u"", u"", u""},
        {Kind::UnclosedSection, 5, u"Templates", u"", u"", u""},
        {Kind::Setting, 6, u"Templates", u"K", u"\"v\"", u"v"},
        {Kind::NotUnderstood, 7, u"Templates", u"", u"", u""},
        {Kind::Blank, 8, u"Templates", u"", u"", u""},
        {Kind::Comment, 9, u"Templates", u"", u"", u""},
        {Kind::Setting, 10, u"Templates", u"", u"none", u"none"},
        {Kind::Setting, 11, u"Templates", u"Q", u"\"", u"\""},
    };
    // Both sides pass through the same formatter, so whole lists can be compared as strings and a
    // mismatch shows every field in readable form.
    const auto describe = [](Kind kind, int number, std::u16string_view section, std::u16string_view key,
                             std::u16string_view rawValue, std::u16string_view value) {
        return std::to_string(static_cast<int>(kind)) + " line " + std::to_string(number) + " [" + Printable(section) +
               "] " + Printable(key) + "=" + Printable(rawValue) + " -> " + Printable(value);
    };
    std::vector<std::string> want;
    for (const Row& r : expected) want.push_back(describe(r.kind, r.number, r.section, r.key, r.rawValue, r.value));
    std::vector<std::string> got;
    // The callback formats each line at once and keeps nothing of it afterwards. It returns true
    // every time, and the walk is expected to go through to the last line.
    ForEachIniLine(text, [&](const IniLine& line) {
        got.push_back(describe(line.kind, line.number, line.section, line.key, line.rawValue, line.value));
        return true;
    });
    EXPECT_EQ(got, want);
}

TEST(IniLines, ABooleanIsReadByItsWordOrElseItsNumber) {
    struct Case {
        const char16_t* value;
        bool on;
        bool byWord;
    };
    // "1" and "0" count as words when they are the whole value. A vertical tab or form feed in
    // front spoils the word match, but the number reader skips it, so \v1 is still true, only not
    // by word. "yes please" matches no word and has no leading number, which gives 0 and so false.
    for (const Case& c : {Case{u"Yes", true, true}, Case{u"OFF", false, true}, Case{u"1", true, true},
                          Case{u"0", false, true}, Case{u"\v1", true, false}, Case{u"\f0", false, false},
                          Case{u"7 days", true, false}, Case{u"yes please", false, false}}) {
        const IniBoolReading reading = ReadIniBool(c.value);
        EXPECT_EQ(reading.value, c.on) << Printable(c.value);
        EXPECT_EQ(reading.byWord, c.byWord) << Printable(c.value);
    }
}

// ---- Hostile content ----------------------------------------------------------

TEST(IniHostile, GarbageNeverBreaksLookups) {
    // A fixed pseudo-random stream, so any failure can be reproduced.
    std::uint32_t state = 12345;
    // A linear congruential step in which unsigned overflow supplies the modulus. The top byte is
    // used because the low bits of such a generator repeat after short periods. The state runs on
    // across all sizes and marks, so each input differs, and changing the order of the loops
    // changes the data.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return static_cast<char>(state >> 24);
    };
    // The smallest sizes are about as long as a mark. The odd ones leave half a unit behind a
    // UTF-16 mark.
    for (const std::size_t size : {1u, 2u, 3u, 17u, 4096u, 65537u}) {
        for (const std::string prefix : {"", "\xFF\xFE", "\xFE\xFF", "\xEF\xBB\xBF"}) {
            std::string bytes = prefix;
            for (std::size_t i = 0; i < size; ++i) bytes += next();
            const IniDocument ini = IniDocument::FromBytes(bytes);
            const std::string label = std::to_string(size) + " bytes after a mark of " + std::to_string(prefix.size());
            // No byte decodes to more than one code unit.
            EXPECT_LE(ini.text().size(), bytes.size()) << label;
            // Noise holds none of the keys, so every lookup finds nothing.
            EXPECT_EQ(Lookup(ini, u"Templates", u"TemplatesPath"), std::nullopt) << label;
            // The true and the false default together show that the default was returned and that
            // noise was not read as a value.
            EXPECT_TRUE(ini.GetBool(u"FileNames", u"HideStartingDigits", true)) << label;
            EXPECT_FALSE(ini.GetBool(u"FileNames", u"HideStartingDigits", false)) << label;
        }
    }
    // Garbage in front of a sound section does not hide it.
    EXPECT_EQ(Lookup(IniDocument::FromBytes(Whole("\x01\x02\xFF\x00\x80\n[S]\nK=V")), u"S", u"K"), u"V");
}

TEST(IniHostile, NulCharactersAndLoneSurrogatesAreOrdinaryText) {
    // The x between the two surrogates keeps them from forming a valid pair. The first header has
    // a NUL inside its brackets, so only the second one names plain S.
    const std::u16string content = Whole(u"[S\0]\nK=a\n[S]\nK=\xD800x\xDC00\n");
    // The bytes have to be UTF-16, because ill-formed units have no valid UTF-8 form and would be
    // replaced on the way in.
    const IniDocument ini = IniDocument::FromBytes("\xFF\xFE" + Utf16Bytes(content, false));
    EXPECT_EQ(ini.text(), content);
    // "[S\0]" names a section of its own; the lone surrogates come back as they were.
    EXPECT_EQ(Lookup(ini, u"S", u"K"), std::u16string(u"\xD800x\xDC00"));
    // The name needs Whole as well: a bare literal would end at the NUL and ask for S, which has a
    // different value.
    EXPECT_EQ(Lookup(ini, Whole(u"S\0"), u"K"), u"a");
}

// ---- Reading files --------------------------------------------------------------

std::u16string PathOf(const std::filesystem::path& path) { return test::ToU16(path); }

TEST(IniLoad, ReadsTheWholeFile) {
    test::TempDir dir;
    // In UTF-16 every second byte of this text is zero, so a reader that treated the content as a
    // C string would lose nearly all of it.
    const std::u16string content = u"[Templates]\r\nTemplatesPath=X\r\n";
    const auto path = dir.Write("le.ini", "\xFF\xFE" + Utf16Bytes(content, false));
    const IniDocument ini = IniDocument::Load(PathOf(path));
    EXPECT_EQ(ini.text(), content);
    EXPECT_EQ(Lookup(ini, u"Templates", u"TemplatesPath"), u"X");
}

TEST(IniLoad, WhatCannotBeReadGivesAnEmptyText) {
    test::TempDir dir;
    dir.MakeDir("folder.ini");
    dir.Write("empty.ini", "");
    const std::string section = "[S]\nK=V\n";
    // At the cap the file is read; one byte more and it is not.
    dir.Write("at-cap.ini", section + std::string(IniDocument::kMaxFileBytes - section.size(), ' '));
    dir.Write("over-cap.ini", section + std::string(IniDocument::kMaxFileBytes - section.size() + 1, ' '));
    EXPECT_EQ(Lookup(IniDocument::Load(PathOf(dir / "at-cap.ini")), u"S", u"K"), u"V");

    // Nothing to read is no reason to complain; a file that is there and
    // cannot be read says why.
    struct Case {
        std::u16string path;
        platform::FileError::Kind why;
    };
    std::vector<Case> cases = {{PathOf(dir / "missing.ini"), platform::FileError::None},
                               {PathOf(dir / "no" / "such" / "folder.ini"), platform::FileError::None},
                               {PathOf(dir / "folder.ini"), platform::FileError::None},
                               {PathOf(dir / "empty.ini"), platform::FileError::None},
                               {PathOf(dir / "over-cap.ini"), platform::FileError::None},
                               {u"", platform::FileError::None}};
#ifdef _WIN32
    cases.push_back({u"NUL", platform::FileError::None});
    cases.push_back({u"\\\\.\\NUL", platform::FileError::None});
#else
    const auto fifo = dir / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nobody writes: a blocking read would hang.
    cases.push_back({PathOf(fifo), platform::FileError::NotAFile});
    cases.push_back({u"/dev/zero", platform::FileError::NotAFile});  // endless
    cases.push_back({u"/dev/null", platform::FileError::NotAFile});
#endif
    for (const Case& c : cases) {
        platform::FileError why{platform::FileError::Other, 1};
        const IniDocument ini = IniDocument::Load(c.path, &why);
        EXPECT_TRUE(ini.text().empty()) << Printable(c.path);
        EXPECT_EQ(Lookup(ini, u"S", u"K"), std::nullopt) << Printable(c.path);
        EXPECT_EQ(why.kind, c.why) << Printable(c.path);
    }
}

}  // namespace
