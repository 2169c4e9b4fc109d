// UTF-8 <-> UTF-16 written out by hand, for platforms whose C library offers
// no converter with the Windows rules.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace seedcraft::platform::utf8 {

// Ill-formed sequences become U+FFFD, one per maximal subpart (the Unicode
// recommendation, which the Windows converter follows).
std::u16string DecodeLenient(std::string_view bytes);
// Nothing when any sequence is ill-formed.
std::optional<std::u16string> DecodeStrict(std::string_view bytes);
// A lone surrogate becomes U+FFFD.
std::string Encode(std::u16string_view text);

// The two passes of DecodeStrict and Encode, for callers that bring their
// own memory: the length first, then the conversion into exactly that room.
std::optional<std::size_t> StrictDecodedLength(std::string_view bytes);
void DecodeWellFormedInto(std::string_view bytes, char16_t* out);
std::size_t EncodedLength(std::u16string_view text);
void EncodeInto(std::u16string_view text, char* out);
// Decodes the sequence at `i`: its code point, `i` moved past it; or -1 for
// an ill-formed one, `i` moved past its maximal subpart (at least one byte,
// each of them 0x80 or above).
long DecodeSequence(std::string_view bytes, std::size_t& i);

// Whether `bytes` are well-formed UTF-8, one byte or sequence at a time (the
// rules of platform::IsWellFormedUtf8, which takes the vector way where the
// processor has one; this stays the reference it is compared with).
bool IsWellFormedPlain(std::string_view bytes);

// Length of the longest prefix of `bytes` no longer than `limit` that ends on
// a character boundary.
std::size_t BoundaryAtOrBefore(std::string_view bytes, std::size_t limit);

}  // namespace seedcraft::platform::utf8
