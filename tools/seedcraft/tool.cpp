/*
 * Carries one run from arguments to exit status. Wrong usage, help and version are settled first,
 * so they work without a plug-in. Otherwise the plug-in is loaded, given its callbacks and passed
 * to the chosen command, whose status goes through FinishOutput.
 */
#include "tool.h"

#include "arguments.h"
#include "commands.h"
#include "console.h"
#include "exit_status.h"
#include "help_text.h"
#include "plugin_library.h"
#include "platform/program.h"
#include "progress_bar.h"
#include "template_questions.h"

namespace seedcraft {

namespace {

int RunCommand(const std::vector<std::u16string>& args) {
    const ParsedArguments parsed = ParseArguments(args);
    const Invocation& invocation = parsed.invocation;
    // Tested before help and version, so a bad argument wins even when either was also asked for.
    if (!parsed.error.empty()) {
        Err("seedcraft: " + parsed.error + "\n" + HelpHint(invocation.command));
        return kExitUsage;
    }
    if (invocation.help) {
        Out(HelpText(invocation.command));
        return kExitSuccess;
    }
    if (invocation.version) {
        Out(std::string_view("seedcraft " SEEDCRAFT_VERSION "\n"));
        return kExitSuccess;
    }

    const std::u16string pluginPath =
        invocation.pluginPath ? AbsolutePluginPath(*invocation.pluginPath) : DefaultPluginPath();
    std::string error;
    // Has to stay in scope until the command returns, as `plugin` below is only a reference into
    // it.
    std::optional<PluginLibrary> library = PluginLibrary::Load(pluginPath, error);
    if (!library) {
        Err("seedcraft: " + error + "\n");
        return kExitPluginUnusable;
    }
    const PluginExports& plugin = library->exports();
    // Comes before any command, so that questions asked during a copy reach OnRequest, which
    // answers only while an AnswersInUse lives.
    plugin.initW(1, OnProgress, nullptr, OnRequest);

    switch (invocation.command) {
        case Command::List: return RunList(plugin, invocation);
        case Command::New: return RunNew(plugin, invocation);
        case Command::Info: return RunInfo(plugin, invocation);
        case Command::Open: return RunOpen(plugin, invocation);
        case Command::Check: return RunCheck(plugin, invocation);
        case Command::Init: return RunInit(plugin, invocation);
        case Command::None: break;
    }
    return kExitUsage;
}

}  // namespace

int Run(const std::vector<std::u16string>& args) {
    // A reader that goes away makes the writes fail, which the end of the run reports.
    platform::KeepRunningOnClosedPipe();
    return FinishOutput(RunCommand(args));
}

}  // namespace seedcraft
