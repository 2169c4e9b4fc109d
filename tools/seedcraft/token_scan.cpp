#include "token_scan.h"

#include <cstdint>
#include <iterator>
#include <type_traits>

#include "platform/common/utf8.h"
#include "variables/tokens.h"

namespace seedcraft {
namespace {

// What each token of the plug-in's table gives, in the table's order.
constexpr const char* kMeanings[] = {
    "the year",                      // YYYY
    "the year's last two digits",    // YY
    "the year's last digit",         // Y
    "the month's name",              // MMMM
    "the month's short name",        // MMM
    "the month",                     // MM
    "the month",                     // M
    "the day's name",                // DDDD
    "the day's short name",          // DDD
    "the day of the month",          // DD
    "the day of the month",          // D
    "the hour",                      // hh
    "the hour",                      // h
    "the minute",                    // mm
    "the minute",                    // m
    "the second",                    // ss
    "the second",                    // s
    "the milliseconds",              // fff
    "the hundredths of a second",    // ff
    "the tenths of a second",        // f
};
static_assert(std::size(kMeanings) == kDollarTokenCount, "one meaning for each token");

// Enough to decide any "$" without the text that follows: the longest word
// after a "$" and one more unit.
constexpr std::size_t kLookahead = kLongestDollarWord + 1;

// A letter that would read as part of the word: ASCII letters, and the
// accented Latin letters (in UTF-8, the lead bytes of U+00C0 to U+024F).
template <typename Unit>
bool IsWordLetter(Unit unit) {
    const auto c = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(unit));
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    if constexpr (sizeof(Unit) == 1) return c >= 0xC3 && c <= 0xC9;
    return c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7;
}

// The rest of a word once it has begun: natively its UTF-8 continuation bytes too.
template <typename Unit>
bool ContinuesWord(Unit unit) {
    if constexpr (sizeof(Unit) == 1) {
        if ((static_cast<unsigned char>(unit) & 0xC0) == 0x80) return true;
    }
    return IsWordLetter(unit);
}

template <typename Unit>
std::string Utf8Of(std::basic_string_view<Unit> text) {
    if constexpr (sizeof(Unit) == 1) {
        return std::string(text);
    } else {
        return platform::utf8::Encode(text);
    }
}

}  // namespace

template <typename Unit>
void TokenScanner<Unit>::Feed(std::basic_string_view<Unit> piece) {
    buffer_.append(piece);
    Scan(false);
}

template <typename Unit>
void TokenScanner<Unit>::Finish() {
    Scan(true);
    // A "%" that never closed is plain text, and so was everything after it.
    if (inReference_ && onEatenWord) {
        for (const EatenWord& word : pending_) onEatenWord(word);
    }
    pending_.clear();
    inReference_ = false;
}

template <typename Unit>
void TokenScanner<Unit>::Scan(bool last) {
    const std::basic_string_view<Unit> text(buffer_);
    const std::size_t limit = last ? text.size() : (text.size() > kLookahead ? text.size() - kLookahead : 0);
    std::size_t i = 0;
    while (i < limit) {
        const Unit c = text[i];
        if (c == Unit('$')) {
            const std::basic_string_view<Unit> rest = text.substr(i + 1);
            if (StartsWithAscii(rest, kParentFolderName)) {
                i += 1 + kParentFolderName.size();
                continue;
            }
            std::size_t consumed = 1;
            if (const DollarToken* token = FindDollarToken(rest)) {
                const std::size_t length = token->text.size();
                consumed += length;
                if (length < rest.size() && IsWordLetter(rest[length]) && onEatenWord) {
                    std::size_t wordEnd = length;
                    while (wordEnd < rest.size() && wordEnd < kLookahead && ContinuesWord(rest[wordEnd])) ++wordEnd;
                    if constexpr (sizeof(Unit) == 1) wordEnd = platform::utf8::BoundaryAtOrBefore(rest, wordEnd);
                    EatenWord word{base_ + i, line_, std::string(token->text), "$" + Utf8Of(rest.substr(0, wordEnd))};
                    if (inReference_) pending_.push_back(word);
                    else onEatenWord(word);
                }
            }
            i += consumed;
            afterCarriageReturn_ = false;
            continue;
        }
        if (c == Unit('%')) {
            if (inReference_ && base_ + i > referenceStart_ + 1) {
                if (onReference) onReference({referenceStart_, base_ + i + 1});
                inReference_ = false;
                pending_.clear();
            } else {
                // "%%": the first stays a percent sign, the second may open a reference.
                inReference_ = true;
                referenceStart_ = base_ + i;
                pending_.clear();
            }
        } else if (c == Unit('\n')) {
            if (!afterCarriageReturn_) ++line_;
        } else if (c == Unit('\r')) {
            ++line_;
        }
        afterCarriageReturn_ = c == Unit('\r');
        ++i;
    }
    buffer_.erase(0, i);
    base_ += i;
}

template class TokenScanner<char>;
template class TokenScanner<char16_t>;

std::vector<EatenWord> FindEatenWords(std::u16string_view text) {
    std::vector<EatenWord> words;
    TokenScanner<char16_t> scanner;
    scanner.onEatenWord = [&](const EatenWord& word) { words.push_back(word); };
    scanner.Feed(text);
    scanner.Finish();
    return words;
}

std::vector<Reference> FindReferences(std::u16string_view text) {
    std::vector<Reference> references;
    TokenScanner<char16_t> scanner;
    scanner.onReference = [&](const Reference& reference) { references.push_back(reference); };
    scanner.Feed(text);
    scanner.Finish();
    return references;
}

std::string DescribeToken(const std::string& token) {
    for (std::size_t i = 0; i < kDollarTokenCount; ++i) {
        if (token == kDollarTokens[i].text) return "$" + token + " (" + kMeanings[i] + ")";
    }
    return "$" + token;
}

}  // namespace seedcraft
