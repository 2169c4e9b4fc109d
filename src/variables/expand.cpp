#include "variables/expand.h"

#include <algorithm>
#include <cstring>

#include "platform/common/byte_scan.h"
#include "platform/file_name_chars.h"
#include "variables/date_form.h"
#include "variables/tokens.h"

namespace seedcraft {

namespace {

using platform::IsForbiddenInFileName;

void SanitizeInPlace(std::u16string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (IsForbiddenInFileName(text[i])) text[i] = u' ';
    }
}

}  // namespace

std::u16string SanitizeForFileName(std::u16string_view text) {
    std::u16string result(text);
    SanitizeInPlace(result, 0);
    return result;
}

namespace {

// The expanded text written through a cursor into a string sized ahead to
// the input and a little more (zero-filled once), which grows only when
// values are longer than what they replace: literal runs are copied as they
// are scanned, and short pieces go in without a call.
class Output {
public:
    explicit Output(std::size_t expected) { text_.resize(expected); }

    char16_t* Room(std::size_t units) {
        if (text_.size() - used_ < units) text_.resize(std::max(2 * text_.size(), used_ + units + 16));
        return text_.data() + used_;
    }
    std::size_t room() const { return text_.size() - used_; }
    char16_t* end() { return text_.data() + used_; }
    void Advance(std::size_t units) { used_ += units; }

    void Append(const char16_t* units, std::size_t count) {
        char16_t* to = Room(count);
        std::memcpy(to, units, count * sizeof(char16_t));
        used_ += count;
    }
    // Up to eight units from a block of sixteen bytes, stored whole.
    void AppendShort(const char16_t (&block)[8], std::size_t count) {
        std::memcpy(Room(8), block, sizeof block);
        used_ += count;
    }
    void Append(std::u16string_view units) { Append(units.data(), units.size()); }
    void Push(char16_t unit) { *Room(1) = unit; ++used_; }
    // An inserted value; only inserted values are ever sanitised.
    void AppendValue(std::u16string_view value, bool fileNameSafe) {
        char16_t* to = Room(value.size());
        std::memcpy(to, value.data(), value.size() * sizeof(char16_t));
        if (fileNameSafe) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (IsForbiddenInFileName(to[i])) to[i] = u' ';
            }
        }
        used_ += value.size();
    }

    std::u16string Finish() {
        text_.resize(used_);
        return std::move(text_);
    }

private:
    std::u16string text_;
    std::size_t used_ = 0;
};

// The numbers of the tokens, made when first shown: one moment for the whole text.
struct Digits {
    unsigned char count = 0;  // 0: not made yet (or a name, which is not kept)
    char16_t units[8];
};

// The common signs of a text in one tight loop over blocks of eight units:
// each block is stored into the output as it is tested for a sign, and a
// token whose number was made before, or the parent folder's name when it
// fits a block (`parent`, padded; `parentSize` 0 for none), goes out with
// one store. It stops before anything else, and where the text or the room
// runs short; the general rules below go on from there with the same output.
std::size_t CommonSigns(const char16_t* data, std::size_t i, std::size_t size, Output& out, const Digits* digits,
                        const char16_t* parent, std::size_t parentSize) {
#if defined(SC_VECTORS_INLINE)
    namespace sse2 = byte_scan::sse2;
    constexpr std::size_t kAhead = 8 + 1 + kLongestDollarWord + 8;
    char16_t* to = out.end();
    char16_t* const start = to;
    std::size_t room = out.room();
    while (i + kAhead <= size && room >= 16) {
        const __m128i v = sse2::Load(data + i);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
        const unsigned signs = sse2::SignBits16(v);
        if (signs == 0) {
            i += 8;
            to += 8;
            room -= 8;
            continue;
        }
        const std::size_t run = static_cast<std::size_t>(std::countr_zero(signs)) / 2;
        i += run;
        to += run;
        room -= run;
        if (data[i] != u'$') break;
        const char16_t* rest = data + i + 1;
        if (rest[0] == u'P') {
            if (parentSize == 0 || !StartsWithParentFolderName(std::u16string_view(rest, kLongestDollarWord))) break;
            std::memcpy(to, parent, 16);
            to += parentSize;
            room -= parentSize;
            i += 1 + kLongestDollarWord;
            continue;
        }
        std::size_t length = 0;
        const int token = DollarTokenAt(rest, length);
        if (token < 0 || digits[token].count == 0) break;
        std::memcpy(to, digits[token].units, 16);
        to += digits[token].count;
        room -= digits[token].count;
        i += 1 + length;
    }
    out.Advance(static_cast<std::size_t>(to - start));
#else
    (void)data;
    (void)size;
    (void)out;
    (void)digits;
    (void)parent;
    (void)parentSize;
#endif
    return i;
}

}  // namespace

std::u16string ExpandVariables(std::u16string_view text, const Moment& moment,
                               std::u16string_view parentFolderName, const VariableResolver& resolver,
                               bool fileNameSafe, const QuestionResolver& questions, OfferedDefaults defaults) {
    Output out(text.size() + 16);
    std::u16string name;
    std::u16string value;
    std::u16string form;
    Digits digits[kDollarTokenCount];
    // The parent folder's name as CommonSigns stores it, when it fits a block.
    char16_t parent[8] = {};
    const std::size_t parentSize = parentFolderName.size() <= 8 ? parentFolderName.size() : 0;
    std::copy(parentFolderName.begin(), parentFolderName.begin() + static_cast<std::ptrdiff_t>(parentSize), parent);
    if (fileNameSafe) {
        for (std::size_t k = 0; k < parentSize; ++k) {
            if (IsForbiddenInFileName(parent[k])) parent[k] = u' ';
        }
    }

    const char16_t* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        i = CommonSigns(data, i, size, out, digits, parent, parentSize);
        // Plain text up to the next "$" or "%" goes across as it is scanned.
        for (;;) {
            const std::size_t copied = byte_scan::CopyToSign(data + i, size - i, out.end(), out.room());
            out.Advance(copied);
            i += copied;
            if (i == size || (data[i] | 1u) == 0x25u) break;
            out.Room(size - i);
        }
        if (i == size) break;

        if (data[i] == u'$') {
            const std::u16string_view rest = text.substr(i + 1);
            const DollarWord word = ReadDollarWord(rest);
            std::size_t taken = word.length;
            switch (word.kind) {
                case DollarWordKind::ParentFolderName:
                    if (parentFolderName.empty()) {
                        out.Append(text.substr(i, 1 + taken));
                    } else {
                        out.AppendValue(parentFolderName, fileNameSafe);
                    }
                    break;
                case DollarWordKind::Token:
                    if (word.token->shows == TokenShows::Number) {
                        // Digits never need sanitising.
                        Digits& made = digits[word.token - kDollarTokens];
                        char ascii[kTokenDigits];
                        if (made.count == 0) {
                            const std::size_t count = FormatTokenNumber(*word.token, moment.localTime, ascii);
                            if (count > 8) {
                                // A number too long to keep (no token gives one).
                                for (std::size_t k = 0; k < count; ++k) out.Push(static_cast<char16_t>(ascii[k]));
                                break;
                            }
                            made.count = static_cast<unsigned char>(count);
                            std::copy(ascii, ascii + count, made.units);
                        }
                        out.AppendShort(made.units, made.count);
                    } else {
                        out.AppendValue(platform::FormatDateName(moment.localTime, word.token->name), fileNameSafe);
                    }
                    break;
                case DollarWordKind::DateFormOpener:
                    form.clear();
                    taken = AppendDateForm(form, rest, moment, fileNameSafe);
                    if (taken == 0) {
                        out.Push(u'$');
                    } else {
                        out.Append(form);
                    }
                    break;
                case DollarWordKind::None:
                    out.Push(u'$');
                    break;
            }
            i += 1 + taken;
            continue;
        }

        // "%": a reference needs a closing "%" and a name of at least one unit;
        // otherwise this "%" is literal and the next one may open a reference.
        const std::size_t close = i + 1 < size ? byte_scan::Find16(data, i + 1, size, u'%') : size;
        if (close == size || close == i + 1) {
            out.Push(u'%');
            ++i;
            continue;
        }
        const std::u16string_view inner = text.substr(i + 1, close - i - 1);
        const std::u16string_view written = text.substr(i, close - i + 1);
        i = close + 1;
        value.clear();
        if (IsQuestionMark(inner[0])) {
            if (std::optional<Question> question = ParseQuestion(inner)) {
                // "%?When=$YYYY-$MM%" offers this month. The default's values are
                // made safe for a name as the answer is inserted, not before.
                if (defaults == OfferedDefaults::Expanded && question->defaultValue &&
                    DefaultHasVariables(*question->defaultValue)) {
                    question->defaultValue =
                        ExpandVariables(*question->defaultValue, moment, parentFolderName, resolver, false);
                }
                // An answer is a value like any other: inserted, never scanned.
                const bool answered = questions ? questions(*question, value) : AnswerWithDefaults(*question, value);
                if (answered) {
                    out.AppendValue(value, fileNameSafe);
                } else {
                    out.AppendValue(written, false);
                }
                continue;
            }
        }
        name.assign(inner);
        if (resolver && resolver(name, value)) {
            out.AppendValue(value, fileNameSafe);
        } else {
            out.AppendValue(written, false);
        }
    }
    return out.Finish();
}

}  // namespace seedcraft
