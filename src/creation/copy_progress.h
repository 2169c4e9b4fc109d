// The copy's progress, told to whoever started the copy.
#pragma once

#include <functional>
#include <utility>

namespace seedcraft {

// Told the percentage done; true when the user asked to abort.
using ProgressSink = std::function<bool(int percent)>;

// The progress reports of one copy, by bytes read. A report never shows less
// than the one before it: when a template turns out not to be text part-way
// through the content path, the byte copy that follows does not take the
// host's bar back to the start.
class CopyProgress {
public:
    explicit CopyProgress(ProgressSink sink) : sink_(std::move(sink)) {}
    // True when the user asked to abort.
    bool Report(int percent) {
        if (percent > shown_) shown_ = percent;
        return sink_ && sink_(shown_);
    }

private:
    ProgressSink sink_;
    int shown_ = 0;
};

}  // namespace seedcraft
