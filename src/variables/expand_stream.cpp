#include "variables/expand_stream.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/surrogates.h"
#include "platform/common/byte_scan.h"
#include "variables/date_form.h"
#include "variables/expand.h"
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
std::size_t Utf16Units(std::u16string_view units) { return units.size(); }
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

// Text of the engines' own encoding as the UTF-16 the rules are written for.
std::u16string Wide(std::u16string_view units) { return std::u16string(units); }
std::u16string Wide(std::string_view bytes) {
    return AllAscii(bytes) ? std::u16string(bytes.begin(), bytes.end()) : platform::Utf8ToWideLenient(bytes);
}

template <typename Unit>
bool IsSignUnit(Unit unit) {
    return (static_cast<std::make_unsigned_t<Unit>>(unit) | 1u) == 0x25u;
}
const char* FindPercent(const char* data, std::size_t size) { return byte_scan::FindByte(data, size, '%'); }
const char16_t* FindPercent(const char16_t* data, std::size_t size) {
    const std::size_t at = byte_scan::Find16(data, 0, size, u'%');
    return at == size ? nullptr : data + at;
}

// How far ahead of a "%?" a question is always decided: a UTF-16 unit takes
// at most three bytes, and the last character of a piece may be cut.
template <typename Unit>
constexpr std::size_t QuestionLookahead() {
    return sizeof(Unit) == 1 ? kQuestionLookahead : kLongestQuestion + 2;
}
template <typename Unit>
constexpr std::size_t LongestDateFormUnits() {
    return sizeof(Unit) == 1 ? kLongestDateFormBytes : kLongestDateForm;
}

}  // namespace

template <typename Unit>
BasicStreamingExpander<Unit>::BasicStreamingExpander(const Moment& moment, std::u16string_view parentFolderName,
                                                     VariableResolver resolver, std::size_t longestName,
                                                     PercentAhead percentAhead, Sink sink, std::size_t outputBuffer,
                                                     QuestionResolver questions, OfferedDefaults defaults)
    : moment_(moment),
      parentFolderName_(Prepare(std::u16string(parentFolderName))),
      parentFolderText_(parentFolderName),
      resolver_(std::move(resolver)),
      questions_(std::move(questions)),
      defaults_(defaults),
      longestName_(longestName),
      // Held bytes start with the "$" or "%" to decide on; behind them the
      // longest word or date form after a "$", or the longest name and one
      // byte more (which closes it or makes it too long), or a question's,
      // always decide.
      lookahead_(std::max({kLongestDollarWord, LongestDateFormUnits<Unit>(), longestName + 1, QuestionLookahead<Unit>()})),
      percentAhead_(std::move(percentAhead)),
      sink_(std::move(sink)),
      outSize_(std::max(outputBuffer, kSmallestOutputBuffer)),
      directWrite_(std::min(kDirectWrite, outSize_)),
      out_(std::make_unique_for_overwrite<Unit[]>(outSize_)) {
    held_.reserve(2 * lookahead_);
    names_.reserve(kKnownNames);
    if (!parentFolderText_.empty()) ready_.parent = parentFolderName_.block;
    ready_.longestName = longestName_;
}

template <typename Unit>
typename BasicStreamingExpander<Unit>::Insertion BasicStreamingExpander<Unit>::Prepare(std::u16string value) {
    Insertion insertion;
    if constexpr (sizeof(Unit) == 2) {
        // Units next to units: halves of a pair meet as in the whole text.
        insertion.bytes = std::move(value);
    } else if (!value.empty() && (IsLowSurrogate(value.front()) || IsHighSurrogate(value.back()))) {
        insertion.asBytes = false;
        insertion.text = std::move(value);
    } else {
        insertion.bytes = platform::WideToUtf8(value);
    }
    if (insertion.asBytes) insertion.block.Set(insertion.bytes);
    return insertion;
}

template <typename Unit>
bool BasicStreamingExpander<Unit>::Feed(View bytes) {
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

template <typename Unit>
bool BasicStreamingExpander<Unit>::Finish() {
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
template <typename Unit>
std::size_t BasicStreamingExpander<Unit>::Scan(const Unit* data, std::size_t size, std::uint64_t offset, bool final) {
    std::size_t i = 0;
    if (mode_ == Mode::InLongName) {
        const Unit* close = FindPercent(data, size);
        if (close == nullptr) {
            EmitBytes(data, size);
            return size;
        }
        i = static_cast<std::size_t>(close - data) + 1;
        EmitBytes(data, i);
        mode_ = Mode::Text;
    }
    while (i < size) {
        i += ScanCommon(data + i, size - i);
        i += CopyText(data + i, size - i);
        if (i == size) break;

        if (data[i] == '$') {
            const View rest(data + i + 1, size - i - 1);
            if (!final && rest.size() < kLongestDollarWord) return i;
            const DollarWord word = ReadDollarWord(rest);
            std::size_t taken = word.length;
            switch (word.kind) {
                case DollarWordKind::ParentFolderName:
                    if (!parentFolderText_.empty()) {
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
                    const View bounded = rest.substr(0, LongestDateFormUnits<Unit>());
                    const std::size_t close = bounded.find(Unit(']'));
                    if (close == View::npos && !final && bounded.size() < LongestDateFormUnits<Unit>()) return i;
                    taken = close == View::npos ? 0 : DateForm(rest.substr(0, close + 1));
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

        // "%": a reference needs a closing "%" and a name of at least one unit.
        const Unit* found = FindPercent(data + i + 1, size - i - 1);
        if (found != nullptr) {
            const std::size_t close = static_cast<std::size_t>(found - data);
            if (close == i + 1) {
                EmitBytes(data + i, 1);
                ++i;
                continue;
            }
            const std::size_t length = close - i - 1;
            if (IsQuestionMark(data[i + 1]) && AnswerQuestion(View(data + i + 1, length))) {
                i = close + 1;
                continue;
            }
            const KnownName* known = length <= longestName_ ? &Resolve(View(data + i + 1, length)) : nullptr;
            if (known != nullptr && known->resolved) {
                if (known->value.block.ready) {
                    ready_.RememberName(View(data + i + 1, length),
                                        View(known->value.block.units, known->value.block.size));
                }
                Emit(known->value);
            } else {
                EmitBytes(data + i, close - i + 1);
            }
            i = close + 1;
            continue;
        }
        const std::size_t rest = size - i - 1;
        if (!final && rest <= longestName_) return i;
        if (!final && IsQuestionMark(data[i + 1]) && rest < QuestionLookahead<Unit>()) return i;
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


// The signs most texts are made of go through ScanCommonSigns, which stops
// where the buffer is full: then it goes out, and the loop goes on.
template <typename Unit>
std::size_t BasicStreamingExpander<Unit>::ScanCommon(const Unit* data, std::size_t size) {
    // A held half of a pair may join the next value: the general rules' to settle.
    if (heldSurrogate_ != 0) return 0;
    std::size_t done = 0;
    for (;;) {
        const CommonScan scan = ScanCommonSigns(data + done, size - done, out_.get() + used_, outSize_ - used_, ready_);
        used_ += scan.written;
        done += scan.read;
        if (!scan.full) return done;
        Flush();
    }
}

// Text up to the next sign goes into the output as it is scanned: read once,
// written once, into a buffer that stays in the cache.
template <typename Unit>
std::size_t BasicStreamingExpander<Unit>::CopyText(const Unit* data, std::size_t size) {
    // Nothing between two values: halves of a pair that they end and start still meet.
    if (size == 0 || IsSignUnit(data[0])) return 0;
    EmitHeldSurrogate();
    std::size_t done = 0;
    for (;;) {
        const std::size_t copied = byte_scan::CopyToSign(data + done, size - done, out_.get() + used_, outSize_ - used_);
        used_ += copied;
        done += copied;
        if (done == size || IsSignUnit(data[done])) return done;
        Flush();
    }
}

template <typename Unit>
const typename BasicStreamingExpander<Unit>::KnownName& BasicStreamingExpander<Unit>::Resolve(View name) {
    for (const KnownName& known : names_) {
        if (known.name == name) return known;
    }
    KnownName& known = names_.size() < kKnownNames ? names_.emplace_back() : names_[nextName_++ % kKnownNames];
    known.name.assign(name);
    const std::u16string wide = Wide(name);
    std::u16string value;
    known.resolved = resolver_ && resolver_(wide, value);
    known.value = known.resolved ? Prepare(std::move(value)) : Insertion{};
    return known;
}

template <typename Unit>
bool BasicStreamingExpander<Unit>::AnswerQuestion(View inner) {
    if (inner.size() < 2 || !IsQuestionMark(inner[0]) || Utf16Units(inner) > kLongestQuestion) return false;
    std::optional<Question> question = ParseQuestion(Wide(inner));
    if (!question) return false;
    // Offered as the whole-text engine offers it: a default is short and
    // rare, so its one expansion is that engine's.
    std::u16string answer;
    const bool answered = AskQuestion(*question, questions_, defaults_, moment_, parentFolderText_, resolver_, answer);
    if (sizeof(Unit) == 1 && answered && platform::HoldsStrayBytes(answer) && answer != question->defaultValue) {
        // Typed bytes that are not UTF-8 go into a UTF-8 text as those bytes,
        // as they go into a name: the answer is kept as typed. (A default is
        // the template's own text, UTF-8 by then.) A UTF-16 text takes the
        // answer's units, as the whole-text engine inserts them.
        if constexpr (sizeof(Unit) == 1) {
            const std::string bytes = platform::TypedTextToBytes(answer);
            EmitAnyBytes(bytes.data(), bytes.size());
        }
    } else if (answered) {
        Emit(Prepare(std::move(answer)));
    } else {
        // As written, "%" to "%".
        EmitBytes(inner.data() - 1, inner.size() + 2);
    }
    return true;
}

// The whole-text engine's reading of the date form `form` ("[" to the first
// "]"): its bytes, or 0 when it is none.
template <typename Unit>
std::size_t BasicStreamingExpander<Unit>::DateForm(View form) {
    const std::u16string text = Wide(form);
    formOutput_.clear();
    if (AppendDateForm(formOutput_, text, moment_, false) != text.size()) return 0;
    EmitValue(formOutput_);
    return form.size();
}

// The one moment the text shows, formatted once.
template <typename Unit>
const typename BasicStreamingExpander<Unit>::Insertion& BasicStreamingExpander<Unit>::TokenValue(std::size_t index) {
    std::optional<Insertion>& value = tokens_[index];
    if (!value) {
        const DollarToken& token = kDollarTokens[index];
        if (token.shows == TokenShows::Number) {
            char digits[kTokenDigits];
            const std::size_t count = FormatTokenNumber(token, moment_.localTime, digits);
            std::u16string wide(digits, digits + count);
            value = Prepare(std::move(wide));
        } else {
            value = Prepare(platform::FormatDateName(moment_.localTime, token.name));
        }
        ready_.tokens[index] = value->block;
    }
    return *value;
}

template <typename Unit>
void BasicStreamingExpander<Unit>::EmitAnyBytes(const Unit* data, std::size_t size) {
    if (size == 0) return;
    EmitHeldSurrogate();
    if (size >= directWrite_) {
        Flush();
        if (!failed_ && !sink_(View(data, size))) failed_ = true;
        return;
    }
    std::memcpy(Room(size), data, size * sizeof(Unit));
    used_ += size;
}

template <typename Unit>
void BasicStreamingExpander<Unit>::EmitValue(std::u16string_view value) {
    if (value.empty()) return;
    if constexpr (sizeof(Unit) == 2) {
        EmitAnyBytes(value.data(), value.size());
        return;
    }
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

template <typename Unit>
void BasicStreamingExpander<Unit>::EncodeValue(std::u16string_view value) {
    // In pieces that fit the buffer, never splitting a surrogate pair.
    while (!value.empty()) {
        std::size_t take = std::min(value.size(), outSize_ / 4);
        if (take < value.size() && IsHighSurrogate(value[take - 1])) --take;
        const std::u16string_view piece = value.substr(0, take);
        value.remove_prefix(take);
        if constexpr (sizeof(Unit) == 1) {
            if (AllAscii(piece)) {
                char* to = Room(piece.size());
                for (const char16_t c : piece) *to++ = static_cast<char>(c);
                used_ += piece.size();
            } else {
                const std::size_t length = platform::WideToUtf8Length(piece);
                platform::WideToUtf8Into(piece, Room(length), length);
                used_ += length;
            }
        } else {
            std::memcpy(Room(piece.size()), piece.data(), piece.size() * sizeof(Unit));
            used_ += piece.size();
        }
    }
}

template <typename Unit>
void BasicStreamingExpander<Unit>::EmitHeldSurrogate() {
    if (heldSurrogate_ == 0) return;
    // Alone, it encodes as the converter encodes any lone surrogate.
    const char16_t alone = heldSurrogate_;
    heldSurrogate_ = 0;
    EncodeValue(std::u16string_view(&alone, 1));
}

template <typename Unit>
Unit* BasicStreamingExpander<Unit>::Room(std::size_t size) {
    if (outSize_ - used_ < size) Flush();
    return out_.get() + used_;
}

template <typename Unit>
void BasicStreamingExpander<Unit>::Flush() {
    if (used_ == 0) return;
    if (!failed_ && !sink_(View(out_.get(), used_))) failed_ = true;
    used_ = 0;
}

template class BasicStreamingExpander<char>;
template class BasicStreamingExpander<char16_t>;

}  // namespace seedcraft
