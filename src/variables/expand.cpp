#include "variables/expand.h"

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

// Appends an inserted value; only inserted values are ever sanitised.
void AppendValue(std::u16string& out, std::u16string_view value, bool fileNameSafe) {
    const std::size_t from = out.size();
    out.append(value);
    if (fileNameSafe) SanitizeInPlace(out, from);
}

}  // namespace

std::u16string SanitizeForFileName(std::u16string_view text) {
    std::u16string result(text);
    SanitizeInPlace(result, 0);
    return result;
}

std::u16string ExpandVariables(std::u16string_view text, const Moment& moment,
                               std::u16string_view parentFolderName, const VariableResolver& resolver,
                               bool fileNameSafe, const QuestionResolver& questions, OfferedDefaults defaults) {
    std::u16string out;
    out.reserve(text.size() + 16);
    std::u16string name;
    std::u16string value;

    std::size_t i = 0;
    while (i < text.size()) {
        // Plain text up to the next "$" or "%" goes across in one piece.
        std::size_t run = i;
        while (run < text.size() && text[run] != u'$' && text[run] != u'%') ++run;
        out.append(text.substr(i, run - i));
        i = run;
        if (i == text.size()) break;

        if (text[i] == u'$') {
            const std::u16string_view rest = text.substr(i + 1);
            const DollarWord word = ReadDollarWord(rest);
            std::size_t taken = word.length;
            switch (word.kind) {
                case DollarWordKind::ParentFolderName:
                    if (parentFolderName.empty()) {
                        out.append(text.substr(i, 1 + taken));
                    } else {
                        AppendValue(out, parentFolderName, fileNameSafe);
                    }
                    break;
                case DollarWordKind::Token:
                    if (word.token->shows == TokenShows::Number) {
                        // Digits never need sanitising.
                        char digits[kTokenDigits];
                        const std::size_t count = FormatTokenNumber(*word.token, moment.localTime, digits);
                        out.append(digits, digits + count);
                    } else {
                        AppendValue(out, platform::FormatDateName(moment.localTime, word.token->name), fileNameSafe);
                    }
                    break;
                case DollarWordKind::DateFormOpener:
                    taken = AppendDateForm(out, rest, moment, fileNameSafe);
                    if (taken == 0) out.push_back(u'$');
                    break;
                case DollarWordKind::None:
                    out.push_back(u'$');
                    break;
            }
            i += 1 + taken;
            continue;
        }

        // "%": a reference needs a closing "%" and a name of at least one unit;
        // otherwise this "%" is literal and the next one may open a reference.
        const std::size_t close = text.find(u'%', i + 1);
        if (close == std::u16string_view::npos || close == i + 1) {
            out.push_back(u'%');
            ++i;
            continue;
        }
        const std::u16string_view inner = text.substr(i + 1, close - i - 1);
        value.clear();
        if (std::optional<Question> question = ParseQuestion(inner)) {
            // "%?When=$YYYY-$MM%" offers this month. The default's values are
            // made safe for a name as the answer is inserted, not before.
            if (defaults == OfferedDefaults::Expanded && question->defaultValue &&
                DefaultHasVariables(*question->defaultValue)) {
                question->defaultValue = ExpandVariables(*question->defaultValue, moment, parentFolderName, resolver, false);
            }
            // An answer is a value like any other: inserted, never scanned.
            const bool answered = questions ? questions(*question, value) : AnswerWithDefaults(*question, value);
            if (answered) {
                AppendValue(out, value, fileNameSafe);
            } else {
                out.append(text.substr(i, close - i + 1));
            }
            i = close + 1;
            continue;
        }
        name.assign(inner);
        if (resolver && resolver(name, value)) {
            AppendValue(out, value, fileNameSafe);
        } else {
            out.append(text.substr(i, close - i + 1));
        }
        i = close + 1;
    }
    return out;
}

}  // namespace seedcraft
