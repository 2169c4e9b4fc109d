/*
 * Assembles each help page from string literals and a few shared fragments, and picks the page by
 * command. HelpText is the way in: its switch calls one builder per command and falls back to the
 * tool's own page. The builders splice in kUserFolder, VirtualPaths() and kExitStatuses where they
 * need them, so a wording used on several pages is kept once. The platform is chosen at compile
 * time through platform::kWindows, and nothing is read from the system, so a page is the same on
 * each call. Lines are broken by hand, and each page ends with a newline.
 */
#include "help_text.h"

#include "platform/platform.h"

namespace seedcraft {
namespace {

// Goes into the middle of a line in ToolHelp, after the indent of the --plugin description, so it
// has to stay on one line and carry no newline of its own.
constexpr const char* kPluginFile =
    platform::kWindows ? "Seedcraft.wfx64 (Seedcraft.wfx for the 32-bit build)" : "Seedcraft.so, else Seedcraft.wfx";
// Printed as it stands: the variables in it are shown to the user and not looked up here. ToolHelp
// and InitHelp both put it between parentheses they supply themselves, so it has neither brackets
// nor a newline.
constexpr const char* kUserFolder = platform::kWindows
                                        ? "%APPDATA%\\QUORLAN"
                                        : "$APPDATA/QUORLAN, else $XDG_CONFIG_HOME/QUORLAN, else ~/.config/QUORLAN";
// The platforms get whole paragraphs of their own because the backslash changes its meaning: a
// separator on Windows, part of a name elsewhere. This has to agree with what VirtualPathFromUser
// accepts. Backslashes are doubled only for the compiler, so "\\Projects\\Plan.md" in the source
// is printed with single ones.
constexpr const char* kVirtualPathSyntax =
    platform::kWindows
        ? "VPATH is a path inside the virtual folder, made of the names that \"list\"\n"
          "shows. Either slash separates its parts and the leading one may be left\n"
          "out: \"Projects/Plan.md\" is \"\\Projects\\Plan.md\". The root is \"\\\" or \"\".\n"
          "Write -- before a VPATH that begins with a hyphen.\n"

        : "VPATH is a path inside the virtual folder, made of the names that \"list\"\n"
          "shows. \"/\" separates its parts and the leading one may be left out:\n"
          "\"Projects/Plan.md\" is \"/Projects/Plan.md\". The root is \"/\" or \"\". A \"\\\"\n"
          "is part of a name, as in any Linux file name.\n"
          "Write -- before a VPATH that begins with a hyphen.\n"
;
// Tells the user the matching order documented for LocateEntry: name shown, name on disk, pattern,
// start of a name. It is plain text with no link to that code, so a change to the order there has
// to be repeated here.
constexpr const char* kVirtualPathParts =
    "Each part of VPATH may be the name shown, the template's own name on disk\n"
    "(\"Log $hh$mm$ss.txt\" or \"10 Projects\", which do not change with the\n"
    "clock), a pattern with * and ?, or the start of a name shown; a pattern or\n"
    "a start must pick out one entry. A name shown wins over a name on disk;\n"
    "seedcraft says so when the two name different entries.\n";

// The first fragment is made a std::string because two character pointers cannot be added. That
// fragment already ends its last line, so the "\n" between them gives an empty line. The result
// ends with a single newline, which is why callers add another one before their next paragraph.
std::string VirtualPaths() { return std::string(kVirtualPathSyntax) + "\n" + kVirtualPathParts; }

// Written by hand beside the ExitStatus enum and not derived from it, so a number changed there
// has to be changed here too. One number can stand for several outcomes: 1 covers both a missing
// entry and a problem found by check, and 4 covers an existing target of new and an existing
// Seedcraft.ini of init. The list, info, open, check and init pages repeat their own few statuses
// in their closing paragraph, and those need the same care.
constexpr const char* kExitStatuses =
    "Exit status:\n"
    "  0  success\n"
    "  1  the entry or folder was not found (or the templates folder is\n"
    "     missing); check: it found a problem\n"
    "  2  the command line was wrong\n"
    "  3  the plug-in could not be loaded\n"
    "  4  new: the target exists (use --overwrite); init: your Seedcraft.ini\n"
    "     exists (use --force)\n"
    "  5  new: the template could not be read\n"
    "  6  new, init: a file or folder could not be created or written\n"
    "  7  new: stopped with Ctrl+C (nothing it created is left)\n"
    "  8  new: the entry is the root folder or the link entry\n"
    "  9  the plug-in refused the request\n";

// The page for Command::None, and so the one shown when no single command is meant. Its command
// table repeats the usage lines of the command pages in short form; a new option belongs in both
// places.
std::string ToolHelp() {
    // Neighbouring literals are joined by the compiler, but adding kPluginFile happens at run time
    // and needs a std::string on the left, hence the wrapping. The wrapped text ends in bare
    // spaces, without a newline, so that the file name lands under the description of --plugin.
    return std::string(
               "Usage: seedcraft [--plugin PATH] COMMAND [ARGUMENTS]\n"
               "\n"
               "Loads the Seedcraft plug-in the way a file manager does and drives it\n"
               "from the command line: browse the virtual folder and create files from\n"
               "its templates.\n"
               "\n"
               "Commands:\n"
               "  list [VPATH] [-R] [--json]     list a virtual folder (default: the root)\n"
               "  new VPATH [TARGET|-] [--overwrite] [--dry-run]\n"
               "                                 create a file or folder from the entry VPATH\n"
               "  info VPATH                     show where an entry comes from and the\n"
               "                                 settings in effect\n"
               "  open VPATH                     show where the link entry leads\n"
               "  check [--quiet]                look for problems in the configuration\n"
               "                                 and the templates\n"
               "  init [--force] [--dry-run] [--samples-as-folder]\n"
               "                                 set up your own Seedcraft.ini and\n"
               "                                 templates folder\n"
               "  help [COMMAND]                 this help, or the help of one command\n"
               "\n"
               "Options:\n"
               "  --plugin PATH  load this plug-in file instead of the one beside seedcraft:\n"
               "                 ") +
           kPluginFile +
           "\n"
           "  -h, --help     show help; after a command, that command's help\n"
           "  --version      show the version\n"
           "\n" +
           VirtualPaths() +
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

// The three sample rows and the paragraph below them describe the same columns in the same order:
// type, attributes, size, time, name. In the second row, "- ---a   1234" reads as a file with the
// archive attribute and 1234 bytes. If the row format changes, both have to follow, and so does
// the list of JSON members.
std::string ListHelp() {
    return std::string(
               "Usage: seedcraft list [VPATH] [-R] [--json]\n"
               "\n"
               "Lists a folder of the virtual folder as a file manager's name column\n"
               "shows it, folders first, then files, each in natural order (numbers by\n"
               "value, letter case ignored), one entry a line:\n"
               "\n"
               "  d ----      -  2024-03-05 14:07:09  Projects/\n"
               "  - ---a   1234  2024-03-05 14:07:09  Meeting notes 2024-03-05.md\n"
               "  l ----      -  2024-03-05 14:07:09  Edit templates -> /home/ann/Templates\n"
               "\n"
               "type (d folder, l the link entry to the templates folder, - file),\n"
               "attributes (r read-only, h hidden, s system, a archive), size in bytes\n"
               "(- for folders), time of last change (local time) and the name shown,\n"
               "with variables already expanded.\n"
               "\n"
               "  -R, --recursive  also list every sub-folder, each under a heading\n"
               "  --json           one JSON array of objects with name, path, type\n"
               "                   (file, folder or link), size (files), modified,\n"
               "                   attributes and target (the link)\n"
               "\n") +
           VirtualPaths() +
           "\n"
           "Exit status: 0 when listed (an empty folder prints nothing), 1 when the\n"
           "folder does not exist, is a file, or the templates folder is missing.\n";
}

// The one command page that prints the whole kExitStatuses table, since new can end in most of the
// ways listed there; the other command pages name just their own statuses.
std::string NewHelp() {
    // The text holds percent signs, as in %?LABEL%, and they are not doubled because the page is
    // put together by joining strings. It therefore has to be written out as data: used as a
    // printf format, it would have these signs taken for conversions.
    return std::string(
               "Usage: seedcraft new VPATH [TARGET|-] [--overwrite] [--dry-run]\n"
               "\n"
               "Creates a new file from the template behind the entry VPATH, as copying\n"
               "the entry out of the virtual folder does in a file manager: variables\n"
               "in its name are already expanded in the entry's name, and for the file\n"
               "types named in ReplaceContentVariables also in its text.\n"
               "\n"
               "TARGET is a folder (the file goes in under the entry's name) or the\n"
               "file name to create; by default the current folder. A TARGET that ends\n"
               "with a slash is taken as a folder. TARGET - writes the new file's\n"
               "content to standard output instead.\n"
               "\n"
               "For a folder entry the folder is created under its shown name, with\n"
               "everything below it named and filled as the file manager's folder copy\n"
               "has it; TARGET is then a folder to put it in or the new folder's path.\n"
               "\n"
               "  --overwrite    replace the target if it exists; for a folder, write\n"
               "                 into it and replace its files of the same names\n"
               "  -n, --dry-run  create nothing: print the name the file would get and,\n"
               "                 for a file whose variables are expanded, its text;\n"
               "                 for a folder, the tree it would create\n"
               "  --set LABEL=VALUE\n"
               "                 answer the template's question %?LABEL% (repeatable)\n"
               "\n"
               "Questions not answered with --set are asked on the terminal, with the\n"
               "default in brackets (Enter keeps it). Without a terminal a question\n"
               "takes its default; one without a default is left as written and named\n"
               "on standard error. Questions in the name are answered too when the\n"
               "new file takes the entry's name (no TARGET, or a folder); one nobody\n"
               "answers shows its label there. 'seedcraft info VPATH' shows what a\n"
               "template asks.\n"
               "\n"
               "A progress bar is shown on standard error when it is a terminal.\n"
               "The file is written by the plug-in itself, as a file manager has it\n"
               "written: through a symbolic link into the file it names, into a file\n"
               "with other names so that every name sees the new text, never over a\n"
               "read-only file. Ctrl+C (once or twice) stops the copy: the target is\n"
               "left as it was and nothing is left beside it. For a folder, what the\n"
               "run had created is removed again; files it had already replaced with\n"
               "--overwrite stay replaced.\n"
               "\n") +
           VirtualPaths() + "\n" + kExitStatuses;
}

// Takes a VPATH like list, new and open, so it carries the shared path paragraphs. The literal
// before them ends with an empty line, and the "\n" after them opens the next one; keep both when
// editing, or the paragraphs run together.
std::string InfoHelp() {
    return std::string(
               "Usage: seedcraft info VPATH\n"
               "\n"
               "Runs the plug-in's \"properties\" command on the entry and prints what it\n"
               "says: which template the entry comes from, which Seedcraft.ini is in\n"
               "force (or that none exists and defaults apply) and every setting in\n"
               "effect.\n"
               "\n") +
           VirtualPaths() +
           "\n"
           "Exit status: 0 when shown, 1 when the entry does not exist, 9 when the\n"
           "plug-in refused.\n";
}

// Both answers the page describes, the folder of the link entry and the remark for any other
// entry, count as success, so a script cannot tell them apart by status 0 alone.
std::string OpenHelp() {
    return std::string(
               "Usage: seedcraft open VPATH\n"
               "\n"
               "Runs the plug-in's \"open\" command on the entry, after listing its folder\n"
               "as a file manager does. For the link entry (ShowLinkToTemplatesDir) it\n"
               "prints the folder the link leads to, alone on its line; for any other\n"
               "entry it says that a file manager opens the entry itself.\n"
               "\n") +
           VirtualPaths() +
           "\n"
           "Exit status: 0 for either answer, 1 when the entry does not exist.\n";
}

// Check takes no VPATH, so the path paragraphs are left out. With nothing to join, the literal is
// returned directly and converts to std::string by itself; once a fragment is added with +, the
// first literal needs the std::string wrapping of the other pages.
std::string CheckHelp() {
    // The first bullet sums up findings that LintIni produces, such as unknown sections and keys,
    // trailing comments and repeated keys. A rule added or dropped there may call for a change to
    // this list.
    return "Usage: seedcraft check [--quiet]\n"
           "\n"
           "Looks for problems in the configuration and the templates folder, and\n"
           "changes nothing. It names the configuration file in force (or where it\n"
           "was looked for), then reports each problem with its file and line:\n"
           "\n"
           "  - a Seedcraft.ini that is skipped (a folder, larger than 1 MiB,\n"
           "    unreadable); unknown sections and keys (with the likely one meant),\n"
           "    on/off settings with other values, a \"; comment\" that is part of a\n"
           "    value, a key set twice, a TemplatesPath that does not exist;\n"
           "  - template names shown differently from what was likely meant: a $\n"
           "    token that eats the letters after it ($Date shows as 16ate), a date\n"
           "    form that is not one and stays as written ($[YYYY-MM-DD +7x]), a\n"
           "    %NAME% that is not set, a leading dot hidden with the starting\n"
           "    digits, names that collide and get \" (2)\", names too long for a file;\n"
           "  - content templates of the types in ReplaceContentVariables that are\n"
           "    not UTF-8 (they are copied unchanged), and $ tokens eating letters\n"
           "    or date forms that are not ones in their text.\n"
           "\n"
           "  -q, --quiet  print nothing; only the exit status tells\n"
           "\n"
           "Exit status: 0 when it found no problem, 1 when it found one, 9 when the\n"
           "plug-in's properties cannot be read.\n";
}

// Describes init for both platforms, with the default templates folder chosen inside the
// expression. The parentheses around that choice are needed because ?: binds more loosely than +:
// without them the text built so far would become the condition, which does not compile.
std::string InitHelp() {
    // The folder text for other systems than Windows runs over two lines, so its second line
    // brings its own four-space indent to stay inside the bullet. The ";" that ends the bullet is
    // added after the choice and serves both.
    return std::string(
               "Usage: seedcraft init [--force] [--dry-run] [--samples-as-folder]\n"
               "\n"
               "Sets you up in one step:\n"
               "  - writes your own Seedcraft.ini where the plug-in looks first\n"
               "    (") +
           kUserFolder +
           "),\n"
           "    from the sample beside the plug-in, with TemplatesPath set to your\n"
           "    templates folder: " +
           (platform::kWindows ? "Documents\\Templates in your profile" :
                                 "the desktop's templates folder (XDG_TEMPLATES_DIR\n"
                                 "    in user-dirs.dirs), else ~/Templates") +
           ";\n"
           "  - creates that folder when it is missing;\n"
           "  - copies the sample templates into it, each only where you have no\n"
           "    file of that name, and says what it copied and what it left;\n"
           "  - says how to add the plug-in to the file manager.\n"
           "\n"
           "  --force        replace a Seedcraft.ini of yours that is already there\n"
           "  -n, --dry-run  change nothing: print the Seedcraft.ini it would write\n"
           "                 and what it would copy and leave\n"
           "  --samples-as-folder\n"
           "                 copy nothing: list the sample templates' folder in\n"
           "                 [MoreTemplates] as Samples, so they show after yours\n"
           "                 and follow updates of the plug-in\n"
           "\n"
           "Exit status: 0 when done, 4 when your Seedcraft.ini exists (use --force),\n"
           "6 when a folder or file could not be written.\n";
}

}  // namespace

std::string HelpText(Command command) {
    // There is no default label, so a compiler that checks switches over enums can point out a
    // Command added without a page.
    switch (command) {
        case Command::List: return ListHelp();
        case Command::New: return NewHelp();
        case Command::Info: return InfoHelp();
        case Command::Open: return OpenHelp();
        case Command::Check: return CheckHelp();
        case Command::Init: return InitHelp();
        // Leaves the switch to reach the general page below, which also answers for a value that
        // matches no case, so the function returns a text on every path.
        case Command::None: break;
    }
    return ToolHelp();
}

// Returns one complete line with its newline, ready to follow an error message. The None case is
// handled first because there is no command name to put in it; otherwise the name goes between
// "seedcraft" and "--help", so for a command named list the line reads "Try 'seedcraft list
// --help'."
std::string HelpHint(Command command) {
    if (command == Command::None) return "Try 'seedcraft --help'.\n";
    return std::string("Try 'seedcraft ") + CommandName(command) + " --help'.\n";
}

}  // namespace seedcraft
