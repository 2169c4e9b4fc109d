#include "creation/utf8_checker.h"

#include "platform/text.h"

namespace seedcraft {

namespace {

constexpr std::size_t kLongestSequence = 4;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

}  // namespace

// Pieces are checked whole, each cut where a sequence may start (before a
// byte that is not a continuation byte). A well-formed sequence never spans
// such a cut, so the pieces are all well-formed exactly when the text is.
bool Utf8Checker::Feed(std::string_view bytes) {
    if (bad_) return false;
    if (heldCount_ > 0) {
        std::size_t i = 0;
        while (heldCount_ < kLongestSequence && i < bytes.size() && IsContinuation(bytes[i])) {
            held_[heldCount_++] = bytes[i++];
        }
        bytes.remove_prefix(i);
        if (bytes.empty() && heldCount_ < kLongestSequence) return true;
        const bool good = Check(std::string_view(held_, heldCount_));
        heldCount_ = 0;
        if (!good) return false;
    }
    // A sequence still open at the end starts within the last four bytes.
    std::size_t cut = bytes.size();
    for (std::size_t back = 1; back <= kLongestSequence && back <= bytes.size(); ++back) {
        const char c = bytes[bytes.size() - back];
        if (!IsContinuation(c)) {
            if (static_cast<unsigned char>(c) >= 0x80u) cut = bytes.size() - back;
            break;
        }
    }
    if (!Check(bytes.substr(0, cut))) return false;
    for (const char c : bytes.substr(cut)) held_[heldCount_++] = c;
    return true;
}

bool Utf8Checker::Finish() {
    if (bad_) return false;
    const bool good = Check(std::string_view(held_, heldCount_));
    heldCount_ = 0;
    return good;
}

bool Utf8Checker::Check(std::string_view bytes) {
    if (!platform::IsWellFormedUtf8(bytes)) bad_ = true;
    return !bad_;
}

}  // namespace seedcraft
