// The progress callback the tool gives the plug-in: it draws a bar on standard
// error when that is a terminal, and answers "abort" after Ctrl+C.
#pragma once

#include <string>

#include "abi/callbacks.h"

namespace seedcraft {

int SC_CALL OnProgress(int pluginNumber, abi::HostWideChar* sourceName, abi::HostWideChar* targetName, int percentDone);

// Shows the bar for one file under `label` until the guard ends; the bar's
// line is then finished so that messages start on a line of their own.
class ProgressBar {
public:
    explicit ProgressBar(const std::u16string& label);
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;
    ~ProgressBar();

    // For one bar over several files: the next file's percentages fill the
    // bar from `first` to `last` only.
    void Span(int first, int last);
};

// Ends the line of a bar drawn so far, so that a prompt or a message starts
// on a line of its own; the bar is drawn again on its next step.
void EndProgressLine();

// The bar's line for a percentage (clamped to 0..100), without the leading
// carriage return.
std::string ProgressLine(int percent, const std::u16string& label);

}  // namespace seedcraft
