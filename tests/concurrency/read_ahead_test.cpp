// A large template is read and checked a chunk ahead on a thread of its own
// while the chunk before is expanded: every byte once and in order, the first
// ill-formed chunk reported, and a reader given up on at any chunk stops
// without a race or a wait that never ends.
#include <gtest/gtest.h>

#include <string>

#include "creation/read_ahead.h"
#include "support/temp_dir.h"

using namespace seedcraft;

namespace {

constexpr std::size_t kRoom = 65536;

// Bytes that show a chunk out of order or read twice: each line its number.
std::string Numbered(std::size_t size) {
    std::string text;
    for (std::size_t line = 0; text.size() < size; ++line) {
        const std::string number = std::to_string(line);
        text += std::string(7 - number.size(), '0') + number + '\n';
    }
    text.resize(size);
    return text;
}

platform::File Open(const std::filesystem::path& path) {
    return platform::File::OpenRead(path.u16string(), platform::File::Share::Read);
}

TEST(ReadAhead, EveryByteOnceAndInOrder) {
    const test::TempDir dir;
    for (const std::size_t size : {std::size_t{0}, kRoom - 1, kRoom, 5 * kRoom + 17}) {
        const std::string text = Numbered(size);
        platform::File source = Open(dir.Write("t.txt", text));
        ReadAhead reader(source, kRoom);
        ASSERT_TRUE(reader.Running());
        std::string got;
        for (;;) {
            const ReadAhead::Chunk chunk = reader.Next();
            ASSERT_EQ(chunk.outcome, CopyOutcome::Done) << size;
            if (chunk.bytes.empty()) break;
            EXPECT_LE(chunk.bytes.size(), kRoom);
            got.append(chunk.bytes);
        }
        EXPECT_TRUE(got == text) << size;
        // Asked again after the end: the end again, not a wait.
        EXPECT_TRUE(reader.Next().bytes.empty());
    }
}

TEST(ReadAhead, TheChunkThatIsNotUtf8EndsTheReading) {
    const test::TempDir dir;
    struct Case {
        const char* what;
        std::string text;
        std::size_t goodChunks;
    };
    const std::string room(kRoom, 'a');
    const Case cases[] = {
        {"a stray byte in the third chunk", room + room + "caf\xE9" + room, 2},
        {"a sequence cut by a chunk's end and broken", room.substr(1) + "\xE2\x28\xA1" + room, 1},
        {"cut short at the very end", room + room + "\xE2\x82", 3},
    };
    for (const Case& c : cases) {
        platform::File source = Open(dir.Write("t.txt", c.text));
        ReadAhead reader(source, kRoom);
        for (std::size_t i = 0; i < c.goodChunks; ++i) EXPECT_EQ(reader.Next().outcome, CopyOutcome::Done) << c.what;
        EXPECT_EQ(reader.Next().outcome, CopyOutcome::NotUtf8) << c.what;
    }
}

TEST(ReadAhead, GivenUpOnAtAnyChunk) {
    const test::TempDir dir;
    platform::File source = Open(dir.Write("t.txt", Numbered(8 * kRoom)));
    for (std::size_t taken = 0; taken < 10; ++taken) {
        ReadAhead reader(source, kRoom);
        for (std::size_t i = 0; i < taken; ++i) reader.Next();
    }
}

}  // namespace
