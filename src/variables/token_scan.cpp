#include "variables/token_scan.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <type_traits>

#include "platform/common/utf8.h"
#include "variables/date_form.h"

namespace seedcraft {
namespace {

// Enough to decide any "$" without the text that follows: the longest word
// or date form after a "$" (in bytes, which is more than in units) and one
// more unit.
constexpr std::size_t kLookahead = std::max(kLongestDollarWord, kLongestDateFormBytes) + 1;
// The most of a word after a token that a report quotes.
constexpr std::size_t kQuotedWord = kLongestDollarWord + 1;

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

// What the date form `rest` (after a "$") begins reads as: its length when it
// is one, else what its author may have got wrong. Bytes are read as the
// UTF-16 text the engines see.
struct FormReading {
    std::size_t length = 0;
    std::optional<DateFormProblem> problem;
};

FormReading ReadForm(std::u16string_view rest) { return {DateFormLength(rest), DiagnoseDateForm(rest)}; }

FormReading ReadForm(std::string_view rest) {
    const std::string_view bytes = rest.substr(0, platform::utf8::BoundaryAtOrBefore(rest, std::min(rest.size(), kLongestDateFormBytes)));
    const std::u16string text = platform::Utf8ToWideLenient(bytes);
    FormReading reading = ReadForm(std::u16string_view(text));
    const auto bytesOf = [&text](std::size_t units) { return platform::utf8::EncodedLength(std::u16string_view(text).substr(0, units)); };
    reading.length = bytesOf(reading.length);
    if (reading.problem) reading.problem->length = bytesOf(reading.problem->length);
    return reading;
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
    if (inReference_ && onSurprise) {
        for (const DollarSurprise& surprise : pending_) onSurprise(surprise);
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
            i += Dollar(i, text.substr(i + 1));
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

template <typename Unit>
std::size_t TokenScanner<Unit>::Dollar(std::size_t i, std::basic_string_view<Unit> rest) {
    const DollarWord word = ReadDollarWord(rest);
    switch (word.kind) {
        case DollarWordKind::Token:
            if (word.length < rest.size() && IsWordLetter(rest[word.length])) {
                std::size_t wordEnd = word.length;
                while (wordEnd < rest.size() && wordEnd < kQuotedWord && ContinuesWord(rest[wordEnd])) ++wordEnd;
                if constexpr (sizeof(Unit) == 1) wordEnd = platform::utf8::BoundaryAtOrBefore(rest, wordEnd);
                Report({DollarSurprise::Kind::EatenWord, base_ + i, line_, "$" + Utf8Of(rest.substr(0, wordEnd)),
                        word.token, {}});
            }
            break;
        case DollarWordKind::DateFormOpener: {
            FormReading form = ReadForm(rest);
            if (form.length != 0) return 1 + form.length;
            // The engines read such a "$" as a plain one, and the text after it as text.
            if (form.problem) {
                Report({DollarSurprise::Kind::MalformedDateForm, base_ + i, line_,
                        "$" + Utf8Of(rest.substr(0, form.problem->length)), nullptr, std::move(form.problem->why)});
            }
            break;
        }
        case DollarWordKind::ParentFolderName:
        case DollarWordKind::None:
            break;
    }
    return 1 + word.length;
}

template <typename Unit>
void TokenScanner<Unit>::Report(DollarSurprise surprise) {
    if (!onSurprise) return;
    if (inReference_) {
        pending_.push_back(std::move(surprise));
    } else {
        onSurprise(surprise);
    }
}

template class TokenScanner<char>;
template class TokenScanner<char16_t>;

std::vector<DollarSurprise> FindSurprises(std::u16string_view text) {
    std::vector<DollarSurprise> surprises;
    TokenScanner<char16_t> scanner;
    scanner.onSurprise = [&](const DollarSurprise& surprise) { surprises.push_back(surprise); };
    scanner.Feed(text);
    scanner.Finish();
    return surprises;
}

std::vector<Reference> FindReferences(std::u16string_view text) {
    std::vector<Reference> references;
    TokenScanner<char16_t> scanner;
    scanner.onReference = [&](const Reference& reference) { references.push_back(reference); };
    scanner.Feed(text);
    scanner.Finish();
    return references;
}

}  // namespace seedcraft
