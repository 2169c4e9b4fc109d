// The command line over several template folders: `check` walks each one
// and tells shadowed templates apart from problems.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tool_runner.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using cli::Installation;
using cli::ToolResult;
using cli::Describe;

// Runs the tool's check, list and info commands over the installation's own templates and two
// further folders, and compares what they print. The fixture lays out the same files for each
// test, but no settings: a test first writes the ini that names the folders to read, then runs the
// tool. Where folders hold the same relative path, the earlier one wins and the later ones are
// shadowed; folders of the same name merge. The counts and "From folder" lines expected below
// follow from that.
void Write(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// TemplatesPath, a team folder and a samples folder; "Report.txt" is in all
// three, "Client" is a folder in the first two and merges.
class MoreTemplatesTest : public ::testing::Test {
protected:
    // Each file holds the name of its owner. Adding, moving or renaming one here changes the
    // template counts and shadow lines that the tests spell out.
    void SetUp() override {
        install.AddTemplate("Report.txt", "mine");
        install.AddTemplate("Client/Brief.txt", "mine");
        Write(Team() / "Report.txt", "team");
        Write(Team() / "Client" / "Brief.txt", "team");
        Write(Team() / "Client" / "Budget.txt", "team");
        Write(Samples() / "Report.txt", "sample");
        Write(Samples() / "Letter.txt", "sample");
    }

    fs::path Team() const { return shared_.path() / "team share"; }
    fs::path Samples() const { return shared_.path() / "samples"; }
    std::string Ini() const { return (install.root() / "Seedcraft.ini").string(); }

    test::TempDir shared_;
    Installation install;
};

// The label holds ": ", which also ends a label in the properties' lines.
TEST_F(MoreTemplatesTest, CheckWalksEveryFolderAndShadowsAreNoProblem) {
    // The key runs up to the "=", so the colon, ampersand and quotes all stay in the label.
    // TemplatesPath is left unset, and the installation's own templates folder is used.
    install.WriteIni("[MoreTemplates]\nTeam: R&D \"west\"=" + Team().string() + "\nSamples=" + Samples().string() + "\n");
    const ToolResult r = install.Run({"check"});
    EXPECT_EQ(r.status, 0) << Describe(r);
    const std::string mine = install.templates().string();
    // The whole output is compared, so its order counts too: folders as the ini lists them,
    // shadows at the top level, then those inside Client. Of seven files three are shadowed; the
    // four left and the merged Client folder make 5.
    EXPECT_EQ(r.out, "configuration file: " + Ini() + "\ntemplates folder: " + mine +
                         "\ntemplates folder Team: R&D \"west\": " + Team().string() +
                         "\ntemplates folder Samples: " + Samples().string() + "\n" +
                         (Team() / "Report.txt").string() + " (Team: R&D \"west\"): shadowed by " + mine + "/Report.txt (TemplatesPath)\n" +
                         (Samples() / "Report.txt").string() + " (Samples): shadowed by " + mine +
                         "/Report.txt (TemplatesPath)\n" +
                         (Team() / "Client" / "Brief.txt").string() + " (Team: R&D \"west\"): shadowed by " + mine +
                         "/Client/Brief.txt (TemplatesPath)\n"
                         // Client, Letter, Report; Brief and Budget inside Client.
                         "5 templates checked\nno problems\n");
}

// A folder that shows nothing is a problem on its line; the others are still walked.
TEST_F(MoreTemplatesTest, CheckNamesAFolderThatShowsNothing) {
    struct Case {
        const char* name;
        std::string teamValue;
        std::string why;
    };
    const Case cases[] = {
        {"missing", "/nonexistent/seedcraft-share", "missing or out of reach"},
        {"a file", (Samples() / "Letter.txt").string(), "not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        install.WriteIni("[Templates]\n[MoreTemplates]\nTeam=" + c.teamValue + "\nSamples=" + Samples().string() + "\n");
        const ToolResult r = install.Run({"check"});
        EXPECT_EQ(r.status, 1) << Describe(r);
        EXPECT_NE(r.out.find("templates folder Samples: " + Samples().string() + "\n"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("\n" + Ini() + ":3: [MoreTemplates] 'Team' names '" + c.teamValue +
                             "', which shows nothing: " + c.why + "\n1 problem\n"),
                  std::string::npos)
            << r.out;
        // Without the team folder Budget.txt is gone, which leaves Client, Brief, Report and
        // Letter.
        EXPECT_NE(r.out.find("\n4 templates checked\n"), std::string::npos) << r.out;
    }
}

// The further folders are listed even when TemplatesPath is gone.
TEST_F(MoreTemplatesTest, CheckWalksTheOthersWithoutTemplatesPath) {
    install.WriteIni("[Templates]\nTemplatesPath=/nonexistent/seedcraft-mine\n[MoreTemplates]\nSamples=" +
                     Samples().string() + "\n");
    const ToolResult r = install.Run({"check"});
    EXPECT_EQ(r.status, 1) << Describe(r);
    EXPECT_NE(r.out.find(Ini() + ":2: TemplatesPath names '/nonexistent/seedcraft-mine', which does not exist\n"),
              std::string::npos)
        << r.out;
    // Only Samples is left to walk, so its Report.txt is no longer shadowed and counts along with
    // Letter.txt.
    EXPECT_NE(r.out.find("\n2 templates checked\n"), std::string::npos) << r.out;
}

// The line of `list --json` for the entry of this name.
std::string JsonLineOf(const std::string& out, const std::string& name) {
    // Relies on each entry starting with its name and standing on one line. The name is searched
    // as given, without JSON escaping, so it must hold no quote or backslash.
    const std::size_t at = out.find("{\"name\": \"" + name + "\"");
    if (at == std::string::npos) return "(no " + name + ")";
    return out.substr(at, out.find('\n', at) - at);
}

TEST_F(MoreTemplatesTest, ListJsonAndInfoNameTheFolderOfEachEntry) {
    install.WriteIni("[MoreTemplates]\nTeam=" + Team().string() + "\nSamples=" + Samples().string() + "\n");
    const ToolResult list = install.Run({"list", "-R", "--json"});
    ASSERT_EQ(list.status, 0) << Describe(list);
    struct Case {
        std::string name;
        std::string folderKey;  // empty: the key is left out
    };
    // Entries from TemplatesPath carry no folder key, and neither does Client, although the team
    // folder adds Budget.txt to it.
    const Case cases[] = {
        {"Client", ""}, {"Report.txt", ""}, {"Brief.txt", ""},
        {"Letter.txt", ", \"folder\": \"Samples\""}, {"Budget.txt", ", \"folder\": \"Team\""},
    };
    for (const Case& c : cases) {
        const std::string line = JsonLineOf(list.out, c.name);
        if (c.folderKey.empty()) {
            EXPECT_EQ(line.find("\"folder\": "), std::string::npos) << line;
        } else {
            // The closing brace is part of the match, so the folder must be the last key, right
            // after the attributes.
            EXPECT_NE(line.find("\"attributes\": \"----\"" + c.folderKey + "}"), std::string::npos) << line;
        }
    }

    const ToolResult budget = install.Run({"info", "Client/Budget.txt"});
    EXPECT_EQ(budget.status, 0) << Describe(budget);
    EXPECT_NE(budget.out.find("\n\nFrom folder:\nTeam\n"), std::string::npos) << budget.out;
    const ToolResult report = install.Run({"info", "Report.txt"});
    EXPECT_EQ(report.status, 0) << Describe(report);
    // The hidden files follow in the order of the ini, Team before Samples.
    EXPECT_NE(report.out.find("\n\nFrom folder:\nTemplatesPath\n\nShadows:\n  Team: " + (Team() / "Report.txt").string() +
                              "\n  Samples: " + (Samples() / "Report.txt").string() + "\n"),
              std::string::npos)
        << report.out;
}

}  // namespace
