// The copy's progress, told to whichever callback the host handed over.
#pragma once

#include <string>
#include <utility>

// True when the user asked to abort.
bool ReportProgress(const std::u16string& sourceName, const std::u16string& targetName, int percent);

// The progress reports of one copy, by bytes read. A report never shows less
// than the one before it: when a template turns out not to be text part-way
// through the content path, the byte copy that follows does not take the
// host's bar back to the start.
class CopyProgress {
public:
    CopyProgress(std::u16string sourceName, std::u16string targetName)
        : sourceName_(std::move(sourceName)), targetName_(std::move(targetName)) {}
    // True when the user asked to abort.
    bool Report(int percent);

private:
    std::u16string sourceName_;
    std::u16string targetName_;
    int shown_ = 0;
};
