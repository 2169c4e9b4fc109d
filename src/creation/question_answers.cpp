#include "creation/question_answers.h"

#include <mutex>
#include <optional>

namespace seedcraft {

namespace {

// The answers of the operation in progress, by label. Held under the lock
// only to look up or store; never while the user is asked.
struct OperationBook {
    std::mutex lock;
    int depth = 0;
    // Counts outermost brackets, so that a copy never reads or fills the book
    // of a later operation than its own.
    unsigned long long operation = 0;
    std::vector<std::pair<std::u16string, std::u16string>> answers;
};

OperationBook& Book() {
    static OperationBook book;
    return book;
}

std::optional<std::u16string> Find(const std::vector<std::pair<std::u16string, std::u16string>>& answers,
                                   const std::u16string& label) {
    for (const auto& [known, answer] : answers) {
        if (SameLabel(known, label)) return answer;
    }
    return std::nullopt;
}

}  // namespace

void BeginHostOperation() {
    OperationBook& book = Book();
    const std::lock_guard<std::mutex> hold(book.lock);
    if (book.depth++ == 0) ++book.operation;
}

void EndHostOperation() {
    OperationBook& book = Book();
    const std::lock_guard<std::mutex> hold(book.lock);
    // An end without its start (a host that loaded the plug-in mid-operation) is ignored.
    if (book.depth == 0) return;
    if (--book.depth == 0) book.answers.clear();
}

CopyAnswers::CopyAnswers(AskUser ask, std::u16string targetPath)
    : ask_(std::move(ask)), targetPath_(std::move(targetPath)) {
    OperationBook& book = Book();
    const std::lock_guard<std::mutex> hold(book.lock);
    if (book.depth > 0) operation_ = book.operation;
}

QuestionResolver CopyAnswers::Resolver() {
    if (!ask_) return AnswerWithDefaults;
    return [this](const Question& question, std::u16string& answer) { return Answer(question, answer); };
}

bool CopyAnswers::AskFirst(const std::vector<Question>& questions) {
    if (!ask_) return true;
    for (const Question& question : questions) {
        std::u16string answer;
        if (!Answer(question, answer)) return false;
    }
    return true;
}

bool CopyAnswers::Answer(const Question& question, std::u16string& answer) {
    if (cancelled_) return false;
    if (std::optional<std::u16string> known = Find(own_, question.label)) {
        answer = std::move(*known);
        return true;
    }
    if (operation_) {
        OperationBook& book = Book();
        const std::lock_guard<std::mutex> hold(book.lock);
        if (book.depth == 0 || book.operation != *operation_) {
            operation_.reset();
        } else if (std::optional<std::u16string> known = Find(book.answers, question.label)) {
            own_.emplace_back(question.label, *known);
            answer = std::move(*known);
            return true;
        }
    }
    answer = question.defaultValue.value_or(std::u16string());
    if (ask_(question, targetPath_, answer) == AskOutcome::Cancelled) {
        cancelled_ = true;
        return false;
    }
    own_.emplace_back(question.label, answer);
    if (operation_) {
        OperationBook& book = Book();
        const std::lock_guard<std::mutex> hold(book.lock);
        // Unless the operation ended meanwhile: then this copy keeps its answers to itself.
        if (book.depth > 0 && book.operation == *operation_ && !Find(book.answers, question.label)) {
            book.answers.emplace_back(question.label, answer);
        }
    }
    return true;
}

}  // namespace seedcraft
