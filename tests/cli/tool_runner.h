// Runs the built seedcraft program as a child process, as a user would, with
// a private installation: a copy of the plug-in, its Seedcraft.ini and
// Templates folder in a temporary folder.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace seedcraft::cli {

struct ToolResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// A run as a failed expectation shows it.
inline std::string Describe(const ToolResult& r) {
    return "status " + std::to_string(r.status) + "\n--- stdout\n" + r.out + "--- stderr\n" + r.err;
}

inline bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The year that "$YYYY" gives today, in the local zone the tool runs in.
inline std::string ThisYear() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return std::to_string(t.tm_year + 1900);
}

struct RunOptions {
    // The program starts with a Ctrl+C already pending, held back by the
    // signal mask, as if the user pressed it the moment it started.
    bool pendingInterrupt = false;
    int timeoutSeconds = 60;  // then the child is killed (status 128 + SIGKILL)
    // Run as the unprivileged user "nobody" when the tests run as root, so
    // that permissions are enforced on the tool as on any user. The built
    // tool may lie in a folder that user cannot enter (a clone in root's
    // home), so such a test runs a copy of it.
    bool withoutPrivileges = false;
    std::filesystem::path program;  // default: the built tool
    // "NAME=value" set in the child's environment only.
    std::vector<std::string> environment;
    // Where standard output goes instead of into ToolResult::out (such as
    // /dev/full); empty: caught.
    std::filesystem::path standardOutput;
    // The same for standard error.
    std::filesystem::path standardError;
    // Standard output is a pipe nobody reads any more (as after "| head -1").
    bool closedPipeOut = false;
    // What standard input holds; none: /dev/null.
    std::optional<std::string> standardInput;
    // Called with the child's process id once it has started, before the
    // wait for its end.
    std::function<void(int pid)> whileRunning;
};

ToolResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& workingDir,
                      const RunOptions& options = {});

class Installation {
public:
    Installation();

    const std::filesystem::path& root() const { return dir_.path(); }
    std::filesystem::path templates() const { return dir_ / "Templates"; }
    std::filesystem::path plugin() const { return dir_ / "Seedcraft.so"; }
    // An empty folder the tool runs in by default, where `new` puts files.
    std::filesystem::path work() const { return dir_ / "work"; }

    std::filesystem::path AddTemplate(const std::filesystem::path& relative, std::string_view bytes) const;
    void WriteIni(std::string_view text) const;

    // seedcraft --plugin <copy> args..., run in `workingDir` (default: work()).
    ToolResult Run(const std::vector<std::string>& args, const std::filesystem::path& workingDir = {},
                   const RunOptions& options = {}) const;

private:
    test::TempDir dir_;
    test::ScopedEnv env_;
};

}  // namespace seedcraft::cli
