// seedcraft as a user runs it: exit statuses, messages and output, against a
// private installation of the built plug-in.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using cli::Installation;
using cli::ToolResult;
using cli::Describe;
using cli::Contains;
using cli::ThisYear;

// 2021-06-01 12:00:00 UTC; the tool runs with TZ=UTC.
void SetFixedTime(const fs::path& path) {
    // The first entry is the access time, the second the modification time. Set a folder's time
    // after its contents are in place, because creating an entry in a folder moves the folder's
    // own modification time.
    const timespec times[2] = {{1622548800, 0}, {1622548800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// Runs each wrong command line in an empty folder, without an installation. A mistake has to give
// status 2, one complete message line and a hint on standard error, and nothing on standard
// output, so that a script reading the output gets no stray text.
TEST(ToolUsage, MistakesAreNamedWithExitStatus2) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
        std::string hint;
    };
    // Some hints are written short: "new --help" is found inside "Try 'seedcraft new --help'."
    // just as well. The --set rows cover a value that is absent, one without '=' ("Client") and
    // one with an empty label: "--set==x" is the option --set with the value "=x".
    const Case cases[] = {
        {{}, "no command given (the commands are list, new, info, open, check and init)", "Try 'seedcraft --help'."},
        {{"bogus"}, "unknown command 'bogus' (the commands are list, new, info, open, check and init)", "Try 'seedcraft --help'."},
        {{"new"}, "new needs the entry to create the file from (VPATH)", "Try 'seedcraft new --help'."},
        {{"info"}, "info needs the entry to describe (VPATH)", "Try 'seedcraft info --help'."},
        {{"open"}, "open needs the entry to open (VPATH)", "Try 'seedcraft open --help'."},
        {{"list", "a", "b"}, "list takes at most one folder; 'b' is one too many", "Try 'seedcraft list --help'."},
        {{"new", "a", "b", "c"}, "new takes an entry and at most one target; 'c' is one too many", "new --help"},
        {{"info", "a", "b"}, "info takes one entry; 'b' is one too many", "info --help"},
        {{"list", "--overwrite"}, "'--overwrite' is an option of new only", "list --help"},
        {{"check", "--json"}, "'--json' is an option of list only", "check --help"},
        {{"check", "x"}, "check takes no arguments; 'x' is one too many", "check --help"},
        {{"new", "x", "-", "--dry-run"}, "--dry-run shows what would be created; with '-' nothing is created anyway", "new --help"},
        {{"new", "x", "-R"}, "'-R' is an option of list only", "new --help"},
        {{"init", "x"}, "init takes no arguments; 'x' is one too many", "init --help"},
        {{"new", "x", "--force"}, "'--force' is an option of init only", "new --help"},
        {{"list", "-x"}, "unknown option '-x'", "Try 'seedcraft"},
        {{"list", "--plugin"}, "--plugin needs the path of a plug-in file", "Try 'seedcraft"},
        {{"help", "bogus"}, "there is no command 'bogus' to explain", "Try 'seedcraft --help'."},
        {{"new", "x", "--set"}, "--set needs a question's label and its answer, as LABEL=VALUE", "new --help"},
        {{"new", "x", "--set", "Client"}, "--set needs a question's label and its answer, as LABEL=VALUE", "new --help"},
        {{"new", "x", "--set==x"}, "--set needs a question's label and its answer, as LABEL=VALUE", "new --help"},
        {{"list", "--set", "a=b"}, "'--set' is an option of new only", "list --help"},
    };
    test::TempDir cwd;
    for (const Case& c : cases) {
        const ToolResult r = cli::RunProgram(c.args, cwd.path());
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.status, 2) << Describe(r);
        // The prefix and the line end are part of the comparison, so a message that goes on after
        // the expected words fails too.
        EXPECT_TRUE(Contains(r.err, "seedcraft: " + c.message + "\n")) << Describe(r);
        EXPECT_TRUE(Contains(r.err, c.hint)) << Describe(r);
        EXPECT_EQ(r.out, "");
    }
}

// Compares the first line of each help text, then looks for a few rows of the exit status table in
// the tool's general help. Help counts as a success: status 0, the text on standard output and
// nothing on standard error.
TEST(ToolUsage, HelpForTheToolAndEachCommand) {
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: seedcraft [--plugin PATH] COMMAND [ARGUMENTS]"},
        {{"help"}, "Usage: seedcraft [--plugin PATH] COMMAND [ARGUMENTS]"},
        {{"list", "--help"}, "Usage: seedcraft list [VPATH] [-R] [--json]"},
        {{"check", "--help"}, "Usage: seedcraft check [--quiet]"},
        {{"help", "new"}, "Usage: seedcraft new VPATH [TARGET|-] [--overwrite] [--dry-run]"},
        {{"info", "-h"}, "Usage: seedcraft info VPATH"},
        {{"help", "init"}, "Usage: seedcraft init [--force] [--dry-run] [--samples-as-folder]"},
        // Help needs no plug-in and no complete command line.
        {{"--plugin", "/nonexistent", "open", "--help"}, "Usage: seedcraft open VPATH"},
    };
    test::TempDir cwd;
    for (const Case& c : cases) {
        const ToolResult r = cli::RunProgram(c.args, cwd.path());
        EXPECT_EQ(r.status, 0) << Describe(r);
        // Cuts the output at its first line end. Without one, find gives npos and substr returns
        // the whole output, which is then compared as it is.
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.firstLine);
        EXPECT_EQ(r.err, "");
    }
    // The status numbers listed here are the ones other tests in this file rely on, such as 4 for
    // an existing target and 7 for Ctrl+C, so the help and the behaviour have to change together.
    const ToolResult tool = cli::RunProgram({"--help"}, cwd.path());
    for (const char* status : {"  0  success", "  2  the command line was wrong", "  4  new: the target exists",
                               "  7  new: stopped with Ctrl+C", "  9  the plug-in refused"}) {
        EXPECT_TRUE(Contains(tool.out, status)) << status;
    }
}

// Two ways for a plug-in path to be useless: no file there, and a file that loads but lacks the
// expected export. They share status 3 and differ in the message.
TEST(ToolPlugin, UnusableFilesGiveExitStatus3) {
    test::TempDir cwd;
    const ToolResult missing = cli::RunProgram({"--plugin", "/nonexistent/Seedcraft.so", "list"}, cwd.path());
    EXPECT_EQ(missing.status, 3) << Describe(missing);
    EXPECT_TRUE(Contains(missing.err, "seedcraft: cannot load the plug-in /nonexistent/Seedcraft.so")) << missing.err;

    // A real library that is not the plug-in.
    Dl_info info{};
    // dladdr names the file that contains the address of dlopen, which gives the path of a real
    // library on this machine without writing one down here. It returns 0 when it finds nothing,
    // and then info holds no path to go on with.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&dlopen), &info), 0);
    const ToolResult other = cli::RunProgram({"--plugin", info.dli_fname, "list"}, cwd.path());
    EXPECT_EQ(other.status, 3) << Describe(other);
    EXPECT_TRUE(Contains(other.err, "is not a Seedcraft plug-in: it has no export FsInitW")) << other.err;
}

// Gives each test its own Installation and sets TZ to UTC in the test process, from which the tool
// inherits it. A test that needs another zone sets TZ again through env_, or for a single run
// through RunOptions::environment.
class ToolTest : public ::testing::Test {
protected:
    void SetUp() override { env_.Set("TZ", "UTC"); }

    // Every file and folder in the work folder, by name: what `new` left behind.
    std::vector<std::string> WorkFiles() const {
        // A directory iterator promises no order, so the names are sorted before tests compare
        // them with a fixed list. The search does not go into subfolders, and it lists hidden
        // names too, so a leftover scratch file shows up here.
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(install.work())) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::ScopedEnv env_;
    Installation install;
};

// The virtual folder's separator natively, as the tool prints virtual paths.
const std::string kSep = "/";
// Turns a path below the root into the form the tool prints: V("Note.txt") is "/Note.txt".
std::string V(const std::string& relative) { return kSep + relative; }

// Checks complete rows: type, attributes, size, time and name. The size column is as wide as the
// widest size in that folder: the 12 of Report.md makes the root's column two wide, so 5 and "-"
// are padded, while Sub, with a single size of 1, needs one place.
TEST_F(ToolTest, ListShowsRowsLikeALongListing) {
    install.AddTemplate("01 Alpha.txt", "alpha");
    install.AddTemplate("Report.md", "0123456789ab");
    install.AddTemplate("Sub/Inner.txt", "x");
    for (const char* path : {"01 Alpha.txt", "Report.md", "Sub/Inner.txt", "Sub"}) {
        SetFixedTime(install.templates() / path);
    }

    const ToolResult root = install.Run({"list"});
    ASSERT_EQ(root.status, 0) << Describe(root);
    EXPECT_EQ(root.err, "");
    // The number in front of "01 Alpha.txt" is not part of the name shown. The folder comes first,
    // with a separator after its name and "-" in place of a size.
    EXPECT_EQ(root.out,
              "d ----   -  2021-06-01 12:00:00  Sub" + kSep + "\n"
              "- ----   5  2021-06-01 12:00:00  Alpha.txt\n"
              "- ----  12  2021-06-01 12:00:00  Report.md\n");

    // Either slash, with or without the leading one, and ASCII case ignored.
    for (const char* path : {"Sub", "/Sub", "/Sub/", "sub"}) {
        // The four spellings have to reach the same folder and print the same row.
        const ToolResult sub = install.Run({"list", path});
        EXPECT_EQ(sub.status, 0) << path << Describe(sub);
        EXPECT_EQ(sub.out, "- ----  1  2021-06-01 12:00:00  Inner.txt\n") << path;
    }
}

// The listed time reads as the same file reads in any other listing of the
// machine: local wall-clock time, summer offset in summer.
TEST_F(ToolTest, ListShowsLocalTimeOutsideUtc) {
    // The file's time is the same instant as elsewhere, 12:00 UTC. Berlin is two hours ahead of
    // UTC in June, so the row has to read 14:00; a tool that used the winter offset would print
    // 13:00.
    install.AddTemplate("Summer.txt", "s");
    SetFixedTime(install.templates() / "Summer.txt");
    env_.Set("TZ", "Europe/Berlin");
    const ToolResult r = install.Run({"list"});
    ASSERT_EQ(r.status, 0) << Describe(r);
    EXPECT_EQ(r.out, "- ----  1  2021-06-01 14:00:00  Summer.txt\n");
}

// As a file manager's name column sorts: folders first, numbers by value, case ignored.
TEST_F(ToolTest, ListSortsInNaturalOrder) {
    // The names are chosen so that plain byte order gives a wrong result: it would put "Z" before
    // "c", "B2.txt" before "a.txt" and "b10.txt" before "B2.txt". A name with a slash creates the
    // folder in front of it.
    for (const char* name : {"b10.txt", "B2.txt", "a.txt", "Z/x.txt", "c/x.txt", "b1.txt"}) install.AddTemplate(name, "");
    const ToolResult r = install.Run({"list"});
    ASSERT_EQ(r.status, 0) << Describe(r);
    std::vector<std::string> names;
    std::istringstream in(r.out);
    // The name is what follows the last pair of spaces in the row. This works as long as no
    // template name in this test has two spaces in a row.
    for (std::string line; std::getline(in, line);) names.push_back(line.substr(line.rfind("  ") + 2));
    EXPECT_EQ(names, (std::vector<std::string>{"c" + kSep, "Z" + kSep, "a.txt", "b1.txt", "B2.txt", "b10.txt"}));
}

// Builds a tree two folders deep and expects one block per folder, from the root downwards: the
// folder's path with a colon, its rows, and an empty line before the next block. The short and the
// long flag must print the same.
TEST_F(ToolTest, ListRecursiveHeadsEachFolder) {
    install.AddTemplate("Top.txt", "t");
    install.AddTemplate("A/B/Deep.txt", "d");
    for (const char* path : {"Top.txt", "A/B/Deep.txt", "A/B", "A"}) SetFixedTime(install.templates() / path);

    const std::string time = "  2021-06-01 12:00:00  ";
    for (const char* flag : {"-R", "--recursive"}) {
        const ToolResult r = install.Run({"list", flag});
        ASSERT_EQ(r.status, 0) << Describe(r);
        // Spelled out, the output is the block "/:" with A/ and Top.txt, the block "/A:" with B/,
        // and the block "/A/B:" with Deep.txt. No empty line follows the last block.
        EXPECT_EQ(r.out, kSep + ":\nd ----  -" + time + "A" + kSep + "\n- ----  1" + time + "Top.txt\n\n" + V("A") +
                             ":\nd ----  -" + time + "B" + kSep + "\n\n" + V("A" + kSep + "B") + ":\n- ----  1" + time +
                             "Deep.txt\n");
    }
}

// Turns on the link to the templates folder and checks how it appears in both output forms. The
// text form is searched for the link's pieces; the JSON form is compared as a whole, which also
// fixes the order of the keys.
TEST_F(ToolTest, ListMarksTheLinkAndSpeaksJson) {
    install.WriteIni("[Templates]\nShowLinkToTemplatesDir=Edit templates\n");
    install.AddTemplate("Notes.md", "12345");
    install.AddTemplate("Sub/x.txt", "");
    for (const char* path : {"Notes.md", "Sub"}) SetFixedTime(install.templates() / path);

    const ToolResult text = install.Run({"list"});
    ASSERT_EQ(text.status, 0) << Describe(text);
    // The line end in front makes sure the link is not the first row, as the folder Sub has to
    // come before it.
    EXPECT_TRUE(Contains(text.out, "\nl ----  -  ")) << text.out;
    EXPECT_TRUE(Contains(text.out, "  Edit templates -> " + install.templates().string() + "\n")) << text.out;

    const ToolResult json = install.Run({"list", "--json"});
    ASSERT_EQ(json.status, 0) << Describe(json);
    // JSON needs a backslash doubled, so a backslash separator would appear as two characters.
    // With "/" the text is used unchanged.
    const std::string slash = kSep == "\\" ? "\\\\" : kSep;
    // The link entry sorts among the files by its name, as the name column has it;
    // its time is the listing's own.
    const auto LinkTime = [](const std::string& out) {
        // Takes the 19 characters of a time such as 2021-06-01T12:00:00 out of the output itself,
        // because the link's time cannot be known beforehand. If there is no link entry, the
        // result is empty and the comparison below fails on the missing entry.
        const std::string key = "\"type\": \"link\", \"modified\": \"";
        const std::size_t at = out.find(key);
        return at == std::string::npos ? std::string() : out.substr(at + key.size(), 19);
    };
    EXPECT_EQ(json.out,
              "[\n"
              "  {\"name\": \"Sub\", \"path\": \"" + slash + "Sub\", \"type\": \"folder\", \"modified\": "
              "\"2021-06-01T12:00:00\", \"attributes\": \"----\"},\n"
              "  {\"name\": \"Edit templates\", \"path\": \"" + slash + "Edit templates\", \"type\": \"link\", "
              "\"modified\": \"" + LinkTime(json.out) +
              "\", \"attributes\": \"----\", \"target\": \"" + install.templates().string() + "\"},\n"
              "  {\"name\": \"Notes.md\", \"path\": \"" + slash + "Notes.md\", \"type\": \"file\", \"size\": 5, "
              "\"modified\": \"2021-06-01T12:00:00\", \"attributes\": \"----\"}\n"
              "]\n");

    // Sub holds x.txt, so its recursive JSON listing has to name that file.
    const ToolResult empty = install.Run({"list", "Sub", "--json", "-R"});
    EXPECT_EQ(empty.status, 0) << Describe(empty);
    EXPECT_TRUE(Contains(empty.out, "\"name\": \"x.txt\"")) << empty.out;
}

TEST_F(ToolTest, ListSaysWhatIsNotAFolder) {
    install.AddTemplate("Note.txt", "n");
    install.AddTemplate("Empty/.keep", "");
    // Writing .keep created the folder around it; removing the file again leaves the folder empty.
    fs::remove(install.templates() / "Empty/.keep");
    struct Case {
        std::string path;
        int status;
        std::string err;
    };
    // The error names the first part of the path that fails: for "Nope/Deeper" that is 'Nope' in
    // the root, and for "Note.txt/x" the file that is used like a folder. "Not.txt" is one letter
    // away from "Note.txt", which earns a suggestion, while "Nope" gets none.
    const Case cases[] = {
        {"Nope", 1, "seedcraft: no entry 'Nope' in '" + kSep + "'\n"},
        {"Nope/Deeper", 1, "seedcraft: no entry 'Nope' in '" + kSep + "'\n"},
        {"Note.txt", 1, "seedcraft: '" + V("Note.txt") + "' is a file, not a folder\n"},
        {"Note.txt/x", 1, "seedcraft: '" + V("Note.txt") + "' is a file, not a folder\n"},
        {"Not.txt", 1, "seedcraft: no entry 'Not.txt' in '" + kSep + "'; did you mean 'Note.txt'?\n"},
        {"Empty", 0, ""},  // listed, with nothing to show
    };
    for (const Case& c : cases) {
        const ToolResult r = install.Run({"list", c.path});
        EXPECT_EQ(r.status, c.status) << c.path << Describe(r);
        EXPECT_EQ(r.err, c.err) << c.path;
        // An empty folder is a success that prints nothing, so standard output is checked for this
        // case as well.
        if (c.status == 0) {
            EXPECT_EQ(r.out, "");
        }
    }
}

// The first run without any configuration says where the plug-in looked and how to start.
TEST_F(ToolTest, MissingTemplatesFolderIsNamedWithHowToStart) {
    // The Installation made this folder, so it has to go first. The two paths below are where the
    // message says it looked for a configuration: under the private APPDATA folder and beside the
    // copy of the plug-in.
    fs::remove_all(install.templates());
    const std::string userIni = (install.root() / "appdata" / "QUORLAN" / "Seedcraft.ini").string();
    const std::string besideIni = (install.root() / "Seedcraft.ini").string();
    const ToolResult first = install.Run({"list"});
    EXPECT_EQ(first.status, 1) << Describe(first);
    EXPECT_EQ(first.err, "seedcraft: the templates folder '" + install.templates().string() +
                             "' does not exist (the default, as no Seedcraft.ini was found; looked for '" + userIni +
                             "' and '" + besideIni +
                             "').\nTo start, put your templates in that folder, or write the folder that holds them "
                             "as TemplatesPath under [Templates] in '" + userIni + "'\n");

    // With a configuration in place, the message has to name the configured folder and the file
    // that configured it, in place of the advice on how to start.
    const fs::path gone = install.root() / "gone";
    install.WriteIni("[Templates]\nTemplatesPath=" + gone.string() + "\n");
    // The missing folder is reported before the entry is looked for, so new and info do not
    // complain about 'x.txt' or 'x'. The first row spells out its type because the element type of
    // the list is deduced from it.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"new", "x.txt"}, {"info", "x"}}) {
        const ToolResult r = install.Run(args);
        EXPECT_EQ(r.status, 1) << args[0] << Describe(r);
        EXPECT_EQ(r.err, "seedcraft: the templates folder '" + gone.string() + "' does not exist (TemplatesPath in '" +
                             besideIni + "')\n")
            << args[0];
    }
}

// A templates folder the user may not read is named with the system's reason.
TEST_F(ToolTest, UnreadableTemplatesFolderSaysWhy) {
    install.AddTemplate("Alpha.txt", "a");
    // The other user has to pass through the installation's root to reach the plug-in and the
    // copied tool; these bits are added to those the folder already has.
    fs::permissions(install.root(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    // Others may make files in it but not list it: the reason is the listing's.
    fs::permissions(install.templates(), fs::perms::owner_all | fs::perms::others_write | fs::perms::others_exec);
    cli::RunOptions unprivileged;
    unprivileged.withoutPrivileges = true;
    unprivileged.program = install.root() / "seedcraft";
    // copy_file carries the file's attributes over with its contents, so the copy can be executed
    // like the original.
    fs::copy_file(SEEDCRAFT_TOOL_PATH, unprivileged.program);

    // Execute permission on a folder lets a user open a file whose name is known, but reading the
    // names needs read permission. new looks templates up by the names they show, so it fails on
    // the same listing as list does.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"new", "Alpha.txt"}}) {
        const ToolResult r = install.Run(args, {}, unprivileged);
        EXPECT_EQ(r.status, 1) << args[0] << Describe(r);
        EXPECT_EQ(r.err, "seedcraft: the templates folder '" + install.templates().string() +
                             "' cannot be read (permission denied)\n")
            << args[0];
    }
}

// Natively a leading "~" is the home folder, and %USERNAME% is the login name
// unless the environment sets it.
TEST_F(ToolTest, FitsLinux) {
    // The expected name depends on the value of %USERNAME%, so the listing shows which variable
    // the tool took it from.
    install.AddTemplate("To-do for %USERNAME%.txt", "");
    env_.Set("HOME", install.root().c_str());
    // HOME is the installation's root, so "~/Templates/" leads to the usual templates folder. The
    // slash at the end must do no harm.
    install.WriteIni("[Templates]\nTemplatesPath=~/Templates/\n");
    struct Case {
        const char* username;
        const char* user;
        std::string shown;
    };
    // A null USERNAME stands for a variable that is not set: the name then comes from USER and
    // reads "ann". In the second row both are set, and USERNAME wins with "bob".
    const Case cases[] = {
        {nullptr, "ann", "To-do for ann.txt"},
        {"bob", "ann", "To-do for bob.txt"},
    };
    for (const Case& c : cases) {
        env_.Set("USERNAME", c.username);
        env_.Set("USER", c.user);
        const ToolResult r = install.Run({"list"});
        EXPECT_EQ(r.status, 0) << Describe(r);
        EXPECT_TRUE(Contains(r.out, "  " + c.shown + "\n")) << r.out;
    }
}

// Runs new three times on the same target: it creates the file, then refuses with status 4, then
// replaces it because --overwrite is given. The file's bytes are read after each run, so a wrong
// status and a wrong write are told apart.
TEST_F(ToolTest, NewCreatesAndRefusesToOverwriteUnlessAsked) {
    install.AddTemplate("01 Alpha.txt", "alpha");
    const fs::path created = install.work() / "Alpha.txt";

    const ToolResult first = install.Run({"new", "Alpha.txt"});
    ASSERT_EQ(first.status, 0) << Describe(first);
    EXPECT_EQ(first.out, "Created " + created.string() + "\n");
    EXPECT_EQ(first.err, "") << "no progress bar when standard error is not a terminal";
    EXPECT_EQ(test::ReadFileBytes(created), "alpha");

    // The contents now differ from the template's, so the next checks can tell a file left alone
    // ("edited") from one written again ("alpha").
    std::ofstream(created, std::ios::trunc) << "edited";
    const ToolResult again = install.Run({"new", "Alpha.txt"});
    EXPECT_EQ(again.status, 4) << Describe(again);
    EXPECT_EQ(again.err, "seedcraft: " + created.string() + " already exists; use --overwrite to replace it\n");
    EXPECT_EQ(test::ReadFileBytes(created), "edited");

    const ToolResult overwrite = install.Run({"new", "Alpha.txt", "--overwrite"});
    EXPECT_EQ(overwrite.status, 0) << Describe(overwrite);
    EXPECT_EQ(test::ReadFileBytes(created), "alpha");
    // The list has to match exactly, so a temporary file left beside the target makes this fail.
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"Alpha.txt"}) << "no scratch file is left";
}

// Shows how the target argument is read: a folder keeps the template's name, anything else is the
// new file's name. Relative targets start at work(), the folder the tool runs in, and the message
// prints the full path either way.
TEST_F(ToolTest, NewTargetIsAFolderOrAFileName) {
    install.AddTemplate("Alpha.txt", "alpha");
    const fs::path folder = install.work() / "into";
    fs::create_directories(folder);
    struct Case {
        std::string target;
        fs::path expected;
    };
    const Case cases[] = {
        {folder.string(), folder / "Alpha.txt"},       // an existing folder
        {"into/", folder / "Alpha.txt"},               // the same, relative
        {"into/renamed.txt", folder / "renamed.txt"},  // a file name, relative to the current folder
    };
    for (const Case& c : cases) {
        // The first two rows lead to the same file. Without this removal, the second run would
        // find the file of the first one and be refused.
        fs::remove(c.expected);
        const ToolResult r = install.Run({"new", "Alpha.txt", c.target});
        EXPECT_EQ(r.status, 0) << c.target << Describe(r);
        EXPECT_EQ(r.out, "Created " + c.expected.string() + "\n");
        EXPECT_EQ(test::ReadFileBytes(c.expected), "alpha") << c.target;
    }
}

// A template is found by the name it shows, by its own name on disk (which
// does not change with the clock), by a pattern or by the start of its name.
TEST_F(ToolTest, NewFindsTemplatesByWhatTheyAre) {
    // The log's shown name follows the clock ("Log 064002.txt"), so no
    // pattern below may match the digits it could show.
    install.AddTemplate("Log $hh$mm$ss.txt", "log");
    // The shown names leave out the numbers in front of folder and file, so this template is also
    // reached through "Projects/Status*".
    install.AddTemplate("10 Projects/Status report $YYYY-$MM.md", "status");
    install.AddTemplate("01 Meeting notes $YYYY-$MM-$DD.md", "notes");
    install.AddTemplate("Report 1.txt", "r1");
    install.AddTemplate("Report 2.txt", "r2");
    const std::string year = ThisYear();
    // A row that should fail leaves contents empty and gives its status; the other rows rely on
    // the default status 0. namePrefix stops where the name begins to depend on the month, the day
    // or the time.
    struct Case {
        std::vector<std::string> args;
        std::string contents;  // of the one file created, or empty when nothing is
        std::string namePrefix;
        std::string err;
        int status = 0;
    };
    // The rows go from exact names to loose ones: the name on disk, a path of such names, a
    // pattern, and the start of a shown name in another case ("meeting"). Two hits are an error
    // that lists both. A name that fits nothing gets the closest names as suggestions: 'Reprot
    // 1.txt' is near one template, 'Report 3.txt' equally near two.
    const Case cases[] = {
        {{"new", "Log $hh$mm$ss.txt"}, "log", "Log ", ""},
        {{"new", "/10 Projects/Status report $YYYY-$MM.md"}, "status", "Status report " + year + "-", ""},
        {{"new", "Projects/Status*"}, "status", "Status report " + year + "-", ""},
        {{"new", "meeting"}, "notes", "Meeting notes " + year + "-", ""},
        {{"new", "01 Meeting notes $YYYY-$MM-$DD.md"}, "notes", "Meeting notes " + year + "-", ""},
        {{"new", "*t 2.txt"}, "r2", "Report 2.txt", ""},
        {{"new", "Report*"}, "", "", "seedcraft: 'Report*' matches 2 entries: 'Report 1.txt' and 'Report 2.txt'\n", 1},
        {{"new", "Rep"}, "", "", "seedcraft: 'Rep' begins 2 entries: 'Report 1.txt' and 'Report 2.txt'\n", 1},
        {{"new", "Reprot 1.txt"}, "", "", "seedcraft: no entry 'Reprot 1.txt' in '" + kSep + "'; did you mean 'Report 1.txt'?\n", 1},
        {{"new", "Report 3.txt"}, "", "",
         "seedcraft: no entry 'Report 3.txt' in '" + kSep + "'; did you mean 'Report 1.txt' or 'Report 2.txt'?\n", 1},
    };
    for (const Case& c : cases) {
        // Starts each row with an empty work folder, so the one file found afterwards comes from
        // this run.
        fs::remove_all(install.work());
        fs::create_directory(install.work());
        const ToolResult r = install.Run(c.args);
        SCOPED_TRACE(c.args[1]);
        EXPECT_EQ(r.status, c.status) << Describe(r);
        EXPECT_EQ(r.err, c.err);
        const std::vector<std::string> files = WorkFiles();
        if (c.contents.empty()) {
            EXPECT_TRUE(files.empty());
            continue;
        }
        // This has to stop the test when it fails, because the next lines use files[0].
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].substr(0, c.namePrefix.size()), c.namePrefix);
        EXPECT_EQ(test::ReadFileBytes(install.work() / files[0]), c.contents);
    }

    // info finds a template by its name on disk as well, and shows the source path with its
    // variables not expanded.
    const ToolResult info = install.Run({"info", "Log $hh$mm$ss.txt"});
    EXPECT_EQ(info.status, 0) << Describe(info);
    EXPECT_TRUE(Contains(info.out, "Template source:\n" + (install.templates() / "Log $hh$mm$ss.txt").string() + "\n"))
        << info.out;
}

// When the name typed is shown by one entry and is the name on disk of another, the shown one wins, and the tool says so.
TEST_F(ToolTest, NewSaysWhichNameMatched) {
    // The variable makes the first template show as "01 Memo.txt", which is the second one's name
    // on disk. Their contents differ, so the new file tells which template was taken.
    env_.Set("SEEDCRAFT_CLI_NUMBER", "01");
    install.AddTemplate("%SEEDCRAFT_CLI_NUMBER% Memo.txt", "shown");  // shows as "01 Memo.txt"
    install.AddTemplate("01 Memo.txt", "on disk");                     // shows as "Memo.txt"
    const ToolResult r = install.Run({"new", "01 Memo.txt"});
    EXPECT_EQ(r.status, 0) << Describe(r);
    EXPECT_EQ(test::ReadFileBytes(install.work() / "01 Memo.txt"), "shown");
    // The choice is reported as a note on standard error while the run still succeeds with status
    // 0.
    EXPECT_EQ(r.err, "seedcraft: note: '01 Memo.txt' is the name shown for '" + V("01 Memo.txt") +
                         "' and the name on disk of the template shown as '" + V("Memo.txt") + "'; taking '" +
                         V("01 Memo.txt") + "'\n");
}

// Covers the two ways to see a result without creating a file: --dry-run (or -n) prints a header
// and the text, and "-" as the target prints the bare contents. At the end the work folder must
// still be empty.
TEST_F(ToolTest, NewPreviewsOrPrintsWithoutCreating) {
    // Variables are expanded in .md files here and not in others. Note and Kept both contain
    // $YYYY, so the outputs show the difference: the year in one, "$YYYY" as written in the other.
    install.WriteIni("[FileContents]\nReplaceContentVariables=.md\n");
    install.AddTemplate("Note $YYYY.md", "Year $YYYY");
    install.AddTemplate("Kept.txt", "Year $YYYY\n");
    // The length is given because the bytes include a zero, at which a string made from the
    // pointer alone would end. The count is the 6 that the preview reports.
    const std::string image("\x89PNG\0\x01", 6);
    install.AddTemplate("Pic.png", image);
    const std::string year = ThisYear();
    const std::string templates = install.templates().string();
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // The note has no line end of its own: the preview adds one, the print with "-" does not.
    // Kept.txt brings its own line end and gets no second one. For the image, the preview gives
    // the size instead of the bytes, while "-" writes the bytes unchanged, zero included.
    const Case cases[] = {
        {{"new", "Note*", "--dry-run"}, "Would create " + (install.work() / ("Note " + year + ".md")).string() +
                                            "\nfrom the template '" + templates + "/Note $YYYY.md', with its variables "
                                            "expanded:\nYear " + year + "\n"},
        {{"new", "-n", "Kept.txt", "other.txt"}, "Would create " + (install.work() / "other.txt").string() +
                                                    "\nfrom the template '" + templates +
                                                    "/Kept.txt', copied byte for byte:\nYear $YYYY\n"},
        {{"new", "Pic.png", "--dry-run"}, "Would create " + (install.work() / "Pic.png").string() +
                                              "\nfrom the template '" + templates +
                                              "/Pic.png', copied byte for byte (6 bytes)\n"},
        {{"new", "Note*", "-"}, "Year " + year},
        {{"new", "Pic.png", "-"}, image},
    };
    for (const Case& c : cases) {
        const ToolResult r = install.Run(c.args);
        EXPECT_EQ(r.status, 0) << c.args[1] << Describe(r);
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, "");
    }
    EXPECT_TRUE(WorkFiles().empty()) << "a preview or a print creates nothing";
}

// A due date a week ahead, in the new file's name and in its text, and the
// hour in UTC beside the local one, where local time is 14 hours ahead.
TEST_F(ToolTest, DateFormsInNamesAndTexts) {
    install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
    install.AddTemplate("Due $[YYYY-MM-DD +7d].txt", "Due $[YYYY-MM-DD +7d]; $[hh UTC]|$[hh]\n");
    // gmtime_r does not depend on TZ, so expected values come from UTC plus an offset added by
    // hand. strftime returns the number of characters written, which becomes the string's length;
    // the longest format used, "%F %H", gives 13 characters and fits the buffer.
    const auto utc = [](std::time_t at, const char* format) {
        std::tm t{};
        gmtime_r(&at, &t);
        char text[32];
        return std::string(text, std::strftime(text, sizeof text, format, &t));
    };
    constexpr std::time_t kDay = 86400, kAhead = 14 * 3600;
    cli::RunOptions ahead;
    // In this notation the sign counts the other way round: "-14" is a zone 14 hours ahead of UTC,
    // and <+14> is its printed name. It replaces the fixture's TZ for the runs that use these
    // options.
    ahead.environment = {"TZ=<+14>-14"};
    // The expected texts contain the hour, so a run across a change of hour cannot be judged. Such
    // an attempt is dropped and repeated, up to three times in all.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::time_t now = std::time(nullptr);
        const ToolResult print = install.Run({"new", "Due $[YYYY-MM-DD +7d].txt", "-"}, {}, ahead);
        // This run keeps the fixture's UTC zone, so both hours in its text are the same.
        // --overwrite lets a repeated attempt replace a file of the same date from the attempt
        // before.
        const ToolResult made = install.Run({"new", "Due*", "--overwrite"});
        // Retried when the hour turned during the runs.
        if (utc(std::time(nullptr), "%F %H") != utc(now, "%F %H")) continue;
        EXPECT_EQ(print.status, 0) << Describe(print);
        // With a clock at 2021-06-01 12:00 UTC, local time is 02:00 on June 2, so the text has to
        // be "Due 2021-06-09; 12|02". The date follows local time, and the UTC mark affects just
        // the form that carries it.
        EXPECT_EQ(print.out, "Due " + utc(now + kAhead + 7 * kDay, "%F") + "; " + utc(now, "%H") + "|" +
                                 utc(now + kAhead, "%H") + "\n");
        EXPECT_EQ(made.status, 0) << Describe(made);
        // The same clock without the offset gives "Due 2021-06-08.txt": the name counts its week
        // from the UTC date.
        const std::string name = "Due " + utc(now + 7 * kDay, "%F") + ".txt";
        EXPECT_EQ(WorkFiles(), std::vector<std::string>{name});
        EXPECT_EQ(test::ReadFileBytes(install.work() / name),
                  "Due " + utc(now + 7 * kDay, "%F") + "; " + utc(now, "%H") + "|" + utc(now, "%H") + "\n");
        return;
    }
    ADD_FAILURE() << "the hour kept turning";
}

// A preview keeps the text it streamed to show it; a text longer than the
// preview keeps is streamed again, and shown whole all the same.
TEST_F(ToolTest, PreviewOfALongTextShowsItWhole) {
    install.WriteIni("[FileContents]\nReplaceContentVariables=md\n");
    // "Year $YYYY" with its line end has 11 bytes, so 17 MiB / 11 + 1 = 1620527 lines make a
    // template just over 17 MiB.
    const std::size_t lines = (17u << 20) / 11 + 1;
    std::string text, expanded;
    for (std::size_t i = 0; i < lines; ++i) text += "Year $YYYY\n";
    for (std::size_t i = 0; i < lines; ++i) expanded += "Year " + ThisYear() + "\n";
    install.AddTemplate("Long.md", text);
    const ToolResult r = install.Run({"new", "Long.md", "--dry-run"});
    EXPECT_EQ(r.status, 0) << Describe(r);
    const std::string header = "Would create " + (install.work() / "Long.md").string() + "\nfrom the template '" +
                               install.templates().string() + "/Long.md', with its variables expanded:\n";
    // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both texts, many
    // megabytes, when they differ. The size is printed instead.
    EXPECT_TRUE(r.out == header + expanded) << r.out.size() << " bytes out";
    EXPECT_TRUE(WorkFiles().empty());
}

// Sets up one obstacle per kind of failure, then runs new against each. The statuses group the
// causes: 1 for an entry that is not there, 5 for a template that cannot be read, 6 for a target
// that cannot be made, 8 for an entry new does not create from.
TEST_F(ToolTest, NewGivesOneLineAndOneStatusPerFailure) {
    install.WriteIni("[Templates]\nShowLinkToTemplatesDir=Open templates\n[FileContents]\nReplaceContentVariables=md\n");
    install.AddTemplate("Folder/Inside.txt", "i");
    install.AddTemplate("Taken.txt", "t");
    install.AddTemplate("%SEEDCRAFT_CLI_LONG%.txt", "l");
    // The template's shown name becomes 300 letters and ".txt", longer than the 255 bytes a file
    // name may have on common Linux file systems.
    env_.Set("SEEDCRAFT_CLI_LONG", std::string(300, 'a').c_str());
    // Opens, but every read fails.
    fs::create_symlink("/proc/self/mem", install.templates() / "Unreadable.bin");
    // The same unreadable source under two endings: .md goes through the expansion of variables,
    // .bin through the plain copy. Both have to report the read error alike.
    fs::create_symlink("/proc/self/mem", install.templates() / "Unreadable.md");
    // Each of these stands where a new file should go: a folder with the template's name, a file
    // without write permission, and a link that leads to itself and so can never be resolved.
    fs::create_directory(install.work() / "Taken.txt");
    std::ofstream(install.work() / "Locked.txt") << "locked";
    fs::permissions(install.work() / "Locked.txt", fs::perms::owner_read);
    fs::create_symlink("Loop.txt", install.work() / "Loop.txt");
    const std::string templates = install.templates().string();
    const std::string work = install.work().string();

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    // "--" ends the options, so "-Missing.txt" is taken as a name. The row for "a*" stops after
    // 255 letters, since the check below compares only as much of the message as the row contains.
    const Case cases[] = {
        {{"new", "Missing.txt"}, 1, "seedcraft: no entry 'Missing.txt' in '" + kSep + "'\n"},
        {{"new", "--", "-Missing.txt"}, 1, "seedcraft: no entry '-Missing.txt' in '" + kSep + "'\n"},
        {{"new", "Nope/Deeper.txt"}, 1, "seedcraft: no entry 'Nope' in '" + kSep + "'\n"},
        {{"new", "Unreadable.bin"}, 5,
         "seedcraft: cannot read the template '" + templates + "/Unreadable.bin' (I/O error)\n"},
        {{"new", "Unreadable.md"}, 5,
         "seedcraft: cannot read the template '" + templates + "/Unreadable.md' (I/O error)\n"},
        {{"new", "Folder/Inside.txt", "/nonexistent-folder/x.txt"}, 6,
         "seedcraft: the folder '/nonexistent-folder' does not exist\n"},
        {{"new", "Folder/Inside.txt", "/nonexistent-folder/"}, 6,
         "seedcraft: the folder '/nonexistent-folder' does not exist\n"},
        {{"new", "Taken.txt"}, 6, "seedcraft: '" + work + "/Taken.txt' is a folder\n"},
        // Refused by the plug-in, which says why as a write would have.
        {{"new", "Folder/Inside.txt", "Locked.txt", "--overwrite"}, 6,
         "seedcraft: cannot write '" + work + "/Locked.txt' (permission denied)\n"},
        {{"new", "Folder/Inside.txt", "Loop.txt", "--overwrite"}, 6,
         "seedcraft: cannot write '" + work + "/Loop.txt' (too many levels of symbolic links)\n"},
        {{"new", "Folder/Inside.txt", "/proc"}, 6,
         "seedcraft: cannot write '/proc/Inside.txt' (no such file or folder)\n"},
        {{"new", "Folder/Inside.txt", "/sys"}, 6, "seedcraft: cannot write '/sys/Inside.txt' (permission denied)\n"},
        {{"new", "a*"}, 6, "seedcraft: the name '" + std::string(255, 'a')},
        {{"new", "Open templates"}, 8,
         "seedcraft: '" + V("Open templates") +
             "' is the link to the templates folder, not a template ('seedcraft open' shows where it leads)\n"},
        {{"new", "Folder", "Locked.txt", "--overwrite"}, 6, "seedcraft: '" + work + "/Locked.txt' is a file, not a folder\n"},
        {{"new", "/"}, 8, "seedcraft: '" + kSep + "' is the root folder; new creates files, one entry at a time\n"},
    };
    for (const Case& c : cases) {
        const ToolResult r = install.Run(c.args);
        SCOPED_TRACE(c.args.back());
        EXPECT_EQ(r.status, c.status) << Describe(r);
        // Compares the beginning of the message, as long as the row's text. Rows that end with a
        // line end therefore fix the complete first line.
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
        EXPECT_EQ(r.out, "");
    }
    // These are the three entries created before the loop, so no failed run has added or removed
    // one.
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"Locked.txt", "Loop.txt", "Taken.txt"}))
        << "a failed new leaves nothing behind";
    EXPECT_EQ(test::ReadFileBytes(install.work() / "Locked.txt"), "locked");
}

// A template the user may not read is reported as such, on the content path
// as on the byte copy, and not as a missing entry.
TEST_F(ToolTest, NewTellsATemplateItMayNotReadFromAMissingOne) {
    // With md in the list, Secret.md takes the content path and Secret.bin the byte copy.
    install.WriteIni("[FileContents]\nReplaceContentVariables=md\n");
    for (const char* name : {"Secret.md", "Secret.bin"}) {
        // AddTemplate returns the path of the file it wrote, and its permissions are removed at
        // once. Root could still read it, which is why the tool runs without privileges below.
        fs::permissions(install.AddTemplate(name, "$YYYY"), fs::perms::none);
    }
    // Readable by everyone but the templates, so that only they are refused.
    for (const fs::path& folder : {install.root(), install.templates()}) {
        fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    }
    // The other user must be able to create files here, so that a refusal can come from the
    // template and not from the target folder.
    fs::permissions(install.work(), fs::perms::all);
    cli::RunOptions unprivileged;
    unprivileged.withoutPrivileges = true;
    unprivileged.program = install.root() / "seedcraft";
    fs::copy_file(SEEDCRAFT_TOOL_PATH, unprivileged.program);
    const std::string templates = install.templates().string();

    for (const char* name : {"Secret.md", "Secret.bin"}) {
        const ToolResult r = install.Run({"new", name}, {}, unprivileged);
        SCOPED_TRACE(name);
        // Status 5 tells an unreadable template from a missing entry, which would give 1.
        EXPECT_EQ(r.status, 5) << Describe(r);
        EXPECT_EQ(r.err, "seedcraft: cannot read the template '" + templates + "/" + name + "' (permission denied)\n");
    }
    EXPECT_TRUE(WorkFiles().empty());
}

// Ctrl+C before the new file is in place: exit 7, and the old target as it was.
TEST_F(ToolTest, InterruptLeavesTheTargetAsItWas) {
    // The signal is pending before the tool's first instruction, so the result does not depend on
    // timing. The three runs differ in what there is to lose: no target yet, a target to be
    // replaced, and no target at all with "-".
    install.AddTemplate("Alpha.txt", "alpha");
    cli::RunOptions interrupted;
    interrupted.pendingInterrupt = true;
    const fs::path target = install.work() / "Alpha.txt";

    // With no file there before, the message says that none was created, and the work folder has
    // to be empty.
    const ToolResult fresh = install.Run({"new", "Alpha.txt"}, {}, interrupted);
    EXPECT_EQ(fresh.status, 7) << Describe(fresh);
    EXPECT_EQ(fresh.err, "seedcraft: stopped by Ctrl+C; no file was created\n");
    EXPECT_TRUE(WorkFiles().empty());

    // An existing file with other contents shows whether the interrupted run touched it, even
    // though --overwrite allowed that.
    std::ofstream(target) << "old";
    const ToolResult over = install.Run({"new", "Alpha.txt", "--overwrite"}, {}, interrupted);
    EXPECT_EQ(over.status, 7) << Describe(over);
    EXPECT_EQ(over.err, "seedcraft: stopped by Ctrl+C; " + target.string() + " is left as it was\n");
    EXPECT_EQ(test::ReadFileBytes(target), "old");
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"Alpha.txt"});

    // Printing has no target file to speak of, so the message ends after the reason.
    const ToolResult print = install.Run({"new", "Alpha.txt", "-"}, {}, interrupted);
    EXPECT_EQ(print.status, 7) << Describe(print);
    EXPECT_EQ(print.err, "seedcraft: stopped by Ctrl+C\n");
}

// Ctrl+C twice during a long copy: the plug-in stops at its next piece and
// cleans up before the tool ends, and the file the user had stays as it was.
TEST_F(ToolTest, TwoInterruptsDuringACopyLeaveTheTargetAsItWas) {
    install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
    std::string text;
    // Builds 64 MiB of lines that each contain a variable, enough work for the signals to arrive
    // while the file is still being written.
    for (int line = 0; text.size() < (64u << 20); ++line) text += "Line " + std::to_string(line) + " of $YYYY\n";
    install.AddTemplate("Big.txt", text);
    // clear alone keeps the memory reserved; shrink_to_fit asks for it back before the tool runs.
    text.clear();
    text.shrink_to_fit();
    const fs::path target = install.work() / "Big.txt";
    std::ofstream(target) << "old";

    bool sawCopy = false;
    cli::RunOptions twice;
    // RunProgram calls this on the test's own thread before it starts to wait, so the captured
    // variables are still alive and its timeout has not begun to count.
    twice.whileRunning = [&](int pid) {
        // Once the plug-in's file is beside the target, the copy is under way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Looks every 200 microseconds for the scratch file, whose name contains ".seedcraft-",
        // and gives up after 30 seconds. The signals are sent in that case too, so the run ends,
        // and the assertion on sawCopy reports what happened.
        while (!sawCopy && std::chrono::steady_clock::now() < deadline) {
            for (const auto& entry : fs::directory_iterator(install.work())) {
                if (Contains(entry.path().filename().string(), ".seedcraft-")) sawCopy = true;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        kill(pid, SIGINT);
        // Two pending signals of the same number merge into one. The pause gives the first a
        // chance to be delivered, so that the second arrives as a second Ctrl+C.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        kill(pid, SIGINT);
    };
    const ToolResult r = install.Run({"new", "Big.txt", "--overwrite"}, {}, twice);
    // If the scratch file was not seen, the checks below would say nothing about an interrupted
    // copy, so the test stops here.
    ASSERT_TRUE(sawCopy) << "the copy ended before it could be interrupted; " << Describe(r);
    EXPECT_EQ(r.status, 7) << Describe(r);
    EXPECT_EQ(r.err, "seedcraft: stopped by Ctrl+C; " + target.string() + " is left as it was\n");
    EXPECT_EQ(test::ReadFileBytes(target), "old");
    EXPECT_EQ(WorkFiles(), std::vector<std::string>{"Big.txt"}) << "nothing left beside the target";
}

// Printing needs no room anywhere: the text streams from the plug-in.
TEST_F(ToolTest, PrintingNeedsNoTemporaryFolder) {
    install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
    install.AddTemplate("Note.txt", "Year $YYYY\n");
    cli::RunOptions nowhere;
    // Points the child at a temporary folder that does not exist; an attempt to store the text
    // there would fail. The test process keeps its own TMPDIR.
    nowhere.environment = {"TMPDIR=/nonexistent"};
    // Stands for both ways to show a text: the target "-" and the preview option.
    for (const char* dryRun : {"-", "--dry-run"}) {
        const ToolResult r = install.Run({"new", "Note.txt", dryRun}, {}, nowhere);
        EXPECT_EQ(r.status, 0) << Describe(r);
        EXPECT_TRUE(Contains(r.out, "Year " + ThisYear() + "\n")) << Describe(r);
    }
    EXPECT_TRUE(WorkFiles().empty());
}

// A print or preview that fails says the system's reason for it, which the
// plug-in's stream leaves, whether writing the text or reading the template
// failed.
TEST_F(ToolTest, FailedPrintSaysWhy) {
    // Note.md is expanded and Pic.bin is copied as bytes, so a failing output is tested on both
    // paths, and so is a failing template.
    install.WriteIni("[FileContents]\nReplaceContentVariables=md\n");
    install.AddTemplate("Note.md", "Year $YYYY\n");
    install.AddTemplate("Pic.bin", "\x89PNG");
    // Opens, but every read fails.
    fs::create_symlink("/proc/self/mem", install.templates() / "Unreadable.bin");
    fs::create_symlink("/proc/self/mem", install.templates() / "Unreadable.md");
    const std::string templates = install.templates().string();
    // Builds the message for a given entry. The reason in brackets is the system's, since a write
    // to /dev/full fails as on a full disk.
    const auto unwritable = [](const std::string& entry) {
        return "seedcraft: cannot write the text of '" + V(entry) + "' to standard output (the disk is full)\n";
    };
    struct Case {
        std::vector<std::string> args;
        const char* output;  // where standard output goes; empty: caught
        int status;
        std::string err;
    };
    // Failing to write gives 6 and failing to read gives 5, the same statuses as when new creates
    // a file.
    const Case cases[] = {
        {{"new", "Note.md", "-"}, "/dev/full", 6, unwritable("Note.md")},
        {{"new", "Pic.bin", "-"}, "/dev/full", 6, unwritable("Pic.bin")},
        {{"new", "Note.md", "--dry-run"}, "/dev/full", 6, unwritable("Note.md")},
        {{"new", "Unreadable.bin", "-"}, "", 5,
         "seedcraft: cannot read the template '" + templates + "/Unreadable.bin' (I/O error)\n"},
        {{"new", "Unreadable.md", "--dry-run"}, "", 5,
         "seedcraft: cannot read the template '" + templates + "/Unreadable.md' (I/O error)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1] + " " + c.args[2]);
        cli::RunOptions options;
        // An empty path leaves standard output caught by RunProgram; /dev/full replaces it.
        options.standardOutput = c.output;
        const ToolResult r = install.Run(c.args, {}, options);
        EXPECT_EQ(r.status, c.status) << Describe(r);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_TRUE(WorkFiles().empty());
}

// For the link, open prints the folder it leads to and nothing else, so a script can use the line
// directly. An ordinary template is not an error: it gets status 0 and a sentence saying that it
// is no link.
TEST_F(ToolTest, OpenTellsWhereTheLinkLeads) {
    install.WriteIni("[Templates]\nShowLinkToTemplatesDir=Open templates\n");
    install.AddTemplate("Note.txt", "n");

    const ToolResult link = install.Run({"open", "Open templates"});
    EXPECT_EQ(link.status, 0) << Describe(link);
    EXPECT_EQ(link.out, install.templates().string() + "\n");

    const ToolResult note = install.Run({"open", "Note.txt"});
    EXPECT_EQ(note.status, 0) << Describe(note);
    EXPECT_EQ(note.out, V("Note.txt") + ": not a link; a file manager opens this entry itself\n");

    const ToolResult missing = install.Run({"open", "Nope"});
    EXPECT_EQ(missing.status, 1) << Describe(missing);
    EXPECT_EQ(missing.err, "seedcraft: no entry 'Nope' in '" + kSep + "'\n");
}

// Like a Unix tool: the text on standard output, and no waiting.
TEST_F(ToolTest, InfoPrintsThePropertiesText) {
    install.AddTemplate("01 Note.txt", "n");

    const ToolResult note = install.Run({"info", "Note.txt"});
    EXPECT_EQ(note.status, 0) << Describe(note);
    EXPECT_EQ(note.err, "");
    // Compares the text up to the section on the configuration file. The virtual name has lost the
    // number in front, while the source path still shows "01 Note.txt".
    EXPECT_EQ(note.out.substr(0, note.out.find("\n\nActive config file")),
              "Virtual name:\n" + V("Note.txt") + "\n\nTemplate source:\n" + (install.templates() / "01 Note.txt").string());
    // No configuration was written, so this line shows the setting's default.
    EXPECT_TRUE(Contains(note.out, "\n  UseTimestampsToIndicateOrdering = off\n")) << note.out;

    const ToolResult missing = install.Run({"info", "Nope"});
    EXPECT_EQ(missing.status, 1) << Describe(missing);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "seedcraft: no entry 'Nope' in '" + kSep + "'\n");
}

// Without a terminal (the tests give none) only --set answers; the rest take
// their defaults or stay as written, wherever the file goes.
TEST_F(ToolTest, NewAnswersQuestionsFromSetAndDefaults) {
    install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
    // The template asks for Client without a default, Days with 30, Ticket with an empty default,
    // and client once more in another case. The last one shows that labels are matched without
    // regard to case, so one answer fills both places.
    install.AddTemplate("Offer.txt", "Dear %?Client%, %?Days=30% days%?Ticket=%. %?client%");
    struct Case {
        std::vector<std::string> set;
        std::string text;
        std::string err;
    };
    const std::string note =
        "seedcraft: note: nobody to ask 'Client', so it is left as written; answer it with --set Client=VALUE\n";
    // An answer starts after the first '=', so "Client=A=B" answers "A=B". Ticket's empty default
    // leaves nothing between "days" and the full stop, while T-1 gives "daysT-1.". The last row
    // shows that an answer is not expanded again: its %?Days% and $YYYY come out as typed.
    const Case cases[] = {
        // The plug-in asks a label once, so the tool writes it back once, as first written.
        {{}, "Dear %?Client%, 30 days. %?Client%", note},
        {{"--set", "client=ACME"}, "Dear ACME, 30 days. ACME", ""},
        {{"--set", "Client=A=B", "--set=Days=7", "--set", "Ticket=T-1"}, "Dear A=B, 7 daysT-1. A=B", ""},
        {{"--set", "Client=%?Days%$YYYY"}, "Dear %?Days%$YYYY, 30 days. %?Days%$YYYY", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Runs each row once to standard output and once into a file, which must give the same
        // text. The file stays from row to row, which is why the arguments include --overwrite.
        for (const std::string& target : {std::string("-"), (install.work() / "Offer.txt").string()}) {
            std::vector<std::string> args = {"new", "Offer.txt", target, "--overwrite"};
            args.insert(args.end(), c.set.begin(), c.set.end());
            const ToolResult r = install.Run(args);
            EXPECT_EQ(r.status, 0) << Describe(r);
            EXPECT_EQ(r.err, c.err) << Describe(r);
            if (target == "-") {
                EXPECT_EQ(r.out, c.text);
            } else {
                EXPECT_EQ(test::ReadFileBytes(target), c.text);
            }
        }
    }
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"Offer.txt"}));
}

// A question in a template's name is answered as the text's are, from one
// answer per label; the name is used only when the file takes it.
TEST_F(ToolTest, NewFillsQuestionsInTheName) {
    install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
    // The name asks for Client twice and for Days with the default 30, the text asks for both
    // again. An answer has to appear in the name and in the text.
    install.AddTemplate("01 Offer %?Client% %?Days=30%d %?client%.txt", "For %?Client%: %?Days% days");
    // Each question without a default shows its label as written there.
    const std::string shown = "Offer Client 30d client.txt";
    const std::string labelNote =
        "seedcraft: note: nobody to ask 'Client' for the name, so the name shows the label; answer it with --set "
        "Client=VALUE\n";
    const std::string textNote =
        "seedcraft: note: nobody to ask 'Client', so it is left as written; answer it with --set Client=VALUE\n";
    struct Case {
        std::vector<std::string> args;
        std::string file;  // below work()
        std::string text;
        std::string err;
    };
    // A slash and a colon in an answer become spaces in the name, while the text keeps "A/B:C".
    // Without answers, the name and the text each get a note. With a target name given, the note
    // about the name is gone, and Days=1 still reaches the text.
    const Case cases[] = {
        // Into the current folder, into a folder given, answered from --set.
        {{"--set", "client=ACME", "--set", "Days=7"}, "Offer ACME 7d ACME.txt", "For ACME: 7 days", ""},
        {{"sub/", "--set", "Client=ACME"}, "sub/Offer ACME 30d ACME.txt", "For ACME: 30 days", ""},
        // A file name's characters an answer cannot bring into a name.
        {{"--set", "Client=A/B:C"}, "Offer A B C 30d A B C.txt", "For A/B:C: 30 days", ""},
        // Nobody to ask: the listing's name, and the text's question as written.
        {{}, shown, "For %?Client%: 30 days", labelNote + textNote},
        // A named file takes no name, so the name's questions are not reported.
        {{"named.txt", "--set", "Days=1"}, "named.txt", "For %?Client%: 1 days", textNote},
    };
    fs::create_directories(install.work() / "sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The entry is asked for by the name it shows, in which the labels and the default stand
        // where the answers will go.
        std::vector<std::string> args = {"new", shown};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ToolResult r = install.Run(args);
        EXPECT_EQ(r.status, 0) << Describe(r);
        EXPECT_EQ(r.err, c.err) << Describe(r);
        EXPECT_EQ(r.out, "Created " + (install.work() / c.file).string() + "\n");
        EXPECT_EQ(test::ReadFileBytes(install.work() / c.file), c.text);
        // Clears each result, so that the list at the end can contain the folder sub alone.
        fs::remove(install.work() / c.file);
    }

    // A preview uses the answers for the name as well: Z in both places and the default 30 between
    // them. It creates nothing, as the check after it confirms.
    const ToolResult dry = install.Run({"new", shown, "--dry-run", "--set", "Client=Z"});
    EXPECT_EQ(dry.status, 0) << Describe(dry);
    EXPECT_TRUE(Contains(dry.out, "Would create " + (install.work() / "Offer Z 30d Z.txt").string() + "\n")) << dry.out;
    EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"sub"}));
}

TEST_F(ToolTest, CheckInfoAndListShowWhatATemplateAsks) {
    install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
    // The same label occurs in the name with the default ACME and in the text without one. It has
    // to be listed once, with that default. The empty default of Note is shown as '' and not left
    // out.
    install.AddTemplate("Offer %?Client=ACME%.txt", "%?Client% %?Days=30% %?Note=%");
    install.AddTemplate("Plain.bin", "%?Client%");
    const std::string offer = "Offer ACME.txt";

    const ToolResult info = install.Run({"info", offer});
    EXPECT_EQ(info.status, 0) << Describe(info);
    // The properties box's section, after the template's source.
    EXPECT_TRUE(Contains(info.out, "%.txt\n\nQuestions:\n  Client (default 'ACME')\n  Days (default '30')\n"
                                   "  Note (default '')\n\nActive config file"))
        << info.out;
    // The ending bin is not in the list of expanded files, so %?Client% in this text is not a
    // question.
    const ToolResult plain = install.Run({"info", "Plain.bin"});
    EXPECT_FALSE(Contains(plain.out, "Questions")) << plain.out;

    // Questions are reported but are not problems, so the status stays 0.
    const ToolResult check = install.Run({"check"});
    EXPECT_EQ(check.status, 0) << Describe(check);
    EXPECT_TRUE(Contains(check.out, (install.templates() / "Offer %?Client=ACME%.txt").string() +
                                        ": asks Client (default 'ACME'), Days (default '30'), Note (default '')\n"))
        << check.out;
    EXPECT_FALSE(Contains(check.out, "Plain.bin")) << check.out;

    const ToolResult list = install.Run({"list", "--json"});
    EXPECT_EQ(list.status, 0) << Describe(list);
    EXPECT_TRUE(Contains(list.out, "\"questions\": [{\"label\": \"Client\", \"default\": \"ACME\"}, "
                                   "{\"label\": \"Days\", \"default\": \"30\"}, {\"label\": \"Note\", \"default\": \"\"}]}"))
        << list.out;
    EXPECT_TRUE(Contains(list.out, "\"name\": \"Plain.bin\", \"path\": \"" + V("Plain.bin") + "\""));
    // Plain.bin is the last entry. Its object closes right after the attributes, which shows that
    // an entry without questions has no "questions" key.
    EXPECT_TRUE(Contains(list.out, "\"attributes\": \"----\"}\n]")) << list.out;
}

// Puts the project's own samples in place of the test's templates and expects a clean report. It
// is compared as a whole, so the count of 7 has to be changed when a template is added to the
// samples or removed.
TEST_F(ToolTest, CheckFindsNothingInTheSamples) {
    const fs::path samples = fs::path(SEEDCRAFT_SOURCE_DIR) / "samples";
    // The folder the Installation made is removed first, and the recursive copy creates it again
    // with the samples' contents.
    fs::remove_all(install.templates());
    fs::copy(samples / "Templates", install.templates(), fs::copy_options::recursive);
    fs::copy_file(samples / "Seedcraft.ini", install.root() / "Seedcraft.ini");
    // The samples must pass whether USERNAME is set or not. The cast gives the null pointer the
    // same type as "ann", without which the list's element type could not be deduced.
    for (const char* username : {"ann", static_cast<const char*>(nullptr)}) {
        env_.Set("USERNAME", username);
        const ToolResult r = install.Run({"check"});
        EXPECT_EQ(r.status, 0) << Describe(r);
        EXPECT_EQ(r.out, "configuration file: " + (install.root() / "Seedcraft.ini").string() +
                             "\ntemplates folder: " + install.templates().string() +
                             "\n7 templates checked\nno problems\n");
    }
}

// Each trap once, with its file and, where it has one, its line.
TEST_F(ToolTest, CheckReportsEachTrapOnce) {
    // One variable that is certainly not set and one that is far too long serve the templates
    // named after them below.
    env_.Set("SEEDCRAFT_CLI_UNSET", nullptr);
    env_.Set("SEEDCRAFT_CLI_LONG", std::string(300, 'a').c_str());
    const std::string ini = (install.root() / "Seedcraft.ini").string();
    install.WriteIni(
        "[Templates]\n"
        "TemplatePath=/elsewhere\n"
        "SetTimestampsToCurrentTime=maybe\n"
        "UseTimestampsToIndicateOrdering=on ; newest first\n"
        "[FileContents]\n"
        "ReplaceContentVariables=md\n");
    const std::string t = install.templates().string() + "/";
    install.AddTemplate("$Date.txt", "");
    install.AddTemplate("%SEEDCRAFT_CLI_UNSET% notes.txt", "");
    install.AddTemplate("01 .env", "");
    install.AddTemplate("01 Report.txt", "");
    install.AddTemplate("02 Report.txt", "");
    install.AddTemplate("%SEEDCRAFT_CLI_LONG%.txt", "");
    install.AddTemplate("Latin.md", "line one\ncaf\xE9\n");
    install.AddTemplate("Paid.md", "# Invoice\nPaid on $Date.\n");
    install.AddTemplate("Due $[YYYY-MM-DD +7x].txt", "");
    install.AddTemplate("Plan.md", "# Plan $[YYYY-MM-DD +7d]\nfor $[yyyy-MM] $[1+2]\n");
    // Some entries stop before the end of their line and so fix the beginning of the message;
    // those that end with a line end fix all of it.
    const std::vector<std::string> findings = {
        ini + ":2: unknown key 'TemplatePath' in [Templates]; it is ignored; did you mean 'TemplatesPath'?\n",
        ini + ":3: 'maybe' is not on or off; 'SetTimestampsToCurrentTime' counts it as off",
        ini + ":4: the comment '; newest first' is part of the value of 'UseTimestampsToIndicateOrdering'",
        t + "$Date.txt: '$Date' is read as $D (the day of the month) followed by 'ate'",
        t + "%SEEDCRAFT_CLI_UNSET% notes.txt: '%SEEDCRAFT_CLI_UNSET%' is not set in this environment and stays as written",
        t + "02 Report.txt: the name shows as 'Report (2).txt': '01 Report.txt' in the same folder already shows as 'Report.txt'",
        t + "%SEEDCRAFT_CLI_LONG%.txt: the name shown, '",
        t + "Latin.md:2: not UTF-8 from this line on, so the text is copied unchanged",
        t + "Paid.md:2: '$Date' is read as $D",
        t + "Due $[YYYY-MM-DD +7x].txt: '$[YYYY-MM-DD +7x]' is not a date form ('+7x' needs a unit right after its "
            "number: y, M, w, d, h or m) and stays as written, so the name shows as 'Due $[YYYY-MM-DD +7x].txt'\n",
        t + "Plan.md:2: '$[yyyy-MM]' is not a date form ('yyyy' is not a field; the year is YYYY) and stays as written\n",
    };
    const ToolResult r = install.Run({"check"});
    EXPECT_EQ(r.status, 1) << Describe(r);
    for (const std::string& finding : findings) {
        std::size_t count = 0;
        // Counts the lines that begin with the finding: the line end put in front keeps a match
        // from starting in the middle of a line, and each search goes on one character after the
        // last hit.
        for (std::size_t at = r.out.find("\n" + finding); at != std::string::npos; at = r.out.find("\n" + finding, at + 1)) ++count;
        EXPECT_EQ(count, 1u) << finding << "\n" << r.out;
    }
    // The total has to equal the 11 findings listed, so an additional report that is not in the
    // list makes the test fail as well.
    EXPECT_TRUE(Contains(r.out, "\n" + std::to_string(findings.size()) + " problems\n")) << r.out;
    // Natively the dot of '01 .env' is kept: no trap there.
    EXPECT_FALSE(Contains(r.out, "01 .env")) << r.out;

    // --quiet leaves the status as the only answer: still 1, with nothing on either stream.
    const ToolResult quiet = install.Run({"check", "--quiet"});
    EXPECT_EQ(quiet.status, 1) << Describe(quiet);
    EXPECT_EQ(quiet.out + quiet.err, "");
}

TEST_F(ToolTest, CheckSaysWhichConfigurationIsInForce) {
    const std::string userIni = (install.root() / "appdata" / "QUORLAN" / "Seedcraft.ini").string();
    const std::string besideIni = (install.root() / "Seedcraft.ini").string();
    install.AddTemplate("Notes.txt", "");
    // layout changes the files just before the run. The functions are stored in the table and
    // called in the loop, so one row's setup does not meet another's.
    struct Case {
        std::string name;
        std::function<void()> layout;
        int status;
        std::string part;
    };
    const Case cases[] = {
        {"none", [] {}, 0,
         "configuration file: none; looked for '" + userIni + "' and '" + besideIni +
             "', so every setting has its default\ntemplates folder: "},
        {"a folder", [&] { fs::create_directory(besideIni); }, 1,
         besideIni + ": is a folder: the plug-in reads it as empty, so every setting has its default\n"},
        {"too large", [&] { install.WriteIni("[Templates]\n" + std::string(1 << 20, ';')); }, 1,
         besideIni + ": 1048588 bytes is more than the 1 MiB the plug-in reads: it is skipped"},
        {"templates gone", [&] { install.WriteIni("\n[Templates]\nTemplatesPath=" + install.root().string() + "/gone\n"); }, 1,
         besideIni + ":3: TemplatesPath names '" + install.root().string() + "/gone', which does not exist\n"},
    };
    for (const Case& c : cases) {
        // Depending on the row before, this is a file, a folder or nothing; remove_all handles the
        // three alike.
        fs::remove_all(besideIni);
        c.layout();
        const ToolResult r = install.Run({"check"});
        EXPECT_EQ(r.status, c.status) << c.name << Describe(r);
        EXPECT_TRUE(Contains(r.out, c.part)) << c.name << "\n" << r.out;
    }
}

}  // namespace
