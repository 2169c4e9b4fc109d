/*
 * Splits the text between two "%" into a question's label and default, supplies resolvers that
 * answer without asking anyone, and gathers the distinct questions of a text. Gathering runs
 * ExpandVariables with a resolver that records and declines; AddQuestionOnce drops repeats there
 * and in JoinQuestions, with SameLabel as the test of identity. No state is kept between calls.
 */
#include "variables/questions.h"

#include <algorithm>
#include <cstring>

#include "platform/ascii_case.h"
#include "variables/expand.h"

namespace seedcraft {

std::optional<Question> ParseQuestion(std::u16string_view inner) {
    // The size test comes first, so that both indexed units exist; a "=" at index 1 would mean an
    // empty label.
    if (inner.size() < 2 || inner.size() > kLongestQuestion || !IsQuestionMark(inner[0]) || inner[1] == u'=') {
        return std::nullopt;
    }
    Question question;
    question.mark = inner[0];
    inner.remove_prefix(1);
    const std::size_t equals = inner.find(u'=');
    question.label.assign(inner.substr(0, equals));
    // Only the first "=" splits: "?Size=a=b" gives the label "Size" and the default "a=b".
    // "?Size=" gives an empty default, which still counts as one, unlike "?Size".
    if (equals != std::u16string_view::npos) question.defaultValue.emplace(inner.substr(equals + 1));
    return question;
}

bool HoldsQuestionSign(std::string_view bytes) {
    const char* const end = bytes.data() + bytes.size();
    for (const char* at = bytes.data(); at < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, '%', static_cast<std::size_t>(end - at)));
        if (at == nullptr) return false;
        // Bytes left behind the "%", so that neither test reads past the end: a closing "%?"
        // leaves 1, enough for the first test only.
        const std::size_t after = static_cast<std::size_t>(end - at) - 1;
        if (after >= 1 && IsQuestionMark(at[1])) return true;
        if (after >= 2 && at[1] == '\0' && IsQuestionMark(at[2])) return true;
    }
    return false;
}

bool DefaultHasVariables(std::u16string_view defaultValue) {
    // "%" ends a question, so only the "$" forms can be in its default.
    return defaultValue.find(u'$') != std::u16string_view::npos;
}

bool AnswerWithDefaults(const Question& question, std::u16string& answer) {
    if (!question.defaultValue) return false;
    answer = *question.defaultValue;
    return true;
}

bool AnswerWithDefaultsOrLabels(const Question& question, std::u16string& answer) {
    answer = question.defaultValue ? *question.defaultValue : question.label;
    return true;
}

bool SameLabel(std::u16string_view a, std::u16string_view b) { return platform::EqualsAsciiNoCase(a, b); }

std::vector<Question> FindQuestions(std::u16string_view text) {
    // The engine itself finds them, so that what is listed is exactly what a
    // copy would ask.
    std::vector<Question> found;
    // The answer stays untouched and false is returned, as only the recorded list matters; the
    // expanded text is discarded.
    const QuestionResolver record = [&found](const Question& question, std::u16string&) {
        AddQuestionOnce(found, question);
        return false;
    };
    ExpandVariables(text, Moment{}, u"", VariableResolver(), false, record, OfferedDefaults::AsWritten);
    return found;
}

std::vector<Question> JoinQuestions(std::vector<Question> first, const std::vector<Question>& later) {
    for (const Question& question : later) AddQuestionOnce(first, question);
    return first;
}

void AddQuestionOnce(std::vector<Question>& questions, const Question& question) {
    // The entry already listed stays whole, with its own mark and default, so the order of adding
    // decides which wins.
    const bool known = std::any_of(questions.begin(), questions.end(),
                                   [&](const Question& seen) { return SameLabel(seen.label, question.label); });
    if (!known) questions.push_back(question);
}

}  // namespace seedcraft
