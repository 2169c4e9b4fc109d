// Runs the built seedcraft program as a child process, as a user would, with
// a private installation: a copy of the plug-in, its Seedcraft.ini and
// Templates folder in a temporary folder.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace cli {

struct ToolResult {
    int status = -1;  // exit status, or 128 + signal
    std::string out;
    std::string err;
};

// `whileRunning` is called with the child's process id once it runs. Waits at
// most `timeoutSeconds`, then kills the child (status 128 + SIGKILL).
ToolResult RunProgram(const std::vector<std::string>& args, const std::filesystem::path& workingDir,
                      const std::function<void(pid_t)>& whileRunning = {}, int timeoutSeconds = 60);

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
                   const std::function<void(pid_t)>& whileRunning = {}) const;

private:
    test::TempDir dir_;
};

}  // namespace cli
