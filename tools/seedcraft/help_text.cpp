#include "help_text.h"

#include "platform/platform.h"

namespace seedcraft {
namespace {

constexpr const char* kPluginFile =
    platform::kWindows ? "Seedcraft.wfx64 (Seedcraft.wfx for the 32-bit build)" : "Seedcraft.so";
constexpr const char* kUserFolder = platform::kWindows
                                        ? "%APPDATA%\\QUORLAN"
                                        : "$APPDATA/QUORLAN, else $XDG_CONFIG_HOME/QUORLAN, else ~/.config/QUORLAN";
// How the properties reach the user.
constexpr const char* kPropertiesShown = platform::kWindows
                                             ? "The plug-in shows it in a message box, as in the file manager; seedcraft\n"
                                               "returns when the box is closed.\n"
                                             : "The plug-in prints it on standard error; when standard input is a\n"
                                               "terminal it waits for Enter, as a message box waits for OK.\n";

constexpr const char* kVirtualPaths =
    platform::kWindows
        ? "VPATH is a path inside the virtual folder, made of the names that \"list\"\n"
          "shows. Either slash separates its parts and the leading one may be left\n"
          "out: \"Projects/Plan.md\" is \"\\Projects\\Plan.md\". The root is \"\\\" or \"\".\n"
          "Write -- before a VPATH that begins with a hyphen.\n"
        : "VPATH is a path inside the virtual folder, made of the names that \"list\"\n"
          "shows. \"/\" separates its parts and the leading one may be left out:\n"
          "\"Projects/Plan.md\" is \"/Projects/Plan.md\". The root is \"/\" or \"\". A \"\\\"\n"
          "is part of a name, as in any Linux file name.\n"
          "Write -- before a VPATH that begins with a hyphen.\n";

constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0  success\n"
    "  1  the entry or folder was not found\n"
    "  2  the command line was wrong\n"
    "  3  the plug-in could not be loaded\n"
    "  4  new: the target exists (use --overwrite)\n"
    "  5  new: the template could not be read\n"
    "  6  new: the target could not be created or written\n"
    "  7  new: aborted with Ctrl+C (no partial file is left)\n"
    "  8  new: the entry is a folder or the link entry\n"
    "  9  the plug-in refused the request\n";

std::string ToolHelp() {
    return std::string(
               "Usage: seedcraft [--plugin PATH] COMMAND [ARGUMENTS]\n"
               "\n"
               "Loads the Seedcraft plug-in the way a file manager does and drives it\n"
               "from the command line: browse the virtual folder and create files from\n"
               "its templates.\n"
               "\n"
               "Commands:\n"
               "  list [VPATH] [-R]                 list a virtual folder (default: the root)\n"
               "  new VPATH [TARGET] [--overwrite]  create a file from the entry VPATH\n"
               "  info VPATH                        show where an entry comes from and the\n"
               "                                    settings in effect\n"
               "  open VPATH                        show where the link entry leads\n"
               "  help [COMMAND]                    this help, or the help of one command\n"
               "\n"
               "Options:\n"
               "  --plugin PATH  load this plug-in file instead of the one beside seedcraft:\n"
               "                 ") +
           kPluginFile +
           "\n"
           "  -h, --help     show help; after a command, that command's help\n"
           "  --version      show the version\n"
           "\n" +
           kVirtualPaths +
           "\n"
           "The plug-in reads Seedcraft.ini from the per-user folder\n"
           "(" +
           kUserFolder +
           ")\n"
           "or else from its own folder, and shows the templates folder it names\n"
           "(default: Templates beside the plug-in). seedcraft has no settings of\n"
           "its own.\n"
           "\n" +
           kExitStatuses;
}

std::string ListHelp() {
    return std::string(
               "Usage: seedcraft list [VPATH] [-R]\n"
               "\n"
               "Lists a folder of the virtual folder as a file manager would show it,\n"
               "one entry a line:\n"
               "\n"
               "  d ----      -  2024-03-05 14:07:09  Projects\n"
               "  - ---a   1234  2024-03-05 14:07:09  Meeting notes 2024-03-05.md\n"
               "\n"
               "type (d for a folder, - for a file), attributes (r read-only, h hidden,\n"
               "s system, a archive), size in bytes (- for folders), time of last change\n"
               "(local time) and the name shown, with variables already expanded.\n"
               "\n"
               "  -R, --recursive  also list every sub-folder, each under a heading\n"
               "\n") +
           kVirtualPaths +
           "\n"
           "Exit status: 0 when listed (an empty folder prints nothing), 1 when the\n"
           "folder does not exist, is a file, or the templates folder is missing.\n";
}

std::string NewHelp() {
    return std::string(
               "Usage: seedcraft new VPATH [TARGET] [--overwrite]\n"
               "\n"
               "Creates a new file from the template behind the entry VPATH, as copying\n"
               "the entry out of the virtual folder does in a file manager: variables\n"
               "in its name are already expanded in the entry's name, and for the file\n"
               "types named in ReplaceContentVariables also in its text.\n"
               "\n"
               "TARGET is a folder (the file goes in under the entry's name) or the\n"
               "file name to create; by default the current folder. A TARGET that ends\n"
               "with a slash is taken as a folder.\n"
               "\n"
               "  --overwrite  replace the target if it exists\n"
               "\n"
               "A progress bar is shown on standard error when it is a terminal.\n"
               "Ctrl+C stops the copy; the plug-in then removes the partial file.\n"
               "\n") +
           kVirtualPaths + "\n" + kExitStatuses;
}

std::string InfoHelp() {
    return std::string(
               "Usage: seedcraft info VPATH\n"
               "\n"
               "Runs the plug-in's \"properties\" command on the entry: it tells which\n"
               "template the entry comes from, which Seedcraft.ini is in force (or that\n"
               "none exists and defaults apply) and every setting in effect.\n") +
           kPropertiesShown + "\n" + kVirtualPaths +
           "\n"
           "Exit status: 0 when shown, 1 when the entry does not exist (the\n"
           "properties are still shown), 9 when the plug-in refused.\n";
}

std::string OpenHelp() {
    return std::string(
               "Usage: seedcraft open VPATH\n"
               "\n"
               "Runs the plug-in's \"open\" command on the entry, after listing its folder\n"
               "as a file manager does. For the link entry (ShowLinkToTemplatesDir) it\n"
               "prints the folder the link leads to, alone on its line; for any other\n"
               "entry it says that a file manager opens the entry itself.\n"
               "\n") +
           kVirtualPaths +
           "\n"
           "Exit status: 0 for either answer, 1 when the entry does not exist,\n"
           "9 when the plug-in refused.\n";
}

}  // namespace

std::string HelpText(Command command) {
    switch (command) {
        case Command::List: return ListHelp();
        case Command::New: return NewHelp();
        case Command::Info: return InfoHelp();
        case Command::Open: return OpenHelp();
        case Command::None: break;
    }
    return ToolHelp();
}

std::string HelpHint(Command command) {
    if (command == Command::None) return "Try 'seedcraft --help'.\n";
    return std::string("Try 'seedcraft ") + CommandName(command) + " --help'.\n";
}

}  // namespace seedcraft
