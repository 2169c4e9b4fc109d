// The command line: one command with its arguments, and the options around it.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace seedcraft {

enum class Command { None, List, New, Info, Open, Check, Init };

struct Invocation {
    Command command = Command::None;
    bool help = false;     // --help, -h or "help [COMMAND]": the help of `command`
    bool version = false;  // --version
    std::optional<std::u16string> pluginPath;
    std::optional<std::u16string> entry;   // VPATH as typed
    std::optional<std::u16string> target;  // new: TARGET as typed
    bool recursive = false;                // list -R
    bool json = false;                     // list --json
    bool overwrite = false;                // new --overwrite
    bool dryRun = false;                   // new --dry-run, init --dry-run
    bool force = false;                    // init --force
    bool samplesAsFolder = false;          // init --samples-as-folder
    bool quiet = false;                    // check --quiet
    bool keepQuestions = false;            // new --keep-questions
    std::optional<std::u16string> answersFile;  // new --answers FILE ("-": standard input)
    // new --set LABEL=VALUE, in the order given: answers to the template's questions.
    std::vector<std::pair<std::u16string, std::u16string>> answers;
};

struct ParsedArguments {
    Invocation invocation;
    // Non-empty for a usage error: what was wrong, in one sentence.
    std::string error;
};

// `args` without the program's own name.
ParsedArguments ParseArguments(const std::vector<std::u16string>& args);

const char* CommandName(Command command);

}  // namespace seedcraft
