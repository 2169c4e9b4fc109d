#include "variables/expand.h"

#include <algorithm>
#include <cstring>

#include "platform/common/byte_scan.h"
#include "platform/file_name_chars.h"
#include "variables/common_signs.h"
#include "variables/date_form.h"
#include "variables/tokens.h"

namespace seedcraft {

namespace {

using platform::IsForbiddenInFileName;

void SanitizeUnits(char16_t* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (IsForbiddenInFileName(units[i])) units[i] = u' ';
    }
}

}  // namespace

std::u16string SanitizeForFileName(std::u16string_view text) {
    std::u16string result(text);
    SanitizeUnits(result.data(), result.size());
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
    std::size_t used() const { return used_; }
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
        if (fileNameSafe) SanitizeUnits(to, value.size());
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

}  // namespace

std::u16string ExpandVariables(std::u16string_view text, const Moment& moment,
                               std::u16string_view parentFolderName, const VariableResolver& resolver,
                               bool fileNameSafe, const QuestionResolver& questions, OfferedDefaults defaults) {
    // A text long enough for the loop over common signs gets the room it
    // asks for to read on to the end; a name needs only a block of it.
    constexpr std::size_t kLoopRoom = CommonSignsRoom<char16_t>();
    Output out(text.size() + (text.size() > kLoopRoom ? kLoopRoom : 16));
    std::u16string name;
    std::u16string value;
    std::u16string form;
    // What the common signs' loop inserts by itself: the tokens once made,
    // the parent folder's name, and for the plug-in's own resolver the name
    // resolved last and names too long for any variable. Any other resolver
    // is asked at every reference.
    CommonValues<char16_t> ready;
    const SnapshotVariables* const variables = resolver.target<SnapshotVariables>();
    if (variables != nullptr) ready.longestName = variables->longestName();
    if (!parentFolderName.empty() && parentFolderName.size() <= BlockValue<char16_t>::kUnits) {
        char16_t parent[BlockValue<char16_t>::kUnits];
        std::copy(parentFolderName.begin(), parentFolderName.end(), parent);
        if (fileNameSafe) SanitizeUnits(parent, parentFolderName.size());
        ready.parent.Set(std::u16string_view(parent, parentFolderName.size()));
    }

    const char16_t* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const CommonScan common = ScanCommonSigns(data + i, size - i, out.end(), out.room(), ready);
        out.Advance(common.written);
        i += common.read;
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
                case DollarWordKind::Token: {
                    // Made once per text; kept where it fits a block.
                    BlockValue<char16_t>& made = ready.tokens[word.token - kDollarTokens];
                    if (made.ready) {
                        out.AppendShort(made.units, made.size);
                        break;
                    }
                    const std::size_t from = out.used();
                    if (word.token->shows == TokenShows::Number) {
                        // Digits never need sanitising.
                        char ascii[kTokenDigits];
                        const std::size_t count = FormatTokenNumber(*word.token, moment.localTime, ascii);
                        for (std::size_t k = 0; k < count; ++k) out.Push(static_cast<char16_t>(ascii[k]));
                    } else {
                        out.AppendValue(platform::FormatDateName(moment.localTime, word.token->name), fileNameSafe);
                    }
                    const std::size_t shown = out.used() - from;
                    made.Set(std::u16string_view(out.end() - shown, shown));
                    break;
                }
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
                // An answer is a value like any other: inserted, never scanned.
                if (AskQuestion(*question, questions, defaults, moment, parentFolderName, resolver, value)) {
                    out.AppendValue(value, fileNameSafe);
                } else {
                    out.AppendValue(written, false);
                }
                continue;
            }
        }
        if (variables != nullptr) {
            // The same answer the resolver gives, without copying the name or the value.
            if (const std::u16string* found = variables->Find(inner)) {
                out.AppendValue(*found, fileNameSafe);
                ready.RememberName(inner, std::u16string_view(out.end() - found->size(), found->size()));
            } else {
                out.AppendValue(written, false);
            }
            continue;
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

bool AskQuestion(Question& question, const QuestionResolver& questions, OfferedDefaults defaults,
                 const Moment& moment, std::u16string_view parentFolderName, const VariableResolver& resolver,
                 std::u16string& answer) {
    // "%?When=$YYYY-$MM%" offers this month. The default's values are made
    // safe for a name as the answer is inserted, not before.
    if (defaults == OfferedDefaults::Expanded && question.defaultValue && DefaultHasVariables(*question.defaultValue)) {
        question.defaultValue = ExpandVariables(*question.defaultValue, moment, parentFolderName, resolver, false);
    }
    return questions ? questions(question, answer) : AnswerWithDefaults(question, answer);
}

}  // namespace seedcraft
