/*
 * Turns the words of a command line into an invocation, or into the first error met, with an empty
 * error string meaning success. One pass from left to right picks the command from the first word
 * that is no option, stores option values and collects the rest as positional words. Options that
 * belong to one command are only gathered in that pass, since they may come before the command,
 * and are checked and applied after it. The number of positional words is checked last, against
 * the command's row in a table. The same tables supply the names for spelling suggestions.
 */
#include "arguments.h"

#include <algorithm>

#include "console.h"
#include "name_match.h"

namespace seedcraft {
namespace {

struct CommandInfo {
    Command command;
    const char16_t* name;
    std::size_t minArgs;
    std::size_t maxArgs;
    const char* missing;  // when fewer than minArgs
    const char* tooMany;  // when more than maxArgs
};

// A new command also needs a case in CommandName and a place in kCommandList, which are both
// written by hand. The "missing" text can stay empty where minArgs is 0, because no count falls
// below that.
constexpr CommandInfo kCommands[] = {
    {Command::List, u"list", 0, 1, "", "list takes at most one folder"},
    {Command::New, u"new", 1, 2, "new needs the entry to create the file from (VPATH)",
     "new takes an entry and at most one target"},
    {Command::Info, u"info", 1, 1, "info needs the entry to describe (VPATH)", "info takes one entry"},
    {Command::Open, u"open", 1, 1, "open needs the entry to open (VPATH)", "open takes one entry"},
    {Command::Check, u"check", 0, 0, "", "check takes no arguments"},
    {Command::Init, u"init", 0, 0, "", "init takes no arguments"},
};

// An option that belongs to one command, as typed.
struct CommandOption {
    const char16_t* longName;
    const char16_t* shortName;  // or null
    Command command;
    // Pointer to the member that the option switches on, so a new flag needs a row here and no
    // branch in the parser.
    bool Invocation::*flag;
};

// A name may appear once per command, as --dry-run does. FindOption then chooses the row by
// command.
constexpr CommandOption kOptions[] = {
    {u"--recursive", u"-R", Command::List, &Invocation::recursive},
    {u"--json", nullptr, Command::List, &Invocation::json},
    {u"--overwrite", nullptr, Command::New, &Invocation::overwrite},
    {u"--dry-run", u"-n", Command::New, &Invocation::dryRun},
    {u"--quiet", u"-q", Command::Check, &Invocation::quiet},
    {u"--dry-run", u"-n", Command::Init, &Invocation::dryRun},
    {u"--force", nullptr, Command::Init, &Invocation::force},
    {u"--samples-as-folder", nullptr, Command::Init, &Invocation::samplesAsFolder},
    {u"--keep-questions", nullptr, Command::New, &Invocation::keepQuestions},
};

// The options that take a value, and the ones every command takes, for "did you mean".
constexpr const char16_t* kOtherOptions[] = {u"--set", u"--answers", u"--plugin", u"--help", u"--version"};

constexpr const char* kCommandList = "(the commands are list, new, info, open, check and init)";

// The name closest to `typed` among `names`, when it is close enough to be a slip.
template <typename Names>
std::optional<std::u16string> Nearest(const std::u16string& typed, const Names& names) {
    std::optional<std::u16string> best;
    std::size_t bestDistance = 0;
    for (const std::u16string& name : names) {
        const std::size_t distance = EditDistance(typed, name);
        // The allowed distance grows with the candidate's length, dashes included: 1 for "new" (3
        // / 3), 2 for "--json" (6 / 3), 3 for "--recursive" (11 / 3). On a tie the earlier name
        // stays, because the comparison is strict.
        if (distance <= std::max<std::size_t>(1, name.size() / 3) && (!best || distance < bestDistance)) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

// Gives an empty string for no name, so callers can append the result without a check.
std::string DidYouMean(const std::optional<std::u16string>& name) {
    return name ? "; did you mean " + Quoted(*name) + "?" : std::string();
}

std::vector<std::u16string> CommandNames() {
    // "help" has no row in kCommands because the parser handles it itself, so it is added here to
    // be suggested too.
    std::vector<std::u16string> names{u"help"};
    for (const CommandInfo& info : kCommands) names.emplace_back(info.name);
    return names;
}

// The long options of `command` (all of them for none), and those every command takes.
std::vector<std::u16string> OptionNames(Command command) {
    std::vector<std::u16string> names;
    for (const CommandOption& option : kOptions) {
        if (command == Command::None || option.command == command) names.emplace_back(option.longName);
    }
    for (const char16_t* option : kOtherOptions) {
        // --set and --answers belong to new, so they are left out for the other commands. With no
        // command known they are included.
        if (command == Command::None || command == Command::New || (std::u16string_view(option) != u"--set" &&
                                                                     std::u16string_view(option) != u"--answers")) {
            names.emplace_back(option);
        }
    }
    return names;
}

const CommandInfo* FindCommand(const std::u16string& name) {
    for (const CommandInfo& info : kCommands) {
        if (name == info.name) return &info;
    }
    return nullptr;
}

const CommandInfo& InfoOf(Command command) {
    for (const CommandInfo& info : kCommands) {
        if (info.command == command) return info;
    }
    // Not reached from ParseArguments, which returns before the lookup when there is no command,
    // and every other command has a row.
    return kCommands[0];
}

bool Names(const CommandOption& option, const std::u16string& typed) {
    // The null test must come first, since comparing a string with a null pointer would read
    // through it.
    return typed == option.longName || (option.shortName != nullptr && typed == option.shortName);
}

// The option of that name for `command`, else the first of that name.
const CommandOption* FindOption(const std::u16string& typed, Command command = Command::None) {
    // Falling back to another command's row lets the caller name the command that the option
    // belongs to: --quiet typed with list finds the row of check. No row has Command::None, so the
    // default argument gives the first match.
    const CommandOption* first = nullptr;
    for (const CommandOption& option : kOptions) {
        if (!Names(option, typed)) continue;
        if (option.command == command) return &option;
        if (first == nullptr) first = &option;
    }
    return first;
}

}  // namespace

const char* CommandName(Command command) {
    switch (command) {
        case Command::List: return "list";
        case Command::New: return "new";
        case Command::Info: return "info";
        case Command::Open: return "open";
        case Command::Check: return "check";
        case Command::Init: return "init";
        case Command::None: break;
    }
    return "";
}

ParsedArguments ParseArguments(const std::vector<std::u16string>& args) {
    ParsedArguments parsed;
    Invocation& inv = parsed.invocation;
    std::vector<std::u16string> positional;
    bool helpCommand = false;  // "seedcraft help [COMMAND]"
    bool optionsEnded = false;
    // Each command option as typed, checked against the command once it is known.
    std::vector<std::pair<const CommandOption*, std::u16string>> commandOptions;
    bool answersGiven = false;

    // Keeps the first message only, so later checks can call it without hiding the original cause.
    const auto fail = [&](std::string message) {
        if (parsed.error.empty()) parsed.error = std::move(message);
    };

    for (std::size_t i = 0; i < args.size() && parsed.error.empty(); ++i) {
        const std::u16string& arg = args[i];
        // A lone "-" is too short to count as an option and so can be given as a positional word,
        // such as the target. After "--" every word is positional, even one with a leading dash.
        const bool isOption = !optionsEnded && arg.size() > 1 && arg[0] == u'-';
        if (!isOption) {
            if (inv.command == Command::None && !helpCommand) {
                if (arg == u"help") {
                    helpCommand = true;
                    inv.help = true;
                    continue;
                }
                const CommandInfo* info = FindCommand(arg);
                if (info == nullptr) {
                    const std::optional<std::u16string> near = Nearest(arg, CommandNames());
                    fail("unknown command " + Quoted(arg) + (near ? DidYouMean(near) : std::string(" ") + kCommandList));
                    break;
                }
                inv.command = info->command;
            } else if (helpCommand && inv.command == Command::None) {
                // After "help", the next word names the command to explain. Further words become
                // positional and are rejected after the loop.
                const CommandInfo* info = FindCommand(arg);
                if (info == nullptr) fail("there is no command " + Quoted(arg) + " to explain" + DidYouMean(Nearest(arg, CommandNames())));
                else inv.command = info->command;
            } else {
                positional.push_back(arg);
            }
            continue;
        }
        if (arg == u"--") {
            optionsEnded = true;
        } else if (arg == u"--help" || arg == u"-h") {
            inv.help = true;
        } else if (arg == u"--version") {
            inv.version = true;
        } else if (arg == u"--plugin") {
            // The next word is taken as the path even if it starts with a dash, and the increment
            // keeps the loop from reading it again.
            if (i + 1 >= args.size() || args[i + 1].empty()) fail("--plugin needs the path of a plug-in file");
            else inv.pluginPath = args[++i];
        } else if (arg.rfind(u"--plugin=", 0) == 0) {
            if (arg.size() == 9) fail("--plugin needs the path of a plug-in file");
            else inv.pluginPath = arg.substr(9);
        } else if (arg == u"--set" || arg.rfind(u"--set=", 0) == 0) {
            // The label ends at the first "=", as in the question itself.
            std::u16string answer = arg == u"--set" ? (i + 1 < args.size() ? args[++i] : u"") : arg.substr(6);
            const std::size_t equals = answer.find(u'=');
            // A --set at the end of the line leaves an empty string, which has no "=" and so fails
            // here too. "Client=" is accepted with an empty answer, and "a=b=c" gives label "a"
            // and answer "b=c".
            if (equals == 0 || equals == std::u16string::npos) {
                fail("--set needs a question's label and its answer, as LABEL=VALUE");
            } else {
                inv.answers.emplace_back(answer.substr(0, equals), answer.substr(equals + 1));
                answersGiven = true;
            }
        } else if (arg == u"--answers" || arg.rfind(u"--answers=", 0) == 0) {
            std::u16string file = arg == u"--answers" ? (i + 1 < args.size() ? args[++i] : u"") : arg.substr(10);
            if (file.empty()) fail("--answers needs a file of LABEL=VALUE lines, or - for standard input");
            else inv.answersFile = std::move(file);
            answersGiven = true;
        } else if (const CommandOption* option = FindOption(arg)) {
            // The row may be another command's at this point: "-n init" first finds the row of
            // new. The typed spelling is kept to repeat the lookup and to quote in an error.
            commandOptions.emplace_back(option, arg);
        } else {
            // The option as far as an "=", which no option of ours takes but --set, --answers and --plugin.
            const std::u16string name = arg.substr(0, arg.find(u'='));
            // Options of the current command are tried first, so a near match among them wins over
            // a closer one of another command.
            std::optional<std::u16string> near = Nearest(name, OptionNames(inv.command));
            if (!near) near = Nearest(name, OptionNames(Command::None));
            fail("unknown option " + Quoted(arg) + DidYouMean(near));
        }
    }
    if (!parsed.error.empty()) return parsed;

    for (auto [option, typed] : commandOptions) {
        // Cannot be null, because the same spelling already matched a row during the loop.
        option = FindOption(typed, inv.command);
        if (inv.command != option->command) {
            fail(Quoted(typed) + " is an option of " + CommandName(option->command) + " only");
        }
        inv.*(option->flag) = true;
    }
    if (answersGiven && inv.command != Command::New) {
        fail(std::string(inv.answersFile ? "'--answers'" : "'--set'") + " is an option of new only");
    }
    if (helpCommand && !positional.empty()) fail("help takes at most one command name");
    // Help and version requests return before the positional words are counted, so "new --help" is
    // not refused for its missing entry.
    if (!parsed.error.empty() || inv.help || inv.version) return parsed;

    if (inv.command == Command::None) {
        fail(std::string("no command given ") + kCommandList);
        return parsed;
    }
    const CommandInfo& info = InfoOf(inv.command);
    if (positional.size() < info.minArgs) {
        fail(info.missing);
    } else if (positional.size() > info.maxArgs) {
        // Index maxArgs is the first surplus word: with a limit of 2, "new a b c" reports "c".
        fail(std::string(info.tooMany) + "; " + Quoted(positional[info.maxArgs]) + " is one too many");
    } else {
        // For list, the optional folder is stored as the entry as well. Only new allows a second
        // word, so only new can have a target.
        if (!positional.empty()) inv.entry = positional[0];
        if (positional.size() > 1) inv.target = positional[1];
        // A target given as an empty string is an error, while one left out stays unset.
        if (inv.target && inv.target->empty()) {
            fail("TARGET is empty; give a folder or a file name, or leave it out for the current folder");
        }
    }
    if (inv.dryRun && inv.target == std::optional<std::u16string>(u"-")) {
        fail("--dry-run shows what would be created; with '-' nothing is created anyway");
    }
    return parsed;
}

}  // namespace seedcraft
