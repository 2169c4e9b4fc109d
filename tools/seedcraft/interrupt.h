// Ctrl+C while a file is being created asks the plug-in to abort, through the
// answer of the progress callback, so it can remove its partial file.
#pragma once

namespace seedcraft {

// While one lives, the first Ctrl+C only records the request; a second one
// ends the program at once, as Ctrl+C normally does.
class InterruptGuard {
public:
    InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
    ~InterruptGuard();
};

bool InterruptRequested();

}  // namespace seedcraft
