// A text as a terminal shows it: UTF-16 after its byte-order mark (either
// order) decoded to UTF-8, so that a UTF-16 template shows as the text it
// is; any other bytes as they are. Pieces may cut a unit or a pair anywhere.
#pragma once

#include <string>
#include <string_view>

#include "variables/text_encoding.h"

namespace seedcraft {

class TerminalText {
public:
    // The bytes to show for the next piece; some may be held until the
    // next piece or the end says what they are.
    std::string Feed(std::string_view bytes);
    // What is still held.
    std::string Finish();

private:
    std::string Decode(std::string_view bytes, bool last);

    bool decided_ = false;
    TextEncoding encoding_ = TextEncoding::Utf8;
    // Before the encoding is decided, the first bytes; after, with UTF-16,
    // the end of a piece that may be the start of a unit or a pair.
    std::string held_;
    bool markSeen_ = false;
};

// The text of whole UTF-16 bytes in `encoding` (its mark left out) as UTF-8
// for a terminal, each unit that is no text as U+FFFD.
std::string Utf16ForTerminal(std::string_view bytes, TextEncoding encoding);

}  // namespace seedcraft
