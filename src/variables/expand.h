// The variable scanner shared by display names and file contents.
#pragma once

#include <string>
#include <string_view>

#include "variables/questions.h"
#include "variables/snapshot.h"

namespace seedcraft {

// Dates and times come from `moment`: the tokens from its local time, a date
// form from its local or its UTC time. A question's default is offered to
// `questions` expanded by the same rules, unless `defaults` asks for it as written.
std::u16string ExpandVariables(std::u16string_view text, const Moment& moment,
                               std::u16string_view parentFolderName, const VariableResolver& resolver,
                               bool fileNameSafe, const QuestionResolver& questions = {},
                               OfferedDefaults defaults = OfferedDefaults::Expanded);

// Asks `question` as the engines ask it: its default offered expanded by
// the same rules (and left so in `question`) unless `defaults` asks for it as
// written, then `questions` (none: each takes its default). True with
// `answer` when answered.
bool AskQuestion(Question& question, const QuestionResolver& questions, OfferedDefaults defaults,
                 const Moment& moment, std::u16string_view parentFolderName, const VariableResolver& resolver,
                 std::u16string& answer);

// Control characters and " * / : < > ? \ | become spaces; length unchanged.
std::u16string SanitizeForFileName(std::u16string_view text);

}  // namespace seedcraft
