// Whether text that arrives in pieces is well-formed UTF-8, as
// platform::IsWellFormedUtf8 says of the whole text: the pieces go through
// that same walk, with only a sequence cut between two of them held over, so
// memory does not grow with the text.
#pragma once

#include <cstddef>
#include <string_view>

namespace seedcraft {

class Utf8Checker {
public:
    // False once an ill-formed sequence has been seen.
    bool Feed(std::string_view bytes);
    // False when the text was ill-formed or ends inside a sequence.
    bool Finish();

private:
    bool Check(std::string_view bytes);

    // The start of a sequence cut by the end of the last piece.
    char held_[4] = {};
    std::size_t heldCount_ = 0;
    bool bad_ = false;
};

}  // namespace seedcraft
