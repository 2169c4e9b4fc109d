#include "template_questions.h"

#include <algorithm>

#include "console.h"
#include "platform/ascii_case.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "progress_bar.h"

namespace seedcraft {

using namespace abi;

namespace {

// The callback has no parameter that could carry a plan, hence this pointer. It does not own the
// plan. Only one AnswersInUse may live at a time, as its destructor sets null and does not bring
// back an earlier plan.
AnswerPlan* activePlan = nullptr;

template <typename List, typename Label>
auto FindLabel(List& list, std::u16string_view label, Label labelOf) {
    return std::find_if(list.begin(), list.end(),
                        [&](const auto& item) { return platform::EqualsAsciiNoCase(labelOf(item), label); });
}

const std::u16string* Given(const AnswerPlan& plan, std::u16string_view label) {
    const auto given = FindLabel(plan.given, label, [](const auto& pair) { return pair.first; });
    return given == plan.given.end() ? nullptr : &given->second;
}

const TemplateQuestion* Known(AnswerPlan& plan, std::u16string_view label) {
    if (!plan.known) plan.known = plan.textQuestions ? plan.textQuestions() : std::vector<TemplateQuestion>();
    const auto found = FindLabel(*plan.known, label, [](const TemplateQuestion& q) { return q.label; });
    return found == plan.known->end() ? nullptr : &*found;
}

// The user's answer on the terminal; an empty line keeps the default.
// Nothing when the input ended or Ctrl+C was pressed, as the plan records.
std::optional<std::u16string> Prompt(AnswerPlan& plan, std::u16string_view label, const std::u16string& fileName,
                                     const std::u16string& prefilled) {
    std::string prompt = ToUtf8(label) + " for " + Quoted(fileName);
    if (!prefilled.empty()) prompt += " [" + ToUtf8(prefilled) + "]";
    EndProgressLine();
    Err(prompt + ": ");
    platform::InputLine line = platform::ReadInputLine();
    if (line.end == platform::InputEnd::Line) {
        std::u16string answer = line.text.empty() ? prefilled : std::move(line.text);
        plan.given.emplace_back(label, answer);
        return answer;
    }
    // What follows starts on a line of its own, not after the prompt.
    Err(std::string_view("\n"));
    if (line.end == platform::InputEnd::Interrupted) {
        plan.interrupted = true;
    } else {
        plan.unanswered = std::u16string(label);
    }
    return std::nullopt;
}

// Where nobody can be asked: the labels of the text without a default and
// without an answer, so that one message names them all.
void NoteMissingOfText(AnswerPlan& plan) {
    Known(plan, u"");
    for (const TemplateQuestion& question : *plan.known) {
        AddLabel(plan.asked, question.label);
        if (!question.defaultValue && Given(plan, question.label) == nullptr) AddLabel(plan.missing, question.label);
    }
}

}  // namespace

void AddLabel(std::vector<std::u16string>& labels, std::u16string_view label) {
    if (FindLabel(labels, label, [](const std::u16string& l) { return l; }) == labels.end()) labels.emplace_back(label);
}

void AddLabels(std::vector<std::u16string>& labels, const std::vector<Question>& questions) {
    for (const Question& question : questions) AddLabel(labels, question.label);
}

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

bool AnswerInName(AnswerPlan& plan, const TemplateQuestion& question, const std::u16string& fileName,
                  std::u16string& answer) {
    AddLabel(plan.asked, question.label);
    if (const std::u16string* given = Given(plan, question.label)) {
        answer = *given;
        return true;
    }
    if (plan.interactive) {
        std::optional<std::u16string> reply = Prompt(plan, question.label, fileName, question.defaultValue.value_or(u""));
        if (!reply) return false;
        answer = std::move(*reply);
        return true;
    }
    if (question.defaultValue) {
        // The text then says what the name says, even where it offers no default.
        plan.given.emplace_back(question.label, *question.defaultValue);
        answer = *question.defaultValue;
        return true;
    }
    // A name cannot keep "%?Label%" as a text can: it shows what the listing
    // shows. Planning goes on without an answer, to name every one missing.
    AddLabel(plan.keepUnanswered ? plan.namedByLabel : plan.missing, question.label);
    answer = question.label;
    return true;
}

bool AnswerAhead(AnswerPlan& plan, const std::vector<TemplateQuestion>& questions, const std::u16string& fileName) {
    for (const TemplateQuestion& question : questions) {
        AddLabel(plan.asked, question.label);
        if (Given(plan, question.label) != nullptr) continue;
        if (plan.interactive) {
            if (!Prompt(plan, question.label, fileName, question.defaultValue.value_or(u""))) return false;
        } else if (!question.defaultValue && !plan.keepUnanswered) {
            AddLabel(plan.missing, question.label);
        }
    }
    return true;
}

AnswersInUse::AnswersInUse(AnswerPlan& plan) { activePlan = &plan; }
AnswersInUse::~AnswersInUse() { activePlan = nullptr; }
const AnswerPlan* AnswersInUse::Active() { return activePlan; }

int SC_CALL OnRequest(int, int requestType, HostWideChar* title, HostWideChar* text, HostWideChar* answer,
                      int answerSize) {
    if (activePlan == nullptr || requestType != kRequestFreeText || text == nullptr || answer == nullptr ||
        answerSize <= 0) {
        return 0;
    }
    AnswerPlan& plan = *activePlan;
    if (plan.stopped()) return 0;
    const std::u16string label(reinterpret_cast<const char16_t*>(text));
    const std::u16string fileName = title != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(title)) : u"";
    const std::u16string prefilled(reinterpret_cast<const char16_t*>(answer));
    AddLabel(plan.asked, label);
    std::optional<std::u16string> reply;
    if (const std::u16string* given = Given(plan, label)) {
        reply = *given;
    } else if (plan.interactive) {
        // Recorded in the plan: a preview reads the template twice, the user answers once.
        reply = Prompt(plan, label, fileName, prefilled);
        if (!reply) return 0;
    } else {
        const TemplateQuestion* known = Known(plan, label);
        if (!prefilled.empty() || (known != nullptr && known->defaultValue)) {
            reply = prefilled;
        } else if (plan.keepUnanswered) {
            // Written back as it stands, with its own sign (a name on Windows
            // cannot hold a "?"): an answer is never read again.
            reply = u"%" + std::u16string(1, known != nullptr ? known->mark : u'?') + label + u"%";
            AddLabel(plan.leftAsWritten, label);
        } else {
            // Cancelled before anything is made; the message names them all.
            AddLabel(plan.missing, label);
            NoteMissingOfText(plan);
            return 0;
        }
    }
    const std::size_t count = std::min(reply->size(), static_cast<std::size_t>(answerSize) - 1);
    std::copy_n(reply->begin(), count, reinterpret_cast<char16_t*>(answer));
    answer[count] = 0;
    return 1;
}

}  // namespace seedcraft
