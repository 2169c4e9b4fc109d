// Templates whose names on disk are not UTF-8, as a user meets them in the
// tool: shown with their stray bytes as \xE9, found by their bytes or by that
// form, and created under the template's own bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_dir.h"
#include "tool_runner.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using cli::Installation;
using cli::ToolResult;
using cli::Describe;
using cli::Contains;

TEST(ToolNameBytes, ShowsStrayBytesReadablyAndCreatesUnderTheTemplatesBytes) {
    Installation install;
    install.AddTemplate("01 Caf\xE9 notes.md", "from Latin-1");
    install.AddTemplate("Dossier \xFF/inside.txt", "inside");

    const ToolResult text = install.Run({"list"});
    ASSERT_EQ(text.status, 0) << Describe(text);
    EXPECT_TRUE(Contains(text.out, "  $'Caf\\xE9 notes.md'\n")) << text.out;
    const ToolResult json = install.Run({"list", "--json", "-R"});
    ASSERT_EQ(json.status, 0) << Describe(json);
    EXPECT_TRUE(Contains(json.out, "{\"name\": \"Caf\\\\xE9 notes.md\", \"path\": \"/Caf\\\\xE9 notes.md\"")) << json.out;
    EXPECT_TRUE(Contains(json.out, "\"path\": \"/Dossier \\\\xFF/inside.txt\"")) << json.out;

    // By the name's own bytes, as a shell passes them.
    const ToolResult made = install.Run({"new", "Caf\xE9 notes.md"});
    ASSERT_EQ(made.status, 0) << Describe(made);
    EXPECT_EQ(made.out, "Created " + (install.work() / "Caf").string() + "\\xE9 notes.md\n");
    EXPECT_EQ(test::ReadFileBytes(install.work() / "Caf\xE9 notes.md"), "from Latin-1");

    // By the form the tool prints, into a folder of its own.
    const fs::path elsewhere = install.work() / "elsewhere";
    fs::create_directory(elsewhere);
    const ToolResult inside = install.Run({"new", "Dossier \\xFF/inside.txt", elsewhere.string()});
    ASSERT_EQ(inside.status, 0) << Describe(inside);
    EXPECT_EQ(test::ReadFileBytes(elsewhere / "inside.txt"), "inside");

    const ToolResult info = install.Run({"info", "Caf\xE9 notes.md"});
    ASSERT_EQ(info.status, 0) << Describe(info);
    EXPECT_TRUE(Contains(info.out, "/01 Caf\\xE9 notes.md\n")) << info.out;

    const ToolResult check = install.Run({"check"});
    EXPECT_EQ(check.status, 0) << Describe(check);
}

// Names that would print alike, or break their line, print apart: quoted as
// a shell would take them back; JSON holds the exact bytes beside the name.
TEST(ToolNameBytes, NamesThatWouldPrintAlikePrintApart) {
    Installation install;
    install.AddTemplate("Caf\\xE9.txt", "written so");
    install.AddTemplate("Caf\xE9.txt", "Latin-1");
    install.AddTemplate("two\nlines\t.txt", "newline");
    install.AddTemplate("it's.txt", "plain");

    const ToolResult text = install.Run({"list"});
    ASSERT_EQ(text.status, 0) << Describe(text);
    for (const std::string line : {"  Caf\\xE9.txt\n", "  $'Caf\\xE9.txt'\n", "  $'two\\nlines\\t.txt'\n", "  it's.txt\n"}) {
        EXPECT_TRUE(Contains(text.out, line)) << line << "\n" << text.out;
    }
    const ToolResult json = install.Run({"list", "--json"});
    ASSERT_EQ(json.status, 0) << Describe(json);
    EXPECT_TRUE(Contains(json.out, "{\"name\": \"Caf\\\\xE9.txt\", \"path\": \"/Caf\\\\xE9.txt\", "
                                   "\"nameBytes\": \"436166e92e747874\", \"pathBytes\": \"2f436166e92e747874\", \"type\""))
        << json.out;
    EXPECT_TRUE(Contains(json.out, "{\"name\": \"Caf\\\\xE9.txt\", \"path\": \"/Caf\\\\xE9.txt\", \"type\"")) << json.out;
    EXPECT_TRUE(Contains(json.out, "{\"name\": \"two\\nlines\\t.txt\", \"path\"")) << json.out;

    // Each is named exactly: as written, by its bytes, with its control characters.
    struct Case {
        std::string typed;
        std::string text;
    };
    const Case cases[] = {{"Caf\\xE9.txt", "written so"}, {"Caf\xE9.txt", "Latin-1"}, {"two\nlines\t.txt", "newline"}};
    for (const Case& c : cases) {
        const ToolResult r = install.Run({"new", c.typed, "-"});
        EXPECT_EQ(r.status, 0) << Describe(r);
        EXPECT_EQ(r.out, c.text);
    }
}

// An answer keeps the bytes it was given in, whether they are UTF-8 or not:
// in the new file's name and in its text alike.
TEST(ToolNameBytes, AnAnswerKeepsItsBytesInNameAndText) {
    Installation install;
    install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
    install.AddTemplate("Offer %?Client%.txt", "for %?Client%, %?Note=\xC3\xA9t\xC3\xA9%");
    const test::TempDir files;
    const std::string answers = files.Write("answers.txt", "Client=caf\xE9\n").string();
    for (const std::vector<std::string>& given :
         {std::vector<std::string>{"--set", "Client=caf\xE9"}, std::vector<std::string>{"--answers", answers}}) {
        std::vector<std::string> args = {"new", "Offer Client.txt"};
        args.insert(args.end(), given.begin(), given.end());
        const ToolResult r = install.Run(args);
        ASSERT_EQ(r.status, 0) << Describe(r);
        // The default is the template's own text, UTF-8 as written.
        EXPECT_EQ(test::ReadFileBytes(install.work() / "Offer caf\xE9.txt"), "for caf\xE9, \xC3\xA9t\xC3\xA9");
        fs::remove(install.work() / "Offer caf\xE9.txt");
    }
}

}  // namespace
