// The variable syntax read left to right as the plug-in reads it, to find the
// places where it surprises authors: a date or time token that runs into a
// word ("$Date" is the token $D and the text "ate") and %NAME% references.
// Text inside a %...% pair is never expanded, so what sits there is skipped.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace seedcraft {

struct EatenWord {
    std::size_t offset = 0;  // of the "$", counted in code units from the start
    int line = 1;            // 1-based
    std::string token;       // the token as written, "D"
    std::string written;     // the token and the letters after it as written, "$Date"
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
    std::function<void(const EatenWord&)> onEatenWord;
    std::function<void(const Reference&)> onReference;

    void Feed(std::basic_string_view<Unit> piece);
    void Finish();

private:
    void Scan(bool last);

    std::basic_string<Unit> buffer_;
    std::size_t base_ = 0;  // offset of buffer_[0] in the whole text
    int line_ = 1;
    bool afterCarriageReturn_ = false;
    bool inReference_ = false;
    std::size_t referenceStart_ = 0;
    // Eaten words inside a reference that has not closed yet: real only if it never does.
    std::vector<EatenWord> pending_;
};

// Every eaten word of a whole text.
std::vector<EatenWord> FindEatenWords(std::u16string_view text);
// Every %NAME% reference of a whole text.
std::vector<Reference> FindReferences(std::u16string_view text);

// "$D (the day of the month)" for the token "D".
std::string DescribeToken(const std::string& token);

}  // namespace seedcraft
