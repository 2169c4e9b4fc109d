// The contents a copy of an entry would write, handed over piece by piece
// instead of written to a file: for a caller that prints or previews them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct StreamedEntry {
    int result = 0;         // as FsGetFileW's, or the writer's own answer
    bool expanded = false;  // through the content path, not byte for byte
    bool text = false;      // well-formed UTF-8 holding no NUL byte
};

// The entry at `remoteName` (the host's spelling of a virtual path, may be null), found
// and expanded as FsGetFileW finds and expands it, given to `write`; an
// answer other than FS_FILE_OK ends the stream with that result. No progress
// is reported: a caller that wants to stop answers so. A content template is
// read once more first, to see that it is text: what was written cannot be
// taken back when a later piece turns out not to be.
StreamedEntry StreamEntry(const char16_t* remoteName, const std::function<int(std::string_view)>& write);
