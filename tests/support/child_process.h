// Work run in a forked child, for what a test cannot undo in its own process:
// a smaller file-size limit, a system call filter. Natively only.
#pragma once

#ifndef _WIN32

#include <sys/resource.h>

#include <functional>

namespace seedcraft::test {

// What a child that did not exit on its own gives (killed by a signal, or
// still running at the deadline and killed then).
inline constexpr int kChildDidNotExit = -100;

// Runs `work` in a child after `prepare` and returns its result as the
// child's exit status (0 to 255), or kChildDidNotExit. The wait is bounded.
int RunInChild(const std::function<void()>& prepare, const std::function<int()>& work, int timeoutSeconds = 120);

// `work` in a child whose files cannot grow past `limit` bytes: a write past
// it fails (EFBIG) instead of raising SIGXFSZ.
int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& work);

}  // namespace seedcraft::test

#endif
