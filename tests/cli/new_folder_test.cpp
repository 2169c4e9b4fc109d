// `seedcraft new` on a folder entry: the whole tree, named and filled as a
// file manager's folder copy has it, refused over an existing folder unless
// asked, previewed with --dry-run, and taken back when stopped.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using cli::Installation;
using cli::ToolResult;
using cli::Describe;
using cli::ThisYear;

void Write(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Every folder (ending in "/") and file below `root` with its contents.
std::map<std::string, std::string> TreeOf(const fs::path& root) {
    std::map<std::string, std::string> tree;
    if (!fs::exists(root)) return tree;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
        const std::string relative = e.path().lexically_relative(root).string();
        if (e.is_directory()) tree[relative + "/"] = "";
        else tree[relative] = test::ReadFileBytes(e.path());
    }
    return tree;
}

class NewFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Set("SC_CLIENT", "Acme");
        install.WriteIni("[FileContents]\nReplaceContentVariables=md\n");
        install.AddTemplate("Client %SC_CLIENT%/Brief %SC_CLIENT%.md", "Brief for %SC_CLIENT%, $YYYY\n");
        install.AddTemplate("Client %SC_CLIENT%/Notes $YYYY/Call.md", "Call in $YYYY");
        install.AddTemplate("Client %SC_CLIENT%/Notes $YYYY/Logo $YYYY.bin", "$YYYY kept");
        fs::create_directories(install.templates() / "Client %SC_CLIENT%" / "Empty");
        install.AddTemplate("Single.txt", "single");
    }

    fs::path Created() const { return install.work() / "Client Acme"; }

    std::map<std::string, std::string> Expected() const {
        const std::string year = ThisYear();
        return {
            {"Brief Acme.md", "Brief for Acme, " + year + "\n"},
            {"Empty/", ""},
            {"Notes " + year + "/", ""},
            {"Notes " + year + "/Call.md", "Call in " + year},
            {"Notes " + year + "/Logo " + year + ".bin", "$YYYY kept"},
        };
    }

    test::ScopedEnv env_;
    Installation install;
};

TEST_F(NewFolderTest, CreatesTheTreeUnderItsDisplayNames) {
    // By the display name, the template's own name and into a folder given as target.
    const ToolResult byName = install.Run({"new", "Client Acme"});
    ASSERT_EQ(byName.status, 0) << Describe(byName);
    EXPECT_EQ(byName.out, "Created " + Created().string() + "\n");
    EXPECT_EQ(byName.err, "");
    EXPECT_EQ(TreeOf(Created()), Expected());

    fs::create_directory(install.work() / "elsewhere");
    const ToolResult into = install.Run({"new", "Client %SC_CLIENT%", "elsewhere"});
    ASSERT_EQ(into.status, 0) << Describe(into);
    EXPECT_EQ(TreeOf(install.work() / "elsewhere" / "Client Acme"), Expected());

    const ToolResult renamed = install.Run({"new", "Client*", "Renamed"});
    ASSERT_EQ(renamed.status, 0) << Describe(renamed);
    EXPECT_EQ(TreeOf(install.work() / "Renamed"), Expected());
}

TEST_F(NewFolderTest, RefusesAnExistingFolderUnlessAskedAndKeepsWhatItDoesNotReplace) {
    ASSERT_EQ(install.Run({"new", "Client Acme"}).status, 0);
    Write(Created() / "Brief Acme.md", "mine");
    Write(Created() / "Own.txt", "own");

    const ToolResult again = install.Run({"new", "Client Acme"});
    EXPECT_EQ(again.status, 4) << Describe(again);
    EXPECT_EQ(again.err, "seedcraft: " + Created().string() + " already exists; use --overwrite to write into it\n");
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(test::ReadFileBytes(Created() / "Brief Acme.md"), "mine");

    const ToolResult over = install.Run({"new", "Client Acme", "--overwrite"});
    ASSERT_EQ(over.status, 0) << Describe(over);
    std::map<std::string, std::string> expected = Expected();
    expected["Own.txt"] = "own";
    EXPECT_EQ(TreeOf(Created()), expected);

    // A file where the folder would go is never replaced by it.
    Write(install.work() / "Plain", "plain");
    const ToolResult onFile = install.Run({"new", "Client Acme", "Plain", "--overwrite"});
    EXPECT_EQ(onFile.status, 6) << Describe(onFile);
    EXPECT_EQ(onFile.err, "seedcraft: '" + (install.work() / "Plain").string() + "' is a file, not a folder\n");
    EXPECT_EQ(test::ReadFileBytes(install.work() / "Plain"), "plain");
}

TEST_F(NewFolderTest, DryRunShowsTheTreeAndCreatesNothing) {
    const std::string year = ThisYear();
    const ToolResult fresh = install.Run({"new", "Client Acme", "--dry-run"});
    ASSERT_EQ(fresh.status, 0) << Describe(fresh);
    EXPECT_EQ(fresh.out, "Would create " + Created().string() + "/\n"
                         "  Empty/\n"
                         "  Notes " + year + "/\n"
                         "    Call.md\n"
                         "    Logo " + year + ".bin\n"
                         "  Brief Acme.md\n");
    EXPECT_FALSE(fs::exists(Created()));

    fs::create_directory(Created());
    Write(Created() / "Brief Acme.md", "mine");
    const ToolResult over = install.Run({"new", "Client Acme", "-n", "--overwrite"});
    ASSERT_EQ(over.status, 0) << Describe(over);
    EXPECT_EQ(over.out.substr(0, over.out.find('\n')), "Would create " + Created().string() + "/ (exists; written into)");
    EXPECT_EQ(over.out.substr(over.out.rfind("  Brief")), "  Brief Acme.md (replaces a file)\n");
    EXPECT_EQ(TreeOf(Created()), (std::map<std::string, std::string>{{"Brief Acme.md", "mine"}}));
}

// A file that cannot be made half-way through: the cause is told, and what
// the run had made before it is gone again.
TEST_F(NewFolderTest, FailureHalfWayLeavesNothingBehind) {
    install.AddTemplate("Broken/Sub/Fine.txt", "fine");
    // Opens, but every read fails; sorted after the sub-folder.
    fs::create_symlink("/proc/self/mem", install.templates() / "Broken" / "Unreadable.bin");

    const ToolResult r = install.Run({"new", "Broken"});
    EXPECT_EQ(r.status, 5) << Describe(r);
    EXPECT_EQ(r.err, "seedcraft: cannot read the template '" + (install.templates() / "Broken" / "Unreadable.bin").string() +
                         "' (I/O error)\n");
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::is_empty(install.work()));
}

// Ctrl+C before the last file: what the run made goes again, what was there
// stays. The listing puts the sub-folders first, so they are made before the
// stop comes at the first file.
TEST_F(NewFolderTest, InterruptLeavesNoPartOfTheTree) {
    cli::RunOptions interrupted;
    interrupted.pendingInterrupt = true;

    const ToolResult fresh = install.Run({"new", "Client Acme"}, {}, interrupted);
    EXPECT_EQ(fresh.status, 7) << Describe(fresh);
    EXPECT_EQ(fresh.err, "seedcraft: stopped by Ctrl+C; no folder was created\n");
    EXPECT_FALSE(fs::exists(Created()));

    fs::create_directory(Created());
    Write(Created() / "Own.txt", "own");
    const ToolResult over = install.Run({"new", "Client Acme", "--overwrite"}, {}, interrupted);
    EXPECT_EQ(over.status, 7) << Describe(over);
    EXPECT_EQ(over.err, "seedcraft: stopped by Ctrl+C; what it created in " + Created().string() + " is removed\n");
    EXPECT_EQ(TreeOf(Created()), (std::map<std::string, std::string>{{"Own.txt", "own"}}));
}

}  // namespace

namespace {

// Questions in the folder's name and in those of what it holds get one
// answer per label, as the texts' questions do.
TEST_F(NewFolderTest, FillsQuestionsInNames) {
    install.WriteIni("[FileContents]\nReplaceContentVariables=md\n");
    install.AddTemplate("Job %?Client%/Brief %?client% %?Year=2030%.md", "Brief for %?Client% in %?Year%%?Note=%");
    fs::create_directories(install.templates() / "Job %?Client%" / "Notes %?Ticket=T-0%");
    struct Case {
        std::vector<std::string> set;
        std::string folder;
        std::map<std::string, std::string> tree;
        std::string err;
    };
    const Case cases[] = {
        {{"--set", "Client=ACME", "--set", "Ticket=T-9"},
         "Job ACME",
         {{"Brief ACME 2030.md", "Brief for ACME in 2030"}, {"Notes T-9/", ""}},
         ""},
        {{"--keep-questions"},
         "Job Client",
         {{"Brief client 2030.md", "Brief for %?Client% in 2030"}, {"Notes T-0/", ""}},
         "seedcraft: note: nobody to ask 'Client' for the name, so the name shows the label; answer it with --set "
         "Client=VALUE\n"
         "seedcraft: note: nobody to ask 'Client', so it is left as written; answer it with --set Client=VALUE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        std::vector<std::string> args = {"new", "Job Client"};
        args.insert(args.end(), c.set.begin(), c.set.end());
        const ToolResult r = install.Run(args);
        ASSERT_EQ(r.status, 0) << Describe(r);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "Created " + (install.work() / c.folder).string() + "\n");
        EXPECT_EQ(TreeOf(install.work() / c.folder), c.tree);
        fs::remove_all(install.work() / c.folder);
    }

    // Without --keep-questions a question nobody can answer stops the run
    // before anything is made, naming every one missing in the tree.
    const ToolResult missing = install.Run({"new", "Job Client", "--set", "Year=1999"});
    EXPECT_EQ(missing.status, 2) << Describe(missing);
    EXPECT_EQ(missing.err, "seedcraft: 'Client' has no default and nobody can be asked (standard input is not a "
                           "terminal); answer with --set Client=VALUE, or leave questions as written with "
                           "--keep-questions; nothing was created\n");
    EXPECT_TRUE(fs::is_empty(install.work()));

    // A folder given as the target's own name asks nothing for the top.
    const ToolResult named = install.Run({"new", "Job Client", "Mine", "--set", "Client=B", "--dry-run"});
    EXPECT_EQ(named.status, 0) << Describe(named);
    const std::string tree = "Would create " + (install.work() / "Mine").string() + "/\n  Notes T-0/\n  Brief B 2030.md\n";
    EXPECT_EQ(named.out, tree);
}

}  // namespace
