// Creating files through the exported FsGetFileW, with a private copy of the
// plug-in, its own Seedcraft.ini and Templates folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/platform.h"
#include "support/child_process.h"
#include "support/plugin_loader.h"
#include "support/sandbox.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/time_zone.h"
#include "support/virtual_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include <cerrno>
#endif

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;

// What the progress callback has seen, and how it should answer. Assigning a fresh ProgressLog
// clears the records and both abort settings while the object keeps its address, so activeLog
// stays valid.
struct ProgressLog {
    std::vector<int> percents;
    std::vector<std::u16string> sources, targets;
    int abortAt = -1;  // answer "abort" when this percent is reported
    // Runs inside the callback with the call's number (from 0), as a host's
    // own code may do mid-copy; answers "abort" when it returns true.
    std::function<bool(std::size_t call)> during;
};
// The callback is a plain function without a context argument, so it finds the running test's log
// through this pointer. SetUp sets it and TearDown clears it.
ProgressLog* activeLog = nullptr;

// Logs the call before deciding on the answer, so a call that aborts is still the last entry in
// percents. Returns 1 to abort and 0 to go on; without an active log it goes on.
int SC_CALL Record(int, HostWideChar* source, HostWideChar* target, int percent) {
    if (activeLog == nullptr) return 0;
    activeLog->percents.push_back(percent);
    activeLog->sources.emplace_back(AsChar16(source));
    activeLog->targets.emplace_back(AsChar16(target));
    // The entry was pushed just above, so size() - 1 is this call's number, counted from 0.
    const bool abort = activeLog->during && activeLog->during(activeLog->percents.size() - 1);
    return abort || percent == activeLog->abortAt ? 1 : 0;
}

using Percents = std::vector<int>;

// Fixture for copies made through the exports. Members are built in the order of declaration: the
// time zone is set before the sandbox, and dir and plugin, which point into the sandbox, come
// after it. Tests write the settings and templates first, then usually list, then copy into the
// "out" folder.
class CopyOut : public ::testing::Test {
protected:
    // Natively the listed times are local wall-clock times; in UTC they equal the files' own.
    test::TimeZone utc{"UTC"};
    void SetUp() override {
        dir.MakeDir("out");
        // Stops here if the plug-in did not load, before any of its functions is called.
        ASSERT_TRUE(plugin->ok());
        activeLog = &progress;
        plugin->initW()(3, &Record, nullptr, nullptr);
    }
    void TearDown() override { activeLog = nullptr; }

    void Ini(const std::string& text) { dir.Write("plugin/Seedcraft.ini", text); }
    fs::path Template(const fs::path& relative, std::string_view bytes) {
        return dir.Write(fs::path("plugin/Templates") / relative, bytes);
    }

    // Lists a virtual folder as the host does; the rows, by display name.
    std::vector<FindDataW> List(const std::u16string& folder = test::VPath(u"/")) {
        std::vector<FindDataW> rows;
        FindDataW record{};
        const HostHandle handle = plugin->findFirstW()(reinterpret_cast<const HostWideChar*>(folder.c_str()), &record);
        if (handle == kInvalidHostHandle) return rows;
        // findFirst has already filled the first record, so it is stored before findNext is asked
        // for another.
        do rows.push_back(record);
        while (plugin->findNextW()(handle, &record) == 1);
        plugin->findClose()(handle);
        return rows;
    }

    // A path in the "out" folder in the host's UTF-16 form. An empty name gives the folder with a
    // trailing separator, to which a test can append a name directly.
    std::u16string Out(const std::string& name) const { return test::ToU16(dir / "out" / name); }

    // Takes a full target path as UTF-16. The overload below takes a narrow name and places it in
    // "out", so the type of the second argument decides where the file goes.
    int Get(const std::u16string& remote, const std::u16string& local, int flags = 0) {
        return plugin->getFileW()(reinterpret_cast<const HostWideChar*>(remote.c_str()),
                                  reinterpret_cast<const HostWideChar*>(local.c_str()), flags, nullptr);
    }
    int Get(const std::u16string& remote, const std::string& outName, int flags = 0) {
        return Get(remote, Out(outName), flags);
    }

    std::string ReadOut(const std::string& name) const { return test::ReadFileBytes(dir / "out" / name); }
    // Lists whatever is in "out", leftover temporary files included, so comparing it with the
    // expected names also proves that nothing was left behind. Sorted because directory iteration
    // has no set order.
    std::vector<std::string> OutFolder() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / "out")) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::Sandbox box;
    const test::TempDir& dir = box.dir();
    const test::LoadedPlugin* plugin = &box.plugin();
    ProgressLog progress;
};

// The flags are judged before the path: a name that was never listed gets FS_FILE_NOTSUPPORTED
// too, not FS_FILE_NOTFOUND. Adding the overwrite flag does not change the refusal.
TEST_F(CopyOut, ResumeAndMoveAreRefusedWithoutTouchingAnything) {
    Template("a.bin", "abc");
    List();
    for (int flags : {FS_COPYFLAGS_RESUME, FS_COPYFLAGS_MOVE, FS_COPYFLAGS_RESUME | FS_COPYFLAGS_OVERWRITE,
                      FS_COPYFLAGS_MOVE | FS_COPYFLAGS_OVERWRITE, FS_COPYFLAGS_RESUME | FS_COPYFLAGS_MOVE}) {
        EXPECT_EQ(Get(test::VPath(u"/a.bin"), "a.bin", flags), FS_FILE_NOTSUPPORTED) << flags;
        EXPECT_EQ(Get(test::VPath(u"/never listed"), "b.bin", flags), FS_FILE_NOTSUPPORTED) << flags;
    }
    EXPECT_TRUE(progress.percents.empty());
    EXPECT_TRUE(OutFolder().empty());
}

TEST_F(CopyOut, LinkEntryIsRefused) {
    Ini("[Templates]\nShowLinkToTemplatesDir=Open templates\n");
    Template("a.bin", "abc");
    // Two rows prove that the link entry is really shown, so the refusal below is not just an
    // unknown path.
    ASSERT_EQ(List().size(), 2u);
    EXPECT_EQ(Get(test::VPath(u"/Open templates"), "link", FS_COPYFLAGS_OVERWRITE), FS_FILE_NOTSUPPORTED);
    EXPECT_TRUE(progress.percents.empty());
    EXPECT_TRUE(OutFolder().empty());
}

// The source is resolved before the target is looked at, so an unknown source over an existing
// target gives FS_FILE_NOTFOUND and not FS_FILE_EXISTS.
TEST_F(CopyOut, PathThatNoListingProducesIsNotFound) {
    Template("a.bin", "abc");
    dir.Write("out/exists.bin", "mine");
    EXPECT_EQ(Get(test::VPath(u"/b.bin"), "new.bin"), FS_FILE_NOTFOUND);
    EXPECT_EQ(Get(test::VPath(u"/b.bin"), "exists.bin"), FS_FILE_NOTFOUND);
    EXPECT_EQ(Get(test::VPath(u"/nofolder/a.bin"), "new.bin", FS_COPYFLAGS_OVERWRITE), FS_FILE_NOTFOUND);
    EXPECT_TRUE(progress.percents.empty());
    EXPECT_EQ(OutFolder(), (std::vector<std::string>{"exists.bin"}));
    // Unlisted but real: resolution lists the parent itself.
    EXPECT_EQ(Get(test::VPath(u"/a.bin"), "new.bin"), FS_FILE_OK);
}

// Without the overwrite flag, an existing file and an existing folder both count as taken, and the
// answer comes before the first progress report.
TEST_F(CopyOut, ExistingTargetWithoutOverwrite) {
    Template("a.bin", "new");
    List();
    dir.Write("out/file.bin", "mine");
    dir.Write("out/folder.bin/inside", "mine");
    EXPECT_EQ(Get(test::VPath(u"/a.bin"), "file.bin"), FS_FILE_EXISTS);
    EXPECT_EQ(Get(test::VPath(u"/a.bin"), "folder.bin"), FS_FILE_EXISTS);
    EXPECT_TRUE(progress.percents.empty());
    EXPECT_EQ(ReadOut("file.bin"), "mine");

    EXPECT_EQ(Get(test::VPath(u"/a.bin"), "file.bin", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
    EXPECT_EQ(ReadOut("file.bin"), "new");
    // Overwriting applies to files. A folder with the target's name makes the copy fail and keeps
    // what is inside it.
    EXPECT_EQ(Get(test::VPath(u"/a.bin"), "folder.bin", FS_COPYFLAGS_OVERWRITE), FS_FILE_WRITEERROR);
    EXPECT_EQ(ReadOut("folder.bin/inside"), "mine");
    EXPECT_EQ(OutFolder(), (std::vector<std::string>{"file.bin", "folder.bin"}));
}

TEST_F(CopyOut, AbortAtTheStartCreatesNothing) {
    Template("a.bin", "abc");
    List();
    progress.abortAt = 0;
    EXPECT_EQ(Get(test::VPath(u"/a.bin"), "a.bin"), FS_FILE_USERABORT);
    EXPECT_EQ(progress.percents, (Percents{0}));
    EXPECT_TRUE(OutFolder().empty());
}

#ifndef _WIN32
// A path that just fits the system's limit (4095 bytes) leaves no room for a
// longer name beside the target: the copy still succeeds, and a copy stopped
// part-way leaves nothing, under either name.
TEST_F(CopyOut, APathThatJustFitsIsStillCreated) {
    Template("big.bin", std::string(600000, 'z'));
    Template("Inside.txt", "inside");
    List();
    // The folder, its separator and a name of ten bytes make 4095.
    fs::path folder = dir / "out";
    while (folder.native().size() < 4084 - 201) folder /= std::string(200, 'd');
    folder /= std::string(4084 - folder.native().size() - 1, 'e');
    ASSERT_TRUE(fs::create_directories(folder));
    const fs::path target = folder / "0123456789";
    ASSERT_EQ(target.native().size(), 4095u);
    for (const std::string name : {"Inside.txt", "big.bin"}) {
        SCOPED_TRACE(name);
        if (name == "big.bin") progress.abortAt = 43;
        const int expected = name == "big.bin" ? FS_FILE_USERABORT : FS_FILE_OK;
        EXPECT_EQ(Get(test::VPath(u"/" + test::ToU16(fs::path(name))), test::ToU16(target)), expected);
        if (expected == FS_FILE_OK) {
            EXPECT_EQ(test::ReadFileBytes(target), "inside");
            // Replaced in place where nothing longer fits beside it.
            EXPECT_EQ(Get(test::VPath(u"/Inside.txt"), test::ToU16(target), FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
            fs::remove(target);
        }
        EXPECT_TRUE(fs::is_empty(folder));
    }
}
#endif

TEST_F(CopyOut, AbortAfterAChunkKeepsTheOldTarget) {
    Template("big.bin", std::string(600000, 'z'));
    List();
    dir.Write("out/big.bin", "old contents");
    // The first chunk is 262144 of 600000 bytes, which is 43.69 percent and is reported as 43. By
    // then data has been written, yet the old target must be whole and no temporary file may
    // remain.
    progress.abortAt = 43;
    EXPECT_EQ(Get(test::VPath(u"/big.bin"), "big.bin", FS_COPYFLAGS_OVERWRITE), FS_FILE_USERABORT);
    EXPECT_EQ(progress.percents, (Percents{0, 43}));
    EXPECT_EQ(ReadOut("big.bin"), "old contents");
    EXPECT_EQ(OutFolder(), (std::vector<std::string>{"big.bin"}));
}

// Reports are 0 at the start, the rounded-down share after each chunk of 262144 bytes, and a
// closing 100. For 600000 bytes the chunks end at 262144 (43), 524288 (87) and 600000 (100). An
// exact single chunk gives 100 twice, and an empty file has no chunk report at all. The text
// template goes through variable replacement and must report the same way.
TEST_F(CopyOut, ProgressSequences) {
    Ini("[FileContents]\nReplaceContentVariables=txt\n");
    Template("empty.bin", "");
    Template("chunk.bin", std::string(262144, 'c'));
    Template("big.bin", std::string(600000, 'b'));
    Template("text.txt", std::string(600000, 't'));
    List();
    struct Case {
        std::u16string remote;
        std::string out;
        Percents expected;
        std::size_t size;
    };
    for (const Case& c : {Case{test::VPath(u"/empty.bin"), "empty.bin", {0, 100}, 0},
                          Case{test::VPath(u"/chunk.bin"), "chunk.bin", {0, 100, 100}, 262144},
                          Case{test::VPath(u"/big.bin"), "big.bin", {0, 43, 87, 100, 100}, 600000},
                          Case{test::VPath(u"/text.txt"), "text.txt", {0, 43, 87, 100, 100}, 600000}}) {
        progress = ProgressLog{};
        EXPECT_EQ(Get(c.remote, c.out), FS_FILE_OK) << c.out;
        EXPECT_EQ(progress.percents, c.expected) << c.out;
        EXPECT_EQ(ReadOut(c.out).size(), c.size) << c.out;
    }
    // The callback sees the names exactly as the host passed them.
    progress = ProgressLog{};
    // The trailing slashes do not stop the entry from being found, but they must still reach the
    // callback. An empty template makes two calls, hence two equal names in each list.
    const std::u16string remote = test::VPath(u"/empty.bin//");
    EXPECT_EQ(Get(remote, "again.bin"), FS_FILE_OK);
    EXPECT_EQ(progress.sources, (std::vector<std::u16string>{remote, remote}));
    EXPECT_EQ(progress.targets, (std::vector<std::u16string>{Out("again.bin"), Out("again.bin")}));
}

TEST_F(CopyOut, TemplateGoneOrUnreadable) {
    Ini("[FileContents]\nReplaceContentVariables=.txt\n");
    const fs::path plain = Template("plain.bin", "abc");
    const fs::path text = Template("text.txt", "abc");
    dir.MakeDir("plugin/Templates/folder.bin");
    List();
    // Removed after the listing, so the names are still known to the plug-in when the copy is
    // asked for, and the loss shows up when the template is needed.
    fs::remove(plain);
    fs::remove(text);
    EXPECT_EQ(Get(test::VPath(u"/plain.bin"), "plain.bin"), FS_FILE_NOTFOUND);
    EXPECT_EQ(Get(test::VPath(u"/text.txt"), "text.txt"), FS_FILE_NOTFOUND);
    // A folder resolves to an entry but has no bytes to copy, so the answer is a read error and
    // not "not found".
    EXPECT_EQ(Get(test::VPath(u"/folder.bin"), "folder.bin"), FS_FILE_READERROR);
    EXPECT_TRUE(OutFolder().empty());
}

// A missing target folder is not created, whether the template is copied byte for byte or has its
// variables replaced.
TEST_F(CopyOut, TargetFolderThatDoesNotExist) {
    Ini("[FileContents]\nReplaceContentVariables=.txt\n");
    Template("a.bin", "abc");
    Template("a.txt", "abc");
    List();
    EXPECT_EQ(Get(test::VPath(u"/a.bin"), Out("missing/a.bin")), FS_FILE_WRITEERROR);
    EXPECT_EQ(Get(test::VPath(u"/a.txt"), Out("missing/a.txt")), FS_FILE_WRITEERROR);
    EXPECT_TRUE(OutFolder().empty());
}

// A failed copy leaves the system's reason as the thread's last error, as a
// system call does, for the host to show. A target the plug-in refuses by
// looking carries the code a direct write would meet; 0 where nothing failed
// (the target exists). The code is set to junk first, so that only the
// plug-in can have left what is read.
TEST_F(CopyOut, FailedCopyLeavesTheSystemsReasonAsTheLastError) {
    Ini("[FileContents]\nReplaceContentVariables=.txt\n");
    Template("a.bin", "abc");
    Template("a.txt", "abc");
    dir.Write("out/plain", "a file, not a folder");
    dir.Write("out/locked.bin", "locked");
    fs::permissions(dir / "out/locked.bin", fs::perms::owner_read);
    List();
    const std::u16string longName(300, u'n');
    struct Case {
        std::u16string target;
        int flags;
        int result;
        std::uint32_t code;
    };
#ifdef _WIN32
    const Case cases[] = {
        {Out("missing/x"), 0, FS_FILE_WRITEERROR, 3},  // ERROR_PATH_NOT_FOUND
        {Out("plain/x"), 0, FS_FILE_WRITEERROR, 3},
        {Out("locked.bin"), FS_COPYFLAGS_OVERWRITE, FS_FILE_WRITEERROR, 5},  // ERROR_ACCESS_DENIED
        {Out("locked.bin"), 0, FS_FILE_EXISTS, 0},
    };
#else
    // A chain of symbolic links that never ends.
    fs::create_symlink("loop", dir / "out/loop");
    const Case cases[] = {
        {Out("missing/x"), 0, FS_FILE_WRITEERROR, 2},  // ENOENT
        {Out("plain/x"), 0, FS_FILE_WRITEERROR, 20},   // ENOTDIR
        {Out("") + longName, 0, FS_FILE_WRITEERROR, 36},  // ENAMETOOLONG
        // Refused even to root.
        {u"/proc/seedcraft-x", 0, FS_FILE_WRITEERROR, 2},
        {u"/sys/seedcraft-x", 0, FS_FILE_WRITEERROR, 13},  // EACCES
        {Out("locked.bin"), FS_COPYFLAGS_OVERWRITE, FS_FILE_WRITEERROR, 13},  // EACCES, even to root
        {Out("locked.bin"), 0, FS_FILE_EXISTS, 0},
        {Out("loop"), FS_COPYFLAGS_OVERWRITE, FS_FILE_WRITEERROR, 40},  // ELOOP
    };
#endif
    for (const Case& c : cases) {
        for (const std::u16string& remote : {test::VPath(u"/a.bin"), test::VPath(u"/a.txt")}) {
            SCOPED_TRACE(platform::WideToUtf8(c.target + u" from " + remote));
            platform::SetLastErrorCode(12345);
            EXPECT_EQ(Get(remote, c.target, c.flags), c.result);
            EXPECT_EQ(platform::GetLastErrorCode(), c.code);
        }
    }
#ifndef _WIN32
    fs::remove(dir / "out/loop");
#endif
    EXPECT_EQ(OutFolder(), (std::vector<std::string>{"locked.bin", "plain"}));
}

int SC_CALL Swallow(void*, const char*, int) { return FS_FILE_OK; }

// Settings that are there but cannot be read are no settings to make a file
// by: under the defaults a text would be copied with its variables as they
// are. Nothing is made, nobody is asked for leave, the reason is the last
// error, and the listing goes on under the defaults. Natively the file is a
// FIFO (never opened: nobody writes to it), under Windows a file another
// program holds without sharing.
TEST_F(CopyOut, SettingsThatCannotBeReadMakeNoFile) {
    Ini("[FileContents]\nReplaceContentVariables=.txt\n[FileNames]\nHideStartingDigits=0\n");
    Template("01 Note.txt", "year $YYYY");
    const fs::path ini = dir / "plugin" / "Seedcraft.ini";
#ifdef _WIN32
    const HANDLE held = CreateFileW(ini.wstring().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::uint32_t code = 32;  // ERROR_SHARING_VIOLATION
#else
    fs::remove(ini);
    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);
    const std::uint32_t code = ENXIO;
#endif
    const std::vector<FindDataW> rows = List();
    ASSERT_EQ(rows.size(), 1u);
    // HideStartingDigits as it defaults, not as the file says.
    EXPECT_EQ(std::u16string(WideName(rows[0])), u"Note.txt");
    const std::u16string entry = test::VPath(u"/Note.txt");
    for (const int flags : {0, FS_COPYFLAGS_OVERWRITE}) {
        platform::SetLastErrorCode(12345);
        EXPECT_EQ(Get(entry, "Note.txt", flags), FS_FILE_READERROR);
        EXPECT_EQ(platform::GetLastErrorCode(), code);
    }
    platform::SetLastErrorCode(12345);
    EXPECT_EQ(plugin->streamEntryW()(reinterpret_cast<const HostWideChar*>(entry.c_str()), &Swallow, nullptr, nullptr),
              FS_FILE_READERROR);
    EXPECT_EQ(platform::GetLastErrorCode(), code);
    EXPECT_TRUE(progress.percents.empty());
    EXPECT_TRUE(OutFolder().empty());
#ifdef _WIN32
    CloseHandle(held);
#else
    fs::remove(ini);
#endif
    Ini("[FileContents]\nReplaceContentVariables=.txt\n");
    EXPECT_EQ(Get(entry, "Note.txt"), FS_FILE_OK);
    EXPECT_EQ(ReadOut("Note.txt").find('$'), std::string::npos);
}

#ifndef _WIN32
// A write that fails part-way (the file-size limit here) leaves the write's
// own reason, on the byte copy and the content path alike.
TEST_F(CopyOut, WriteFailingPartWayLeavesItsReason) {
    Ini("[FileContents]\nReplaceContentVariables=.txt\n");
    Template("big.bin", std::string(600000, 'b'));
    Template("big.txt", std::string(600000, 't'));
    List();
    for (const char* name : {"big.bin", "big.txt"}) {
        const std::u16string remote = test::VPath(u"/") + test::ToU16(fs::path(name));
        const int code = test::RunWithFileSizeLimit(300000, [&] {
            platform::SetLastErrorCode(12345);
            return Get(remote, name) == FS_FILE_WRITEERROR ? static_cast<int>(platform::GetLastErrorCode()) : -1;
        });
        EXPECT_EQ(code, 27) << name;  // EFBIG
    }
    EXPECT_TRUE(OutFolder().empty());
}
#endif

std::optional<platform::FileTimes> TimesOf(const fs::path& path) { return platform::GetFileTimes(test::ToU16(path)); }

// The instant is fixed by the listing, not by each copy. Both files must carry exactly the time
// shown in the first row, as write time and as access time, whichever way they were copied.
TEST_F(CopyOut, CurrentTimeSettingGivesEveryCopyTheListingsInstant) {
    Ini("[Templates]\nSetTimestampsToCurrentTime=1\n[FileContents]\nReplaceContentVariables=.txt\n");
    Template("a.bin", "abc");
    Template("b.txt", "$YYYY");
    const std::vector<FindDataW> rows = List();
    ASSERT_EQ(rows.size(), 2u);
    const std::uint64_t instant = FileTimeToU64(rows[0].ftLastWriteTime);
    // Lets the clock move on, so a copy stamped with its own current time would differ from the
    // listed instant.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    ASSERT_EQ(Get(test::VPath(u"/a.bin"), "a.bin"), FS_FILE_OK);
    ASSERT_EQ(Get(test::VPath(u"/b.txt"), "b.txt"), FS_FILE_OK);
    for (const char* name : {"a.bin", "b.txt"}) {
        const auto times = TimesOf(dir / "out" / name);
        ASSERT_TRUE(times);
        EXPECT_EQ(times->lastWrite, instant) << name;
        EXPECT_EQ(times->lastAccess, instant) << name;
    }
}

TEST_F(CopyOut, OtherwiseTheTemplatesOwnTimes) {
    const fs::path a = Template("a.bin", "abc");
    // Moves the template 400 days back, so the time of the copy cannot pass for the template's
    // own. The expected value is read back from the file afterwards, in whatever precision the
    // file system kept.
    fs::last_write_time(a, fs::last_write_time(a) - std::chrono::hours(24 * 400));
    const auto own = TimesOf(a);
    ASSERT_TRUE(own);
    List();
    ASSERT_EQ(Get(test::VPath(u"/a.bin"), "a.bin"), FS_FILE_OK);
    const auto times = TimesOf(dir / "out/a.bin");
    ASSERT_TRUE(times);
    EXPECT_EQ(times->lastWrite, own->lastWrite);
}

// Replacement needs a displayed name with a listed extension and contents that are valid UTF-8.
// Anything else is copied byte for byte, and a leading byte order mark is kept.
TEST_F(CopyOut, ContentVariables) {
    test::ScopedEnv env;
    // Holds backslashes, a colon and a control character, which contents must receive unchanged.
    env.Set("SC_ODD", "C:\\dir\\a:b\x01");
    env.Set("SC_EXT", "txt");
    env.Set("SC_X", "bin");
    // The second entry is meant literally. "Keep.%SC_X%" would match it by its name on disk, but
    // it is displayed as "Keep.bin" and stays unreplaced; "Letter.%SC_EXT%" is displayed as
    // "Letter.txt" and is replaced. So the displayed extension decides, and variables in the
    // setting are not expanded.
    Ini("[FileContents]\nReplaceContentVariables=.txt, .%SC_X%\n");
    const std::string mark = "\xEF\xBB\xBF";
    struct Case {
        std::string onDisk, displayed, in, out;
    };
    // In "latin1.txt" the byte E9 is followed by a space, which is not valid UTF-8, so its
    // variable stays. The UTF-16 sample gives its length of 8 because it contains zero bytes that
    // would end a plain literal early.
    const Case cases[] = {
        {"mark.txt", "mark.txt", mark + "[%SC_ODD%]\r\n", mark + "[C:\\dir\\a:b\x01]\r\n"},
        {"nomark.txt", "nomark.txt", "\xC3\xA9t\xC3\xA9 $YYYY\r\n", "\xC3\xA9t\xC3\xA9 @YEAR\r\n"},
        {"onlymark.txt", "onlymark.txt", mark, mark},
        {"empty.txt", "empty.txt", "", ""},
        {"latin1.txt", "latin1.txt", "caf\xE9 %SC_EXT%", "caf\xE9 %SC_EXT%"},
        {"utf16.txt", "utf16.txt", std::string("\xFF\xFE%\0X\0%\0", 8), std::string("\xFF\xFE%\0X\0%\0", 8)},
        {"Letter.%SC_EXT%", "Letter.txt", "to %SC_EXT%", "to txt"},
        {"Keep.%SC_X%", "Keep.bin", "to %SC_EXT%", "to %SC_EXT%"},
    };
    for (const Case& c : cases) Template(c.onDisk, c.in);
    const std::vector<FindDataW> rows = List();
    ASSERT_EQ(rows.size(), std::size(cases));
    const std::string year = std::to_string(platform::LocalTimeNow().year);
    for (const Case& c : cases) {
        const std::u16string remote = test::VPath(u"/") + test::ToU16(fs::path(c.displayed));
        ASSERT_EQ(Get(remote, c.displayed), FS_FILE_OK) << c.displayed;
        std::string expected = c.out;
        // "@YEAR" is this test's own marker, 5 characters long, for the year that cannot be
        // written into the table.
        if (const std::size_t at = expected.find("@YEAR"); at != std::string::npos) expected.replace(at, 5, year);
        EXPECT_EQ(ReadOut(c.displayed), expected) << c.displayed;
    }
}

// A template in a folder gets that folder's displayed name. At the root there is no parent to
// name, so the variable stays as written.
TEST_F(CopyOut, ParentFolderNameInContents) {
    Ini("[FileContents]\nReplaceContentVariables=.txt\n");
    Template("Invoices/note.txt", "for $PARENT_FOLDER_NAME");
    Template("root.txt", "for $PARENT_FOLDER_NAME");
    List();
    List(test::VPath(u"/Invoices"));
    ASSERT_EQ(Get(test::VPath(u"/Invoices/note.txt"), "note.txt"), FS_FILE_OK);
    ASSERT_EQ(Get(test::VPath(u"/root.txt"), "root.txt"), FS_FILE_OK);
    EXPECT_EQ(ReadOut("note.txt"), "for Invoices");
    EXPECT_EQ(ReadOut("root.txt"), "for $PARENT_FOLDER_NAME");
}

// ---- Faults injected in the middle of a copy --------------------------------
// Each must end with its documented result, leave no temporary file, and keep
// the file that had the target's name unless the copy succeeded.

TEST_F(CopyOut, AbortAtEveryStage) {
    Ini("[FileContents]\nReplaceContentVariables=.txt\n");
    const std::string big(600000, 'n');
    // 599984 letters and the 16 characters of "new %SC_NOT_SET%" make 600000 bytes. An unset
    // variable is left as it stands, so the output has the same size and the same reports as the
    // plain file.
    const std::string text = std::string(599984, 't') + "new %SC_NOT_SET%";
    Template("big.bin", big);
    Template("text.txt", text);
    List();
    // Both paths report 0, each chunk, and 100 once more after the file is
    // in place, when an abort comes too late to matter.
    const Percents reports{0, 43, 87, 100, 100};
    // A previous file with a second name is written in place, with its old
    // contents kept aside; the second name lies outside the folder checked.
    enum class Previous { None, File, HardLinked };
    const fs::path otherName = dir / "elsewhere" / "other name";
    fs::create_directories(otherName.parent_path());
    // Runs 30 copies: two templates, an abort at each of the five reports, and three states of the
    // target.
    for (const auto& [remote, out, contents] : {std::tuple{test::VPath(u"/big.bin"), "big.bin", &big},
                                                std::tuple{test::VPath(u"/text.txt"), "text.txt", &text}}) {
        for (std::size_t abortCall = 0; abortCall < reports.size(); ++abortCall) {
            // Calls 0 to 3 abort the copy. Call 4 is the closing 100, where the answer no longer
            // changes the result.
            const int result = abortCall + 1 < reports.size() ? FS_FILE_USERABORT : FS_FILE_OK;
            for (const Previous previous : {Previous::None, Previous::File, Previous::HardLinked}) {
                // Starts each round with an empty folder and without the second name, because
                // creating the hard link fails if that name is taken.
                for (const std::string& name : OutFolder()) fs::remove(dir / "out" / name);
                fs::remove(otherName);
                if (previous != Previous::None) dir.Write(fs::path("out") / out, "previous");
                if (previous == Previous::HardLinked) fs::create_hard_link(dir / "out" / out, otherName);
                progress = ProgressLog{};
                // Aborts by call number, not through abortAt, because 100 is reported twice and
                // the percent alone cannot tell the two calls apart.
                progress.during = [abortCall](std::size_t call) { return call == abortCall; };
                const std::string what = std::string(out) + " abort at call " + std::to_string(abortCall) +
                                         (previous == Previous::File         ? " over a previous file"
                                          : previous == Previous::HardLinked ? " over a hard-linked previous file"
                                                                             : "");
                EXPECT_EQ(Get(remote, out, FS_COPYFLAGS_OVERWRITE), result) << what;
                EXPECT_EQ(progress.percents, Percents(reports.begin(), reports.begin() + abortCall + 1)) << what;
                const std::string expected = result != FS_FILE_OK ? "previous" : *contents;
                if (previous != Previous::None || result == FS_FILE_OK) {
                    // Compared inside EXPECT_TRUE so that a failure does not print two strings of
                    // 600000 characters.
                    EXPECT_TRUE(ReadOut(out) == expected) << what;
                }
                if (previous == Previous::HardLinked) {
                    // The second name must show the same bytes as the target, new or restored.
                    // Swapping in a new file under the target's name would leave the old contents
                    // here.
                    EXPECT_TRUE(test::ReadFileBytes(otherName) == expected) << what;
                }
                // With no previous file, an aborted copy must leave the folder empty. In the other
                // cases exactly the target remains.
                const bool kept = previous != Previous::None || result == FS_FILE_OK;
                EXPECT_EQ(OutFolder(), kept ? std::vector<std::string>{out} : std::vector<std::string>{}) << what;
            }
        }
    }
}

// The template disappears during the first report, after the path was resolved. The copy then
// fails before any chunk, and the previous target is untouched.
TEST_F(CopyOut, TemplateGoneWhenTheCopyStarts) {
    Ini("[FileContents]\nReplaceContentVariables=.txt\n");
    const fs::path plain = Template("a.bin", "abc");
    const fs::path text = Template("a.txt", "%X%");
    List();
    dir.Write("out/a.bin", "previous");
    dir.Write("out/a.txt", "previous");
    for (const fs::path& gone : {plain, text}) {
        progress = ProgressLog{};
        // Answers "go on" if the file was removed. A failed removal turns into an abort, so the
        // expected FS_FILE_NOTFOUND cannot appear by accident.
        progress.during = [&gone](std::size_t) { return !fs::remove(gone); };
        const std::string name = gone.filename().string();
        EXPECT_EQ(Get(test::VPath(u"/") + test::ToU16(gone.filename()), name, FS_COPYFLAGS_OVERWRITE), FS_FILE_NOTFOUND)
            << name;
        EXPECT_EQ(progress.percents, Percents{0}) << name;
        EXPECT_EQ(ReadOut(name), "previous") << name;
    }
    EXPECT_EQ(OutFolder(), (std::vector<std::string>{"a.bin", "a.txt"}));
}

// The open template is what gets copied: natively its name can be taken away
// while it is read, under Windows the open handle refuses that.
TEST_F(CopyOut, TemplateRemovedOrReplacedWhileCopying) {
    const std::string big(600000, 'n');
    const fs::path templatePath = Template("big.bin", big);
    List();
    // Both faults ignore their errors, because where the open template keeps its name they fail
    // and the copy must succeed all the same.
    const std::function<void()> faults[] = {
        [&] {
            std::error_code error;
            fs::remove(templatePath, error);
        },
        [&] {
            const fs::path other = dir.Write("plugin/Templates/other.bin", "replacement");
            std::error_code error;
            fs::rename(other, templatePath, error);
            // Cleans up the replacement if the rename was refused; after a successful rename there
            // is nothing left under this name.
            fs::remove(other, error);
        },
    };
    int which = 0;
    for (const std::function<void()>& fault : faults) {
        dir.Write("out/big.bin", "previous");
        progress = ProgressLog{};
        progress.during = [&fault](std::size_t call) {
            // Call 1 is the report of 43 percent: the template is open, one chunk is done and two
            // are still to be read.
            if (call == 1) fault();
            return false;
        };
        EXPECT_EQ(Get(test::VPath(u"/big.bin"), "big.bin", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK) << which;
        EXPECT_EQ(ReadOut("big.bin"), big) << which;
        EXPECT_EQ(OutFolder(), (std::vector<std::string>{"big.bin"})) << which;
        // Puts the original template back, since the fault may have removed or replaced it, so
        // that the next round starts alike.
        Template("big.bin", big);
        ++which;
    }
}

#ifndef _WIN32
TEST_F(CopyOut, TemplateCutShortWhileCopyingGivesWhatWasThere) {
    // Nothing stops another process writing the template natively; the copy
    // holds what the file held as it was read, as cp's would.
    const fs::path templatePath = Template("big.bin", std::string(600000, 'n'));
    List();
    progress.during = [&](std::size_t call) {
        // The first 262144 bytes have been read by this call. The next read meets the end of the
        // file, which counts as a normal end, so the copy succeeds with that one chunk.
        if (call == 1) fs::resize_file(templatePath, 0);
        return false;
    };
    EXPECT_EQ(Get(test::VPath(u"/big.bin"), "big.bin"), FS_FILE_OK);
    EXPECT_EQ(ReadOut("big.bin"), std::string(262144, 'n'));
    EXPECT_EQ(OutFolder(), (std::vector<std::string>{"big.bin"}));
}

// Natively the folder of the temporary file can go while it is written;
// under Windows the open file keeps its folder in place.
TEST_F(CopyOut, TargetFolderRemovedOrMovedWhileCopying) {
    Template("big.bin", std::string(600000, 'n'));
    List();
    const fs::path folder = dir / "out" / "sub";
    const fs::path moved = dir / "out" / "moved";
    struct Case {
        const char* name;
        std::function<void()> fault;
    };
    const Case cases[] = {
        {"removed", [&] { fs::remove_all(folder); }},
        {"removed and made again", [&] {
             // Here the target's path is valid again at the end, but the temporary file went with
             // the old folder, so the copy still has to fail.
             fs::remove_all(folder);
             fs::create_directories(folder);
         }},
        {"moved away", [&] { fs::rename(folder, moved); }},
    };
    for (const Case& c : cases) {
        // Writes the previous file into "sub" again, as every round ends by removing that folder.
        dir.Write("out/sub/big.bin", "previous");
        progress = ProgressLog{};
        progress.during = [&c](std::size_t call) {
            if (call == 1) c.fault();
            return false;
        };
        EXPECT_EQ(Get(test::VPath(u"/big.bin"), test::ToU16(folder / "big.bin"), FS_COPYFLAGS_OVERWRITE),
                  FS_FILE_WRITEERROR)
            << c.name;
        // The open temporary file still takes all the chunks after its folder is gone. The copy
        // fails when the file is to be put in place, so the closing 100 is missing.
        EXPECT_EQ(progress.percents, (Percents{0, 43, 87, 100})) << c.name;
        EXPECT_FALSE(fs::exists(folder / "big.bin")) << c.name;
        if (fs::exists(folder)) {
            // The folder made again must hold neither the target nor a stray temporary file.
            EXPECT_TRUE(fs::is_empty(folder)) << c.name;
        }
        if (fs::exists(moved)) {
            // The previous file went with its folder, untouched; so did the
            // temporary file, where no path of ours can reach it any more.
            EXPECT_EQ(test::ReadFileBytes(moved / "big.bin"), "previous");
            std::vector<std::string> names;
            for (const auto& entry : fs::directory_iterator(moved)) names.push_back(entry.path().filename().string());
            // The previous file and the temporary one.
            EXPECT_EQ(names.size(), 2u);
            fs::remove_all(moved);
        }
        fs::remove_all(folder);
    }
}

TEST_F(CopyOut, WriteFailurePartWayLosesNothing) {
    Ini("[FileContents]\nReplaceContentVariables=.txt\n");
    Template("big.bin", std::string(600000, 'b'));
    Template("big.txt", std::string(600000, 't'));
    List();
    dir.Write("out/big.bin", "old bin");
    dir.Write("out/big.txt", "old txt");
    // Written in place: the failure comes after the old contents made way.
    dir.Write("out/linked.bin", "old linked bin");
    dir.Write("out/linked.txt", "old linked txt");
    fs::create_directories(dir / "elsewhere");
    // The second names lie outside "out", so they do not show up in OutFolder, yet they reveal
    // whether the shared contents were restored.
    fs::create_hard_link(dir / "out/linked.bin", dir / "elsewhere/linked.bin");
    fs::create_hard_link(dir / "out/linked.txt", dir / "elsewhere/linked.txt");
    struct Case {
        const char* out;
        std::u16string remote;
    };
    const std::u16string bin = test::VPath(u"/big.bin");
    const std::u16string txt = test::VPath(u"/big.txt");
    // Covers an old file, no old file ("fresh.bin") and a hard-linked one. In each case the write
    // stops at 300000 of 600000 bytes.
    for (const Case& c : {Case{"big.bin", bin}, Case{"big.txt", txt}, Case{"fresh.bin", bin}, Case{"linked.bin", bin},
                          Case{"linked.txt", txt}}) {
        EXPECT_EQ(test::RunWithFileSizeLimit(300000, [&] { return Get(c.remote, c.out, FS_COPYFLAGS_OVERWRITE); }),
                  FS_FILE_WRITEERROR)
            << c.out;
    }
    EXPECT_EQ(ReadOut("big.bin"), "old bin");
    EXPECT_EQ(ReadOut("big.txt"), "old txt");
    for (const char* name : {"linked.bin", "linked.txt"}) {
        // Skips the 7 characters of "linked.", leaving "bin" or "txt", which gives back the text
        // written above, such as "old linked bin".
        const std::string old = std::string("old linked ") + (name + 7);
        EXPECT_EQ(ReadOut(name), old);
        EXPECT_EQ(test::ReadFileBytes(dir / "elsewhere" / name), old);
    }
    // "fresh.bin" is absent because a failed copy leaves no partial file, and neither temporary
    // files nor saved old contents remain.
    EXPECT_EQ(OutFolder(), (std::vector<std::string>{"big.bin", "big.txt", "linked.bin", "linked.txt"}));
}
#endif

}  // namespace
