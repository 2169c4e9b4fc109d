// Setting one key in the text of a Seedcraft.ini so that the reader finds it:
// the edit walks the lines exactly as the reader does, so a section whose
// heading the reader does not take ("[ Templates ]"), a line that a lone CR
// ends, a key of the same name in another section are what the reader makes
// of them.
#pragma once

#include <string>
#include <string_view>

namespace seedcraft {

// `bytes` (UTF-8, a byte-order mark kept) with `key` set to `value` in
// `section`: the line the reader takes for that key is rewritten in place;
// else the key goes right after the first heading of the section; else the
// section is added at the end. Every other byte stays as it was, line ends
// included; a new line ends as the file's first line does. The value is
// quoted where the reader would otherwise trim it or drop its quotes.
std::string WithIniValue(std::string_view bytes, std::u16string_view section, std::u16string_view key,
                         std::u16string_view value);

}  // namespace seedcraft
