// The ANSI exports, as an ANSI host calls them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "support/sandbox.h"
#include "support/scoped_env.h"
#include "support/virtual_path.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

using test::Sandbox;

// Records and buffers are filled with this byte before a call, so the bytes found afterwards show
// which ones an export wrote. It is neither zero nor ASCII, so no terminator or plain name
// character can pass for it.
constexpr unsigned char kFill = 0xAB;

FindDataA Filled() {
    FindDataA record;
    std::memset(&record, kFill, sizeof record);
    return record;
}

// Compares the whole object rather than its fields, so another value written anywhere counts, even
// in the unused tail of a name.
bool Untouched(const FindDataA& record) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i = 0; i < sizeof record; ++i) {
        if (bytes[i] != kFill) return false;
    }
    return true;
}

// Walks a listing as a host does: findFirst fills the first record, findNext is repeated while it
// returns 1, and findClose ends the walk. An invalid handle gives an empty list and is not closed.
// Names keep the order of the listing. Some tests drop the result and call this only because the
// root has to be listed first.
std::vector<std::string> ListAnsi(const Sandbox& box, const char* path) {
    std::vector<std::string> names;
    FindDataA record = Filled();
    const HostHandle handle = box.plugin().findFirst()(path, &record);
    if (handle == kInvalidHostHandle) return names;
    do {
        // The name is copied out here because findNext writes the next row into the same record.
        names.emplace_back(record.cFileName);
    } while (box.plugin().findNext()(handle, &record) == 1);
    box.plugin().findClose()(handle);
    return names;
}

TEST(AnsiBridges, NullOrEmptyPathListsTheRoot) {
    Sandbox box;
    // No configuration is written, so the defaults hold and the leading digits are hidden: the row
    // is called Letter.txt.
    box.AddTemplate("01 Letter.txt");
    box.AddTemplateFolder("Projects");
    std::vector<std::string> names = ListAnsi(box, nullptr);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Letter.txt", "Projects"}));
    std::vector<std::string> again = ListAnsi(box, "");
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, names);
}

TEST(AnsiBridges, RecordsAreConvertedFieldByFieldAndOnlyOnSuccess) {
    Sandbox box;
    box.AddTemplate("Letter.txt", "12345");
    box.WriteConfig("[Templates]\nUseTimestampsToIndicateOrdering=on\n");

    // The wide listing of the same folder supplies the expected values of the fields that have no
    // fixed number here.
    FindDataW wide{};
    const HostHandle wideHandle =
        box.plugin().findFirstW()(reinterpret_cast<const HostWideChar*>(test::VPath(u"/").c_str()), &wide);
    ASSERT_NE(wideHandle, kInvalidHostHandle);
    box.plugin().findClose()(wideHandle);

    FindDataA record = Filled();
    const HostHandle handle = box.plugin().findFirst()(test::VPath("/").c_str(), &record);
    ASSERT_NE(handle, kInvalidHostHandle);
    EXPECT_STREQ(record.cFileName, "Letter.txt");
    EXPECT_EQ(record.dwFileAttributes, wide.dwFileAttributes);
    EXPECT_EQ(record.nFileSizeLow, 5u);
    EXPECT_EQ(record.nFileSizeHigh, wide.nFileSizeHigh);
    EXPECT_EQ(record.dwReserved0, wide.dwReserved0);
    EXPECT_EQ(record.dwReserved1, wide.dwReserved1);
    // The ordering times are whole seconds below the listing's instant, the same in both records' layout.
    EXPECT_EQ(FileTimeToU64(record.ftCreationTime), FileTimeToU64(record.ftLastWriteTime));
    EXPECT_EQ(FileTimeToU64(record.ftLastAccessTime), FileTimeToU64(record.ftLastWriteTime));
    EXPECT_NE(FileTimeToU64(record.ftLastWriteTime), 0u);
    // The short name is emptied; nothing after the name's terminator is written.
    EXPECT_EQ(record.cAlternateFileName[0], '\0');
    // The cast is needed where plain char is signed: 0xAB would then read as a negative number and
    // differ from kFill.
    EXPECT_EQ(static_cast<unsigned char>(record.cAlternateFileName[1]), kFill);
    // The name takes bytes 0 to 9 and its terminator byte 10, so this is byte 11, the first one
    // behind them.
    EXPECT_EQ(static_cast<unsigned char>(record.cFileName[std::strlen("Letter.txt") + 1]), kFill);

    // After the last row the caller's record stays as it was.
    FindDataA after = Filled();
    // The folder holds a single template, which findFirst has already returned, so this call finds
    // no further row.
    EXPECT_EQ(box.plugin().findNext()(handle, &after), 0);
    EXPECT_TRUE(Untouched(after));
    box.plugin().findClose()(handle);

    // A failing listing leaves the record byte for byte.
    FindDataA failed = Filled();
    EXPECT_EQ(box.plugin().findFirst()(test::VPath("/No such folder").c_str(), &failed), kInvalidHostHandle);
    EXPECT_TRUE(Untouched(failed));
}

TEST(AnsiBridges, NamesOfTheCodePageRoundTrip) {
#ifdef _WIN32
    // The expected name holds the accented letter as the single byte E9, which is right only for
    // this code page.
    if (GetACP() != 1252) GTEST_SKIP() << "needs code page 1252, have " << GetACP();
    const std::string name = "Caf\xE9.txt";
#else
    const std::string name = "Caf\xC3\xA9.txt";  // the native ANSI code page is UTF-8
#endif
    Sandbox box;
    box.AddTemplate(test::FromU16(u"Caf\u00E9.txt"), "menu");
    EXPECT_EQ(ListAnsi(box, test::VPath("/").c_str()), (std::vector<std::string>{name}));

    const std::string target = test::ToNarrow(box.dir() / "out.txt");
    // The listing turned the name into the code page; here the same bytes have to lead back to the
    // template.
    EXPECT_EQ(box.plugin().getFile()((test::VPath("/") + name).c_str(), target.c_str(), 0, nullptr), FS_FILE_OK);
    EXPECT_EQ(test::ReadFileBytes(box.dir() / "out.txt"), "menu");
}

#ifndef _WIN32
TEST(AnsiBridges, ANameTooLongForTheAnsiFieldIsCutAtACharacterBoundary) {
    Sandbox box;
    // 200 two-byte characters: 400 bytes in UTF-8, more than the field holds.
    // No file system takes such a name, so it comes from the environment.
    std::string longValue;
    for (int i = 0; i < 200; ++i) longValue += "\xC3\xA9";
    // The template's own file name is just the short variable reference. The variable has to be
    // set while the listing runs, as only there does the row get its 400 bytes.
    const test::ScopedEnv name("SEEDCRAFT_LONG_NAME", longValue.c_str());
    box.AddTemplate("%SEEDCRAFT_LONG_NAME%");
    FindDataA record = Filled();
    const HostHandle handle = box.plugin().findFirst()(test::VPath("/").c_str(), &record);
    ASSERT_NE(handle, kInvalidHostHandle);
    box.plugin().findClose()(handle);
    // The bounded count stays inside the field even without a terminator; the assertion below then
    // stops the test before the name is read as a string.
    const std::size_t length = strnlen(record.cFileName, sizeof record.cFileName);
    ASSERT_LT(length, sizeof record.cFileName);
    EXPECT_EQ(length, 258u);  // 129 whole characters fit before the terminator
    std::string expected;
    for (int i = 0; i < 129; ++i) expected += "\xC3\xA9";
    EXPECT_EQ(std::string(record.cFileName), expected);
}
#endif

TEST(AnsiBridges, ExecuteHandsOnAtMost259CharactersAndWritesBackOnlyALinkTarget) {
    Sandbox box;
    // With the leading slash this makes exactly 259 characters, so the cut at 259 leaves the
    // link's name whole and drops the 41 letters added below.
    const std::string linkName(258, 'L');
    box.WriteConfig("[Templates]\nShowLinkToTemplatesDir=" + linkName + "\n");
    // The link entry is followed only after a listing has shown it.
    ListAnsi(box, test::VPath("/").c_str());

    // 300 characters whose first 259 name the link entry.
    char path[400];
    const std::string longPath = test::VPath("/") + linkName + std::string(41, 'x');
    // Holds only if the virtual root is one character long, on which the count of 259 rests.
    ASSERT_EQ(longPath.size(), 300u);
    std::memcpy(path, longPath.c_str(), longPath.size() + 1);
    EXPECT_EQ(box.plugin().executeFile()(nullptr, path, "open"), FS_EXEC_SYMLINK);
    EXPECT_EQ(std::string(path), test::ToNarrow(box.templates()));

    // Neither a served verb nor an unknown one may change the buffer when the path names no link.
    for (const char* verb : {"open", "nonsense"}) {
        char buffer[kMaxPath];
        std::memset(buffer, kFill, sizeof buffer);
        // Ten characters and the terminator, so buffer[11] is the first byte that still has to
        // hold the fill.
        std::memcpy(buffer, test::VPath("/Elsewhere").c_str(), 11);
        const int result = box.plugin().executeFile()(nullptr, buffer, verb);
        EXPECT_NE(result, FS_EXEC_SYMLINK);
        EXPECT_STREQ(buffer, test::VPath("/Elsewhere").c_str());
        EXPECT_EQ(static_cast<unsigned char>(buffer[11]), kFill);
    }
    EXPECT_EQ(box.plugin().executeFile()(nullptr, nullptr, "open"), FS_EXEC_YOURSELF);
}

TEST(AnsiBridges, IconOfANullPathIsTheRootsDefault) {
    Sandbox box;
    HostIcon icon = nullptr;
    EXPECT_EQ(box.plugin().extractCustomIcon()(nullptr, FS_ICONFLAG_SMALL, &icon), FS_ICON_USEDEFAULT);
    EXPECT_EQ(icon, nullptr);
}

TEST(AnsiBridges, GetFileRefusesWhatTheWideTwinRefuses) {
    Sandbox box;
    box.AddTemplate("Letter.txt", "x");
    ListAnsi(box, test::VPath("/").c_str());
    const std::string target = test::ToNarrow(box.dir() / "out.txt");
    // The template exists, so the move flag alone causes this refusal.
    EXPECT_EQ(box.plugin().getFile()(test::VPath("/Letter.txt").c_str(), target.c_str(), FS_COPYFLAGS_MOVE, nullptr),
              FS_FILE_NOTSUPPORTED);
    EXPECT_EQ(box.plugin().getFile()(test::VPath("/Missing.txt").c_str(), target.c_str(), 0, nullptr),
              FS_FILE_NOTFOUND);
    // Neither refused call may leave a file at the target.
    EXPECT_FALSE(std::filesystem::exists(box.dir() / "out.txt"));
}

}  // namespace
