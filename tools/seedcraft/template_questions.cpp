#include "template_questions.h"

#include <algorithm>

#include "console.h"
#include "platform/ascii_case.h"
#include "platform/platform.h"
#include "platform/program.h"

namespace seedcraft {

using namespace abi;

namespace {

AnswerPlan* activePlan = nullptr;

template <typename List, typename Label>
auto FindLabel(List& list, std::u16string_view label, Label labelOf) {
    return std::find_if(list.begin(), list.end(),
                        [&](const auto& item) { return platform::EqualsAsciiNoCase(labelOf(item), label); });
}

const TemplateQuestion* Known(AnswerPlan& plan, std::u16string_view label) {
    if (!plan.known) plan.known = plan.textQuestions ? plan.textQuestions() : std::vector<TemplateQuestion>();
    const auto found = FindLabel(*plan.known, label, [](const TemplateQuestion& q) { return q.label; });
    return found == plan.known->end() ? nullptr : &*found;
}

// The user's answer on the terminal; an empty line keeps the default.
std::optional<std::u16string> Prompt(std::u16string_view label, const std::u16string& prefilled) {
    std::string prompt = "\n" + ToUtf8(label);
    if (!prefilled.empty()) prompt += " [" + ToUtf8(prefilled) + "]";
    Err(prompt + ": ");
    std::optional<std::u16string> line = platform::ReadInputLine();
    if (!line) return std::nullopt;
    return line->empty() ? prefilled : *line;
}

}  // namespace

std::string DescribeQuestion(const TemplateQuestion& question) {
    std::string text = ToUtf8(question.label);
    if (question.defaultValue) text += " (default " + Quoted(*question.defaultValue) + ")";
    return text;
}

std::string DescribeQuestions(const std::vector<TemplateQuestion>& questions) {
    std::string text;
    for (std::size_t i = 0; i < questions.size(); ++i) text += (i == 0 ? "" : ", ") + DescribeQuestion(questions[i]);
    return text;
}

bool AnswerInName(AnswerPlan& plan, const TemplateQuestion& question, std::u16string& answer) {
    const auto given = FindLabel(plan.given, question.label, [](const auto& pair) { return pair.first; });
    if (given != plan.given.end()) {
        answer = given->second;
        return true;
    }
    if (plan.interactive) {
        std::optional<std::u16string> reply = Prompt(question.label, question.defaultValue.value_or(u""));
        if (!reply) {
            plan.unanswered = question.label;
            return false;
        }
        plan.given.emplace_back(question.label, *reply);
        answer = std::move(*reply);
        return true;
    }
    if (question.defaultValue) {
        // The text then says what the name says, even where it offers no default.
        plan.given.emplace_back(question.label, *question.defaultValue);
        answer = *question.defaultValue;
        return true;
    }
    // A name cannot keep "%?Label%" as a text can: it shows what the listing shows.
    if (FindLabel(plan.namedByLabel, question.label, [](const std::u16string& l) { return l; }) ==
        plan.namedByLabel.end()) {
        plan.namedByLabel.push_back(question.label);
    }
    answer = question.label;
    return true;
}

AnswersInUse::AnswersInUse(AnswerPlan& plan) { activePlan = &plan; }
AnswersInUse::~AnswersInUse() { activePlan = nullptr; }

int SC_CALL OnRequest(int, int requestType, HostWideChar*, HostWideChar* text, HostWideChar* answer, int answerSize) {
    if (activePlan == nullptr || requestType != kRequestFreeText || text == nullptr || answer == nullptr ||
        answerSize <= 0) {
        return 0;
    }
    AnswerPlan& plan = *activePlan;
    const std::u16string label(reinterpret_cast<const char16_t*>(text));
    const std::u16string prefilled(reinterpret_cast<const char16_t*>(answer));
    std::optional<std::u16string> reply;
    const auto given = FindLabel(plan.given, label, [](const auto& pair) { return pair.first; });
    if (given != plan.given.end()) {
        reply = given->second;
    } else if (plan.interactive) {
        reply = Prompt(label, prefilled);
        if (!reply) {
            plan.unanswered = label;
            return 0;
        }
        // A preview reads the template twice; the user answers once.
        plan.given.emplace_back(label, *reply);
    } else {
        const TemplateQuestion* known = Known(plan, label);
        if (!prefilled.empty() || (known != nullptr && known->defaultValue)) {
            reply = prefilled;
        } else {
            // Written back as it stands: an answer is never read again.
            reply = u"%?" + label + u"%";
            plan.leftAsWritten.push_back(label);
        }
    }
    const std::size_t count = std::min(reply->size(), static_cast<std::size_t>(answerSize) - 1);
    std::copy_n(reply->begin(), count, reinterpret_cast<char16_t*>(answer));
    answer[count] = 0;
    return 1;
}

}  // namespace seedcraft
