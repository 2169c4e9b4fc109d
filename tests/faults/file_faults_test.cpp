// Every file call of a copy-out made to fail, one at a time. A test-only
// build of the plug-in counts the calls its file services make of the system
// (open, read, write, flush, rename, remove, truncate, reserve, lock, close,
// folder reads) and fails the chosen one with EIO, ENOSPC or EACCES (their
// Windows counterparts under Windows), or has a write take only half of what
// it was given. Each copy is made again with its 1st, 2nd, 3rd ... call
// failing until a run makes fewer calls than that. Every run must hold:
//   - no success when a call that matters failed: only calls whose failure
//     loses nothing may (the kernel's copy, which an ordinary read and write
//     take over; a folder read of the leftover sweep; the close of a file
//     whose writes are on the disk; the last folder flush, after the file is
//     in its place; a short write, which is completed);
//   - the target is as it was (absent, or the old contents under every name)
//     or whole and new;
//   - nothing staged is left beside it;
//   - a failure leaves the failed call's own code as the last error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "faults/fault_plugin.h"
#include "support/sandbox.h"
#include "support/virtual_path.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;

// As the countdown numbers the kinds of call (src/platform/common/file_fault_points.h).
enum Call : int { Open, Read, Write, KernelCopy, Flush, FlushFolder, Rename, Remove, Truncate, Reserve, Lock, Close, Enumerate };
constexpr unsigned kEveryCall = (1u << (Enumerate + 1)) - 1;
const char* const kCallNames[] = {"open",   "read",   "write",    "kernel copy", "flush", "folder flush", "rename",
                                  "remove", "truncate", "reserve", "lock",        "close", "folder read"};

struct FileFaultReport {
    int fired;  // Call + 1; 0: not reached
    int closeAfterWrite;
    int retried;
    long ordinal;
    long total;
    long calls;
};
using ArmFileFault = int(SC_CALL*)(unsigned kinds, long nth, int effect, unsigned code, FileFaultReport* report);
constexpr int kFail = 1;
constexpr int kShortWrite = 2;

struct Fault {
    const char* name;
    int effect;
    std::uint32_t code;
};
#ifdef _WIN32
const Fault kFaults[] = {{"I/O error", kFail, 1117},  // ERROR_IO_DEVICE
                         {"disk full", kFail, 112},   // ERROR_DISK_FULL
                         {"access denied", kFail, 5},
                         {"short write", kShortWrite, 0}};
#else
const Fault kFaults[] = {{"EIO", kFail, EIO}, {"ENOSPC", kFail, ENOSPC}, {"EACCES", kFail, EACCES},
                         {"short write", kShortWrite, 0}};
#endif
// Far above the calls any one copy makes; only a runaway loop reaches it.
constexpr long kMostCalls = 400;

int SC_CALL KeepCopying(int, HostWideChar*, HostWideChar*, int) { return 0; }

using test::Before;
using test::Files;
const auto Describe = test::DescribeFiles;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The file a new one replaced, kept under the backup name of the swap.
bool IsKeptOldFile(const std::pair<std::string, std::string>& file) {
    return file.first.rfind("made.seedcraft-", 0) == 0 && EndsWith(file.first, ".bak") &&
           file.second == test::kFaultsOldText;
}

// Whether a failure of this call may still end in a file made in full: one
// made again at once (another temporary name, a rename by name instead of
// by handle), or one whose failure loses nothing.
bool MayFailUnnoticed(const FileFaultReport& report) {
    if (report.retried != 0) return true;
    switch (report.fired - 1) {
        case KernelCopy:
        case Enumerate:
        // Only of what is no longer needed: the file is in place (a removal
        // that matters, a journal's, undoes the copy when it fails).
        case Remove: return true;
        case Close: return report.closeAfterWrite == 0;
        case FlushFolder: return report.ordinal == report.total;
        default: return false;
    }
}

class FileFaults : public ::testing::Test {
protected:
    static constexpr const char* kOldText = test::kFaultsOldText;
    static constexpr char kLetterTemplate[] = "Dear $PARENT_FOLDER_NAME,\n";
    static constexpr char kLetterMade[] = "Dear Projects,\n";

    void SetUp() override {
        ASSERT_TRUE(box.plugin().ok()) << test::FaultPluginPath();
        arm = box.plugin().Get<ArmFileFault>("SeedcraftArmFileFault");
        ASSERT_NE(arm, nullptr) << "not the test build of the plug-in";
        box.WriteConfig("[FileContents]\nReplaceContentVariables=.txt\n");
        box.AddTemplate("Projects/Letter.txt", kLetterTemplate);
        bytes = test::TwoChunksOfLetters();
        box.AddTemplate("Projects/Picture.bin", bytes);
        out = box.dir().MakeDir("out");
        box.plugin().initW()(7, &KeepCopying, nullptr, nullptr);
        // Every entry known, as after the host's first look at the folders.
        EXPECT_EQ(test::ListNames(box.plugin(), test::VPath(u"/Projects")).size(), 2u);
    }

    void TearDown() override {
        if (arm != nullptr) arm(0, 0, kFail, 0, nullptr);
    }

    Files OutFolder() const { return test::FolderFiles(out); }
    void ResetOut(Before before) const { test::ResetTargetFolder(out, before); }

    test::Sandbox box{test::FaultPluginPath()};
    ArmFileFault arm = nullptr;
    std::string bytes;
    fs::path out;
};

TEST_F(FileFaults, EveryCallOfACopyFailsWithoutLosingAnything) {
    struct Case {
        const char* name;
        const char16_t* entry;
        bool expanded;
        Before before;
    };
    const Case cases[] = {
        {"byte copy to a new name", u"/Projects/Picture.bin", false, Before::Nothing},
        {"byte copy over a file", u"/Projects/Picture.bin", false, Before::File},
        {"byte copy over a hard-linked file (in place)", u"/Projects/Picture.bin", false, Before::HardLinkedFile},
        {"content path to a new name", u"/Projects/Letter.txt", true, Before::Nothing},
        {"content path over a file", u"/Projects/Letter.txt", true, Before::File},
        {"content path over a hard-linked file (in place)", u"/Projects/Letter.txt", true, Before::HardLinkedFile},
    };
    const std::u16string target = box.Native(out / "made");
    long runs = 0;
    for (const Case& c : cases) {
        const std::u16string entry = test::VPath(c.entry);
        const std::string made = c.expanded ? kLetterMade : bytes;
        // What the folder may hold: as it was, or the new file in full.
        Files old, whole;
        if (c.before != Before::Nothing) old = {{"made", kOldText}};
        whole = {{"made", made}};
        if (c.before == Before::HardLinkedFile) {
            old.emplace_back("other", kOldText);
            whole.emplace_back("other", made);
        }
        const int flags = c.before == Before::Nothing ? 0 : FS_COPYFLAGS_OVERWRITE;
        for (const Fault& fault : kFaults) {
            long failed = 0;
            for (long nth = 1;; ++nth) {
                ASSERT_LE(nth, kMostCalls) << c.name << ": a runaway copy";
                ResetOut(c.before);
                arm(fault.effect == kShortWrite ? 1u << Write : kEveryCall, nth, fault.effect, fault.code, nullptr);
                const int result = box.plugin().getFileW()(test::W(entry), test::W(target), flags, nullptr);
                const std::uint32_t lastError = test::LastError();
                FileFaultReport report{};
                arm(0, 0, kFail, 0, &report);
                const Files seen = OutFolder();
                if (report.fired == 0) {
                    // The copy made fewer calls than that: done, and it must have succeeded.
                    EXPECT_EQ(result, FS_FILE_OK) << c.name;
                    EXPECT_TRUE(seen == whole) << c.name << ": " << Describe(seen);
                    break;
                }
                ++runs;
                ++failed;
                const int kind = report.fired - 1;
                SCOPED_TRACE(std::string(c.name) + ", " + fault.name + " at call " + std::to_string(nth) + " (" +
                             kCallNames[kind] + " " + std::to_string(report.ordinal) + " of " +
                             std::to_string(report.total) + ")");
                if (result == FS_FILE_OK) {
                    EXPECT_TRUE(fault.effect == kShortWrite || MayFailUnnoticed(report))
                        << "a failed call that matters ended in success";
                    // Under Windows the replaced file waits as a backup during the
                    // swap; when it cannot be removed after, it stays, whole.
                    Files placed = seen;
                    if (kind == Remove) std::erase_if(placed, [](const auto& file) { return IsKeptOldFile(file); });
                    EXPECT_TRUE(placed == whole) << Describe(seen);
                    continue;
                }
                EXPECT_NE(fault.effect, kShortWrite) << "a short write is to be completed, not failed";
                EXPECT_TRUE(result == FS_FILE_READERROR || result == FS_FILE_WRITEERROR || result == FS_FILE_NOTFOUND)
                    << "result " << result;
                EXPECT_EQ(lastError, fault.code) << "the failed call's own reason";
                // A staged file whose removal was what failed cannot but stay; a
                // later copy into the folder removes it once it is a day old.
                Files kept = seen;
                if (kind == Remove) std::erase_if(kept, [](const auto& file) { return EndsWith(file.first, ".tmp"); });
                EXPECT_TRUE(kept == old) << Describe(seen);
            }
            std::printf("[ faults   ] %s, %s: %ld runs, each with one call failing\n", c.name, fault.name, failed);
        }
    }
    std::printf("[ faults   ] %ld runs with a failing file call\n", runs);
}

}  // namespace
