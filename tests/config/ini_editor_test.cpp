// Setting a key so that the reader finds it, and nothing else changes.
#include "config/ini_editor.h"

#include <gtest/gtest.h>

#include "config/ini_document.h"

using namespace seedcraft;

namespace {

// Runs a table of INI texts through WithIniValue and compares each result with the expected bytes,
// then parses that result with IniDocument and expects the original value back. The first check
// pins down where the line goes and that the rest of the text stays; the second ties the editor to
// the reader, so the two must agree on headings, line ends and quoting. Changing either side's
// rules can therefore break a case here.
TEST(IniEditor, SetsTheKeyTheReaderReadsAndLeavesEveryOtherByte) {
    struct Case {
        const char* name;
        std::string in;
        std::u16string value;
        std::string out;
    };
    // A key that is found has its whole line rewritten, without the blanks around "=" and in the
    // caller's spelling, so TEMPLATESPATH=a becomes TemplatesPath=/t. A missing key goes directly
    // under its heading, and a missing section is appended after a blank line, except where the
    // text is empty or only a mark. Quotes are added when the reader would otherwise strip
    // something: "/t" in quotes gets a second pair, of which the reader removes one.
    const Case cases[] = {
        {"an empty file", "", u"/t", "[Templates]\nTemplatesPath=/t\n"},
        {"the key in place, its line end kept", "[Templates]\r\nTemplatesPath = /old \r\nX=1\r\n", u"/t",
         "[Templates]\r\nTemplatesPath=/t\r\nX=1\r\n"},
        {"the first of two, which the reader takes", "[templates]\nTEMPLATESPATH=a\nTemplatesPath=b\n", u"/t",
         "[templates]\nTemplatesPath=/t\nTemplatesPath=b\n"},
        {"a later block of the section", "[Templates]\nX=1\n[FileNames]\nY=2\n[Templates]\nTemplatesPath=a\n", u"/t",
         "[Templates]\nX=1\n[FileNames]\nY=2\n[Templates]\nTemplatesPath=/t\n"},
        // The reader keeps the spaces of a heading: that section is another one.
        {"[ Templates ] is another section", "[ Templates ]\nTemplatesPath=a\n", u"/t",
         "[ Templates ]\nTemplatesPath=a\n\n[Templates]\nTemplatesPath=/t\n"},
        {"the same key in another section", "[FileNames]\nTemplatesPath=a\n[Templates]\nX=1", u"/t",
         "[FileNames]\nTemplatesPath=a\n[Templates]\nTemplatesPath=/t\nX=1"},
        {"a heading on the last line", "[Templates]", u"/t", "[Templates]\nTemplatesPath=/t\n"},
        // A lone CR ends a line for the reader, so the key after it is a line of its own.
        {"lone CR line ends", "[Templates]\rTemplatesPath=a\rX=1", u"/t", "[Templates]\rTemplatesPath=/t\rX=1"},
        {"a lone CR ends the heading's line", "[Templates]\rX=1\r", u"/t", "[Templates]\rTemplatesPath=/t\rX=1\r"},
        {"CR LF after the heading stays whole", "[Templates]\r\nX=1\r\n", u"/t",
         "[Templates]\r\nTemplatesPath=/t\r\nX=1\r\n"},
        {"a byte-order mark", "\xEF\xBB\xBF[Templates]\nTemplatesPath=a\n", u"/t",
         "\xEF\xBB\xBF[Templates]\nTemplatesPath=/t\n"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", u"/t", "\xEF\xBB\xBF[Templates]\nTemplatesPath=/t\n"},
        {"a comment and an unclosed heading are not the section", ";[Templates]\n[Templates\nTemplatesPath=a\n", u"/t",
         ";[Templates]\n[Templates\nTemplatesPath=a\n\n[Templates]\nTemplatesPath=/t\n"},
        {"bytes that are not UTF-8 stay", "; caf\xE9\n[Templates]\n", u"/t", "; caf\xE9\n[Templates]\nTemplatesPath=/t\n"},
        {"a value the reader would trim is quoted", "[Templates]\n", u" /t ", "[Templates]\nTemplatesPath=\" /t \"\n"},
        {"as is one in quotes", "[Templates]\n", u"\"/t\"", "[Templates]\nTemplatesPath=\"\"/t\"\"\n"},
    };
    for (const Case& c : cases) {
        const std::string out = WithIniValue(c.in, u"Templates", u"TemplatesPath", c.value);
        EXPECT_EQ(out, c.out) << c.name;
        std::u16string read;
        // Reading the edited text back catches an expected string in the table that is itself
        // wrong for the reader.
        EXPECT_TRUE(IniDocument::FromBytes(out).GetString(u"Templates", u"TemplatesPath", read)) << c.name;
        EXPECT_EQ(read, c.value) << c.name;
    }
}

}  // namespace
