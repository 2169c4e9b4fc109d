// The built command-line host run as a child process, natively and under
// Wine, for tests that hold its outcome against the plug-in's own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace seedcraft::test {

// Path of the seedcraft program the build produced.
std::filesystem::path BuiltToolPath();

struct ToolRun {
    int status = -1;     // exit status; -1 when it could not be started or was stopped at the deadline
    std::string output;  // standard output, then standard error
};

// The tool with `args`, in `workingDir`, with this process's environment.
ToolRun RunTool(const std::vector<std::u16string>& args, const std::filesystem::path& workingDir,
                int timeoutSeconds = 120);

}  // namespace seedcraft::test
