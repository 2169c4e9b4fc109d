// Text in and out of the tool: the system's text is UTF-16 inside, UTF-8 on
// the terminal, where the stray bytes of a name that is not UTF-8 show as
// \xE9 (platform::ReadableName).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace seedcraft {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);
// A name or path inside a message: 'text', or in the form ShownName gives
// where the name needs it.
std::string Quoted(std::u16string_view text);

// A long name for a message, its middle left out ("Quarterly rep…final.txt"),
// so that the message stays readable; `most` characters at most.
std::u16string ShortenedInMiddle(std::u16string_view text, std::size_t most = 64);

// A name as `list` prints it: as it stands when every character shows as
// itself; otherwise, so that no two names print alike and none breaks its
// line, quoted as a shell's $'...' with escapes (\n, \t, \xE9 for a byte
// that is not UTF-8, \\ and \'), which bash and zsh turn back into the name.
std::string ShownName(std::u16string_view name);
// Whether ShownName has to quote the name.
bool NeedsQuoting(std::u16string_view name);

// Standard output and standard error, as UTF-8. A stream that failed once
// (a full disk, a closed pipe) takes nothing more.
void Out(std::u16string_view text);
void Out(std::string_view text);
void Err(std::u16string_view text);
void Err(std::string_view text);

// Why a write to standard output failed (errno natively, GetLastError under
// Windows); nothing while none has.
std::optional<std::uint32_t> StdoutFailure();
// The command has said itself why its output failed: FinishOutput says it no more.
void OutputFailureReported();
// After a command: says why standard output could not be written (not for a
// pipe whose reader has gone, which wanted no more), and gives the status to
// exit with: `status` when the command failed by itself or its output all
// went out, otherwise kExitOutputError.
int FinishOutput(int status);

}  // namespace seedcraft
