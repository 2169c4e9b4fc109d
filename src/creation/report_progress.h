// The copy's progress, told to whichever callback the host handed over.
#pragma once

#include <string>

// True when the user asked to abort.
bool ReportProgress(const std::u16string& sourceName, const std::u16string& targetName, int percent);
