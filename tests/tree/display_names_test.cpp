#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "tree/display_names.h"

using namespace seedcraft;

namespace {

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// Month, day, minute and second have one digit, so the results also show the zero padding:
// $YYYY-$MM-$DD gives 2024-03-05 and $hh.$mm gives 14.07.
platform::LocalTime ExampleTime() {
    platform::LocalTime time;
    time.year = 2024;
    time.month = 3;
    time.dayOfWeek = 2;
    time.day = 5;
    time.hour = 14;
    time.minute = 7;
    time.second = 9;
    return time;
}

bool ExampleEnvironment(const std::u16string& name, std::u16string& value) {
    if (name == u"USERNAME") value = u"ann";
    else if (name == u"EMPTY") value = u"";
    else if (name == u"SLASHY") value = u"a/b";
    else return false;
    return true;
}

// The flags stand as hide, then replace; MakeDisplayName takes them the other way round, so the
// call must name the fields and not follow their order here.
struct NameCase {
    bool hideDigits;
    bool replaceVariables;
    std::u16string templateName;
    std::u16string parent;
    std::u16string expected;
    // Natively, where a leading dot is part of what a file is, when that differs.
    std::u16string expectedNatively = {};
};

TEST(MakeDisplayName, HidesTrimsExpandsAndFallsBack) {
    const VariableResolver resolver = ExampleEnvironment;
    const std::vector<NameCase> cases = {
        // Starting digits hidden.
        {true, false, u"01 Letter.docx", u"", u"Letter.docx"},
        {true, false, u"10. Invoice.xlsx", u"", u"Invoice.xlsx"},
        {true, false, u"1.2.3 Notes.txt", u"", u"Notes.txt"},
        {true, false, u"01 - Report.txt", u"", u"- Report.txt"},
        // The dot before the name proper: the separator of an order number
        // under Windows, the name's own natively where it stands alone or
        // follows the prefix's space.
        {true, false, u"2024.txt", u"", u"txt"},
        {true, false, u"10.Invoice.xlsx", u"", u"Invoice.xlsx"},
        {true, false, u".gitignore", u"", u"gitignore", u".gitignore"},
        {true, false, u"01 .gitignore", u"", u"gitignore", u".gitignore"},
        {true, false, u"01.env", u"", u"env"},
        {true, false, u"1. .editorconfig", u"", u"editorconfig", u".editorconfig"},
        {true, false, u"01 ..env", u"", u"env"},
        {true, false, u"10. Invoice.xlsx.", u"", u"Invoice.xlsx"},
        {true, false, u".01 Notes.txt", u"", u"Notes.txt"},
        {true, false, u".01", u"", u".01"},
        {true, false, u"..", u"", u".."},
        {true, false, u". .", u"", u". ."},
        {true, false, u"123", u"", u"123"},
        {true, false, u"1.0", u"", u"1.0"},
        {true, false, u"Report 01.txt", u"", u"Report 01.txt"},
        {true, false, u"01 ...", u"", u"01"},
        // Ends tidied, the whole name kept when nothing would remain.
        {false, false, u"  Notes.txt", u"", u"Notes.txt"},
        {false, false, u"Notes. .", u"", u"Notes"},
        {false, false, u".gitignore", u"", u".gitignore"},
        {false, false, u"...", u"", u"..."},
        {false, false, u"   ", u"", u"   "},
        {false, false, u"$YYYY %USERNAME%", u"", u"$YYYY %USERNAME%"},
        // Variables expanded, inserted values made safe for a file name.
        {false, true, u"Report $YYYY-$MM-$DD.docx", u"", u"Report 2024-03-05.docx"},
        {false, true, u"%USERNAME% notes.txt", u"", u"ann notes.txt"},
        {true, true, u"01 $YYYY plan.txt", u"", u"2024 plan.txt"},
        {false, true, u"%SLASHY%.txt", u"", u"a b.txt"},
        {false, true, u"$PARENT_FOLDER_NAME.txt", u"Invoices", u"Invoices.txt"},
        {false, true, u"$PARENT_FOLDER_NAME.txt", u"", u"$PARENT_FOLDER_NAME.txt"},
        {false, true, u"$PARENT_FOLDER_NAME.txt", u"a:b", u"a b.txt"},
        {false, true, u"%UNSET%.txt", u"", u"%UNSET%.txt"},
        {false, true, u"%EMPTY%", u"", u"%EMPTY%"},
        {false, true, u"%EMPTY%.txt", u"", u".txt"},
        {true, true, u"  %EMPTY%. ", u"", u"  %EMPTY%. "},
        {false, true, u"%EMPTY% $hh.$mm $ss", u"", u"14.07 09"},
        // A question shows its default, or its label, made safe; the name
        // keeps it when variables in names are off.
        {false, true, u"Offer %?Client=ACME Ltd%.txt", u"", u"Offer ACME Ltd.txt"},
        {false, true, u"Offer %?Client%.txt", u"", u"Offer Client.txt"},
        {false, true, u"%?Ticket=a/b%.txt", u"", u"a b.txt"},
        {false, true, u"%?Title=%.txt", u"", u".txt"},
        {false, false, u"%?Client%.txt", u"", u"%?Client%.txt"},
    };
    for (const NameCase& c : cases) {
        const std::u16string& expected =
            platform::kWindows || c.expectedNatively.empty() ? c.expected : c.expectedNatively;
        EXPECT_EQ(MakeDisplayName(c.templateName, c.replaceVariables, c.hideDigits, Moment{ExampleTime()}, c.parent, resolver),
                  expected)
            << Narrow(c.templateName) << " hide=" << c.hideDigits << " replace=" << c.replaceVariables;
    }
}

struct UniqueCase {
    const char* what;
    std::vector<std::pair<std::u16string, bool>> shown;  // display name, is a folder
    std::vector<std::u16string> expected;
};

TEST(MakeUniqueName, NumbersRepeatsWithinOneListing) {
    // In the row where a number is taken later, the second a.txt gets 2 and a literal a (4).txt
    // then claims 4. The next repeats get 3 and, with 4 in use, 5. The literal a (3).txt comes too
    // late and is itself numbered, as a (3) (2).txt. The number goes before the last dot of a
    // file, even a leading one, but at the end of a folder's name.
    const std::vector<UniqueCase> cases = {
        {"three files", {{u"Report.docx", false}, {u"Report.docx", false}, {u"Report.docx", false}},
         {u"Report.docx", u"Report (2).docx", u"Report (3).docx"}},
        {"last dot splits", {{u"archive.tar.gz", false}, {u"archive.tar.gz", false}},
         {u"archive.tar.gz", u"archive.tar (2).gz"}},
        {"no dot", {{u"Makefile", false}, {u"Makefile", false}}, {u"Makefile", u"Makefile (2)"}},
        {"folders keep dots", {{u"Release 2.0", true}, {u"Release 2.0", true}}, {u"Release 2.0", u"Release 2.0 (2)"}},
        {"dot-file", {{u".gitignore", false}, {u".gitignore", false}}, {u".gitignore", u" (2).gitignore"}},
        {"suffix already taken", {{u"Report (2).docx", false}, {u"Report.docx", false}, {u"Report.docx", false}},
         {u"Report (2).docx", u"Report.docx", u"Report (3).docx"}},
        {"literal name after a duplicate took it",
         {{u"Report.docx", false}, {u"Report.docx", false}, {u"Report (2).docx", false}},
         {u"Report.docx", u"Report (2).docx", u"Report (2) (2).docx"}},
        {"ASCII case ignored", {{u"report.docx", false}, {u"Report.DOCX", false}},
         {u"report.docx", u"Report (2).DOCX"}},
        {"other case kept apart", {{u"\u00e9t\u00e9.txt", false}, {u"\u00c9t\u00e9.txt", false}},
         {u"\u00e9t\u00e9.txt", u"\u00c9t\u00e9.txt"}},
        {"file then folder", {{u"a.b", false}, {u"a.b", true}}, {u"a.b", u"a.b (2)"}},
        // Each search starts after the last number given for the same name.
        {"numbering kept per name", {{u"a.txt", false}, {u"b.txt", false}, {u"a.txt", false}, {u"b.txt", false},
                                     {u"a.txt", false}},
         {u"a.txt", u"b.txt", u"a (2).txt", u"b (2).txt", u"a (3).txt"}},
        {"names that differ in case share the numbering",
         {{u"Note.txt", false}, {u"note.txt", false}, {u"NOTE.TXT", false}},
         {u"Note.txt", u"note (2).txt", u"NOTE (3).TXT"}},
        {"a number taken later is still skipped",
         {{u"a.txt", false}, {u"a.txt", false}, {u"a (4).txt", false}, {u"a.txt", false}, {u"a.txt", false},
          {u"a (3).txt", false}},
         {u"a.txt", u"a (2).txt", u"a (4).txt", u"a (3).txt", u"a (5).txt", u"a (3) (2).txt"}},
        {"file and folder numbered apart",
         {{u"a.b", false}, {u"a.b", false}, {u"a.b", true}, {u"a.b", true}, {u"a.b", false}},
         {u"a.b", u"a (2).b", u"a.b (2)", u"a.b (3)", u"a (3).b"}},
    };
    for (const UniqueCase& c : cases) {
        // A new set for each case; names left from an earlier one would count as taken.
        UsedNameSet used;
        std::vector<std::u16string> got;
        // The calls must run in listing order, since each result depends on the names given before
        // it.
        for (const auto& [name, isFolder] : c.shown) got.push_back(MakeUniqueName(name, isFolder, used));
        EXPECT_EQ(got, c.expected) << c.what;
        // The set must grow by one for each name given out; a name left unrecorded could be given
        // out again.
        EXPECT_EQ(used.names.size(), c.expected.size()) << c.what;
    }
}

TEST(MakeUniqueName, EachListingHasItsOwnSet) {
    // The same name comes back unnumbered from both, so the count lives in the set and not in the
    // function.
    UsedNameSet first, second;
    EXPECT_EQ(MakeUniqueName(u"Report.docx", false, first), u"Report.docx");
    EXPECT_EQ(MakeUniqueName(u"Report.docx", false, second), u"Report.docx");
}

TEST(MakeUniqueName, KeepsCountingPastManyRepeats) {
    UsedNameSet used;
    std::u16string last;
    // The first call keeps the plain name and the second gets 2, so the 120th gets 120, well past
    // one and two digits.
    for (int i = 0; i < 120; ++i) last = MakeUniqueName(u"a.txt", false, used);
    EXPECT_EQ(last, u"a (120).txt");
}

}  // namespace
