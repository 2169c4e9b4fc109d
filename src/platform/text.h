// Text between the encodings the plug-in meets (UTF-16 inside, the ANSI code
// page and UTF-8 at the edges), and the natural order of names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// System ANSI code page (CP_ACP on Windows, UTF-8 natively) to UTF-16; the
// input ends at its first NUL. Empty for null or unconvertible input.
std::u16string AnsiToWide(const char* text);

// UTF-16 to the ANSI code page into `buffer` of `size` bytes, always
// terminated when size > 0; a result that does not fit is cut at a character
// boundary. Returns the number of bytes written before the terminator.
std::size_t WideToAnsi(std::u16string_view text, char* buffer, std::size_t size);

// UTF-8 to UTF-16 with every ill-formed sequence turned into U+FFFD, the way
// the Windows converter does it.
std::u16string Utf8ToWideLenient(std::string_view bytes);

// UTF-8 to UTF-16, refusing (nothing) any ill-formed sequence (RFC 3629:
// overlongs, surrogates, values above U+10FFFF, truncated sequences).
std::optional<std::u16string> Utf8ToWideStrict(std::string_view bytes);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view text);

// Whether `bytes` are well-formed UTF-8 by the rules of Utf8ToWideStrict.
// One hand-written check on every platform: it only looks, which is twice as
// fast as counting with the native converter and several times faster than
// Wine's.
bool IsWellFormedUtf8(std::string_view bytes);

// Encoding into the caller's memory: a value inserted into a text goes
// straight into the output buffer.

// The UTF-8 length of `text` (the rules of WideToUtf8).
std::size_t WideToUtf8Length(std::u16string_view text);
// Encodes `text` into `out`, which holds exactly WideToUtf8Length(text) bytes.
void WideToUtf8Into(std::u16string_view text, char* out, std::size_t count);

// ---- Names ---------------------------------------------------------------

// Natural order: case ignored, runs of decimal digits compared by value.
// Negative when a sorts first (StrCmpLogicalW on Windows).
int CompareLogical(std::u16string_view a, std::u16string_view b);

}  // namespace platform
