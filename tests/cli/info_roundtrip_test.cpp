// `seedcraft info` and the "properties" box a file manager shows are made
// from one description: the tool prints what the box would say, word for word.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "abi/exports.h"
#include "platform/platform.h"
#include "support/plugin_loader.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/virtual_path.h"
#include "tool_runner.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

std::string boxText;

int RecordBox(char* text, char*, long) {
    boxText = text;
    return 1;
}

// What the box shows for `entry` in a file manager that lists the root first.
std::string BoxTextOf(const test::LoadedPlugin& plugin, const std::u16string& entry) {
    std::vector<unsigned char> startup(sizeof(HostStartupInfo), 0);
    const std::uint32_t size = sizeof(HostStartupInfo);
    const HostMessageBox box = &RecordBox;
    std::memcpy(startup.data(), &size, sizeof size);
    std::memcpy(startup.data() + offsetof(HostStartupInfo, MessageBox), &box, sizeof box);
    plugin.Get<decltype(&ExtensionInitialize)>("ExtensionInitialize")(
        reinterpret_cast<HostStartupInfo*>(startup.data()));
    FindDataW record{};
    const HostHandle handle = plugin.findFirstW()(test::VPath(u"/").c_str(), &record);
    if (handle != kInvalidHostHandle) plugin.findClose()(handle);
    std::u16string buffer = entry;
    buffer.resize(kMaxPath);
    boxText.clear();
    const int result = plugin.executeFileW()(nullptr, buffer.data(), u"properties");
    EXPECT_EQ(result, FS_EXEC_OK);
    return boxText;
}

TEST(InfoRoundTrip, InfoPrintsTheBoxsTextForEveryKindOfEntry) {
    test::ScopedEnv env;
    cli::Installation install;
    test::TempDir teamDir;
    const std::filesystem::path team = teamDir.path();
    teamDir.Write("Report.md", "team");
    teamDir.Write("Clients/b.txt", "b");
    install.AddTemplate("01 Report.md", "mine %?Client=ACME%");
    install.AddTemplate("Clients/a.txt", "a");
    install.WriteIni("[Templates]\nShowLinkToTemplatesDir=Go\n[FileContents]\nReplaceContentVariables=md\n"
                     "[MoreTemplates]\nTeam=" + team.string() + "\nGone=" + (install.root() / "gone").string() + "\n");

    test::LoadedPlugin plugin(install.plugin());
    ASSERT_TRUE(plugin.ok());
    for (const std::u16string entry : {u"/", u"/Report.md", u"/Clients", u"/Go"}) {
        const std::string typed(entry.begin(), entry.end());
        const std::string box = BoxTextOf(plugin, test::VPath(entry));
        ASSERT_FALSE(box.empty()) << typed;
        const cli::ToolResult info = install.Run({"info", typed});
        EXPECT_EQ(info.status, 0) << cli::Describe(info);
        // The box's text, then what the tool adds: the questions a copy asks.
        EXPECT_EQ(info.out.substr(0, box.size() + 1), box + "\n") << typed;
    }
}

}  // namespace
