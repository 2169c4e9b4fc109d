// Questions in templates, "%?Label%" and "%?Label=default%": how the
// whole-text engine reads them, answered and not.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "fixture.h"
#include "variables/expand.h"
#include "variables/questions.h"

using namespace seedcraft;

namespace {

std::string Utf8(std::u16string_view text) { return platform::WideToUtf8(text); }

const VariableResolver kResolver = MakeVariableResolver(test::SnapshotBuilder().EnvironmentBlock(test::kBlock).Build());

std::u16string Expand(std::u16string_view text, const QuestionResolver& questions = {}, bool fileNameSafe = false) {
    return ExpandVariables(text, test::kTuesdayMoment, u"Invoices", kResolver, fileNameSafe, questions);
}

TEST(Questions, FormsWithNobodyToAsk) {
    const std::u16string longLabel(kLongestQuestion - 3, u'L');  // "?", the label, "=x": the longest question
    struct Case {
        std::u16string input;
        std::u16string expected;
    };
    const Case cases[] = {
        // Without a default a question stays as written, like an unset variable.
        {u"%?Client%", u"%?Client%"},
        {u"%?Client=ACME Ltd%", u"ACME Ltd"},
        {u"[%?Client=%]", u"[]"},
        // The label ends at the first "=", the default runs to the "%".
        {u"%?a=b=c%", u"b=c"},
        {u"%?Due date=next Monday%", u"next Monday"},
        // No label: not a question but a name no variable has.
        {u"%?%", u"%?%"},
        {u"%?=x%", u"%?=x%"},
        {u"%?%?A=1%", u"%?%?A=1%"},
        // Unterminated.
        {u"%?Client", u"%?Client"},
        {u"%?Client=ACME", u"%?Client=ACME"},
        {u"50% %?A=1%", u"50% %?A=1%"},
        // Beside the other variables.
        {u"%USERNAME%%?Client=x%$YYYY", u"annx2024"},
        {u"$YYYY%?Client=x%%USERNAME%", u"2024xann"},
        {u"%%?A=1%", u"%1"},
        // A default is offered expanded, once: dates and the folder's name.
        {u"%?A=$YYYY%USERNAME%", u"2024USERNAME%"},
        {u"%?A=$PARENT_FOLDER_NAME%", u"Invoices"},
        {u"%?When=$YYYY-$MM%", u"2024-03"},
        {u"%?Due=$[YYYY-MM-DD +7d]%", u"2024-03-12"},
        {u"%?Cost=$5%", u"$5"},
        // "@" opens a question as "?" does, one mark per question.
        {u"%@Client%", u"%@Client%"},
        {u"%@Client=ACME Ltd%", u"ACME Ltd"},
        {u"%@Client=x% %?Client=y%", u"x y"},
        {u"%@When=$YYYY%", u"2024"},
        {u"%@%", u"%@%"},
        {u"%@=x%", u"%@=x%"},
        // The longest question, and one unit more: then an ordinary reference.
        {u"%?" + longLabel + u"=x%", u"x"},
        {u"%?" + longLabel + u"L=x%", u"%?" + longLabel + u"L=x%"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8(Expand(c.input)), Utf8(c.expected)) << Utf8(c.input);
}

TEST(Questions, AnAnswerIsInsertedAsItIs) {
    std::vector<std::u16string> labels;
    std::vector<std::u16string> defaults;
    const QuestionResolver answer = [&](const Question& question, std::u16string& value) {
        labels.push_back(question.label);
        defaults.push_back(question.defaultValue.value_or(u"(none)"));
        if (question.label == u"Skip") return false;
        value = u"a/b %USERNAME% $YYYY";
        return true;
    };
    EXPECT_EQ(Utf8(Expand(u"<%?Client%> <%?client=x%> <%?Skip=y%> <%?a=%>", answer)),
              "<a/b %USERNAME% $YYYY> <a/b %USERNAME% $YYYY> <%?Skip=y%> <a/b %USERNAME% $YYYY>");
    // Asked at every occurrence with the label as written and the default as offered.
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"Client", u"client", u"Skip", u"a"}));
    EXPECT_EQ(defaults, (std::vector<std::u16string>{u"(none)", u"x", u"y", u""}));
    defaults.clear();
    // The answer, an offered default kept as it is among them, is never expanded again.
    const QuestionResolver keep = [&](const Question& question, std::u16string& value) {
        defaults.push_back(question.defaultValue.value_or(u"(none)"));
        value = question.defaultValue.value_or(u"$DD");
        return true;
    };
    EXPECT_EQ(Utf8(Expand(u"<%?A=$YYYY %%?B%>", keep)), "<2024 $DD>");
    EXPECT_EQ(defaults, (std::vector<std::u16string>{u"2024 ", u"(none)"}));
    // In a name only the answer is made safe, a question left as written is not.
    EXPECT_EQ(Utf8(Expand(u"%?Client% %?Skip%", answer, true)), "a b %USERNAME% $YYYY %?Skip%");
}

TEST(Questions, NamesShowTheDefaultOrTheLabel) {
    // A default's value is made safe for a name as any inserted value is.
    EXPECT_EQ(Utf8(Expand(u"%?Client% - %?Year=$YYYY% - %?Title=a:b% %?In=$PARENT_FOLDER_NAME:$MM%",
                          AnswerWithDefaultsOrLabels, true)),
              "Client - 2024 - a b Invoices 03");
}

TEST(Questions, FoundOncePerLabelInTheOrderWritten) {
    const std::vector<Question> found =
        FindQuestions(u"%?Client% %USERNAME% %@Year=2024% %?CLIENT=ACME% %?% %@Title=% %?Year=1999% %?Client");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].label, u"Client");
    EXPECT_FALSE(found[0].defaultValue);
    EXPECT_EQ(found[1].label, u"Year");
    EXPECT_EQ(found[1].defaultValue, u"2024");
    EXPECT_EQ(found[2].label, u"Title");
    EXPECT_EQ(found[2].defaultValue, u"");
    EXPECT_TRUE(FindQuestions(u"no questions: %USERNAME% 100% $YYYY").empty());
    // What a template asks is listed as written, not as a moment offers it.
    EXPECT_EQ(FindQuestions(u"%?When=$YYYY-$MM%").front().defaultValue, u"$YYYY-$MM");
}

// The bytes a question begins with, in UTF-8 and either UTF-16 byte order;
// everything else with a "%" in it asks nothing.
TEST(Questions, ASignAfterAPercentInAnyEncoding) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view bytes;
        bool holds;
    } cases[] = {
        {"%?"sv, true},        {"a %@b"sv, true},   {"%\0?"sv, true},  {"\0%\0@\0"sv, true}, {"50%%?x"sv, true},
        {""sv, false},         {"%"sv, false},      {"%\0"sv, false}, {"?%"sv, false},         {"%x?"sv, false},
        {"100% sure"sv, false}, {"%\0\0?"sv, false}, {"%USERNAME%"sv, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HoldsQuestionSign(c.bytes), c.holds) << std::string(c.bytes);
    }
}

}  // namespace
