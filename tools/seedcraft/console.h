// Text in and out of the tool: the system's text is UTF-16 inside, UTF-8 on
// the terminal, where the stray bytes of a name that is not UTF-8 show as
// \xE9 (platform::ReadableName).
#pragma once

#include <string>
#include <string_view>

namespace seedcraft {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);
// A name or path inside a message: 'text'.
std::string Quoted(std::u16string_view text);

// Standard output and standard error, as UTF-8.
void Out(std::u16string_view text);
void Out(std::string_view text);
void Err(std::u16string_view text);
void Err(std::string_view text);

}  // namespace seedcraft
