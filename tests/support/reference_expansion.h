// The expansion rules as they stood before date forms, read the plain way:
// a "$" and one of twenty tokens or PARENT_FOLDER_NAME, a "%" reference up to
// the next "%". Kept as the reference that every text without a form must
// still match, unit for unit.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform.h"
#include "variables/questions.h"
#include "variables/snapshot.h"

namespace seedcraft::test {

namespace reference {

inline std::u16string Padded(unsigned value, std::size_t width) {
    std::u16string digits;
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value != 0);
    while (digits.size() < width) digits.insert(digits.begin(), u'0');
    return digits;
}

inline std::u16string Safe(std::u16string value) {
    for (char16_t& c : value) {
        if (c < 0x20 || std::u16string_view(u"\"*/:<>?\\|").find(c) != std::u16string_view::npos) c = u' ';
    }
    return value;
}

// The token `rest` begins with and what it shows; an empty spelling for none.
inline std::pair<std::u16string_view, std::u16string> Token(std::u16string_view rest, const platform::LocalTime& t) {
    using platform::DateName;
    const auto name = [&t](DateName which) { return platform::FormatDateName(t, which); };
    const std::pair<std::u16string_view, std::u16string> table[] = {
        {u"YYYY", Padded(t.year, 4)},
        {u"YY", Padded(t.year % 100u, 2)},
        {u"Y", Padded(t.year % 10u, 1)},
        {u"MMMM", name(DateName::FullMonth)},
        {u"MMM", name(DateName::AbbreviatedMonth)},
        {u"MM", Padded(t.month, 2)},
        {u"M", Padded(t.month, 1)},
        {u"DDDD", name(DateName::FullDay)},
        {u"DDD", name(DateName::AbbreviatedDay)},
        {u"DD", Padded(t.day, 2)},
        {u"D", Padded(t.day, 1)},
        {u"hh", Padded(t.hour, 2)},
        {u"h", Padded(t.hour, 1)},
        {u"mm", Padded(t.minute, 2)},
        {u"m", Padded(t.minute, 1)},
        {u"ss", Padded(t.second, 2)},
        {u"s", Padded(t.second, 1)},
        {u"fff", Padded(t.milliseconds, 3)},
        {u"ff", Padded(t.milliseconds / 10u, 2)},
        {u"f", Padded(t.milliseconds / 100u, 1)},
    };
    for (const auto& entry : table) {
        if (rest.substr(0, entry.first.size()) == entry.first) return entry;
    }
    return {};
}

}  // namespace reference

inline std::u16string ExpandAsBeforeDateForms(std::u16string_view text, const platform::LocalTime& time,
                                              std::u16string_view parent, const VariableResolver& resolver,
                                              bool fileNameSafe, const QuestionResolver& questions = {}) {
    const auto inserted = [fileNameSafe](std::u16string value) {
        return fileNameSafe ? reference::Safe(std::move(value)) : value;
    };
    constexpr std::u16string_view kParent = u"PARENT_FOLDER_NAME";
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const char16_t c = text[i];
        if (c == u'$') {
            const std::u16string_view rest = text.substr(i + 1);
            if (rest.substr(0, kParent.size()) == kParent) {
                out += parent.empty() ? std::u16string(text.substr(i, 1 + kParent.size())) : inserted(std::u16string(parent));
                i += 1 + kParent.size();
                continue;
            }
            const auto [spelling, value] = reference::Token(rest, time);
            out += spelling.empty() ? std::u16string(u"$") : inserted(value);
            i += 1 + spelling.size();
            continue;
        }
        if (c == u'%') {
            const std::size_t close = text.find(u'%', i + 1);
            if (close == std::u16string_view::npos || close == i + 1) {
                out += u'%';
                ++i;
                continue;
            }
            const std::u16string_view inner = text.substr(i + 1, close - i - 1);
            std::u16string value;
            bool found = false;
            if (std::optional<Question> question = ParseQuestion(inner)) {
                // A default is offered with its own variables expanded, once.
                if (question->defaultValue) {
                    question->defaultValue = ExpandAsBeforeDateForms(*question->defaultValue, time, parent, resolver, false);
                }
                found = questions ? questions(*question, value) : AnswerWithDefaults(*question, value);
            } else {
                found = resolver && resolver(std::u16string(inner), value);
            }
            out += found ? inserted(value) : std::u16string(text.substr(i, close - i + 1));
            i = close + 1;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

}  // namespace seedcraft::test
