// The contents a copy of an entry would write, handed over piece by piece
// instead of written to a file: for a caller that prints or previews them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "creation/copy_outcome.h"
#include "creation/question_answers.h"
#include "platform/platform.h"
#include "variables/text_encoding.h"

namespace seedcraft {

struct StreamedEntry {
    // Where it failed, the reason of the call that failed: opening or
    // reading the template, or the writer's own write, whose reason is the
    // thread's last error when it refuses.
    CopyResult result;
    bool expanded = false;  // through the content path, not byte for byte
    // Well-formed text in `encoding` holding no NUL: UTF-8, or UTF-16 after
    // its byte-order mark.
    bool text = false;
    TextEncoding encoding = TextEncoding::Utf8;
};

// The entry (its virtual path as the host spells it; empty: the root),
// found and expanded as a copy finds and expands it, given to `write`, which
// answers Done to go on or the outcome to end with (Aborted, WriteFailed).
// No progress is reported: a caller that wants to stop answers so. A content
// template is read through once first, to see that it is text: what was
// written cannot be taken back when a later piece turns out not to be.
// `module`: the loaded plug-in, beside which the settings may lie. `ask`
// puts the text's questions to the user (none: each takes its default).
StreamedEntry StreamEntry(const std::u16string& entry, platform::ModuleHandle module,
                          const std::function<CopyOutcome(std::string_view)>& write, const AskUser& ask = {});

}  // namespace seedcraft
