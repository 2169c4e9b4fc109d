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

// Each label once, in the order a copy meets them; none where the template
// cannot be read or is not text.
std::vector<Question> QuestionsOfText(const std::u16string& templatePath, const std::u16string& parentFolderName,
                                      const SnapshotRef& snapshot);

// Fills in `entry.textQuestions` for a file whose copies expand their text.
void ReadTextQuestions(EntryDescription& entry);

}  // namespace seedcraft
