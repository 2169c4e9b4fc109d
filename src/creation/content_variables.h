// A new file from a text template, with the variables in its text expanded.
//
// Every new file is written under a temporary name in the target's folder and
// moved over the target only once it is complete, so a failed or aborted copy
// never harms a file the user already had.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "creation/copy_outcome.h"
#include "creation/copy_progress.h"
#include "creation/create_from_template.h"
#include "platform/platform.h"
#include "variables/text_encoding.h"

namespace seedcraft {

// Takes bytes of the new text; false when they could not be written.
using ByteSink = std::function<bool(std::string_view bytes)>;

// The encoding the content path reads the open template in, from its first
// bytes (DetectTextEncoding); UTF-8 when they cannot be read, and the read
// that follows says why.
TextEncoding EncodingOf(platform::File& source, bool utf16);

// The open template's text read, checked and expanded chunk by chunk, with
// a progress report after each chunk and a final 100, as the byte copy
// reports. An existing target is replaced only when the job says so; one
// that appeared meanwhile without it gives TargetExists. The text is UTF-8,
// or with the job's expandUtf16 UTF-16 after its byte-order mark, and is
// written back in its encoding; a template that is not well-formed in it
// gives NotUtf8 and leaves nothing behind.
CopyResult CopyWithContentVariables(platform::File& source, const CopyJob& job, CopyProgress& progress);

// The text of the open template from its current position (`size` bytes as
// far as known), read in `encoding`, checked and expanded as for a file but
// handed to `write` (false: a failed write). NotUtf8 once an ill-formed
// sequence is met, which may be after some of the text was written. `answers` answers its questions
// (none: each takes its default); Aborted when the user cancelled one. A
// failed read or write carries the reason the call left.
CopyResult ExpandTemplateText(platform::File& source, std::uint64_t size, TextEncoding encoding,
                               const std::u16string& parentFolderName, const SnapshotRef& snapshot,
                               const ByteSink& write, CopyAnswers* answers = nullptr);

// What reading the template's text through found: whether it is all text in its encoding, and then the questions it asks, each label
// once, in the order a copy meets them.
struct TextSurvey {
    bool text = false;
    std::vector<Question> questions;
};

// What a survey is for: a copy that asks first wants only the questions,
// and a text without a question's sign asks none, well formed or not.
enum class SurveyFor { TextAndQuestions, Questions };

// The open template read through from its start as the content path would
// expand it, with nothing written and nobody asked, then put back at its
// start; each question with its default as it is offered, or as written. A failed
// read (or seek) carries its reason. For Questions only, `text` may stay false
// for a text that asks nothing.
CopyResult SurveyTemplateText(platform::File& source, std::uint64_t size, TextEncoding encoding,
                              const std::u16string& parentFolderName, const SnapshotRef& snapshot,
                              TextSurvey& survey, OfferedDefaults defaults = OfferedDefaults::Expanded,
                              SurveyFor purpose = SurveyFor::TextAndQuestions);

}  // namespace seedcraft
