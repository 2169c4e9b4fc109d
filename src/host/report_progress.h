// A copy's progress, told to whichever callback the host handed over.
#pragma once

#include <string>

namespace seedcraft {

// True when the user asked to abort. The names go to the host exactly as it
// gave them to the copy.
bool ReportProgress(const std::u16string& sourceName, const std::u16string& targetName, int percent);

}  // namespace seedcraft
