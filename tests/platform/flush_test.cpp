// The flushes of a replacing copy: a written file and the folder a file was
// just moved into are put on the disk, in plain and long paths alike, and a
// folder that is not there is reported, not taken for done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/temp_dir.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;

TEST(Flush, FileAndFolderReachTheDisk) {
    struct Case {
        const char* name;
        std::string folder;  // below the test's folder
        bool folderMade;
    };
    const Case cases[] = {
        {"plain path", "out", true},
        // Beyond the plain path limit under Windows.
        {"long path", std::string(240, 'f'), true},
        {"folder missing", "gone", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const fs::path folder = dir / c.folder;
        if (c.folderMade) fs::create_directories(folder);
        const std::u16string path = test::ToU16(folder / "note.txt");

        platform::File file = platform::File::CreateNew(path);
        EXPECT_EQ(file.IsOpen(), c.folderMade);
        if (file.IsOpen()) {
            ASSERT_TRUE(file.Write("note", 4));
            EXPECT_TRUE(file.Flush());
            EXPECT_TRUE(file.Close());
            EXPECT_EQ(test::ReadFileBytes(folder / "note.txt"), "note");
        }
        EXPECT_EQ(platform::FlushFolderOf(path), c.folderMade);
    }
    // A closed file has nothing to flush.
    platform::File closed;
    EXPECT_FALSE(closed.Flush());
}

}  // namespace
