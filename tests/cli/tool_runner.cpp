/*
 * Starts a program in a child process, sends its standard streams to files or to places the caller
 * names, and waits for its end under a deadline. RunProgram prepares paths and arguments before
 * the fork. The child then sets up streams, folder, signals and user in that order and execs,
 * while the parent runs the caller's hook, polls for the exit and reads back what was caught.
 * Installation lays out a folder around a copy of the plug-in and puts that copy's path in front
 * of the arguments it hands to RunProgram.
 */
#include "tool_runner.h"

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/plugin_loader.h"

namespace seedcraft::cli {

ToolResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& workingDir,
                      const RunOptions& options) {
    test::TempDir capture;
    const std::string outPath =
        options.standardOutput.empty() ? (capture / "out").string() : options.standardOutput.string();
    const std::string errPath =
        options.standardError.empty() ? (capture / "err").string() : options.standardError.string();
    const std::string inPath = options.standardInput ? (capture / "in").string() : std::string("/dev/null");
    if (options.standardInput) capture.Write("in", *options.standardInput);
    int pipeEnds[2] = {-1, -1};
    if (options.closedPipeOut && pipe(pipeEnds) != 0) return {};
    // The pointers lead into program and copies, so both must stay unchanged until execv has read
    // them. The null pointer marks the end of the list for execv.
    std::vector<char*> argv;
    std::string program = options.program.empty() ? SEEDCRAFT_TOOL_PATH : options.program.string();
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        const int in = open(inPath.c_str(), O_RDONLY);
        const int out = options.closedPipeOut ? pipeEnds[1]
                        : options.standardOutput.empty() ? open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                                         : open(outPath.c_str(), O_WRONLY);
        const int err = options.standardError.empty() ? open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)
                                                      : open(errPath.c_str(), O_WRONLY);
        // If the child kept the read end, it would count as a reader of its own output and its
        // writes would not fail.
        if (options.closedPipeOut) close(pipeEnds[0]);
        if (in < 0 || out < 0 || err < 0 || chdir(workingDir.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (options.pendingInterrupt) {
            // Blocked and pending signals survive exec.
            sigset_t interrupt;
            sigemptyset(&interrupt);
            sigaddset(&interrupt, SIGINT);
            sigprocmask(SIG_BLOCK, &interrupt, nullptr);
            raise(SIGINT);
        }
        // Groups and group id change first, because after setuid the process has lost the right to
        // change them. The streams are open and the folder is entered by now, so neither depends
        // on what the new user may reach.
        if (options.withoutPrivileges && geteuid() == 0) {
            constexpr uid_t kNobody = 65534;
            if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(125);
        }
        // putenv keeps the pointer instead of copying the text; the strings in options live on in
        // the child until the exec.
        for (const std::string& variable : options.environment) putenv(const_cast<char*>(variable.c_str()));
        execv(argv[0], argv.data());
        _exit(127);
    }
    if (options.closedPipeOut) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
    }
    if (options.whileRunning) options.whileRunning(child);
    ToolResult result;
    int status = 0;
    // The time counts from here, so what whileRunning spent is not part of timeoutSeconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child killed at the deadline gives 128 + 9 = 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (options.standardOutput.empty() && !options.closedPipeOut) result.out = test::ReadFileBytes(outPath);
    if (options.standardError.empty()) result.err = test::ReadFileBytes(errPath);
    return result;
}

Installation::Installation() {
    std::filesystem::copy_file(test::BuiltPluginPath(), plugin());
    dir_.MakeDir("Templates");
    dir_.MakeDir("work");
    // No per-user configuration: the one beside the copy is the one in force.
    env_.Set("APPDATA", dir_.MakeDir("appdata").string());
}

std::filesystem::path Installation::AddTemplate(const std::filesystem::path& relative, std::string_view bytes) const {
    return dir_.Write(std::filesystem::path("Templates") / relative, bytes);
}

void Installation::WriteIni(std::string_view text) const { dir_.Write("Seedcraft.ini", text); }

ToolResult Installation::Run(const std::vector<std::string>& args, const std::filesystem::path& workingDir,
                             const RunOptions& options) const {
    std::vector<std::string> full = {"--plugin", plugin().string()};
    full.insert(full.end(), args.begin(), args.end());
    return RunProgram(full, workingDir.empty() ? work() : workingDir, options);
}

}  // namespace seedcraft::cli
