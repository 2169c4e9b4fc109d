// Values a template asks for when a file is made from it: "%?Label%", or
// "%?Label=default%" with a value offered in advance; "%@Label%" and
// "%@Label=default%" mean the same, and a file name can hold them on every
// system (no Windows name can hold a "?").
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seedcraft {

struct Question {
    std::u16string label;
    std::optional<std::u16string> defaultValue;
    // The sign that opened it, "?" or "@": what a question left unanswered
    // is written back with.
    char16_t mark = u'?';
};

// Gives the answer to insert; false leaves the question as written. Both
// engines treat an empty one as AnswerWithDefaults.
using QuestionResolver = std::function<bool(const Question& question, std::u16string& answer)>;

// Whether `unit`, right after a "%", opens a question.
template <typename Unit>
constexpr bool IsQuestionMark(Unit unit) {
    return unit == Unit('?') || unit == Unit('@');
}

// The most UTF-16 units between the two "%" of a question. A longer one is
// read as an ordinary "%" reference, so the engine over byte streams needs
// only a bounded lookahead to tell a question from one.
inline constexpr std::size_t kLongestQuestion = 512;

// The question written as `inner`, the text strictly between the two "%":
// a question mark, a label of at least one unit up to the first "=", and after that
// "=" the default, which may be empty and may hold further "=". Nothing when
// `inner` is not a question.
std::optional<Question> ParseQuestion(std::u16string_view inner);

// Whether `bytes` hold a "%" with a question's sign right after it: "%?" in
// UTF-8, and in either UTF-16 byte order a zero byte between ("%" 00 "?").
// A text without one asks nothing. Read in pieces, each piece after the
// first starts with the last kQuestionSignOverlap bytes of the one before,
// so that a sign cut from its "%" is still seen.
bool HoldsQuestionSign(std::string_view bytes);
inline constexpr std::size_t kQuestionSignOverlap = 2;

// How an engine hands a question to its resolver: with the default as it is
// offered, its dates and variables expanded once (an answer, default or
// typed, is never expanded again); or as written, for a list of what a
// template asks.
enum class OfferedDefaults { Expanded, AsWritten };

// Whether a default holds anything that expanding could change.
bool DefaultHasVariables(std::u16string_view defaultValue);

// Adds `question` to `questions` unless one of the same label is there.
void AddQuestionOnce(std::vector<Question>& questions, const Question& question);

// The default where there is one; without one the question stays as written.
bool AnswerWithDefaults(const Question& question, std::u16string& answer);

// What a name shows for a question before anyone is asked: its default, or
// its label where it has none.
bool AnswerWithDefaultsOrLabels(const Question& question, std::u16string& answer);

// The distinct questions of `text`, in the order they first appear, each
// with the first default written for its label.
std::vector<Question> FindQuestions(std::u16string_view text);

// Whether two labels are one question: the ASCII letters compared without
// regard to case, as variable names are.
bool SameLabel(std::u16string_view a, std::u16string_view b);

// The questions of `first` (the name's, asked first), then those of `later`
// whose labels were not asked yet: what one copy asks, in order.
std::vector<Question> JoinQuestions(std::vector<Question> first, const std::vector<Question>& later);

}  // namespace seedcraft
