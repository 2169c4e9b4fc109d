// Text between the encodings the plug-in meets (UTF-16 inside, the ANSI code
// page and UTF-8 at the edges), and the natural order of names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

namespace seedcraft::platform {

// System ANSI code page to UTF-16; the input ends at its first NUL. Empty for
// null or unconvertible input. Natively the ANSI strings a host passes are the
// file system's own bytes, converted as NameBytesToWide does, so a name that
// is not UTF-8 still reaches its file.
std::u16string AnsiToWide(const char* text);

// UTF-16 to the ANSI code page (natively as WideToNameBytes) into `buffer` of
// `size` bytes, always terminated when size > 0; a result that does not fit is
// cut at a character boundary. Returns the number of bytes written before the
// terminator.
std::size_t WideToAnsi(std::u16string_view text, char* buffer, std::size_t size);

#ifndef _WIN32
// Natively a name on disk is a run of bytes, mostly UTF-8 but not always
// (Latin-1 from older disks, archives and network shares). Each byte outside
// well-formed UTF-8 is held in the text as the one unit kHeldByteBase + byte,
// from a private-use range: hosts that keep their text as UTF-8 hand such a
// unit back unchanged, which a lone surrogate would not survive. A well-formed
// sequence that would itself decode to one of these units is held byte by
// byte too, so that every name comes back exactly: WideToNameBytes of
// NameBytesToWide gives the bytes it was given.
inline constexpr char16_t kHeldByteBase = 0xEF00;
inline constexpr bool IsHeldByte(char16_t unit) { return unit >= kHeldByteBase + 0x80 && unit <= kHeldByteBase + 0xFF; }
std::u16string NameBytesToWide(std::string_view bytes);
// Held bytes become their bytes again, everything else UTF-8 (a lone
// surrogate U+FFFD).
std::string WideToNameBytes(std::u16string_view text);
#endif

// Whether `text` holds bytes that are not UTF-8 (natively, held bytes; never
// on Windows, where text is UTF-16 through and through).
bool HoldsStrayBytes(std::u16string_view text);

// Text a user typed, as the bytes a file gets for it: natively a held byte
// is that byte again and the rest UTF-8 (WideToNameBytes); on Windows UTF-8.
std::string TypedTextToBytes(std::u16string_view text);

// A name or path as a person should read it: natively each held byte as
// "\xE9" (two upper-case hexadecimal digits); on Windows, where names are
// text already, unchanged.
std::u16string ReadableName(std::u16string_view name);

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

// Natively a leading dot is part of what a file is (".gitignore", ".env" are
// read by their names, and hidden by them), so no rule that tidies a name may
// take it away; on Windows it carries no such meaning.
inline constexpr bool kLeadingDotBelongsToName = !kWindows;

// Natural order: case ignored, runs of decimal digits compared by value.
// Negative when a sorts first (StrCmpLogicalW on Windows).
int CompareLogical(std::u16string_view a, std::u16string_view b);

// The positions of `names` in CompareLogical's order, names that compare
// equal in the order given. A sort asks about each name many times; each
// platform pays once per name for what it can.
std::vector<std::size_t> LogicalOrder(const std::vector<std::u16string_view>& names);

}  // namespace seedcraft::platform
