// The plug-in's stream of an entry's contents, which the command-line host
// prints and previews: the bytes a copy would write, what they were, the
// writer's own answers ending it, and the reason a failed stream leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/platform.h"
#include "support/sandbox.h"
#include "support/utf16_bytes.h"
#include "support/virtual_path.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

// What a writer that failed leaves as the last error, as a failed write
// would; any code will do, as the stream passes it on.
constexpr std::uint32_t kWriterCode = 28;
// Set before each stream, so that only the plug-in can have left what is read.
constexpr std::uint32_t kJunk = 12345;

struct Received {
    std::string bytes;
    int pieces = 0;
    int answerAt = -1;  // the piece (from 0) answered with `answer`
    int answer = FS_FILE_OK;
};

int SC_CALL Take(void* context, const char* bytes, int count) {
    auto* received = static_cast<Received*>(context);
    if (received->pieces++ == received->answerAt) {
        if (received->answer == FS_FILE_WRITEERROR) platform::SetLastErrorCode(kWriterCode);
        return received->answer;
    }
    received->bytes.append(bytes, static_cast<std::size_t>(count));
    return FS_FILE_OK;
}

TEST(StreamEntry, GivesWhatACopyWritesAndSaysWhatItIs) {
    test::Sandbox box;
    ASSERT_TRUE(box.plugin().ok());
    box.WriteConfig("[Templates]\nShowLinkToTemplatesDir=Open\n[FileContents]\nReplaceContentVariables=txt\n");
    box.AddTemplate("Folder/Note.txt", "In $PARENT_FOLDER_NAME\n");
    box.AddTemplate("Latin.txt", "caf\xE9 $YYYY");
    box.AddTemplate("Zero.bin", std::string("a\0b", 3));
    box.AddTemplate("Plain.md", "$YYYY");
    box.AddTemplate("Big.bin", std::string(600000, 'x'));
#ifndef _WIN32
    // Opens, but every read fails.
    for (const char* name : {"Unreadable.bin", "Unreadable.txt"}) {
        std::filesystem::create_symlink("/proc/self/mem", box.templates() / name);
    }
#endif
    ASSERT_FALSE(test::ListNames(box.plugin(), test::VPath(u"/")).empty());

    struct Case {
        const char16_t* entry;
        int answerAt;  // the writer's refusal, at this piece
        int answer;
        int result;
        std::string bytes;  // what arrived, up to the refusal
        StreamFacts facts;  // when the result is FS_FILE_OK
        std::uint32_t lastError = 0;  // when it is not: the reason left, 0 where no call failed
    };
    const std::string big(600000, 'x');
    const Case cases[] = {
        {u"/Folder/Note.txt", -1, 0, FS_FILE_OK, "In Folder\n", {1, 1}},
        // Not UTF-8: as the copy does, byte for byte.
        {u"/Latin.txt", -1, 0, FS_FILE_OK, "caf\xE9 $YYYY", {0, 0}},
        {u"/Zero.bin", -1, 0, FS_FILE_OK, std::string("a\0b", 3), {0, 0}},
        // Not listed for variables: as it is.
        {u"/Plain.md", -1, 0, FS_FILE_OK, "$YYYY", {0, 1}},
        {u"/Big.bin", -1, 0, FS_FILE_OK, big, {0, 1}},
        {u"/Big.bin", 1, FS_FILE_USERABORT, FS_FILE_USERABORT, big.substr(0, 262144), {}},
        {u"/Folder/Note.txt", 0, FS_FILE_WRITEERROR, FS_FILE_WRITEERROR, "", {}, kWriterCode},
        {u"/Big.bin", 2, FS_FILE_WRITEERROR, FS_FILE_WRITEERROR, big.substr(0, 524288), {}, kWriterCode},
        {u"/Missing.txt", -1, 0, FS_FILE_NOTFOUND, "", {}},
        {u"/Open", -1, 0, FS_FILE_NOTSUPPORTED, "", {}},
#ifndef _WIN32
        // The read's own reason (EIO), on the byte copy and the content path.
        {u"/Unreadable.bin", -1, 0, FS_FILE_READERROR, "", {}, 5},
        {u"/Unreadable.txt", -1, 0, FS_FILE_READERROR, "", {}, 5},
#endif
    };
    for (const Case& c : cases) {
        const std::u16string entry = test::VPath(c.entry);
        SCOPED_TRACE(std::string(entry.begin(), entry.end()) + " answered at " + std::to_string(c.answerAt));
        Received received;
        received.answerAt = c.answerAt;
        received.answer = c.answer;
        StreamFacts facts{-1, -1};
        platform::SetLastErrorCode(kJunk);
        const int result = box.plugin().streamEntryW()(reinterpret_cast<const HostWideChar*>(entry.c_str()), &Take,
                                                       &received, &facts);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(received.bytes, c.bytes);
        if (c.result == FS_FILE_OK) {
            EXPECT_EQ(facts.expanded, c.facts.expanded);
            EXPECT_EQ(facts.text, c.facts.text);
        } else {
            EXPECT_EQ(facts.expanded, -1) << "the record is written on success only";
            EXPECT_EQ(platform::GetLastErrorCode(), c.lastError);
        }
    }
    // No writer: nothing to stream to.
    EXPECT_EQ(box.plugin().streamEntryW()(reinterpret_cast<const HostWideChar*>(test::VPath(u"/Plain.md").c_str()),
                                          nullptr, nullptr, nullptr),
              FS_FILE_WRITEERROR);
}

// A UTF-16 text says so by its byte order, expanded or not; with a lone
// surrogate it is no text at all.
TEST(StreamEntry, NamesUtf16TextByItsByteOrder) {
    test::Sandbox box;
    ASSERT_TRUE(box.plugin().ok());
    box.AddTemplate("Sub/Le.txt", test::Utf16Bytes(u"\uFEFFIn $PARENT_FOLDER_NAME", false));
    box.AddTemplate("Sub/Be.txt", test::Utf16Bytes(u"\uFEFFIn $PARENT_FOLDER_NAME", true));
    box.AddTemplate("Sub/Broken.txt", test::Utf16Bytes(u"\uFEFFIn \xDE00", false));
    struct Case {
        const char* config;
        const char16_t* entry;
        StreamFacts facts;
        std::string bytes;
    };
    const std::string on = "[FileContents]\nReplaceContentVariables=txt\nReplaceUtf16ContentVariables=on\n";
    const std::string off = "[FileContents]\nReplaceContentVariables=txt\n";
    const Case cases[] = {
        {on.c_str(), u"/Sub/Le.txt", {1, kStreamUtf16LittleEndian}, test::Utf16Bytes(u"\uFEFFIn Sub", false)},
        {on.c_str(), u"/Sub/Be.txt", {1, kStreamUtf16BigEndian}, test::Utf16Bytes(u"\uFEFFIn Sub", true)},
        {off.c_str(), u"/Sub/Le.txt", {0, kStreamUtf16LittleEndian}, test::Utf16Bytes(u"\uFEFFIn $PARENT_FOLDER_NAME", false)},
        {on.c_str(), u"/Sub/Broken.txt", {0, kStreamNotText}, test::Utf16Bytes(u"\uFEFFIn \xDE00", false)},
    };
    for (const Case& c : cases) {
        box.WriteConfig(c.config);
        ASSERT_FALSE(test::ListNames(box.plugin(), test::VPath(u"/")).empty());
        ASSERT_FALSE(test::ListNames(box.plugin(), test::VPath(u"/Sub")).empty());
        const std::u16string entry = test::VPath(c.entry);
        SCOPED_TRACE(std::string(entry.begin(), entry.end()));
        Received received;
        StreamFacts facts{-1, -1};
        EXPECT_EQ(box.plugin().streamEntryW()(reinterpret_cast<const HostWideChar*>(entry.c_str()), &Take, &received,
                                              &facts),
                  FS_FILE_OK);
        EXPECT_EQ(received.bytes, c.bytes);
        EXPECT_EQ(facts.expanded, c.facts.expanded);
        EXPECT_EQ(facts.text, c.facts.text);
    }
}

}  // namespace
