// seedcraft as a user runs it: exit statuses, messages and output, against a
// private installation of the built plug-in.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>

#include "support/temp_dir.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using cli::Installation;
using cli::ToolResult;

std::string Describe(const ToolResult& r) {
    return "status " + std::to_string(r.status) + "\n--- stdout\n" + r.out + "--- stderr\n" + r.err;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::vector<std::string> SortedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    return lines;
}

std::string ThisYear() {
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    return std::to_string(t.tm_year + 1900);
}

// 2021-06-01 12:00:00 UTC; the tool runs with TZ=UTC.
void SetFixedTime(const fs::path& path) {
    const timespec times[2] = {{1622548800, 0}, {1622548800, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

TEST(ToolUsage, MistakesAreNamedWithExitStatus2) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
        std::string hint;
    };
    const Case cases[] = {
        {{}, "no command given (the commands are list, new, info and open)", "Try 'seedcraft --help'."},
        {{"bogus"}, "unknown command 'bogus' (the commands are list, new, info and open)", "Try 'seedcraft --help'."},
        {{"new"}, "new needs the entry to create the file from (VPATH)", "Try 'seedcraft new --help'."},
        {{"info"}, "info needs the entry to describe (VPATH)", "Try 'seedcraft info --help'."},
        {{"open"}, "open needs the entry to open (VPATH)", "Try 'seedcraft open --help'."},
        {{"list", "a", "b"}, "list takes at most one folder; 'b' is one too many", "Try 'seedcraft list --help'."},
        {{"new", "a", "b", "c"}, "new takes an entry and at most one target; 'c' is one too many", "new --help"},
        {{"info", "a", "b"}, "info takes one entry; 'b' is one too many", "info --help"},
        {{"list", "--overwrite"}, "--overwrite is an option of new only", "list --help"},
        {{"new", "x", "-R"}, "'-R' is an option of list only", "new --help"},
        {{"list", "-x"}, "unknown option '-x'", "Try 'seedcraft"},
        {{"list", "--plugin"}, "--plugin needs the path of a plug-in file", "Try 'seedcraft"},
        {{"help", "bogus"}, "there is no command 'bogus' to explain", "Try 'seedcraft --help'."},
    };
    test::TempDir cwd;
    for (const Case& c : cases) {
        const ToolResult r = cli::RunProgram(c.args, cwd.path());
        SCOPED_TRACE(c.message);
        EXPECT_EQ(r.status, 2) << Describe(r);
        EXPECT_TRUE(Contains(r.err, "seedcraft: " + c.message + "\n")) << Describe(r);
        EXPECT_TRUE(Contains(r.err, c.hint)) << Describe(r);
        EXPECT_EQ(r.out, "");
    }
}

TEST(ToolUsage, HelpForTheToolAndEachCommand) {
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: seedcraft [--plugin PATH] COMMAND [ARGUMENTS]"},
        {{"help"}, "Usage: seedcraft [--plugin PATH] COMMAND [ARGUMENTS]"},
        {{"list", "--help"}, "Usage: seedcraft list [VPATH] [-R]"},
        {{"help", "new"}, "Usage: seedcraft new VPATH [TARGET] [--overwrite]"},
        {{"info", "-h"}, "Usage: seedcraft info VPATH"},
        // Help needs no plug-in and no complete command line.
        {{"--plugin", "/nonexistent", "open", "--help"}, "Usage: seedcraft open VPATH"},
    };
    test::TempDir cwd;
    for (const Case& c : cases) {
        const ToolResult r = cli::RunProgram(c.args, cwd.path());
        EXPECT_EQ(r.status, 0) << Describe(r);
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')), c.firstLine);
        EXPECT_EQ(r.err, "");
    }
    const ToolResult tool = cli::RunProgram({"--help"}, cwd.path());
    for (const char* status : {"  0  success", "  2  the command line was wrong", "  4  new: the target exists",
                               "  7  new: aborted", "  9  the plug-in refused"}) {
        EXPECT_TRUE(Contains(tool.out, status)) << status;
    }
}

TEST(ToolPlugin, UnusableFilesGiveExitStatus3) {
    test::TempDir cwd;
    const ToolResult missing = cli::RunProgram({"--plugin", "/nonexistent/Seedcraft.so", "list"}, cwd.path());
    EXPECT_EQ(missing.status, 3) << Describe(missing);
    EXPECT_TRUE(Contains(missing.err, "seedcraft: cannot load the plug-in /nonexistent/Seedcraft.so")) << missing.err;

    // A real library that is not the plug-in.
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&dlopen), &info), 0);
    const ToolResult other = cli::RunProgram({"--plugin", info.dli_fname, "list"}, cwd.path());
    EXPECT_EQ(other.status, 3) << Describe(other);
    EXPECT_TRUE(Contains(other.err, "is not a Seedcraft plug-in: it has no export FsInitW")) << other.err;
}

class ToolTest : public ::testing::Test {
protected:
    void SetUp() override { test::SetEnv("TZ", "UTC"); }
    Installation install;
};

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
    EXPECT_EQ(SortedLines(root.out), (std::vector<std::string>{
                                         "- ----   5  2021-06-01 12:00:00  Alpha.txt",
                                         "- ----  12  2021-06-01 12:00:00  Report.md",
                                         "d ----   -  2021-06-01 12:00:00  Sub",
                                     }));

    // Either slash, with or without the leading one, and ASCII case ignored.
    for (const char* path : {"Sub", "/Sub", "/Sub/", "sub"}) {
        const ToolResult sub = install.Run({"list", path});
        EXPECT_EQ(sub.status, 0) << path << Describe(sub);
        EXPECT_EQ(sub.out, "- ----  1  2021-06-01 12:00:00  Inner.txt\n") << path;
    }
}

// The listed time reads as the same file reads in any other listing of the
// machine: local wall-clock time, summer offset in summer.
TEST_F(ToolTest, ListShowsLocalTimeOutsideUtc) {
    install.AddTemplate("Summer.txt", "s");
    SetFixedTime(install.templates() / "Summer.txt");
    test::SetEnv("TZ", "Europe/Berlin");
    const ToolResult r = install.Run({"list"});
    ASSERT_EQ(r.status, 0) << Describe(r);
    EXPECT_EQ(r.out, "- ----  1  2021-06-01 14:00:00  Summer.txt\n");
}

TEST_F(ToolTest, ListRecursiveHeadsEachFolder) {
    install.AddTemplate("Top.txt", "t");
    install.AddTemplate("A/B/Deep.txt", "d");
    for (const char* path : {"Top.txt", "A/B/Deep.txt", "A/B", "A"}) SetFixedTime(install.templates() / path);

    const ToolResult r = install.Run({"list", "-R"});
    ASSERT_EQ(r.status, 0) << Describe(r);
    const std::string time = "  2021-06-01 12:00:00  ";
    // The root's rows come in the order the plug-in gives them.
    const std::string rootPart = r.out.substr(0, r.out.find("\n\n"));
    EXPECT_EQ(SortedLines(rootPart),
              (std::vector<std::string>{"- ----  1" + time + "Top.txt", "/:", "d ----  -" + time + "A"}));
    EXPECT_EQ(r.out.substr(0, 3), "/:\n");
    EXPECT_EQ(r.out.substr(rootPart.size()),
              "\n\n/A:\nd ----  -" + time + "B\n\n/A/B:\n- ----  1" + time + "Deep.txt\n");
}

TEST_F(ToolTest, ListReportsWhatIsNotAFolder) {
    install.AddTemplate("Note.txt", "n");
    install.AddTemplate("Empty/.keep", "");
    fs::remove(install.templates() / "Empty/.keep");

    const ToolResult missing = install.Run({"list", "Nope"});
    EXPECT_EQ(missing.status, 1) << Describe(missing);
    EXPECT_EQ(missing.err, "seedcraft: /Nope: no such folder in the virtual folder\n");

    const ToolResult deepMissing = install.Run({"list", "Nope/Deeper"});
    EXPECT_EQ(deepMissing.status, 1) << Describe(deepMissing);

    const ToolResult file = install.Run({"list", "Note.txt"});
    EXPECT_EQ(file.status, 1) << Describe(file);
    EXPECT_EQ(file.err, "seedcraft: /Note.txt is a file, not a folder\n");

    // An empty folder is listed, with nothing to show.
    const ToolResult empty = install.Run({"list", "Empty"});
    EXPECT_EQ(empty.status, 0) << Describe(empty);
    EXPECT_EQ(empty.out, "");

    install.WriteIni("[Templates]\nTemplatesPath=" + (install.root() / "gone").string() + "\n");
    const ToolResult gone = install.Run({"list"});
    EXPECT_EQ(gone.status, 1) << Describe(gone);
    EXPECT_TRUE(Contains(gone.err, "the templates folder is missing or cannot be read")) << gone.err;
}

TEST_F(ToolTest, NewCreatesAndRefusesToOverwriteUnlessAsked) {
    install.AddTemplate("01 Alpha.txt", "alpha");
    const fs::path created = install.work() / "Alpha.txt";

    const ToolResult first = install.Run({"new", "Alpha.txt"});
    ASSERT_EQ(first.status, 0) << Describe(first);
    EXPECT_EQ(first.out, "Created " + created.string() + "\n");
    EXPECT_EQ(first.err, "") << "no progress bar when standard error is not a terminal";
    EXPECT_EQ(test::ReadFileBytes(created), "alpha");

    std::ofstream(created, std::ios::trunc) << "edited";
    const ToolResult again = install.Run({"new", "Alpha.txt"});
    EXPECT_EQ(again.status, 4) << Describe(again);
    EXPECT_EQ(again.err, "seedcraft: " + created.string() + " already exists; use --overwrite to replace it\n");
    EXPECT_EQ(test::ReadFileBytes(created), "edited");

    const ToolResult overwrite = install.Run({"new", "Alpha.txt", "--overwrite"});
    EXPECT_EQ(overwrite.status, 0) << Describe(overwrite);
    EXPECT_EQ(test::ReadFileBytes(created), "alpha");
}

TEST_F(ToolTest, NewTargetIsAFolderOrAFileName) {
    install.AddTemplate("Alpha.txt", "alpha");
    const fs::path folder = install.work() / "into";
    fs::create_directories(folder);
    struct Case {
        std::string target;
        fs::path expected;
    };
    const Case cases[] = {
        {folder.string(), folder / "Alpha.txt"},               // an existing folder
        {"into/renamed.txt", folder / "renamed.txt"},          // a file name, relative to the current folder
        {"fresh/", install.work() / "fresh/Alpha.txt"},        // a trailing slash means a folder...
    };
    for (const Case& c : cases) {
        const ToolResult r = install.Run({"new", "Alpha.txt", c.target});
        if (c.target == "fresh/") {
            // ...which must exist: the plug-in cannot create the file.
            EXPECT_EQ(r.status, 6) << Describe(r);
            EXPECT_EQ(r.err, "seedcraft: " + c.expected.string() +
                                 ": write error: the file could not be created or written\n");
            continue;
        }
        EXPECT_EQ(r.status, 0) << c.target << Describe(r);
        EXPECT_EQ(r.out, "Created " + c.expected.string() + "\n");
        EXPECT_EQ(test::ReadFileBytes(c.expected), "alpha") << c.target;
    }
}

TEST_F(ToolTest, NewExpandsContentsOfChosenTypes) {
    test::SetEnv("SEEDCRAFT_CLI_WHO", "ann");
    install.WriteIni("[FileContents]\nReplaceContentVariables=.md\n");
    install.AddTemplate("Projects/$PARENT_FOLDER_NAME $YYYY.md", "# $PARENT_FOLDER_NAME\nYear $YYYY by %SEEDCRAFT_CLI_WHO%\n");
    install.AddTemplate("Projects/Kept $YYYY.txt", "Year $YYYY\n");
    const std::string year = ThisYear();

    const ToolResult md = install.Run({"new", "Projects/Projects " + year + ".md"});
    ASSERT_EQ(md.status, 0) << Describe(md);
    EXPECT_EQ(test::ReadFileBytes(install.work() / ("Projects " + year + ".md")),
              "# Projects\nYear " + year + " by ann\n");

    const ToolResult txt = install.Run({"new", "Projects/Kept " + year + ".txt"});
    ASSERT_EQ(txt.status, 0) << Describe(txt);
    EXPECT_EQ(test::ReadFileBytes(install.work() / ("Kept " + year + ".txt")), "Year $YYYY\n");
}

TEST_F(ToolTest, NewGivesOneLineAndOneStatusPerFailure) {
    install.WriteIni("[Templates]\nShowLinkToTemplatesDir=Open templates\n");
    install.AddTemplate("Folder/Inside.txt", "i");
    // Opens, but every read fails.
    fs::create_symlink("/proc/self/mem", install.templates() / "Unreadable.bin");

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const std::string out = install.work().string();
    const Case cases[] = {
        {{"new", "Missing.txt"}, 1, "seedcraft: /Missing.txt: not found (no such entry, or its template is gone)\n"},
        {{"new", "--", "-Missing.txt"},
         1,
         "seedcraft: /-Missing.txt: not found (no such entry, or its template is gone)\n"},
        {{"new", "Nope/Deeper.txt"},
         1,
         "seedcraft: /Nope/Deeper.txt: not found (no such entry, or its template is gone)\n"},
        {{"new", "Unreadable.bin"}, 5, "seedcraft: /Unreadable.bin: read error: the template could not be read\n"},
        {{"new", "Folder/Inside.txt", "/nonexistent-folder/x.txt"},
         6,
         "seedcraft: /nonexistent-folder/x.txt: write error: the file could not be created or written\n"},
        {{"new", "Open templates"},
         8,
         "seedcraft: /Open templates: not supported: this is the link to the templates folder, not a template "
         "('seedcraft open' shows where it leads)\n"},
        {{"new", "Folder"},
         8,
         "seedcraft: /Folder is a folder; new creates files, one entry at a time ('seedcraft list' shows its "
         "entries)\n"},
        {{"new", "/"}, 8, "seedcraft: / is the root folder; new creates files, one entry at a time\n"},
    };
    for (const Case& c : cases) {
        const ToolResult r = install.Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << "\n" << Describe(r);
        EXPECT_EQ(r.err, c.err) << c.args.back();
        EXPECT_EQ(r.out, "");
    }
    EXPECT_TRUE(fs::is_empty(install.work())) << "a failed new leaves nothing behind";
}

// Ctrl+C while new runs reaches the plug-in as the progress callback's
// "abort"; the plug-in then leaves no file.
TEST_F(ToolTest, InterruptAbortsTheCopy) {
    install.AddTemplate("Alpha.txt", "alpha");
    cli::RunOptions interrupted;
    interrupted.pendingInterrupt = true;
    const ToolResult r = install.Run({"new", "Alpha.txt"}, {}, interrupted);
    EXPECT_EQ(r.status, 7) << Describe(r);
    EXPECT_EQ(r.err, "seedcraft: aborted; no partial file is left at " + (install.work() / "Alpha.txt").string() + "\n");
    EXPECT_TRUE(fs::is_empty(install.work()));
}

TEST_F(ToolTest, OpenTellsWhereTheLinkLeads) {
    install.WriteIni("[Templates]\nShowLinkToTemplatesDir=Open templates\n");
    install.AddTemplate("Note.txt", "n");

    const ToolResult link = install.Run({"open", "Open templates"});
    EXPECT_EQ(link.status, 0) << Describe(link);
    EXPECT_EQ(link.out, install.templates().string() + "\n");

    const ToolResult note = install.Run({"open", "Note.txt"});
    EXPECT_EQ(note.status, 0) << Describe(note);
    EXPECT_EQ(note.out, "/Note.txt: not a link; a file manager opens this entry itself\n");

    const ToolResult missing = install.Run({"open", "Nope"});
    EXPECT_EQ(missing.status, 1) << Describe(missing);
    EXPECT_EQ(missing.err, "seedcraft: /Nope: no such entry in the virtual folder\n");
}

TEST_F(ToolTest, InfoShowsThePropertiesText) {
    install.AddTemplate("Note.txt", "n");

    const ToolResult note = install.Run({"info", "Note.txt"});
    EXPECT_EQ(note.status, 0) << Describe(note);
    EXPECT_TRUE(Contains(
        note.err, "Virtual name:\n/Note.txt\n\nTemplate source:\n" + (install.templates() / "Note.txt").string()))
        << note.err;

    const ToolResult missing = install.Run({"info", "Nope"});
    EXPECT_EQ(missing.status, 1) << Describe(missing);
    EXPECT_TRUE(Contains(missing.err, "Template source:\n(not found)")) << missing.err;
    EXPECT_TRUE(Contains(missing.err, "seedcraft: /Nope: no such entry in the virtual folder\n")) << missing.err;
}

}  // namespace
