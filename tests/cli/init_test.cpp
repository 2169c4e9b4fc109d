// seedcraft init: the folders it reads and the file it writes, then the whole
// command in a fresh home as a new user runs it.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "tool_runner.h"
#include "user_setup.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using cli::ToolResult;
using cli::Describe;
using cli::Contains;

TEST(InitParts, TemplatesFolderFromUserDirs) {
    struct Case {
        const char* text;
        std::optional<std::u16string> expected;
    };
    const Case cases[] = {
        {"XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n", u"/home/ann/Templates"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n", u"/home/ann/Vorlagen"},
        {"XDG_TEMPLATES_DIR=\"/srv/shared templates\"", u"/srv/shared templates"},
        {"  XDG_TEMPLATES_DIR = \"$HOME/Mod\xC3\xA8les\"\r\n", u"/home/ann/Mod\u00E8les"},
        {"XDG_TEMPLATES_DIR=\"$HOME/a\\\"b\\\\c\"\n", u"/home/ann/a\"b\\c"},
        // The last assignment wins, as in the desktop's own lookup.
        {"XDG_TEMPLATES_DIR=\"$HOME/One\"\nXDG_TEMPLATES_DIR=\"$HOME/Two\"\n", u"/home/ann/Two"},
        // The home folder itself means the user has none.
        {"XDG_TEMPLATES_DIR=\"$HOME/\"\n", std::nullopt},
        {"XDG_TEMPLATES_DIR=\"$HOME\"\n", std::nullopt},
        // Neither "$HOME/..." nor absolute, unquoted, unclosed, commented, another key.
        {"XDG_TEMPLATES_DIR=\"Templates\"\n", std::nullopt},
        {"XDG_TEMPLATES_DIR=\"$HOMEWORK/x\"\n", std::nullopt},
        {"XDG_TEMPLATES_DIR=$HOME/Templates\n", std::nullopt},
        {"XDG_TEMPLATES_DIR=\"$HOME/Templates\n", std::nullopt},
        {"#XDG_TEMPLATES_DIR=\"$HOME/Templates\"\n", std::nullopt},
        {"XDG_TEMPLATES_DIRS=\"$HOME/Templates\"\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seedcraft::TemplatesDirFromUserDirs(c.text, u"/home/ann"), c.expected) << c.text;
    }
}

TEST(InitParts, TemplatesPathSetInTheSample) {
    struct Case {
        const char* ini;
        const char* expected;
    };
    const Case cases[] = {
        // The sample's empty key, rewritten in place; a key of another section stays.
        {"; c\n[Other]\nTemplatesPath=x\n[Templates]\n; TemplatesPath=y\nTemplatesPath=\nA=1\n",
         "; c\n[Other]\nTemplatesPath=x\n[Templates]\n; TemplatesPath=y\nTemplatesPath=/t\nA=1\n"},
        {"[templates]\r\n  templatespath = old \r\n", "[templates]\r\nTemplatesPath=/t\r\n"},
        // Only the first counts, the one the plug-in reads.
        {"[Templates]\nTemplatesPath=a\n[Templates]\nTemplatesPath=b\n",
         "[Templates]\nTemplatesPath=/t\n[Templates]\nTemplatesPath=b\n"},
        // No key: right after the heading, also at the end of a file without a last line end.
        {"[Templates]\nA=1\n", "[Templates]\nTemplatesPath=/t\nA=1\n"},
        {"\xEF\xBB\xBF[Templates]", "\xEF\xBB\xBF[Templates]\nTemplatesPath=/t\n"},
        // No section: one at the end.
        {"[FileNames]\nHideStartingDigits=off", "[FileNames]\nHideStartingDigits=off\n\n[Templates]\nTemplatesPath=/t\n"},
        {"", "[Templates]\nTemplatesPath=/t\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seedcraft::WithTemplatesPath(c.ini, "/t"), c.expected) << c.ini;
    }
    // Spaces at the ends of the path would be trimmed away by the reader.
    EXPECT_EQ(seedcraft::WithTemplatesPath("", " /t "), "[Templates]\nTemplatesPath=\" /t \"\n");
}

TEST(InitParts, SamplesFolderSetInTheSample) {
    struct Case {
        const char* ini;
        const char* expected;
    };
    const Case cases[] = {
        // No section: one at the end; a section: right after its heading; a line of that label: in place.
        {"[Templates]\nTemplatesPath=/t\n", "[Templates]\nTemplatesPath=/t\n\n[MoreTemplates]\nSamples=/s\n"},
        {"[MoreTemplates]\r\nTeam=/team\r\n", "[MoreTemplates]\r\nSamples=/s\r\nTeam=/team\r\n"},
        {"[MoreTemplates]\nTeam=/team\n samples = /old\n", "[MoreTemplates]\nTeam=/team\nSamples=/s\n"},
        // A key of that name in another section is not the folder's.
        {"[Templates]\nSamples=x\n[moretemplates]\n", "[Templates]\nSamples=x\n[moretemplates]\nSamples=/s\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(seedcraft::WithMoreTemplatesFolder(c.ini, "Samples", "/s"), c.expected) << c.ini;
    }
}

// A new user: a home with no settings of Seedcraft's, and the plug-in
// installed with its sample settings and templates beside it.
class InitTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Set("HOME", home.path().string());
        env_.Clear("APPDATA");
        env_.Clear("XDG_CONFIG_HOME");
        install.WriteIni("; sample\n[Templates]\nTemplatesPath=\n\n[FileNames]\nHideStartingDigits=on\n");
        install.AddTemplate("01 Letter.txt", "sample letter");
        install.AddTemplate("02 Notes.md", "sample notes");
        install.AddTemplate("10 Projects/Plan.md", "sample plan");
    }

    fs::path Ini() const { return home / ".config/QUORLAN/Seedcraft.ini"; }

    test::ScopedEnv env_;
    test::TempDir home;
    cli::Installation install;
};

TEST_F(InitTest, KeepsTheUsersTemplatesAndShowsThem) {
    home.Write("Templates/02 Notes.md", "the user's own notes");
    home.Write("Templates/Invoice.ods", "the user's invoice");

    const ToolResult r = install.Run({"init"});
    ASSERT_EQ(r.status, 0) << Describe(r);
    EXPECT_EQ(test::ReadFileBytes(home / "Templates/02 Notes.md"), "the user's own notes");
    EXPECT_EQ(test::ReadFileBytes(home / "Templates/01 Letter.txt"), "sample letter");
    EXPECT_EQ(test::ReadFileBytes(home / "Templates/10 Projects/Plan.md"), "sample plan");
    EXPECT_EQ(test::ReadFileBytes(Ini()), "; sample\n[Templates]\nTemplatesPath=" + (home / "Templates").string() +
                                              "\n\n[FileNames]\nHideStartingDigits=on\n");
    EXPECT_TRUE(Contains(r.out, "Copied 2 sample templates into it:\n  01 Letter.txt\n  10 Projects/Plan.md\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "Left 1 file of yours as it is (a sample has the same name):\n  02 Notes.md\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "  cm_AddPlugin file=" + install.plugin().string() + "\n")) << r.out;

    const ToolResult list = install.Run({"list"});
    ASSERT_EQ(list.status, 0) << Describe(list);
    EXPECT_TRUE(Contains(list.out, "  Invoice.ods\n")) << list.out;
    EXPECT_TRUE(Contains(list.out, "  Notes.md\n")) << list.out;
    EXPECT_EQ(install.Run({"new", "Notes.md", "-"}).out, "the user's own notes");
}

// An unpacked plug-in archive: the plug-in under the name Double Commander
// loads, the tool beside it with no link between them, and the shipped
// settings under a name a reinstall may replace.
TEST_F(InitTest, FromAnUnpackedArchive) {
    const fs::path unpacked = home.MakeDir("Downloads/Seedcraft");
    fs::copy_file(install.plugin(), unpacked / "Seedcraft.wfx");
    fs::copy_file(SEEDCRAFT_TOOL_PATH, unpacked / "seedcraft");
    fs::permissions(unpacked / "seedcraft", fs::perms::owner_all);
    home.Write("Downloads/Seedcraft/Seedcraft.default.ini", "; shipped\n[Templates]\nTemplatesPath=\n");
    home.Write("Downloads/Seedcraft/Templates/Letter.txt", "sample letter");

    cli::RunOptions options;
    options.program = unpacked / "seedcraft";
    const ToolResult r = cli::RunProgram({"init"}, install.work(), options);
    ASSERT_EQ(r.status, 0) << Describe(r);
    EXPECT_EQ(test::ReadFileBytes(Ini()), "; shipped\n[Templates]\nTemplatesPath=" + (home / "Templates").string() + "\n");
    EXPECT_EQ(test::ReadFileBytes(home / "Templates/Letter.txt"), "sample letter");
    EXPECT_TRUE(Contains(r.out, "  cm_AddPlugin file=" + (unpacked / "Seedcraft.wfx").string() + "\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "-linux-x86_64.zip>\n")) << r.out;
    EXPECT_TRUE(Contains(r.out, "\n  cm_AddPlugin <path of Seedcraft-")) << r.out;
}

TEST_F(InitTest, NeverReplacesSettingsUnlessForced) {
    home.Write(".config/QUORLAN/Seedcraft.ini", "[Templates]\nTemplatesPath=/mine\n");
    const std::string mine = test::ReadFileBytes(Ini());
    struct Case {
        std::vector<std::string> args;
        int status;
        bool replaced;
        const char* says;
    };
    const Case cases[] = {
        {{"init"}, 4, false, "exists and is left as it is; 'seedcraft init --force' replaces it"},
        {{"init", "--dry-run"}, 4, false, "exists and is left as it is"},
        {{"init", "--force", "-n"}, 0, false, "Would replace '"},
        {{"init", "--force"}, 0, true, "Replaced '"},
    };
    for (const Case& c : cases) {
        const ToolResult r = install.Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.back() << Describe(r);
        EXPECT_TRUE(Contains(r.out + r.err, c.says)) << c.args.back() << Describe(r);
        EXPECT_EQ(test::ReadFileBytes(Ini()) != mine, c.replaced) << c.args.back();
        // Only a real run makes the folder.
        EXPECT_EQ(fs::exists(home / "Templates"), c.replaced) << c.args.back();
    }
}

// The desktop's own templates folder, where file managers already look.
TEST_F(InitTest, UsesTheDesktopsTemplatesFolder) {
    home.Write(".config/user-dirs.dirs", "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n");
    const ToolResult dry = install.Run({"init", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << Describe(dry);
    EXPECT_TRUE(Contains(dry.out, "TemplatesPath=" + (home / "Vorlagen").string() + "\n")) << dry.out;
    EXPECT_TRUE(Contains(dry.out, "Templates folder (would be created): '" + (home / "Vorlagen").string() + "'\n"))
        << dry.out;
    EXPECT_FALSE(fs::exists(home / "Vorlagen"));
    EXPECT_FALSE(fs::exists(Ini()));

    const ToolResult r = install.Run({"init"});
    ASSERT_EQ(r.status, 0) << Describe(r);
    EXPECT_EQ(test::ReadFileBytes(home / "Vorlagen/01 Letter.txt"), "sample letter");
    EXPECT_FALSE(fs::exists(home / "Templates"));
}

// A FIFO where the desktop's folders are named is never opened: reading it
// would wait for a writer that never comes.
TEST_F(InitTest, AFifoForTheDesktopsFoldersIsPassedOver) {
    home.MakeDir(".config");
    ASSERT_EQ(::mkfifo((home / ".config/user-dirs.dirs").c_str(), 0600), 0);
    const ToolResult dry = install.Run({"init", "--dry-run"}, {}, {.timeoutSeconds = 10});
    ASSERT_EQ(dry.status, 0) << Describe(dry);
    EXPECT_TRUE(Contains(dry.out, "TemplatesPath=" + (home / "Templates").string() + "\n")) << dry.out;
}

// The samples stay beside the plug-in and show after the user's own templates.
TEST_F(InitTest, SamplesAsAFolderAreListedNotCopied) {
    home.Write("Templates/02 Notes.md", "the user's own notes");
    const std::string samples = install.templates().string();
    const ToolResult dry = install.Run({"init", "--samples-as-folder", "--dry-run"});
    ASSERT_EQ(dry.status, 0) << Describe(dry);
    EXPECT_TRUE(Contains(dry.out, "Would list the sample templates as the folder Samples in [MoreTemplates], where "
                                  "they stay: '" + samples + "'\n"))
        << dry.out;
    EXPECT_FALSE(Contains(dry.out, "copy")) << dry.out;
    EXPECT_FALSE(fs::exists(Ini()));

    const ToolResult r = install.Run({"init", "--samples-as-folder"});
    ASSERT_EQ(r.status, 0) << Describe(r);
    EXPECT_TRUE(Contains(r.out, "Listed the sample templates as the folder Samples")) << r.out;
    EXPECT_EQ(test::ReadFileBytes(Ini()), "; sample\n[Templates]\nTemplatesPath=" + (home / "Templates").string() +
                                              "\n\n[FileNames]\nHideStartingDigits=on\n\n[MoreTemplates]\nSamples=" +
                                              samples + "\n");
    EXPECT_FALSE(fs::exists(home / "Templates/01 Letter.txt"));

    // The user's Notes.md hides the sample's; the others come from the samples.
    const ToolResult list = install.Run({"list", "--json"});
    ASSERT_EQ(list.status, 0) << Describe(list);
    EXPECT_TRUE(Contains(list.out, "\"name\": \"Letter.txt\"")) << list.out;
    EXPECT_TRUE(Contains(list.out, "\"folder\": \"Samples\"")) << list.out;
    EXPECT_EQ(install.Run({"new", "Notes.md", "-"}).out, "the user's own notes");
}

}  // namespace
