#include "variables/expand_stream.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/surrogates.h"
#include "platform/common/byte_scan.h"
#include "variables/date_form.h"
#include "variables/tokens.h"

namespace seedcraft {

namespace {

using platform::IsHighSurrogate;
using platform::IsLowSurrogate;

// Literal runs this long skip the output buffer: a template with few
// variables then goes out much as it came in.
constexpr std::size_t kDirectWrite = 65536;
constexpr std::size_t kKnownNames = 16;
// Bytes after a "%?" or "%@" that always decide whether a question closes within
// kLongestQuestion units: a UTF-16 unit takes at most three bytes, and the
// last character of a piece may be cut.
constexpr std::size_t kQuestionLookahead = 3 * kLongestQuestion + 4;

// UTF-16 units of well-formed UTF-8: one per lead byte, two for a four-byte one.
std::size_t Utf16Units(std::string_view bytes) {
    std::size_t units = 0;
    for (const char c : bytes) {
        const unsigned byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0u) != 0x80u) units += byte >= 0xF0u ? 2 : 1;
    }
    return units;
}

bool AllAscii(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

bool AllAscii(std::string_view bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::size_t LongestVariableNameBytes(const EnvironmentMap& environment) {
    std::size_t longest = 0;
    for (const auto& [name, value] : environment) longest = std::max(longest, platform::WideToUtf8Length(name));
    return longest;
}

StreamingExpander::StreamingExpander(const Moment& moment, std::u16string_view parentFolderName,
                                     VariableResolver resolver, std::size_t longestName, PercentAhead percentAhead,
                                     Sink sink, std::size_t outputBuffer, QuestionResolver questions)
    : moment_(moment),
      parentFolderName_(Prepare(std::u16string(parentFolderName))),
      hasParentFolderName_(!parentFolderName.empty()),
      resolver_(std::move(resolver)),
      questions_(std::move(questions)),
      longestName_(longestName),
      // Held bytes start with the "$" or "%" to decide on; behind them the
      // longest word or date form after a "$", or the longest name and one
      // byte more (which closes it or makes it too long), or a question's,
      // always decide.
      lookahead_(std::max({kLongestDollarWord, kLongestDateFormBytes, longestName + 1, kQuestionLookahead})),
      percentAhead_(std::move(percentAhead)),
      sink_(std::move(sink)),
      tokens_(kDollarTokenCount),
      outSize_(std::max(outputBuffer, kSmallestOutputBuffer)),
      directWrite_(std::min(kDirectWrite, outSize_)),
      out_(std::make_unique_for_overwrite<char[]>(outSize_)) {
    held_.reserve(2 * lookahead_);
    names_.reserve(kKnownNames);
}

StreamingExpander::Insertion StreamingExpander::Prepare(std::u16string value) {
    Insertion insertion;
    if (!value.empty() && (IsLowSurrogate(value.front()) || IsHighSurrogate(value.back()))) {
        insertion.asBytes = false;
        insertion.text = std::move(value);
    } else {
        insertion.bytes = platform::WideToUtf8(value);
    }
    return insertion;
}

bool StreamingExpander::Feed(std::string_view bytes) {
    if (failed_) return false;
    std::size_t from = 0;
    if (!held_.empty()) {
        // Enough of the new piece goes behind the held bytes to decide what
        // they start; the scan then goes on in the piece itself.
        const std::size_t held = held_.size();
        from = std::min(bytes.size(), lookahead_);
        held_.append(bytes.data(), from);
        const std::size_t used = Scan(held_.data(), held_.size(), fed_ - held, false);
        if (used < held) {
            // Only a piece shorter than the lookahead leaves it undecided.
            held_.erase(0, used);
            held_.append(bytes.data() + from, bytes.size() - from);
            fed_ += bytes.size();
            return !failed_;
        }
        from = used - held;
        held_.clear();
    }
    const std::size_t used = Scan(bytes.data() + from, bytes.size() - from, fed_ + from, false);
    held_.assign(bytes.data() + from + used, bytes.size() - from - used);
    fed_ += bytes.size();
    return !failed_;
}

bool StreamingExpander::Finish() {
    if (!held_.empty()) {
        Scan(held_.data(), held_.size(), fed_ - held_.size(), true);
        held_.clear();
    }
    EmitHeldSurrogate();
    Flush();
    return !failed_;
}

// Scans `data`, which starts at byte `offset` of the text, and returns how
// much of it was done with. Less than all only when not `final` and a "$" or
// a "%" near the end needs bytes that have not come yet.
std::size_t StreamingExpander::Scan(const char* data, std::size_t size, std::uint64_t offset, bool final) {
    std::size_t i = 0;
    if (mode_ == Mode::InLongName) {
        const void* close = std::memchr(data, '%', size);
        if (close == nullptr) {
            EmitBytes(data, size);
            return size;
        }
        i = static_cast<std::size_t>(static_cast<const char*>(close) - data) + 1;
        EmitBytes(data, i);
        mode_ = Mode::Text;
    }
    while (i < size) {
        const std::size_t sign = byte_scan::NextSign(data, i, size);
        EmitBytes(data + i, sign - i);
        i = sign;
        if (i == size) break;

        if (data[i] == '$') {
            const std::string_view rest(data + i + 1, size - i - 1);
            if (!final && rest.size() < kLongestDollarWord) return i;
            const DollarWord word = ReadDollarWord(rest);
            std::size_t taken = word.length;
            switch (word.kind) {
                case DollarWordKind::ParentFolderName:
                    if (hasParentFolderName_) {
                        Emit(parentFolderName_);
                    } else {
                        EmitBytes(data + i, 1 + taken);
                    }
                    break;
                case DollarWordKind::Token:
                    Emit(TokenValue(static_cast<std::size_t>(word.token - kDollarTokens)));
                    break;
                case DollarWordKind::DateFormOpener: {
                    // A form ends at its first "]", within a bound.
                    const std::string_view bounded = rest.substr(0, kLongestDateFormBytes);
                    const std::size_t close = bounded.find(']');
                    if (close == std::string_view::npos && !final && bounded.size() < kLongestDateFormBytes) return i;
                    taken = close == std::string_view::npos ? 0 : DateForm(rest.substr(0, close + 1));
                    if (taken == 0) EmitBytes(data + i, 1);
                    break;
                }
                case DollarWordKind::None:
                    EmitBytes(data + i, 1);
                    break;
            }
            i += 1 + taken;
            continue;
        }

        // "%": a reference needs a closing "%" and a name of at least one byte.
        const void* found = std::memchr(data + i + 1, '%', size - i - 1);
        if (found != nullptr) {
            const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(found) - data);
            if (close == i + 1) {
                EmitBytes(data + i, 1);
                ++i;
                continue;
            }
            const std::size_t length = close - i - 1;
            if (AnswerQuestion(std::string_view(data + i + 1, length))) {
                i = close + 1;
                continue;
            }
            const KnownName* known = length <= longestName_ ? &Resolve(std::string_view(data + i + 1, length)) : nullptr;
            if (known != nullptr && known->resolved) {
                Emit(known->value);
            } else {
                EmitBytes(data + i, close - i + 1);
            }
            i = close + 1;
            continue;
        }
        const std::size_t rest = size - i - 1;
        if (!final && rest <= longestName_) return i;
        if (!final && IsQuestionMark(data[i + 1]) && rest < kQuestionLookahead) return i;
        // The name is already too long for any variable. If it closes further
        // on it stays as written up to its closing "%"; if nothing closes it,
        // this "%" is a plain character and what follows is scanned as text.
        if (!final && percentAhead_ && percentAhead_(offset + size)) {
            EmitBytes(data + i, size - i);
            mode_ = Mode::InLongName;
            return size;
        }
        EmitBytes(data + i, 1);
        ++i;
    }
    return size;
}

const StreamingExpander::KnownName& StreamingExpander::Resolve(std::string_view name) {
    for (const KnownName& known : names_) {
        if (known.name == name) return known;
    }
    KnownName& known = names_.size() < kKnownNames ? names_.emplace_back() : names_[nextName_++ % kKnownNames];
    known.name.assign(name);
    const std::u16string wide =
        AllAscii(name) ? std::u16string(name.begin(), name.end()) : platform::Utf8ToWideLenient(name);
    std::u16string value;
    known.resolved = resolver_ && resolver_(wide, value);
    known.value = known.resolved ? Prepare(std::move(value)) : Insertion{};
    return known;
}

bool StreamingExpander::AnswerQuestion(std::string_view inner) {
    if (inner.size() < 2 || !IsQuestionMark(inner[0]) || Utf16Units(inner) > kLongestQuestion) return false;
    const std::optional<Question> question = ParseQuestion(platform::Utf8ToWideLenient(inner));
    if (!question) return false;
    std::u16string answer;
    const bool answered = questions_ ? questions_(*question, answer) : AnswerWithDefaults(*question, answer);
    if (answered) {
        Emit(Prepare(std::move(answer)));
    } else {
        // As written, "%" to "%".
        EmitBytes(inner.data() - 1, inner.size() + 2);
    }
    return true;
}

// The whole-text engine's reading of the date form `form` ("[" to the first
// "]"): its bytes, or 0 when it is none.
std::size_t StreamingExpander::DateForm(std::string_view form) {
    const std::u16string text = platform::Utf8ToWideLenient(form);
    formOutput_.clear();
    if (AppendDateForm(formOutput_, text, moment_, false) != text.size()) return 0;
    EmitValue(formOutput_);
    return form.size();
}

// The one moment the text shows, formatted once.
const StreamingExpander::Insertion& StreamingExpander::TokenValue(std::size_t index) {
    std::optional<Insertion>& value = tokens_[index];
    if (!value) {
        const DollarToken& token = kDollarTokens[index];
        if (token.shows == TokenShows::Number) {
            char digits[kTokenDigits];
            value = Insertion{true, std::string(digits, FormatTokenNumber(token, moment_.localTime, digits)), {}};
        } else {
            value = Prepare(platform::FormatDateName(moment_.localTime, token.name));
        }
    }
    return *value;
}

void StreamingExpander::EmitAnyBytes(const char* data, std::size_t size) {
    if (size == 0) return;
    EmitHeldSurrogate();
    if (size >= directWrite_) {
        Flush();
        if (!failed_ && !sink_(std::string_view(data, size))) failed_ = true;
        return;
    }
    std::memcpy(Room(size), data, size);
    used_ += size;
}

void StreamingExpander::EmitValue(std::u16string_view value) {
    if (value.empty()) return;
    if (heldSurrogate_ != 0) {
        if (IsLowSurrogate(value.front())) {
            const char16_t pair[2] = {heldSurrogate_, value.front()};
            heldSurrogate_ = 0;
            EncodeValue(std::u16string_view(pair, 2));
            value.remove_prefix(1);
        } else {
            EmitHeldSurrogate();
        }
    }
    if (!value.empty() && IsHighSurrogate(value.back())) {
        heldSurrogate_ = value.back();
        value.remove_suffix(1);
    }
    EncodeValue(value);
}

void StreamingExpander::EncodeValue(std::u16string_view value) {
    // In pieces that fit the buffer, never splitting a surrogate pair.
    while (!value.empty()) {
        std::size_t take = std::min(value.size(), outSize_ / 4);
        if (take < value.size() && IsHighSurrogate(value[take - 1])) --take;
        const std::u16string_view piece = value.substr(0, take);
        value.remove_prefix(take);
        if (AllAscii(piece)) {
            char* to = Room(piece.size());
            for (const char16_t c : piece) *to++ = static_cast<char>(c);
            used_ += piece.size();
        } else {
            const std::size_t length = platform::WideToUtf8Length(piece);
            platform::WideToUtf8Into(piece, Room(length), length);
            used_ += length;
        }
    }
}

void StreamingExpander::EmitHeldSurrogate() {
    if (heldSurrogate_ == 0) return;
    // Alone, it encodes as the converter encodes any lone surrogate.
    const char16_t alone = heldSurrogate_;
    heldSurrogate_ = 0;
    EncodeValue(std::u16string_view(&alone, 1));
}

char* StreamingExpander::Room(std::size_t size) {
    if (outSize_ - used_ < size) Flush();
    return out_.get() + used_;
}

void StreamingExpander::Flush() {
    if (used_ == 0) return;
    if (!failed_ && !sink_(std::string_view(out_.get(), used_))) failed_ = true;
    used_ = 0;
}

}  // namespace seedcraft
