// The name `new` gives what it makes from an entry: the listing shows a
// question in a template's name as its default or label, for the user to
// edit in a copy dialog; the tool answers it instead, as it answers the
// questions of the text.
#pragma once

#include <optional>
#include <string>

#include "entry_facts.h"
#include "template_questions.h"

namespace seedcraft {

// The entry's name with its template's questions answered from `plan`;
// `shownName`, the listing's name, where the template's name asks nothing or
// the plug-in did not describe the entry (`facts` null). Nothing when the
// input ended or Ctrl+C was pressed at a question; a question that nobody
// can answer shows its label and is noted in the plan.
std::optional<std::u16string> NameForNew(const EntryFacts* facts, const std::u16string& virtualPath,
                                         const std::u16string& shownName, AnswerPlan& plan);

}  // namespace seedcraft
