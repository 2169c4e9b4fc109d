#include "token_scan.h"

#include <cstdint>
#include <type_traits>

#include "platform/common/utf8.h"

namespace seedcraft {
namespace {

struct TokenInfo {
    const char* token;
    const char* meaning;
};

// Longest first within each letter: the plug-in takes the first that matches.
constexpr TokenInfo kTokens[] = {
    {"YYYY", "the year"},
    {"YY", "the year's last two digits"},
    {"Y", "the year's last digit"},
    {"MMMM", "the month's name"},
    {"MMM", "the month's short name"},
    {"MM", "the month"},
    {"M", "the month"},
    {"DDDD", "the day's name"},
    {"DDD", "the day's short name"},
    {"DD", "the day of the month"},
    {"D", "the day of the month"},
    {"hh", "the hour"},
    {"h", "the hour"},
    {"mm", "the minute"},
    {"m", "the minute"},
    {"ss", "the second"},
    {"s", "the second"},
    {"fff", "the milliseconds"},
    {"ff", "the hundredths of a second"},
    {"f", "the tenths of a second"},
};

constexpr char kParentFolder[] = "PARENT_FOLDER_NAME";
constexpr std::size_t kParentFolderLength = sizeof kParentFolder - 1;
// Enough to decide any "$" without the text that follows: the parent folder
// variable, or the longest token and one more unit.
constexpr std::size_t kLookahead = kParentFolderLength + 1;

template <typename Unit>
bool StartsWith(std::basic_string_view<Unit> text, const char* ascii) {
    std::size_t i = 0;
    for (; ascii[i] != '\0'; ++i) {
        if (i >= text.size() || text[i] != static_cast<Unit>(ascii[i])) return false;
    }
    return true;
}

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
            if (StartsWith(rest, kParentFolder)) {
                i += 1 + kParentFolderLength;
                continue;
            }
            std::size_t consumed = 1;
            for (const TokenInfo& info : kTokens) {
                if (!StartsWith(rest, info.token)) continue;
                const std::size_t length = std::char_traits<char>::length(info.token);
                consumed += length;
                if (length < rest.size() && IsWordLetter(rest[length]) && onEatenWord) {
                    std::size_t wordEnd = length;
                    while (wordEnd < rest.size() && wordEnd < kLookahead && ContinuesWord(rest[wordEnd])) ++wordEnd;
                    if constexpr (sizeof(Unit) == 1) wordEnd = platform::utf8::BoundaryAtOrBefore(rest, wordEnd);
                    EatenWord word{base_ + i, line_, info.token, "$" + Utf8Of(rest.substr(0, wordEnd))};
                    if (inReference_) pending_.push_back(word);
                    else onEatenWord(word);
                }
                break;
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
    for (const TokenInfo& info : kTokens) {
        if (token == info.token) return "$" + token + " (" + info.meaning + ")";
    }
    return "$" + token;
}

}  // namespace seedcraft
