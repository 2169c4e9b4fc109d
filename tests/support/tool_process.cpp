/*
 * Runs the built tool as a child process under a deadline and hands back its exit status and what
 * it printed. Both output streams go to one file in a temporary folder, so the child can write any
 * amount without a reader, where a pipe could fill up and block it. The parent reads that file
 * only after the child has ended, and the folder goes when RunTool returns. A child stopped at the
 * deadline leaves the status at -1, but its output so far is still returned.
 */
#include "support/tool_process.h"

#include "support/plugin_loader.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/platform.h"
#endif

namespace seedcraft::test {

std::filesystem::path BuiltToolPath() { return BuildOutputPath(SEEDCRAFT_TOOL_PATH); }

#ifdef _WIN32

namespace {

// One argument as the C runtime splits a command line: quoted, with
// backslashes doubled only where a quote follows them.
std::wstring Quote(const std::wstring& arg) {
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are held back until the next character shows what they mean. In a\"b the one
        // before the quote becomes three: two for the backslash itself and one to escape the
        // quote.
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

}  // namespace

ToolRun RunTool(const std::vector<std::u16string>& args, const std::filesystem::path& workingDir, int timeoutSeconds) {
    ToolRun run;
    const TempDir capture;
    const std::filesystem::path outputPath = capture / "output";
    std::wstring command = Quote(BuiltToolPath().wstring());
    for (const std::u16string& arg : args) command += L" " + Quote(std::wstring(arg.begin(), arg.end()));
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const HANDLE output = CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) return run;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                        workingDir.c_str(), &startup, &process) != 0;
    CloseHandle(output);
    if (!started) return run;
    if (WaitForSingleObject(process.hProcess, static_cast<DWORD>(timeoutSeconds) * 1000) == WAIT_OBJECT_0) {
        DWORD code = 0;
        if (GetExitCodeProcess(process.hProcess, &code)) run.status = static_cast<int>(code);
    } else {
        TerminateProcess(process.hProcess, 1);
        // TerminateProcess returns before the process is gone, so this wait comes before the file
        // is read and its folder removed.
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    run.output = ReadFileBytes(outputPath);
    return run;
}

#else

ToolRun RunTool(const std::vector<std::u16string>& args, const std::filesystem::path& workingDir, int timeoutSeconds) {
    ToolRun run;
    const TempDir capture;
    const std::string outputPath = (capture / "output").string();
    std::vector<std::string> texts = {BuiltToolPath().string()};
    for (const std::u16string& arg : args) texts.push_back(platform::WideToUtf8(arg));
    std::vector<char*> argv;
    // argv points into texts, so it is filled only once texts has stopped growing; a reallocation
    // would leave the pointers dangling.
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) return run;
    if (child == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || chdir(workingDir.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        // Both descriptors share one file offset, so the streams follow each other instead of
        // overwriting.
        dup2(out, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            run.output = ReadFileBytes(outputPath);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A child ended by a signal has no exit status and reports -1.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadFileBytes(outputPath);
    return run;
}

#endif

}  // namespace seedcraft::test
