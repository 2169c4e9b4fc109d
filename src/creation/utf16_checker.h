// Whether UTF-16 text that arrives in pieces is well-formed: every surrogate
// in a pair, and, given as bytes, a whole number of units. Only a high
// surrogate that ends a piece and an odd byte are held over, so memory does
// not grow with the text.
#pragma once

#include <cstddef>
#include <string_view>

namespace seedcraft {

class Utf16Checker {
public:
    // Bytes of the text, in `bigEndian` order, for FeedBytes.
    explicit Utf16Checker(bool bigEndian = false) : bigEndian_(bigEndian) {}

    // False once a lone surrogate has been seen.
    bool Feed(std::u16string_view units);
    // The same for the text's bytes, cut anywhere; NulSeen tells whether a
    // unit of them was U+0000.
    bool FeedBytes(std::string_view bytes);
    // False when the text was ill-formed, or ends inside a pair or a unit.
    bool Finish();
    bool NulSeen() const { return nulSeen_; }

private:
    bool bigEndian_;
    char16_t heldHigh_ = 0;
    bool oddByteHeld_ = false;
    unsigned char oddByte_ = 0;
    bool bad_ = false;
    bool nulSeen_ = false;
};

}  // namespace seedcraft
