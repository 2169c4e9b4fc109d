// The answers to a template's questions while files are made from it: each
// label is asked once per host operation (between the host's start and end
// brackets), or once per copy where the host sends no brackets.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "variables/questions.h"

namespace seedcraft {

enum class AskOutcome { Answered, Cancelled };

// Puts `question` to the user for the file at `targetPath`. `answer` holds the
// default going in (empty without one) and the user's text coming out.
using AskUser = std::function<AskOutcome(const Question& question, const std::u16string& targetPath,
                                         std::u16string& answer)>;

// Asks the user whether the file at `path`, which the host did not ask
// about, may be replaced; true to replace it.
using ConfirmReplace = std::function<bool(const std::u16string& path)>;

// The host's brackets around an operation. They may nest, and may come on
// another thread than the copies inside them; answers last until the
// outermost one ends.
void BeginHostOperation();
void EndHostOperation();

// The answers of one copy. Without `ask` nobody is asked: a question takes
// its default or stays as written.
class CopyAnswers {
public:
    CopyAnswers(AskUser ask, std::u16string targetPath);
    CopyAnswers(const CopyAnswers&) = delete;
    CopyAnswers& operator=(const CopyAnswers&) = delete;

    // For the expansion engine; asks a label the operation has not answered yet.
    QuestionResolver Resolver();
    // Whether there is anybody to ask.
    bool asksUser() const { return static_cast<bool>(ask_); }
    // Puts `questions` to the user at once, in order, so that every answer is
    // in before anything is made; false when the user cancelled one.
    bool AskFirst(const std::vector<Question>& questions);
    // The user cancelled a question: the copy is to stop, nothing made.
    bool cancelled() const { return cancelled_; }

private:
    bool Answer(const Question& question, std::u16string& answer);

    AskUser ask_;
    std::u16string targetPath_;
    // The operation whose book the answers go to; none: they stay with this copy.
    std::optional<unsigned long long> operation_;
    std::vector<std::pair<std::u16string, std::u16string>> own_;
    bool cancelled_ = false;
};

}  // namespace seedcraft
