// "$[YYYY-MM-DD +7d]": a date form. Between the brackets, a picture of fields
// and literal text, then, each after a space, offsets applied to the whole
// date and time before it is formatted ("+7d", "-1M", "+Mon") and "UTC".
// What is not a well-formed form is no form at all: its "$" is read as a
// plain "$", so every text without one expands as it always has.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "variables/snapshot.h"

namespace seedcraft {

// The most UTF-16 units from the "[" to the "]" of a form, both included; in
// UTF-8 a unit takes at most three bytes. Bounded so that the engine over
// byte streams decides a form with a bounded lookahead.
inline constexpr std::size_t kLongestDateForm = 64;
inline constexpr std::size_t kLongestDateFormBytes = 3 * kLongestDateForm;

// `rest` is the text after a "$". When it begins with a date form, appends
// what the form shows at `moment` and returns how many units the form takes,
// "[" to "]". Returns 0 and appends nothing when it begins no form, or when
// the date the offsets lead to lies outside the years 1 to 9999. With
// `fileNameSafe`, names of months and days pass through SanitizeForFileName;
// the form's literal text, like all literal text, is kept as written.
std::size_t AppendDateForm(std::u16string& out, std::u16string_view rest, const Moment& moment, bool fileNameSafe);

// How many units the date form `rest` (the text after a "$") begins with
// takes, "[" to "]"; 0 when it begins none. Whatever the moment: a form whose
// date leaves the years 1 to 9999 counts.
std::size_t DateFormLength(std::u16string_view rest);

// Why `rest` (the text after a "$") is not the form its author seems to have
// meant: it opens with "[" and a letter or a quote, as every picture that
// starts with a field does, yet no form is there. `length` counts the units
// of what reads as the attempt, up to its "]" where there is one.
struct DateFormProblem {
    std::size_t length = 0;
    std::string why;
};
std::optional<DateFormProblem> DiagnoseDateForm(std::u16string_view rest);

}  // namespace seedcraft
