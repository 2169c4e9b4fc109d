/*
 * Forks, lets the child do the work and leave through _exit with the result, while the parent
 * polls waitpid until a deadline. The file-size limit is just a prepare step given to the same
 * runner, so the lowered limit and the ignored signal stay in the child.
 */
#include "support/child_process.h"

#ifndef _WIN32

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace seedcraft::test {

int RunInChild(const std::function<void()>& prepare, const std::function<int()>& work, int timeoutSeconds) {
    const pid_t child = fork();
    if (child < 0) return kChildDidNotExit;
    if (child == 0) {
        if (prepare) prepare();
        // _exit: the parent's buffers and atexit handlers are the parent's.
        _exit(work());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    pid_t done = 0;
    while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (done == 0) {
        kill(child, SIGKILL);
        // Reaps the killed child so that no zombie stays behind; its status is not used.
        waitpid(child, &status, 0);
        return kChildDidNotExit;
    }
    // An exit status keeps the low eight bits: work returning 256 reads as 0, and -1 as 255.
    return done == child && WIFEXITED(status) ? WEXITSTATUS(status) : kChildDidNotExit;
}

int RunWithFileSizeLimit(rlim_t limit, const std::function<int()>& work) {
    return RunInChild(
        [limit] {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit small{limit, limit};
            setrlimit(RLIMIT_FSIZE, &small);
        },
        work);
}

}  // namespace seedcraft::test

#endif
