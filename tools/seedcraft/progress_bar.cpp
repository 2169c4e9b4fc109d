/*
 * Draws one line on standard error, redrawn from the plug-in's progress callbacks, and hands
 * Ctrl+C back as the callback's answer. A ProgressBar guard fills the shared state, the callback
 * reads it and the guard's end clears it, so one guard at a time can be in use. Without a guard or
 * a terminal nothing is drawn, but an interrupt is still answered.
 */
#include "progress_bar.h"

#include "console.h"
#include "platform/program.h"
#include "platform/surrogates.h"

namespace seedcraft {

using namespace abi;

namespace {

// With 4 columns of percentage, 4 of brackets and spaces and a label of 40, the line comes to 78.
constexpr int kBarWidth = 30;
// Keeps the line within an 80-column terminal, so that \r redraws it in place.
constexpr std::size_t kLabelWidth = 40;

// The callback has no context argument, so the one bar lives here.
struct BarState {
    bool active = false;
    bool drawn = false;
    int lastPercent = -1;
    int first = 0;
    int last = 100;
    std::u16string label;
};
BarState bar;

}  // namespace

std::string ProgressLine(int percent, const std::u16string& label) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    const int filled = percent * kBarWidth / 100;
    std::string line = std::to_string(percent) + "%";
    // Pads to 4, the width of "100%"; the clamp above keeps 4 - size from wrapping below zero.
    line.insert(0, 4 - line.size(), ' ');
    std::u16string shown = label;
    if (shown.size() > kLabelWidth) {
        std::size_t cut = kLabelWidth - 1;
        if (platform::IsLowSurrogate(shown[cut])) --cut;  // not inside a surrogate pair
        shown = shown.substr(0, cut) + u"\u2026";
    }
    line += " [" + std::string(static_cast<std::size_t>(filled), '#') +
            std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " + ToUtf8(shown);
    return line;
}

int SC_CALL OnProgress(int, HostWideChar*, HostWideChar*, int percent) {
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    // After Span(50, 100) a file's own 50% becomes 50 + 50 * 50 / 100 = 75.
    const int percentDone = bar.first + percent * (bar.last - bar.first) / 100;
    if (bar.active && percentDone != bar.lastPercent) {
        bar.lastPercent = percentDone;
        Err("\r" + ProgressLine(percentDone, bar.label));
        bar.drawn = true;
    }
    return platform::InterruptRequested() ? 1 : 0;
}

void EndProgressLine() {
    if (!bar.drawn) return;
    Err(std::string_view("\n"));
    bar.drawn = false;
    // Forgetting the percentage makes the next callback draw the bar even if it has not moved.
    bar.lastPercent = -1;
}

ProgressBar::ProgressBar(const std::u16string& label) {
    bar = BarState{};
    bar.active = platform::StderrIsTerminal();
    bar.label = label;
}

void ProgressBar::Span(int first, int last) {
    bar.first = first;
    bar.last = last;
}

ProgressBar::~ProgressBar() {
    if (bar.drawn) Err(std::string_view("\n"));
    bar = BarState{};
}

}  // namespace seedcraft
