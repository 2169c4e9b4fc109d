// The tool on the rare paths: settings that are there but cannot be read,
// templates that are FIFOs, and folder links that lead back. Each run is
// bounded well below the runner's own limit, so that one that hangs or
// loops shows as a failure here instead of as a slow test.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "tool_runner.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using cli::Contains;
using cli::Describe;
using cli::Installation;
using cli::RunOptions;
using cli::ToolResult;

// Far more than any of these runs takes; a run that waits on a FIFO or walks
// a loop takes it all.
RunOptions Bounded() {
    RunOptions options;
    options.timeoutSeconds = 10;
    return options;
}

class RarePaths : public ::testing::Test {
protected:
    void SetUp() override { env_.Set("TZ", "UTC"); }

    ToolResult Run(const std::vector<std::string>& args) const { return install.Run(args, {}, Bounded()); }
    bool WorkIsEmpty() const { return fs::is_empty(install.work()); }

    test::ScopedEnv env_;
    Installation install;
};

// Nobody writes to the FIFO: a read of it would wait for ever, so the plug-in
// never opens it, and settings that cannot be read make no file.
TEST_F(RarePaths, SettingsThatCannotBeReadAreNamedAndMakeNoFile) {
    install.AddTemplate("Letter.txt", "Dear $PARENT_FOLDER_NAME");
    const fs::path ini = install.root() / "Seedcraft.ini";
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    const std::string why = "(not a regular file but a FIFO, socket or device)";

    for (const std::vector<std::string>& args : {std::vector<std::string>{"new", "Letter.txt"},
                                                  std::vector<std::string>{"new", "Letter.txt", "-"},
                                                  std::vector<std::string>{"new", "--dry-run", "Letter.txt"}}) {
        const ToolResult r = Run(args);
        EXPECT_EQ(r.status, 5) << args.back() << Describe(r);
        EXPECT_TRUE(Contains(r.err, "cannot read the settings file '" + ini.string() + "' " + why +
                                        "; no file is made until it can be read"))
            << Describe(r);
        EXPECT_TRUE(r.out.empty()) << Describe(r);
    }
    EXPECT_TRUE(WorkIsEmpty());

    const ToolResult list = Run({"list"});
    EXPECT_EQ(list.status, 0) << Describe(list);
    EXPECT_TRUE(Contains(list.out, "Letter.txt")) << Describe(list);

    const ToolResult info = Run({"info", "Letter.txt"});
    EXPECT_EQ(info.status, 0) << Describe(info);
    EXPECT_TRUE(Contains(info.out, "Active config file:\n" + ini.string() + "\nCannot be read " + why +
                                       ": the settings below are the defaults"))
        << Describe(info);

    const ToolResult check = Run({"check"});
    EXPECT_EQ(check.status, 1) << Describe(check);
    EXPECT_TRUE(Contains(check.out, ini.string() + ": cannot be read " + why +
                                        ": the plug-in lists the templates with the default settings and makes no "
                                        "file from them until it can be read\n"))
        << Describe(check);
}

TEST_F(RarePaths, AFifoTemplateIsNeverOpenedAndSaidToBeOne) {
    install.WriteIni("[FileContents]\nReplaceContentVariables=.txt\n");
    const fs::path fifo = install.templates() / "Note.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    install.AddTemplate("Other.txt", "text");
    const std::string refused = "the template '" + fifo.string() +
                                "' is a FIFO (named pipe), not a file: no file can be made from it\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // a part of standard output
        std::string err;  // a part of standard error
    };
    const Case cases[] = {
        {{"list", "--json"}, 0, "\"path\": \"/Note.txt\", \"type\": \"file\"", ""},
        {{"list", "-R"}, 0, "Note.txt\n", ""},
        {{"info", "Note.txt"}, 0, "Template source:\n" + fifo.string() + "\n", ""},
        {{"check"}, 1, fifo.string() + ": is a FIFO (named pipe), not a file, so no file can be created from it\n", ""},
        {{"new", "Note.txt"}, 5, "", refused},
        {{"new", "Note.txt", "-"}, 5, "", refused},
        {{"new", "--dry-run", "Note.txt"}, 5, "", refused},
    };
    for (const Case& c : cases) {
        const ToolResult r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.front() << Describe(r);
        EXPECT_TRUE(Contains(r.out, c.out)) << Describe(r);
        EXPECT_TRUE(Contains(r.err, c.err)) << Describe(r);
    }
    EXPECT_TRUE(WorkIsEmpty());
}

// "up" leads back to the templates folder from inside it, and a, b and c
// lead round in a ring: every folder is walked once, and each link back is
// said once, within a second.
TEST_F(RarePaths, FolderLinksThatLeadBackEndEveryWalk) {
    const fs::path templates = install.templates();
    install.AddTemplate("Projects/Plan.md", "plan");
    fs::create_directory_symlink("..", templates / "Projects" / "up");
    for (const char* name : {"a", "b", "c"}) fs::create_directory(templates / name);
    fs::create_directory_symlink("../b", templates / "a" / "to b");
    fs::create_directory_symlink("../c", templates / "b" / "to c");
    fs::create_directory_symlink("../a", templates / "c" / "to a");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> said;  // each exactly once, on standard output or error
    };
    const Case cases[] = {
        {{"list", "-R"},
         0,
         {"'/Projects/up' is a link back to '/'; not listed again\n", "'/a/to b' is a link back to '/b'",
          "'/b/to c' is a link back to '/c'", "'/c/to a' is a link back to '/a'"}},
        {{"check"},
         1,
         {(templates / "Projects" / "up").string() +
              ": a link back to '/', which holds it: a file manager that copies '/' may never end; not checked again\n",
          (templates / "a" / "to b").string() + ": a link back to '/b'; not checked again\n"}},
        // The walk starts at Projects: the folder "up" leads to is new to it
        // (and copied), and Projects inside it is not.
        {{"new", "Projects"}, 0, {"'/Projects/up/Projects' is a link back to '/Projects'; not created\n"}},
        {{"new", "--dry-run", "a"}, 0, {"'/a/to b/to c/to a' is a link back to '/a'; not created\n"}},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const ToolResult r = Run(c.args);
        const auto took = std::chrono::steady_clock::now() - start;
        EXPECT_LT(took, std::chrono::seconds(1)) << c.args.front();
        EXPECT_EQ(r.status, c.status) << c.args.front() << Describe(r);
        const std::string both = r.out + r.err;
        for (const std::string& said : c.said) {
            const std::size_t first = both.find(said);
            EXPECT_NE(first, std::string::npos) << said << Describe(r);
            EXPECT_EQ(both.find(said, first + 1), std::string::npos) << "said twice: " << said;
        }
    }
    EXPECT_TRUE(fs::exists(install.work() / "Projects" / "Plan.md"));
    EXPECT_TRUE(fs::is_directory(install.work() / "Projects" / "up" / "a"));
    EXPECT_FALSE(fs::exists(install.work() / "Projects" / "up" / "Projects"));
}

}  // namespace
