// A text read left to right as the engines read it, told as it is read, to
// find the places where the syntax surprises authors: a token that runs into
// a word ("$Date" is the token $D and the text "ate"), a date form that is no
// form and so stays as written, and the %...% references. What follows a
// "$" is decided by the engines' own reading (ReadDollarWord, the date
// form's parser); text inside a %...% pair is never expanded, so what sits
// there is not reported.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "variables/tokens.h"

namespace seedcraft {

// What a "$" starts that its author may not have meant.
struct DollarSurprise {
    enum class Kind { EatenWord, MalformedDateForm };
    Kind kind = Kind::EatenWord;
    std::size_t offset = 0;  // of the "$", counted in code units from the start
    int line = 1;            // 1-based
    // An eaten word: the token and the letters after it, as written ("$Date").
    // A date form: as written, up to its "]" where there is one.
    std::string written;
    const DollarToken* token = nullptr;  // an eaten word's token
    std::string why;                     // why a date form is none
};

struct Reference {
    std::size_t begin = 0;  // the opening "%"
    std::size_t end = 0;    // one past the closing "%"
};

// Fed with consecutive pieces of one text (UTF-8 bytes or UTF-16 units);
// findings come out in the order of the text.
template <typename Unit>
class TokenScanner {
public:
    std::function<void(const DollarSurprise&)> onSurprise;
    std::function<void(const Reference&)> onReference;

    void Feed(std::basic_string_view<Unit> piece);
    void Finish();

private:
    void Scan(bool last);
    // The "$" at `i`, with the text after it in `rest`; returns the units taken.
    std::size_t Dollar(std::size_t i, std::basic_string_view<Unit> rest);
    void Report(DollarSurprise surprise);

    std::basic_string<Unit> buffer_;
    std::size_t base_ = 0;  // offset of buffer_[0] in the whole text
    int line_ = 1;
    bool afterCarriageReturn_ = false;
    bool inReference_ = false;
    std::size_t referenceStart_ = 0;
    // Surprises inside a reference that has not closed yet: real only if it never does.
    std::vector<DollarSurprise> pending_;
};

// Every surprise of a whole text.
std::vector<DollarSurprise> FindSurprises(std::u16string_view text);
// Every %NAME% reference of a whole text.
std::vector<Reference> FindReferences(std::u16string_view text);

}  // namespace seedcraft
