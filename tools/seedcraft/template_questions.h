// The answers the tool gives when the plug-in asks a template's questions
// ("%?Label%", "%?Label=default%").
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "abi/callbacks.h"
#include "variables/questions.h"

namespace seedcraft {

using TemplateQuestion = Question;

// "Client", "Days (default '30')".
std::string DescribeQuestion(const TemplateQuestion& question);

// How the tool answers while a file is made: the --set answers first; then,
// on a terminal, the user; otherwise the default, or the question written
// back as it stands (then listed in `leftAsWritten`).
struct AnswerPlan {
    std::vector<std::pair<std::u16string, std::u16string>> given;
    bool interactive = false;
    // The questions of the template's text, which tell a default the box
    // shows empty from no default; asked for only when that matters
    // (reading the template changes the time of last access the new file may
    // take over).
    std::function<std::vector<TemplateQuestion>()> textQuestions;
    std::optional<std::vector<TemplateQuestion>> known;
    std::vector<std::u16string> leftAsWritten;
    // The question whose input ended before it was answered: the copy stops.
    std::optional<std::u16string> unanswered;
    // Questions of the new file's name nobody answered: the name shows
    // their labels, as the listing does.
    std::vector<std::u16string> namedByLabel;
};

// The answer to a question in a new file's name, from the same plan as the
// text's (so a label is asked once per run); false when the input ended
// before it was answered (then named in `unanswered`).
bool AnswerInName(AnswerPlan& plan, const TemplateQuestion& question, std::u16string& answer);

// "Client, Days (default '30')".
std::string DescribeQuestions(const std::vector<TemplateQuestion>& questions);

// The plan the input box below answers from, while one lives.
class AnswersInUse {
public:
    explicit AnswersInUse(AnswerPlan& plan);
    AnswersInUse(const AnswersInUse&) = delete;
    AnswersInUse& operator=(const AnswersInUse&) = delete;
    ~AnswersInUse();
};

// The input box the tool gives the plug-in; the text it is shown is the label.
int SC_CALL OnRequest(int pluginNumber, int requestType, abi::HostWideChar* title, abi::HostWideChar* text,
                      abi::HostWideChar* answer, int answerSize);

}  // namespace seedcraft
