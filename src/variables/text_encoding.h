// Which encoding a content template's text is read in, from its first bytes:
// UTF-8 (with or without its mark) always; UTF-16 in either byte order only
// when asked for and only with its byte-order mark, which no UTF-8 text can
// start with. The text is expanded in that encoding and written back in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace seedcraft {

enum class TextEncoding { Utf8, Utf16LittleEndian, Utf16BigEndian };

inline bool IsUtf16(TextEncoding encoding) { return encoding != TextEncoding::Utf8; }

// The most bytes of the start of a file that decide its encoding.
inline constexpr std::size_t kEncodingProbe = 4;

// The encoding of a text that starts with `start` (its first kEncodingProbe
// bytes, or all of it when shorter). UTF-16 only with `utf16`, and FF FE
// followed by two zero bytes is the mark of UTF-32, which stays UTF-8 (and
// so, not being UTF-8, is copied unchanged).
TextEncoding DetectTextEncoding(std::string_view start, bool utf16);

// The mark a text in `encoding` starts with (UTF-8's is optional).
std::string_view ByteOrderMark(TextEncoding encoding);

// The text of a whole template as the content path reads it, the mark set
// aside; nothing when it is not well-formed in its encoding. `utf16` as for
// DetectTextEncoding.
std::optional<std::u16string> DecodeTemplateText(std::string_view bytes, bool utf16);

// UTF-16 bytes in the given order as text, a mark among them as U+FEFF:
// an odd last byte and a lone surrogate each become U+FFFD. For a person to
// read.
std::u16string Utf16BytesToText(std::string_view bytes, bool bigEndian);

}  // namespace seedcraft
