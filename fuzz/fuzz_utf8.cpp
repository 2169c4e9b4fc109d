// Any bytes through the UTF-8 decoders and the well-formedness checks, and the
// same bytes read as UTF-16 through the encoder, each against the C library's
// converter: the same text, and the same refusals.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "creation/utf8_checker.h"
#include "iconv_reference.h"
#include "platform/common/utf8.h"
#include "platform/platform.h"

using namespace seedcraft;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The checker given the text in pieces whose sizes follow from `seed`.
bool CheckInPieces(std::string_view bytes, unsigned seed) {
    Utf8Checker checker;
    bool good = true;
    std::uint32_t state = seed * 2654435761u + 1;
    for (std::size_t at = 0; at < bytes.size();) {
        state = state * 1664525u + 1013904223u;
        const std::size_t size = (seed & 3) == 0 ? 1 : 1 + (state >> 16) % 9;
        const std::string_view piece = bytes.substr(at, size);
        good = checker.Feed(piece) && good;
        at += piece.size();
    }
    return checker.Finish() && good;
}

void CheckDecoding(std::string_view bytes, unsigned seed) {
    const std::optional<std::u16string> expected = reference::DecodeStrict(bytes);

    const std::optional<std::u16string> strict = platform::Utf8ToWideStrict(bytes);
    Require(strict.has_value() == expected.has_value());
    if (strict) Require(*strict == *expected);
    const std::optional<std::size_t> length = platform::utf8::StrictDecodedLength(bytes);
    Require(length.has_value() == expected.has_value());
    if (length) Require(*length == expected->size());

    Require(platform::IsWellFormedUtf8(bytes) == expected.has_value());
    Require(CheckInPieces(bytes, seed) == expected.has_value());

    const std::u16string lenient = platform::Utf8ToWideLenient(bytes);
    Require(lenient == reference::DecodeLenient(bytes));
    if (expected) Require(lenient == *expected);
    // Whatever came in, what the lenient decoder made encodes to UTF-8, and
    // well-formed input comes back byte for byte.
    const std::string again = platform::WideToUtf8(lenient);
    Require(reference::DecodeStrict(again).has_value());
    if (expected) Require(again == bytes);
}

void CheckEncoding(std::u16string_view units) {
    const std::string expected = reference::Encode(units);
    Require(platform::WideToUtf8(units) == expected);
    Require(platform::WideToUtf8Length(units) == expected.size());
    // Exactly the room asked for, on the heap, so a byte too many is caught.
    const std::unique_ptr<char[]> room(new char[expected.size() + 1]);
    platform::WideToUtf8Into(units, room.get(), expected.size());
    Require(std::string_view(room.get(), expected.size()) == expected);

    const std::optional<std::u16string> back = platform::Utf8ToWideStrict(expected);
    Require(back.has_value());
    Require(reference::Encode(*back) == expected);
    Require(back->size() == units.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const unsigned seed = data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    CheckDecoding(bytes, seed);
    CheckEncoding(reference::Units(std::string(bytes)));
    return 0;
}
