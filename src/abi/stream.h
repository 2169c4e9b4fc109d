// The plug-in's one export of its own, beside the host's: the contents a copy
// would write, handed to the caller piece by piece instead of to a file. The
// command-line host prints and previews entries with it, so that the text it
// shows is made by the same code as the files, with no file made for it.
#pragma once

#include <cstdint>

#include "abi/records.h"

namespace seedcraft::abi {

// Takes the next `count` bytes. 0 goes on; FS_FILE_USERABORT stops the
// stream as the user asked, any other answer as a failed write, whose reason
// the writer leaves as the thread's last error, as a failed system call does.
// A stream that fails leaves the reason of the call that failed (the
// template's open or read, or the writer's write) as the last error, 0 when
// none did.
using StreamWriteProc = int(SC_CALL*)(void* context, const char* bytes, int count);

// What the bytes were, filled in when the stream ends with FS_FILE_OK.
struct StreamFacts {
    std::int32_t expanded;  // 1: the text with its variables expanded; 0: the template byte for byte
    std::int32_t text;      // kStreamNotText, or the encoding of text without a NUL character
};

// `text`: a reader that knows only "nonzero is text" still reads it rightly.
inline constexpr std::int32_t kStreamNotText = 0;
inline constexpr std::int32_t kStreamUtf8 = 1;                // well-formed UTF-8
inline constexpr std::int32_t kStreamUtf16LittleEndian = 2;   // FF FE, then well-formed UTF-16
inline constexpr std::int32_t kStreamUtf16BigEndian = 3;      // FE FF, then well-formed UTF-16

}  // namespace seedcraft::abi
