// A new file takes its final name as it is closed: only a free name, with the
// times it was given, and on refusal it stays where it was written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/temp_dir.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using platform::FileError;

// 2021-03-04 05:06:07 UTC and a little after, as 100 ns since 1601.
const platform::FileTimes kTimes{132592587670000000ull, 132592587680000000ull, 132592587690000000ull};

TEST(CloseAndPlaceAt, TakesAFreeNameOnlyAndKeepsItsTimes) {
    enum class There { Nothing, File, Folder };
    struct Case {
        const char* name;
        There there;
        // Beyond the plain path limit under Windows.
        bool longPath;
        FileError::Kind expected;
    };
    const Case cases[] = {
        {"free name", There::Nothing, false, FileError::None},
        {"free name, long path", There::Nothing, true, FileError::None},
        {"a file there", There::File, false, FileError::AlreadyExists},
        {"a file there, long path", There::File, true, FileError::AlreadyExists},
        {"a folder there", There::Folder, false, FileError::AlreadyExists},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const fs::path folder = dir.MakeDir(c.longPath ? std::string(200, 'f') : std::string("out"));
        const fs::path staged = folder / "Report.docx.seedcraft-0123456789ab.tmp";
        const fs::path target = folder / (std::string(c.longPath ? 60 : 0, 'r') + "Report.docx");
        if (c.there == There::File) dir.Write(target.lexically_relative(dir.path()), "old");
        if (c.there == There::Folder) fs::create_directory(target);

        platform::File file = platform::File::CreateNew(test::ToU16(staged));
        ASSERT_TRUE(file.IsOpen()) << c.name;
        ASSERT_TRUE(file.Write("new", 3)) << c.name;
        ASSERT_TRUE(file.SetTimes(kTimes)) << c.name;
        EXPECT_EQ(file.CloseAndPlaceAt(test::ToU16(staged), test::ToU16(target)), c.expected) << c.name;
        EXPECT_FALSE(file.IsOpen()) << c.name;

        if (c.expected == FileError::None) {
            // Before the read below, which may date the last access.
            const platform::FileTimes times = platform::GetFileTimes(test::ToU16(target)).value();
            EXPECT_EQ(times.lastWrite, kTimes.lastWrite) << c.name;
            EXPECT_EQ(times.lastAccess, kTimes.lastAccess) << c.name;
            EXPECT_FALSE(fs::exists(staged)) << c.name;
            EXPECT_EQ(test::ReadFileBytes(target), "new") << c.name;
        } else {
            EXPECT_EQ(test::ReadFileBytes(staged), "new") << c.name;
            if (c.there == There::File) {
                EXPECT_EQ(test::ReadFileBytes(target), "old") << c.name;
            } else {
                EXPECT_TRUE(fs::is_directory(target)) << c.name;
            }
        }
    }
}

}  // namespace
