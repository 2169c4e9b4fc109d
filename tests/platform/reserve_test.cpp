// Room taken ahead for writing a file over in place: whatever the size asked
// for, the file keeps its bytes and its size, since a file written over must
// stay whole until its new contents are in.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "support/temp_dir.h"

using namespace seedcraft;

namespace {

TEST(Reserve, KeepsTheFileAsItWas) {
    const std::string old(5000, 'o');
    const struct {
        const char* name;
        std::uint64_t size;
    } cases[] = {
        {"nothing", 0}, {"less than the file", 10}, {"the file's size", 5000}, {"more than the file", 1 << 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto path = dir.Write("target.txt", old);
        platform::File file = platform::File::OpenInPlace(test::ToU16(path));
        ASSERT_TRUE(file.IsOpen());
        EXPECT_TRUE(file.Reserve(c.size));
        EXPECT_EQ(file.Size().value_or(0), old.size());
        ASSERT_TRUE(file.Close());
        EXPECT_EQ(test::ReadFileBytes(path), old);
    }
}

}  // namespace
