#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "support/reference_expansion.h"
#include "variables/expand.h"

using namespace seedcraft;

namespace {

using platform::DateName;

std::string Utf8(std::u16string_view text) { return platform::WideToUtf8(text); }

// The names depend on the host's locale, so expected values are asked of the platform instead of
// being written out in English.
std::u16string Name(DateName which, const platform::LocalTime& time = test::kTuesday) {
    return platform::FormatDateName(time, which);
}

struct Case {
    std::u16string input;
    std::u16string expected;
};

// Plain text around a case: enough for the engine's loop over common signs,
// which reads a window ahead, to take the case on.
const std::u16string kPadding(100, u' ');

class Expand : public ::testing::Test {
protected:
    std::u16string Run(std::u16string_view text, bool fileNameSafe = true,
                       std::u16string_view parent = u"Invoices") const {
        return ExpandVariables(text, test::kTuesdayMoment, parent, resolver_, fileNameSafe);
    }

    // Each case alone and padded, through the snapshot's own resolver (which
    // the engine looks names up in itself) and through one it only calls.
    void ExpectAll(const std::vector<Case>& cases, bool fileNameSafe = true,
                   std::u16string_view parent = u"Invoices") const {
        for (const Case& c : cases) {
            for (const VariableResolver* resolver : {&resolver_, &calledResolver_}) {
                for (const std::u16string& pad : {std::u16string(), kPadding}) {
                    const std::u16string input = pad + c.input + pad;
                    EXPECT_EQ(Utf8(ExpandVariables(input, test::kTuesdayMoment, parent, *resolver, fileNameSafe)),
                              Utf8(pad + c.expected + pad))
                        << "input: " << Utf8(input) << (resolver == &resolver_ ? "" : " (resolver called)");
                }
            }
        }
    }

    VariableResolver resolver_ = MakeVariableResolver(test::SnapshotBuilder().EnvironmentBlock(test::kBlock).Build());
    VariableResolver calledResolver_ = [this](const std::u16string& name, std::u16string& value) {
        return resolver_(name, value);
    };
};

TEST_F(Expand, EveryTokenOfTheTable) {
    ExpectAll({
        {u"$YYYY", u"2024"},
        {u"$YY", u"24"},
        {u"$Y", u"4"},
        {u"$MMMM", Name(DateName::FullMonth)},
        {u"$MMM", Name(DateName::AbbreviatedMonth)},
        {u"$MM", u"03"},
        {u"$M", u"3"},
        {u"$DDDD", Name(DateName::FullDay)},
        {u"$DDD", Name(DateName::AbbreviatedDay)},
        {u"$DD", u"05"},
        {u"$D", u"5"},
        {u"$hh", u"14"},
        {u"$h", u"14"},
        {u"$mm", u"07"},
        {u"$m", u"7"},
        {u"$ss", u"09"},
        {u"$s", u"9"},
        {u"$fff", u"042"},
        {u"$ff", u"04"},
        {u"$f", u"0"},
    });
}

TEST_F(Expand, NumbersArePaddedToTheirWidthButNeverCut) {
    struct TimeCase {
        platform::LocalTime time;
        std::u16string input;
        std::u16string expected;
    };
    const std::vector<TimeCase> cases = {
        {{12345, 7, 0, 9, 3, 4, 5, 6}, u"$YYYY|$YY|$Y", u"12345|45|5"},
        {{7, 12, 0, 31, 0, 0, 0, 999}, u"$YYYY|$YY|$Y", u"0007|07|7"},
        {{12345, 7, 0, 9, 3, 4, 5, 6}, u"$MM $M $DD $D", u"07 7 09 9"},
        {{7, 12, 0, 31, 23, 59, 59, 999}, u"$MM $M $DD $D", u"12 12 31 31"},
        {{2024, 7, 0, 9, 3, 4, 5, 6}, u"$hh $h $mm $m $ss $s", u"03 3 04 4 05 5"},
        {{2024, 7, 0, 9, 3, 4, 5, 6}, u"$fff $ff $f", u"006 00 0"},
        {{2024, 7, 0, 9, 3, 4, 5, 999}, u"$fff $ff $f", u"999 99 9"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(Utf8(ExpandVariables(c.input, {c.time}, u"", {}, false)), Utf8(c.expected))
            << "input: " << Utf8(c.input) << ", year " << c.time.year;
    }
}

TEST_F(Expand, DollarTokens) {
    ExpectAll({
        {u"$YYYY-$MM-$DD", u"2024-03-05"},
        {u"$YY$M$D", u"2435"},
        {u"$hh$mm$ss", u"140709"},
        // Literal colons are not inserted values, so they survive sanitising.
        {u"$h:$m:$s", u"14:7:9"},
        // Every token needs its own dollar sign; the longest spelling wins.
        {u"$YYYYMMDD", u"2024MMDD"},
        {u"$MMMMM", Name(DateName::FullMonth) + u"M"},
        {u"$hhh", u"14h"},
        // A word that merely starts with a token letter loses that letter.
        {u"$Date", u"5ate"},
        {u"$mail", u"7ail"},
        {u"$sum", u"9um"},
        // Case matters: none of these are tokens.
        {u"$yyyy", u"$yyyy"},
        {u"$HH", u"$HH"},
        {u"$d", u"$d"},
        {u"$S $F $y", u"$S $F $y"},
        // No escape: the first "$" stays, the second opens a token.
        {u"$$YYYY", u"$2024"},
        {u"cost$", u"cost$"},
        {u"$", u"$"},
        {u"$$", u"$$"},
        {u"", u""},
    });
}

// The token ends at NAME, so a following S is literal text. Without a parent the token stays, but
// reading goes on and a $YYYY behind it still expands.
TEST_F(Expand, ParentFolderName) {
    ExpectAll({
        {u"$PARENT_FOLDER_NAME", u"Invoices"},
        {u"$PARENT_FOLDER_NAMES", u"InvoicesS"},
        {u"x $PARENT_FOLDER_NAME $YYYY", u"x Invoices 2024"},
        {u"$parent_folder_name", u"$parent_folder_name"},
        {u"$PARENT_FOLDER_NAM", u"$PARENT_FOLDER_NAM"},
    });
    // At the root there is no parent: the reference stays as written.
    ExpectAll({
                  {u"$PARENT_FOLDER_NAME", u"$PARENT_FOLDER_NAME"},
                  {u"$PARENT_FOLDER_NAMES", u"$PARENT_FOLDER_NAMES"},
                  {u"$PARENT_FOLDER_NAME$YYYY", u"$PARENT_FOLDER_NAME2024"},
              },
              true, u"");
}

TEST_F(Expand, PercentReferences) {
    ExpectAll({
        {u"%USERNAME%", u"ann"},
        {u"%username%", u"ann"},
        {u"<%UserName%>", u"<ann>"},
        {u"%NOSUCHVAR%", u"%NOSUCHVAR%"},
        // No closing sign, or an empty name: the sign is literal.
        {u"100%", u"100%"},
        {u"50% off", u"50% off"},
        {u"50%%", u"50%%"},
        {u"%", u"%"},
        {u"%%%", u"%%%"},
        // The first sign stays and the second opens the reference.
        {u"%%USERNAME%", u"%ann"},
        {u"%A%B%", u"alphaB%"},
        {u"%Z%B%", u"%Z%B%"},
        {u"%USERNAME%%USERNAME%", u"annann"},
        // The name is taken exactly as written, spaces included.
        {u"% USERNAME%", u"% USERNAME%"},
        // A set but empty variable expands to nothing.
        {u"[%EMPTY%]", u"[]"},
        // Inserted values are never scanned again.
        {u"%DOLLAR%", u"$YYYY"},
        {u"%PERCENT%", u"%USERNAME%"},
        {u"%Percent%%USERNAME%", u"%USERNAME%ann"},
        // A name met again is matched unit for unit, however like the one before.
        {u"%a% %b% %a%%A%", u"alpha %b% alphaalpha"},
        {u"%USERNAME% %USERNAMEX% %XSERNAME% %USERNAM%", u"ann %USERNAMEX% %XSERNAME% %USERNAM%"},
    });
}

TEST_F(Expand, EmptyResolverKnowsNoName) {
    for (const bool fileNameSafe : {true, false}) {
        EXPECT_EQ(Utf8(ExpandVariables(u"%USERNAME% %A%B% $YYYY", test::kTuesdayMoment, u"", {}, fileNameSafe)),
                  "%USERNAME% %A%B% 2024");
    }
}

// The parent name itself holds a token and a reference, and both must come out as plain text.
TEST_F(Expand, InsertedParentNameIsNotRescanned) {
    EXPECT_EQ(Utf8(Run(u"$PARENT_FOLDER_NAME", true, u"$YYYY %USERNAME%")), "$YYYY %USERNAME%");
}

TEST_F(Expand, OnlyInsertedValuesAreSanitised) {
    // Values are made safe for a file name only when asked.
    EXPECT_EQ(Utf8(Run(u"%SLASHY%", true)), "a b c");
    EXPECT_EQ(Utf8(Run(u"%SLASHY%", false)), "a/b:c");
    EXPECT_EQ(Utf8(Run(u"$PARENT_FOLDER_NAME", true, u"a/b:c")), "a b c");
    EXPECT_EQ(Utf8(Run(u"$PARENT_FOLDER_NAME", false, u"a/b:c")), "a/b:c");
    // Literal text and references left in place are never touched.
    EXPECT_EQ(Utf8(Run(u"x/y:*?|<>\"\\ $YYYY", true)), "x/y:*?|<>\"\\ 2024");
    EXPECT_EQ(Utf8(Run(u"%no/such:var%", true)), "%no/such:var%");
}

TEST_F(Expand, ResolverIsAskedOncePerReferenceWithTheNameAsWritten) {
    std::vector<std::u16string> asked;
    const VariableResolver recording = [&asked](const std::u16string& name, std::u16string& value) {
        asked.push_back(name);
        value.assign(1, u'v');
        return true;
    };
    EXPECT_EQ(Utf8(ExpandVariables(u"%A%%A%% x %%100%", test::kTuesdayMoment, u"", recording, false)), "vvvv");
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"A", u"A", u" x ", u"100"}));
    // Also where the loop over common signs reads the text: it must not
    // answer a name met before, nor pass a long one by, for such a resolver.
    asked.clear();
    std::u16string text, shown;
    std::vector<std::u16string> expected;
    for (int i = 0; i < 20; ++i) {
        text += u"%A% $YYYY %A%" + std::u16string(40, u'.') + u"%" + std::u16string(70, u'n') + u"%";
        shown += u"v 2024 v" + std::u16string(40, u'.') + u"v";
        expected.insert(expected.end(), {u"A", u"A", std::u16string(70, u'n')});
    }
    EXPECT_EQ(Utf8(ExpandVariables(text, test::kTuesdayMoment, u"", recording, false)), Utf8(shown));
    EXPECT_EQ(asked, expected);
}

// Long texts of the common signs and of everything that stops the engine's
// fast loop, at every offset in its windows, against the rules read the plain
// way: through the snapshot's resolver and one that is only called, into
// names and into contents, with a parent name that fits a block, one that
// does not and none.
TEST_F(Expand, LongTextsAsThePlainRulesReadThem) {
    const std::vector<std::u16string> fragments = {
        u"$", u"%", u"%%", u"YYYY", u"YY", u"MMMM", u"MMM", u"DDDD", u"D", u"hh", u"fff", u"PARENT_FOLDER_NAME",
        u"PARENT_", u"USERNAME", u"username", u"a", u"Slashy", u"Dollar", u"Percent", u"Empty", u"NOSUCH", u"?Q", u"@Q=d", u"=",
        std::u16string(9, u'n'), std::u16string(70, u'x'), u" ", u"\u00e9", u"\U0001F600", u"\xD83D", u"\r\n",
        u"/:*"};
    std::mt19937 random(20270104);
    for (int round = 0; round < 1500; ++round) {
        std::u16string text;
        const int count = std::uniform_int_distribution<int>(0, 60)(random);
        for (int i = 0; i < count; ++i) {
            text += fragments[std::uniform_int_distribution<std::size_t>(0, fragments.size() - 1)(random)];
        }
        const std::u16string parent = std::vector<std::u16string>{u"Invoices", u"", u"a/b", u"Quarterly reports"}[round % 4];
        const bool fileNameSafe = round % 3 == 0;
        const std::u16string expected =
            test::ExpandAsBeforeDateForms(text, test::kTuesday, parent, resolver_, fileNameSafe);
        ASSERT_EQ(Utf8(Run(text, fileNameSafe, parent)), Utf8(expected)) << "round " << round;
        ASSERT_EQ(Utf8(ExpandVariables(text, test::kTuesdayMoment, parent, calledResolver_, fileNameSafe)),
                  Utf8(expected))
            << "round " << round << ", resolver called";
    }
}

TEST_F(Expand, CodeUnitsOutsideTheSyntaxPassThrough) {
    // The length 8 is needed because the literal holds a null unit; without it the string would
    // end after four units.
    const std::u16string odd = std::u16string(u"\xD800 \xDC00 \x0000 \xFFFF ", 8) + u"€$YYYY";
    // Compared as UTF-16, since unpaired surrogates have no valid UTF-8 form.
    EXPECT_EQ(Run(odd, false), std::u16string(u"\xD800 \xDC00 \x0000 \xFFFF ", 8) + u"€2024");
}

TEST(SanitizeForFileName, ReplacesWhatAFileNameCannotHold) {
    std::u16string all;
    for (char16_t c = 0; c < 0x80; ++c) all.push_back(c);
    all += u"\u00e9\u4e2d\xD800";
    const std::u16string result = SanitizeForFileName(all);
    // One unit in gives one unit out, which the index loop below relies on.
    ASSERT_EQ(result.size(), all.size());
    const std::u16string forbidden = u"\"*/:<>?\\|";
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Space and 0x7F are kept; control characters below 0x20 and the nine listed signs are
        // replaced.
        const bool replaced = all[i] < 0x20 || forbidden.find(all[i]) != std::u16string::npos;
        EXPECT_EQ(result[i], replaced ? u' ' : all[i]) << "code unit " << static_cast<unsigned>(all[i]);
    }
    // Nothing is trimmed or merged: the outer spaces stay, and the tab becomes exactly one space.
    EXPECT_EQ(Utf8(SanitizeForFileName(u"  a\tb  ")), "  a b  ");
    EXPECT_EQ(SanitizeForFileName(u""), u"");
}

}  // namespace
