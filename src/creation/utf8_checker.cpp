#include "creation/utf8_checker.h"

#include "variables/byte_scan.h"

namespace seedcraft {

namespace {

constexpr std::size_t kLongestSequence = 4;

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u; }

// Well-formed UTF-8 (no overlongs, no surrogates, nothing above U+10FFFF).
// Runs of ASCII are skipped sixteen bytes at a time; a text with an accent
// every few words asks that after each one.
bool IsWellFormed(std::string_view bytes) {
    const char* data = bytes.data();
    const auto* s = reinterpret_cast<const unsigned char*>(data);
    const std::size_t n = bytes.size();
    const auto continuation = [s](std::size_t k) { return (s[k] & 0xC0u) == 0x80u; };
    for (std::size_t i = 0; i < n;) {
        const unsigned lead = s[i];
        if (lead < 0x80u) {
            i = byte_scan::NextNonAscii(data, i + 1, n);
        } else if (lead < 0xC2u) {
            return false;  // a continuation byte, or an overlong two-byte lead
        } else if (lead < 0xE0u) {
            if (i + 1 >= n || !continuation(i + 1)) return false;
            i += 2;
        } else if (lead < 0xF0u) {
            // No overlongs after E0, no surrogates after ED.
            const unsigned low = lead == 0xE0u ? 0xA0u : 0x80u, high = lead == 0xEDu ? 0x9Fu : 0xBFu;
            if (i + 2 >= n || s[i + 1] < low || s[i + 1] > high || !continuation(i + 2)) return false;
            i += 3;
        } else if (lead <= 0xF4u) {
            // No overlongs after F0, nothing above U+10FFFF after F4.
            const unsigned low = lead == 0xF0u ? 0x90u : 0x80u, high = lead == 0xF4u ? 0x8Fu : 0xBFu;
            if (i + 3 >= n || s[i + 1] < low || s[i + 1] > high || !continuation(i + 2) || !continuation(i + 3)) {
                return false;
            }
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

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
    if (!IsWellFormed(bytes)) bad_ = true;
    return !bad_;
}

}  // namespace seedcraft
