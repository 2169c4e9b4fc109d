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

// How the tool answers while a file is made: the answers given (--set, then
// --answers) first; then, on a terminal, the user; otherwise the default.
// A question that has none is missing, which stops the run before anything
// is made, unless `keepUnanswered` leaves it as written.
struct AnswerPlan {
    std::vector<std::pair<std::u16string, std::u16string>> given;
    bool interactive = false;
    bool keepUnanswered = false;
    // The questions of the template's text, which tell a default the box
    // shows empty from no default; asked for only when that matters
    // (reading the template changes the time of last access the new file may
    // take over).
    std::function<std::vector<TemplateQuestion>()> textQuestions;
    std::optional<std::vector<TemplateQuestion>> known;
    // With keepUnanswered: questions of the text written back as they
    // stand, and those of a new name that show their labels.
    std::vector<std::u16string> leftAsWritten;
    std::vector<std::u16string> namedByLabel;
    // Questions with no answer and nobody to ask: the run stops.
    std::vector<std::u16string> missing;
    // The question whose input ended before it was answered: the run stops.
    std::optional<std::u16string> unanswered;
    // Ctrl+C at a prompt: the run stops.
    bool interrupted = false;
    // The notes on questions left as written are given once, at the end.
    mutable bool notesGiven = false;
    // Every label asked in this run, answered or not, for the check of the
    // answers given.
    std::vector<std::u16string> asked;

    // Whether a question stopped the run.
    bool stopped() const { return interrupted || unanswered || !missing.empty(); }
};

// Adds `label` to `labels` unless a label of the same question is there.
void AddLabel(std::vector<std::u16string>& labels, std::u16string_view label);
// The same for the label of each of `questions`.
void AddLabels(std::vector<std::u16string>& labels, const std::vector<Question>& questions);

// The answer to a question in a new file's name (`fileName`, as listed),
// from the same plan as the text's (so a label is asked once per run);
// false when the run is to stop (see AnswerPlan::stopped).
bool AnswerInName(AnswerPlan& plan, const TemplateQuestion& question, const std::u16string& fileName,
                  std::u16string& answer);

// Puts the questions of a file's text to the user on the terminal now, ahead
// of the copy, so that the copy finds them answered; false when the run is
// to stop. Without a terminal nothing is asked, and a question with no
// default and no answer is missing (unless kept as written).
bool AnswerAhead(AnswerPlan& plan, const std::vector<TemplateQuestion>& questions, const std::u16string& fileName);

// "Client, Days (default '30')".
std::string DescribeQuestions(const std::vector<TemplateQuestion>& questions);

// The plan the input box below answers from, while one lives.
class AnswersInUse {
public:
    explicit AnswersInUse(AnswerPlan& plan);
    AnswersInUse(const AnswersInUse&) = delete;
    AnswersInUse& operator=(const AnswersInUse&) = delete;
    ~AnswersInUse();

    // The plan in use; null while none is.
    static const AnswerPlan* Active();
};

// The input box the tool gives the plug-in: its title is the file the
// question is for, its text the label.
int SC_CALL OnRequest(int pluginNumber, int requestType, abi::HostWideChar* title, abi::HostWideChar* text,
                      abi::HostWideChar* answer, int answerSize);

}  // namespace seedcraft
