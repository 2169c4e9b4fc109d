// The plug-in as a file manager sees it: loaded from its file, exports found by name.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/plugin_loader.h"

using namespace seedcraft;

namespace {

// The check does not stop at the first failure, so one run names every missing export. A 32-bit
// Windows build could otherwise export stdcall names with decoration, which a lookup by plain name
// does not find.
TEST(PluginFrame, EveryExportIsFoundByItsUndecoratedName) {
    test::LoadedPlugin plugin(test::BuiltPluginPath());
    ASSERT_TRUE(plugin.ok()) << test::BuiltPluginPath();
    for (const char* name : {"FsInit", "FsInitW", "FsGetDefRootName", "FsSetDefaultParams", "FsFindFirst",
                             "FsFindFirstW", "FsFindNext", "FsFindNextW", "FsFindClose", "FsGetFile", "FsGetFileW",
                             "FsStatusInfo", "FsStatusInfoW", "FsExecuteFile", "FsExecuteFileW",
                             "FsExtractCustomIcon", "FsExtractCustomIconW"}) {
        EXPECT_NE(plugin.Symbol(name), nullptr) << name;
    }
}

// The size counts the terminator: 4 leaves room for "See", 9 loses the last letter, and 10 just
// holds the nine letters and the zero.
TEST(PluginFrame, RootNameIsCutLikeLstrcpyn) {
    test::LoadedPlugin plugin(test::BuiltPluginPath());
    ASSERT_TRUE(plugin.ok());
    struct Case {
        int size;
        const char* expected;
    };
    for (const Case& c : {Case{1, ""}, Case{4, "See"}, Case{9, "Seedcraf"}, Case{10, "Seedcraft"}, Case{64, "Seedcraft"}}) {
        // Larger than the largest size passed, and filled with a known letter so that any byte
        // written shows. With size 64 the byte after the terminator must still be 'x', so the rest
        // is not padded with zeros.
        char buffer[80];
        std::memset(buffer, 'x', sizeof buffer);
        plugin.getDefRootName()(buffer, c.size);
        EXPECT_STREQ(buffer, c.expected) << "size " << c.size;
        // Nothing beyond the terminator is touched.
        EXPECT_EQ(buffer[std::strlen(c.expected) + 1], 'x') << "size " << c.size;
    }
}

// A buffer with no room, not even for the terminator, is left alone.
TEST(PluginFrame, RootNameLeavesABufferWithoutRoomUntouched) {
    test::LoadedPlugin plugin(test::BuiltPluginPath());
    ASSERT_TRUE(plugin.ok());
    for (const int size : {0, -1, -64}) {
        char buffer[16];
        std::memset(buffer, 'x', sizeof buffer);
        plugin.getDefRootName()(buffer, size);
        // Compared over its full length, since an untouched buffer has no terminator to stop at.
        EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(sizeof buffer, 'x')) << "size " << size;
    }
    // A null buffer with a positive size must simply return; a crash here fails the test.
    plugin.getDefRootName()(nullptr, 64);
}

// Both forms accept a host that passes no callbacks at all, and answer 0.
TEST(PluginFrame, InitCallsSucceed) {
    test::LoadedPlugin plugin(test::BuiltPluginPath());
    ASSERT_TRUE(plugin.ok());
    EXPECT_EQ(plugin.init()(1, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(plugin.initW()(2, nullptr, nullptr, nullptr), 0);
}

}  // namespace
