// The questions a template's text puts when a copy expands it, read with the
// copy's own engine so that the list is what a copy asks, with memory that
// does not grow with the template.
#pragma once

#include <string>
#include <vector>

#include "tree/entry.h"
#include "variables/questions.h"
#include "variables/snapshot.h"

namespace seedcraft {

// Each label once, in the order a copy meets them, each default as a copy
// offers it or as written; none where the template cannot be read or is not
// text. `utf16`: ReplaceUtf16ContentVariables, with which UTF-16 after its
// mark is text too.
std::vector<Question> QuestionsOfText(const std::u16string& templatePath, const std::u16string& parentFolderName,
                                      const SnapshotRef& snapshot, bool utf16,
                                      OfferedDefaults defaults = OfferedDefaults::Expanded);

// Fills in `entry.textQuestions` for a file whose copies expand their text,
// each default as written, as the name's are.
void ReadTextQuestions(EntryDescription& entry);

}  // namespace seedcraft
