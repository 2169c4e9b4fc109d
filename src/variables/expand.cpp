#include "variables/expand.h"

#include <array>

namespace {

using platform::DateName;

constexpr std::u16string_view kParentFolderName = u"PARENT_FOLDER_NAME";

// A token after "$" gives either a number, zero-padded to `width` and never
// cut, or a localised name.
struct Token {
    std::u16string_view text;
    unsigned (*value)(const SystemTime&);  // null for a name
    unsigned width;
    DateName name;
};

// Tried in this order; the first one the text begins with wins, so longer
// spellings come before their prefixes.
constexpr std::array<Token, 20> kTokens{{
    {u"YYYY", [](const SystemTime& t) -> unsigned { return t.year; }, 4, {}},
    {u"YY", [](const SystemTime& t) -> unsigned { return t.year % 100u; }, 2, {}},
    {u"Y", [](const SystemTime& t) -> unsigned { return t.year % 10u; }, 1, {}},
    {u"MMMM", nullptr, 0, DateName::FullMonth},
    {u"MMM", nullptr, 0, DateName::AbbreviatedMonth},
    {u"MM", [](const SystemTime& t) -> unsigned { return t.month; }, 2, {}},
    {u"M", [](const SystemTime& t) -> unsigned { return t.month; }, 1, {}},
    {u"DDDD", nullptr, 0, DateName::FullDay},
    {u"DDD", nullptr, 0, DateName::AbbreviatedDay},
    {u"DD", [](const SystemTime& t) -> unsigned { return t.day; }, 2, {}},
    {u"D", [](const SystemTime& t) -> unsigned { return t.day; }, 1, {}},
    {u"hh", [](const SystemTime& t) -> unsigned { return t.hour; }, 2, {}},
    {u"h", [](const SystemTime& t) -> unsigned { return t.hour; }, 1, {}},
    {u"mm", [](const SystemTime& t) -> unsigned { return t.minute; }, 2, {}},
    {u"m", [](const SystemTime& t) -> unsigned { return t.minute; }, 1, {}},
    {u"ss", [](const SystemTime& t) -> unsigned { return t.second; }, 2, {}},
    {u"s", [](const SystemTime& t) -> unsigned { return t.second; }, 1, {}},
    {u"fff", [](const SystemTime& t) -> unsigned { return t.milliseconds; }, 3, {}},
    {u"ff", [](const SystemTime& t) -> unsigned { return t.milliseconds / 10u; }, 2, {}},
    {u"f", [](const SystemTime& t) -> unsigned { return t.milliseconds / 100u; }, 1, {}},
}};

const Token* FindToken(std::u16string_view rest) {
    for (const Token& token : kTokens) {
        if (rest.starts_with(token.text)) return &token;
    }
    return nullptr;
}

// Like "%0*u": at least `width` digits, all digits of the value kept.
void AppendNumber(std::u16string& out, unsigned value, unsigned width) {
    char16_t digits[16];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    for (; count < width; ++count) digits[count] = u'0';
    while (count > 0) out.push_back(digits[--count]);
}

constexpr bool IsForbiddenInFileName(char16_t c) {
    switch (c) {
        case u'"': case u'*': case u'/': case u':': case u'<':
        case u'>': case u'?': case u'\\': case u'|':
            return true;
        default:
            return c < 0x20;
    }
}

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

std::u16string ExpandVariables(std::u16string_view text, const SystemTime& localTime,
                               std::u16string_view parentFolderName, const VariableResolver& resolver,
                               bool fileNameSafe) {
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
            if (rest.starts_with(kParentFolderName)) {
                if (parentFolderName.empty()) {
                    out.append(text.substr(i, 1 + kParentFolderName.size()));
                } else {
                    AppendValue(out, parentFolderName, fileNameSafe);
                }
                i += 1 + kParentFolderName.size();
            } else if (const Token* token = FindToken(rest)) {
                if (token->value != nullptr) {
                    // Digits never need sanitising.
                    AppendNumber(out, token->value(localTime), token->width);
                } else {
                    AppendValue(out, platform::FormatDateName(localTime, token->name), fileNameSafe);
                }
                i += 1 + token->text.size();
            } else {
                out.push_back(u'$');
                ++i;
            }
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
        name.assign(text.substr(i + 1, close - i - 1));
        value.clear();
        if (resolver && resolver(name, value)) {
            AppendValue(out, value, fileNameSafe);
        } else {
            out.append(text.substr(i, close - i + 1));
        }
        i = close + 1;
    }
    return out;
}
