// The lints behind `check`, on small inputs whose every report is known.
#include <gtest/gtest.h>

#include <fstream>

#include "ini_lint.h"
#include "support/temp_dir.h"
#include "template_lint.h"
#include "variables/token_scan.h"

using namespace seedcraft;

namespace {

using seedcraft::Finding;
using seedcraft::Findings;

struct Expected {
    int line;
    std::string part;  // a phrase of the message
};

// Compares by position, so the order of the reports is part of what a row expects. The size check
// keeps `expected[i]` in range, but a failed ASSERT returns from this helper only: the calling
// test runs on, and must check the size itself before it indexes `got`.
void ExpectFindings(const Findings& got, const std::vector<Expected>& expected, const std::string& what) {
    // Only the first message is printed, and the empty case is tested because `front()` on an
    // empty vector is undefined.
    ASSERT_EQ(got.size(), expected.size()) << what << ": " << (got.empty() ? "" : got.front().message);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].line, expected[i].line) << what << ": " << got[i].message;
        EXPECT_NE(got[i].message.find(expected[i].part), std::string::npos) << what << ": " << got[i].message;
    }
}

TEST(IniLint, ReportsWhatThePluginIgnoresOrReadsOtherwise) {
    struct Case {
        std::string ini;
        std::vector<Expected> expected;
    };
    // Lines count from 1, and "\r\n", "\n" and a lone "\r" each end one line. Rows with zero bytes
    // give their length, since a string built from a bare literal would stop at the first zero:
    // the UTF-16 row is 2 bytes of mark plus 15 characters of 2 bytes, 32 in all. Its literal is
    // split before the "1" because "\01" would be read as a single octal escape.
    const Case cases[] = {
        {"[Templates]\nTemplatePath=x\n", {{2, "unknown key 'TemplatePath' in [Templates]; it is ignored; did you mean 'TemplatesPath'?"}}},
        {"[Templates]\nHideStartDigits=0\n", {{2, "did you mean 'HideStartingDigits' (in [FileNames])?"}}},
        {"[Templates]\nColour=blue\n", {{2, "unknown key 'Colour' in [Templates]; it is ignored"}}},
        {"[ Templates ]\nTemplatesPath=x\n", {{1, "did you mean [Templates]? Spaces inside the brackets are part of the name"}}},
        {"[Templats]\nTemplatesPath=x\nShowLinkToTemplatesDir=y\n", {{1, "unknown section [Templats]; the keys in it are ignored; did you mean [Templates]?"}}},
        {"TemplatesPath=x\n[Templates]\n", {{1, "'TemplatesPath' comes before any [section] and is ignored; put it under [Templates]"}}},
        {"[Templates]\nHideStartingDigits=0\n", {{2, "'HideStartingDigits' belongs in [FileNames], not in [Templates]"}}},
        {"[FileNames]\nHideStartingDigits=off ; keeps the numbers\n",
         {{2, "the comment '; keeps the numbers' is part of the value of 'HideStartingDigits'; comments go on lines of their own (the value counts as off)"}}},
        {"[Templates]\nTemplatesPath=\"C:\\T\" # mine\n", {{2, "the comment '# mine' is part of the value of 'TemplatesPath'"}}},
        {"[FileNames]\nHideStartingDigits=yes please\n", {{2, "'yes please' is not on or off; 'HideStartingDigits' counts it as off"}}},
        {"[Templates]\nSetTimestampsToCurrentTime=7 days\n", {{2, "counts it as on"}}},
        {"[Templates]\nTemplatesPath=a\n[FileNames]\n[templates]\ntemplatespath=b\n", {{5, "'TemplatesPath' is already set on line 2; the first one wins"}}},
        {"[FileContents]\nReplaceContentVariables=md, *.txt\n", {{2, "'*.txt' is taken as the extension '.*.txt', which no file name ends with"}}},
        {"[FileContents]\nReplaceContentVariables=.md .txt, html\n", {{2, "'.md .txt' is taken as one extension, blank and all; separate extensions with commas"}}},
        {"[Templates\nTemplatesPath=x\n", {{1, "'[Templates' has no ']'"}, {2, "comes before any [section]"}}},
        {"[Templates]\njust some words\n", {{2, "ignored: neither a comment, a [section] nor a key=value line"}}},
        {"[Templates]\r\n\r\nTemplatePath=x\r\n", {{3, "did you mean 'TemplatesPath'?"}}},
        {"[Templates]\rTemplatePath=x", {{2, "did you mean 'TemplatesPath'?"}}},
        {"[Templates]\nTemplatesPath=caf\xE9\n", {{2, "holds bytes that are not UTF-8"}}},
        {std::string("[\0T\0]\0", 6), {{1, "it looks like UTF-16 saved without a byte-order mark"}}},
        {std::string("\xFF\xFE[\0T\0e\0m\0p\0l\0a\0t\0e\0s\0]\0\n\0X\0=\0""1\0", 32), {{2, "unknown key 'X' in [Templates]"}}},
        {"\xEF\xBB\xBF[Templates]\nX=1\n", {{2, "unknown key 'X'"}}},
        {"[MoreTemplates]\nTeam=\\\\srv\\t\nR&D \"x\"=D:\\x\n", {}},
        {"[moretemplates]\nTeam=a\nteam=b\n", {{3, "'team' is already a label on line 2; the first one wins"}}},
        {"[MoreTemplates]\nTeam=\n=D:\\x\n", {{2, "'Team' names no folder"}, {3, "a folder without a label"}}},
    };
    // The ini text doubles as the label, so a failure shows which row it came from.
    for (const Case& c : cases) ExpectFindings(seedcraft::LintIni(c.ini).findings, c.expected, c.ini);
}

TEST(IniLint, QuietOnWhatIsRight) {
    // Near misses that must stay quiet: a ';' with no blank before it, a note after a section
    // header, an empty value, numbers other than 0 and 1, and doubled separators in the extension
    // list.
    const std::string ini =
        "; comment\n# comment\n\n"
        "[Templates]\nTemplatesPath=\"C:\\My Templates\"\nShowLinkToTemplatesDir=Edit; no comment without a blank\n"
        "SetTimestampsToCurrentTime=\nUseTimestampsToIndicateOrdering=-1\n"
        "[FileNames] ; a note after the header\nReplaceFilenameVariables=ON\nHideStartingDigits=2\n"
        "[FileContents]\nReplaceContentVariables=txt, .MD;;  html\n"
        "[Other section]\n";
    const seedcraft::IniLint lint = seedcraft::LintIni(ini);
    // The unknown section stands on the last line, 14, so its report also shows that the lint read
    // to the end.
    ExpectFindings(lint.findings, {{14, "unknown section [Other section]"}}, "clean file");
    EXPECT_EQ(lint.templatesPathLine, 5);
    EXPECT_EQ(lint.linkLine, 6);
}

// What the scanner reported, copied out for comparison. The offset counts bytes from the start of
// the whole text, not of the piece being fed.
struct Eaten {
    std::size_t offset;
    int line;
    std::string written;
    // Rows that leave it out get an empty string, which is found in whatever reason the scanner
    // gave, so those rows do not check the reason.
    std::string why = {};  // a date form's
};

// Runs one scanner over the text in pieces of `piece` bytes and returns its reports in order.
// `piece` must not be 0, or the loop would never advance; the last piece may be shorter, as
// `substr` stops at the end.
std::vector<Eaten> Scan(std::string_view text, std::size_t piece) {
    std::vector<Eaten> words;
    seedcraft::TokenScanner<char> scanner;
    // Set before the first Feed, so that no report is missed.
    scanner.onSurprise = [&](const seedcraft::DollarSurprise& s) { words.push_back({s.offset, s.line, s.written, s.why}); };
    for (std::size_t i = 0; i < text.size(); i += piece) scanner.Feed(text.substr(i, piece));
    // A word at the very end, such as "$Date", could still go on in another piece; this call tells
    // the scanner that nothing follows.
    scanner.Finish();
    return words;
}

TEST(TokenScan, TokensThatRunIntoWords) {
    struct Case {
        std::string text;
        std::vector<Eaten> expected;
    };
    const Case cases[] = {
        {"$Date", {{0, 1, "$Date"}}},
        {"Total: $sum, $mail and $hhh", {{7, 1, "$sum"}, {13, 1, "$mail"}, {23, 1, "$hhh"}}},
        {"$YYYYMMDD", {{0, 1, "$YYYYMMDD"}}},
        {"$D\xC3\xA9" "cembre", {{0, 1, "$D\xC3\xA9" "cembre"}}},
        {"$YYYY-$MM-$DD $hh:$mm $MMMM, $D.", {}},
        {"$PARENT_FOLDER_NAMES $yyyy $Sum $", {}},
        {"$$Date", {{1, 1, "$Date"}}},
        // Inside a %...% pair nothing is expanded.
        {"%PATH$Date% and 50%%Date$mail%", {}},
        // An unclosed "%" is plain text, and so is what follows it.
        {"100% $Date", {{5, 1, "$Date"}}},
        {"a\r\n$Date\rb\n\n$mail", {{3, 2, "$Date"}, {12, 5, "$mail"}}},
        // Date forms: one that is none stays as written; a form eats no word.
        {"$[YYYY-MM-DD +7d]ate $[DD]ate", {}},
        {"Due $[YYYY-MM-DD +7x] and $[yyyy]\n$[Date]", {{4, 1, "$[YYYY-MM-DD +7x]", "'+7x' needs a unit"},
                                                      {26, 1, "$[yyyy]", "'yyyy' is not a field"},
                                                      {34, 2, "$[Date]", "'a' is not a field"}}},
        {"$[YYYY-MM-DD\n$Date", {{0, 1, "$[YYYY-MM-DD", "before the line's end"}, {13, 2, "$Date"}}},
        {"$[\xE2\x82\xAC YYYY\xE2\x82\xAC] $['\xE2\x82\xAC'] $[1+2] ${HOME} $[i+1]",
         {{15, 1, "$['\xE2\x82\xAC']", "it has no field"}, {39, 1, "$[i+1]", "'i' is not a field"}}},
        // Not expanded inside a %...% pair.
        {"%PATH$[yyyy]% 100% $[yyyy]", {{19, 1, "$[yyyy]", "'yyyy'"}}},
    };
    for (const Case& c : cases) {
        // The reports must not depend on where the text is cut: whole, byte by byte, and in
        // threes. Single bytes split "\r\n", UTF-8 characters and tokens across calls. The added 1
        // keeps the step above 0 even for an empty text.
        for (std::size_t piece : {c.text.size() + 1, std::size_t{1}, std::size_t{3}}) {
            const std::vector<Eaten> got = Scan(c.text, piece);
            ASSERT_EQ(got.size(), c.expected.size()) << c.text << " in pieces of " << piece;
            for (std::size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(got[i].offset, c.expected[i].offset) << c.text;
                EXPECT_EQ(got[i].line, c.expected[i].line) << c.text;
                EXPECT_EQ(got[i].written, c.expected[i].written) << c.text;
                EXPECT_NE(got[i].why.find(c.expected[i].why), std::string::npos) << c.text << ": " << got[i].why;
            }
        }
    }
}

TEST(TokenScan, ReferencesPairAsThePluginPairsThem) {
    struct Case {
        std::u16string text;
        std::vector<std::u16string> references;
    };
    // Signs pair from the left: in "%A%B%" the first two make "%A%" and the third has no partner,
    // so B is no reference. An empty pair is none either, and its second sign can still open one,
    // as in "%%USER%".
    const Case cases[] = {
        {u"%A%B%", {u"%A%"}},
        {u"%%USER%", {u"%USER%"}},
        {u"50%% off", {}},
        {u"%A% and %B%", {u"%A%", u"%B%"}},
        {u"100%", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::u16string> got;
        // `end` lies just past the closing sign, so the cut keeps both signs: in "%A% and %B%" the
        // second reference runs from 8 to 11.
        for (const seedcraft::Reference& r : seedcraft::FindReferences(c.text)) got.push_back(c.text.substr(r.begin, r.end - r.begin));
        EXPECT_EQ(got, c.references);
    }
}

TEST(NameLint, NamesShownOtherwiseThanMeant) {
    // The lint is handed the shown name along with the path, so each row states both and they have
    // to agree with its rules.
    struct Case {
        std::u16string path;
        std::u16string shown;
        seedcraft::NameRules rules;
        std::vector<std::string> parts;  // one per finding
    };
    const std::u16string longShown(300, u'a');
    // "$Date" gives "16ate" because $D is taken first and "ate" is left over. In "$[DD]ate" the
    // bracket ends the form, so "05ate" is no surprise, and "$[1+2]" stays as written without a
    // report.
    const Case cases[] = {
        {u"/t/$Date.txt", u"16ate.txt", {}, {"'$Date' is read as $D (the day of the month) followed by 'ate', so the name shows as '16ate.txt'"}},
        {u"/t/%NOPE% notes.txt", u"%NOPE% notes.txt", {}, {"'%NOPE%' is not set in this environment and stays as written"}},
        {u"/t/%SET% notes.txt", u"ann notes.txt", {}, {}},
        // Natively the plug-in keeps a dot that stands alone or follows the prefix's space, and hides any other.
        {u"/t/.gitignore", u".gitignore", {}, {}},
        {u"/t/01 .env", u".env", {}, {}},
        {u"/t/01..env", u"env", {}, {"the name shows as 'env': its leading '.' is hidden with the starting digits"}},
        {u"/t/10. Invoice.xlsx", u"Invoice.xlsx", {}, {}},
        {u"/t/1.2.3 Notes.txt", u"Notes.txt", {}, {}},
        {u"/t/%LONG%.txt", longShown, {}, {"is 300 "}},
        {u"/t/.gitignore", u".gitignore", {true, false}, {}},
        {u"/t/$Date.txt", u"$Date.txt", {false, true}, {}},
        {u"/t/Due $[YYYY-MM-DD +7d].txt", u"Due 2024-03-12.txt", {}, {}},
        {u"/t/Due $[YYYY-MM-DD +7x].txt", u"Due $[YYYY-MM-DD +7x].txt", {},
         {"'$[YYYY-MM-DD +7x]' is not a date form ('+7x' needs a unit right after its number: y, M, w, d, h or m) and "
          "stays as written, so the name shows as 'Due $[YYYY-MM-DD +7x].txt'"}},
        {u"/t/$[1+2] $[DD]ate.txt", u"$[1+2] 05ate.txt", {}, {}},
    };
    for (const Case& c : cases) {
        const Findings got = seedcraft::LintName({c.path, c.shown, false}, c.rules);
        std::vector<Expected> expected;
        for (const std::string& part : c.parts) expected.push_back({0, part});
        // Narrows unit by unit, which is enough for a label while the paths in the table are
        // ASCII.
        ExpectFindings(got, expected, std::string(c.path.begin(), c.path.end()));
    }
}

TEST(NameLint, CollisionsAreReportedOnTheEntryThatGotTheNumber) {
    // Entries marked `true` get the number at the very end, "Release 2.0 (2)", while the others
    // get it before the extension, "Report (2).docx".
    const std::vector<seedcraft::ListedTemplate> folder = {
        {u"/t/01 Report.docx", u"Report.docx", false},
        {u"/t/02 Report.docx", u"Report (2).docx", false},
        {u"/t/Notes.txt", u"Notes.txt", false},
        {u"/t/Notes (2).txt", u"Notes (2).txt", false},  // its own name carries the number
        {u"/t/1 Release 2.0", u"Release 2.0", true},
        {u"/t/2 Release 2.0", u"Release 2.0 (2)", true},
        {u"/t/Plan (3).md", u"Plan (3).md", false},  // nothing else shows as Plan.md
    };
    const Findings got = seedcraft::LintCollisions(folder);
    ExpectFindings(got, {{0, "the name shows as 'Report (2).docx': '01 Report.docx' in the same folder already shows as 'Report.docx'"},
                         {0, "'1 Release 2.0' in the same folder already shows as 'Release 2.0'"}},
                   "collisions");
    // Guards the indexing below, since a failed size check inside ExpectFindings does not end this
    // test.
    ASSERT_EQ(got.size(), 2u);
    // The finding belongs to the entry that was numbered; the one that kept the plain name appears
    // only in the message.
    EXPECT_EQ(got[0].file, u"/t/02 Report.docx");
    EXPECT_EQ(got[1].file, u"/t/2 Release 2.0");
}

// Found as the plug-in names them: the shown names, in their case, and only
// for a number the plug-in gave; the environment as the plug-in reads it.
TEST(NameLint, AsThePluginMakesTheNames) {
    seedcraft::NameRules rules;
    // The result says whether the variable is set, and `value` receives its text. EMPTY is set but
    // empty, which differs from the false given for other names.
    rules.resolver = [](const std::u16string& name, std::u16string& value) {
        if (name != u"EMPTY") return false;
        value.clear();
        return true;
    };
    // The check's clock stands at second 9 while the listing shows "Log 08", so "$ss" no longer
    // yields the listed name.
    rules.moment.localTime.second = 9;
    const std::vector<seedcraft::ListedTemplate> folder = {
        {u"/t/01 a.md", u"a.md", false},
        {u"/t/02 A.md", u"A (2).md", false},
        // Listed a second before the check: it cannot tell them, so it says nothing rather than guess.
        {u"/t/Log $ss.txt", u"Log 08.txt", false},
        {u"/t/1 Log $ss.txt", u"Log 08 (2).txt", false},
        {u"/t/Notes.txt", u"Notes.txt", false},
        {u"/t/Notes (2).txt", u"Notes (2).txt", false},  // its own name carries the number
    };
    ExpectFindings(seedcraft::LintCollisions(folder, rules),
                   {{0, "the name shows as 'A (2).md': '01 a.md' in the same folder already shows as 'a.md'"}}, "case");

    ExpectFindings(seedcraft::LintName({u"/t/%EMPTY%", u"%EMPTY%", false}, rules),
                   {{0, "'%EMPTY%' is set to an empty value, which leaves the name empty, so it shows as '%EMPTY%'"}},
                   "empty");
    // Here ".txt" remains after the empty value, so the name is not empty and there is nothing to
    // report.
    ExpectFindings(seedcraft::LintName({u"/t/%EMPTY%.txt", u".txt", false}, rules), {}, "empty with more");
}

TEST(ContentLint, TextThatWillNotExpandAsHoped) {
    test::TempDir dir;
    struct Case {
        std::string name;
        std::string bytes;
        std::vector<Expected> expected;
    };
    // The boundary row relies on this being the reader's chunk size. After chunk - 2 letters and a
    // newline, "$" is the last byte of the first chunk and "Date" opens the second; "\xC3" then
    // falls on byte 2 * chunk - 1 and "\xA9" on the next. With another size the row would still
    // pass but would no longer test the cuts.
    const std::size_t chunk = 1 << 20;
    // In latin1.md the "$Date" after the stray byte gets no report of its own. A character cut off
    // by the end of the file, as in end.md, counts as not UTF-8, unlike one merely split between
    // chunks.
    const Case cases[] = {
        {"utf16.md", std::string("\xFF\xFE$\0D\0a\0t\0e\0", 12), {{0, "the text is UTF-16 and is copied unchanged"}}},
        {"latin1.md", "line one\r\nline two\r\ncaf\xE9 $Date\n", {{3, "not UTF-8 from this line on"}}},
        {"words.md", "\xEF\xBB\xBFHi\r\nPaid on $Date.\r\n$YYYY-$MM-$DD\n", {{2, "'$Date' is read as $D (the day of the month) followed by 'ate'"}}},
        {"clean.md", "# $YYYY-$MM-$DD\n%USERNAME% \xE2\x80\x94 $hh:$mm\n", {}},
        // Across the reading chunk: a word at its end and a character cut in two.
        {"boundary.md", std::string(chunk - 2, 'a') + "\n$Date " + std::string(chunk - 6, 'b') + "\xC3\xA9\n$mail", {{2, "'$Date'"}, {3, "'$mail'"}}},
        {"end.md", "ok\n\xE2\x82", {{2, "not UTF-8"}}},
        {"forms.md", "echo $[1+2]\r\nDue $[YYYY-MM-DD +7d]\r\nDue $[YYYY-MM-DD +7x]\n",
         {{3, "'$[YYYY-MM-DD +7x]' is not a date form ('+7x' needs a unit"}}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = dir.Write(c.name, c.bytes);
        const Findings got = seedcraft::LintContent(test::ToU16(path));
        ExpectFindings(got, c.expected, c.name);
        // ExpectFindings does not look at the file, so it is checked here.
        for (const Finding& f : got) EXPECT_EQ(f.file, test::ToU16(path));
    }
}

}  // namespace
