// How the new file takes the target's place: the permission bits of new files,
// hard-linked targets written in place, and what is done with leftovers of
// copies that never finished.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>

#include "creation/staged_target.h"
#include "creation_fixture.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace seedcraft::creation_test {
namespace {

namespace fs = std::filesystem;

class Staging : public CopyTest {
protected:
    CopyOutcome CopyBytes(const std::u16string& source, const fs::path& target, bool overwrite) {
        CopyJob job;
        job.templatePath = source;
        job.targetPath = Path(target);
        job.overwrite = overwrite;
        job.times = OldTimes();
        return Create(job);
    }
};

#ifndef _WIN32
TEST_F(Staging, NewFileTakesTheTemplatesPermissionBitsLessTheUmask) {
    struct Case {
        mode_t templateMode, umask, expected;
    };
    // The owner may always write the new file: it is there to be edited.
    for (const Case& c : {Case{0755, 022, 0755}, Case{0644, 022, 0644}, Case{0700, 022, 0700}, Case{0600, 022, 0600},
                          Case{0444, 022, 0644}, Case{0555, 022, 0755}, Case{0777, 002, 0775}, Case{0755, 077, 0700}}) {
        const std::u16string source = Write("t.sh", "#!/bin/sh\n");
        chmod(test::FromU16(source).c_str(), c.templateMode);
        const mode_t previous = umask(c.umask);
        EXPECT_EQ(CopyBytes(source, "new.sh", false), CopyOutcome::Done);
        umask(previous);
        struct stat st{};
        ASSERT_EQ(stat((dir / "new.sh").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.expected) << std::oct << c.templateMode << " under umask " << c.umask;
        fs::remove(dir / "new.sh");
        fs::remove(dir / "t.sh");
    }
}
#endif

// A hard-linked target is written in place; what it held must come back on
// every failure, under both names, and nothing may stay beside it.
TEST_F(Staging, HardLinkedTargetGetsItsOldContentsBack) {
    const std::string old(300000, 'o');
    struct Case {
        const char* name;
        // Nothing when the target is abandoned without a commit.
        std::function<std::optional<CopyOutcome>(StagedTarget&)> finish;
        std::optional<CopyOutcome> expected;
        bool replaced;
    };
    const Case cases[] = {
        {"committed", [](StagedTarget& t) { return t.Commit(true); }, CopyOutcome::Done, true},
        {"without overwrite", [](StagedTarget& t) { return t.Commit(false); }, CopyOutcome::TargetExists, false},
        {"abandoned", [](StagedTarget&) { return std::nullopt; }, std::nullopt, false},
    };
    for (const Case& c : cases) {
        dir.Write("one.txt", old);
        fs::create_hard_link(dir / "one.txt", dir / "two.txt");
        const FileTimes before = platform::GetFileTimes(Path("one.txt")).value();
        std::optional<CopyOutcome> result;
        {
            StagedTarget target(Path("one.txt"));
            ASSERT_TRUE(target.IsOpen()) << c.name;
            ASSERT_TRUE(target.file().Write("new", 3)) << c.name;
            target.file().SetTimes(OldTimes());
            result = c.finish(target);
        }
        EXPECT_EQ(result, c.expected) << c.name;
        for (const char* name : {"one.txt", "two.txt"}) {
            EXPECT_EQ(Read(name), c.replaced ? "new" : old) << c.name << ", " << name;
        }
        const FileTimes after = platform::GetFileTimes(Path("two.txt")).value();
        EXPECT_EQ(after.lastWrite, c.replaced ? OldTimes().lastWrite : before.lastWrite) << c.name;
        EXPECT_EQ(Listing(), (std::vector<std::string>{"one.txt", "two.txt"})) << c.name;
        fs::remove(dir / "one.txt");
        fs::remove(dir / "two.txt");
    }
}

#ifndef _WIN32
// A new file moved over another user's would take this user as owner, and a
// folder this user may not write to has no room for one: such a target is
// written in place, its old contents kept aside (where the folder refuses
// them, in the system's temporary folder) until the write has succeeded.
TEST_F(Staging, TargetThatCannotBeReplacedIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const std::string old = "old contents";
    struct Case {
        const char* name;
        mode_t folderMode;
        bool commit;
    };
    const Case cases[] = {
        {"another user's file, committed", 0777, true},
        {"another user's file, abandoned", 0777, false},
        {"folder this user may not write to, committed", 0755, true},
        {"folder this user may not write to, abandoned", 0755, false},
    };
    chmod(dir.path().c_str(), 0755);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir.Write("shared/f.txt", old);
        chmod(file.c_str(), 0666);
        chmod(file.parent_path().c_str(), c.folderMode);
        const pid_t child = fork();
        if (child == 0) {
            if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(100);
            CopyOutcome result = CopyOutcome::Done;
            {
                StagedTarget target(test::ToU16(file));
                if (!target.IsOpen() || !target.file().Write("new", 3)) _exit(101);
                if (c.commit) result = target.Commit(true);
            }
            _exit(static_cast<int>(result));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(CopyOutcome::Done));
        EXPECT_EQ(Read("shared/f.txt"), c.commit ? "new" : old);
        struct stat st{};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u);
        EXPECT_EQ(st.st_mode & 07777, 0666u);
        EXPECT_EQ(Listing("shared"), std::vector<std::string>{"f.txt"});
        fs::remove_all(dir / "shared");
    }
}
#endif

// A day and two hours ago. Under Windows the C++ library cannot date a
// folder; an undated one shows the same.
void MakeOld(const fs::path& path) {
    std::error_code error;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(26), error);
}

// Only what is certainly a leftover of ours goes, once a later copy into
// the same folder succeeds.
TEST_F(Staging, LaterCopyRemovesOnlyOurOwnDayOldLeftovers) {
    const std::u16string source = Write("src/t.bin", "new");
    struct Case {
        const char* name;
        bool removed;
        std::function<void(const fs::path&)> make;
    };
    const auto oldFile = [this](const fs::path& path) {
        dir.Write(path.lexically_relative(dir.path()), "partial");
        MakeOld(path);
    };
    const Case cases[] = {
        {"Report.docx.seedcraft-0123456789ab.tmp", true, oldFile},
        {"~seedcraft-0123456789ab.tmp", true, oldFile},
        {"Report.docx.seedcraft-abcdef012345.tmp", false,
         [this](const fs::path& path) { dir.Write(path.lexically_relative(dir.path()), "being written"); }},
        // Old contents kept aside may be all that is left of a file.
        {"Report.docx.seedcraft-0123456789ab.bak", false, oldFile},
        {"Upper.seedcraft-0123456789AB.tmp", false, oldFile},
        {"Report.docx.seedcraft-0123456789a.tmp", false, oldFile},
        {"Report.docx.seedcraft-0123456789abc.tmp", false, oldFile},
        {".seedcraft-0123456789ab.tmp", false, oldFile},
        {"Report.docx.seedcraft-0123456789ab.tmp.txt", false, oldFile},
        {"Report.docx-seedcraft-0123456789ab.tmp", false, oldFile},
        {"linked.seedcraft-0123456789ab.tmp", false,
         [&](const fs::path& path) {
             oldFile(path);
             fs::create_hard_link(path, dir / "src" / "kept by another name");
         }},
        {"folder.seedcraft-0123456789ab.tmp", false,
         [](const fs::path& path) {
             fs::create_directories(path);
             MakeOld(path);
         }},
#ifndef _WIN32
        {"theirs.seedcraft-0123456789ab.tmp", geteuid() != 0,
         [&](const fs::path& path) {
             oldFile(path);
             // Another user's leftover, where this user may remove it: only root can make one.
             if (geteuid() == 0) {
                 ASSERT_EQ(chown(path.c_str(), 4321, 4321), 0);
             }
         }},
#endif
    };
    dir.MakeDir("out");
    for (const Case& c : cases) c.make(dir / "out" / c.name);
    EXPECT_EQ(CopyBytes(source, "out/new.bin", false), CopyOutcome::Done);
    std::vector<std::string> expected{"new.bin"};
    for (const Case& c : cases) {
        if (!c.removed) expected.push_back(c.name);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Listing("out"), expected);
}

// A folder is read at most once in a while: a leftover that turns up just
// after a copy waits for a later one, while another folder is still read.
TEST_F(Staging, AFolderJustLookedAtIsNotReadAgainAtOnce) {
    const std::u16string source = Write("src/t.bin", "new");
    dir.MakeDir("out");
    dir.MakeDir("other");
    ASSERT_EQ(CopyBytes(source, "out/first.bin", false), CopyOutcome::Done);
    const std::string leftover = "a.seedcraft-0123456789ab.tmp";
    for (const char* folder : {"out", "other"}) MakeOld(dir.Write(fs::path(folder) / leftover, "partial"));
    EXPECT_EQ(CopyBytes(source, "out/second.bin", false), CopyOutcome::Done);
    EXPECT_EQ(CopyBytes(source, "other/first.bin", false), CopyOutcome::Done);
    EXPECT_EQ(Listing("out"), (std::vector<std::string>{leftover, "first.bin", "second.bin"}));
    EXPECT_EQ(Listing("other"), std::vector<std::string>{"first.bin"});
}

TEST_F(Staging, FailedCopyLeavesLeftoversAlone) {
    const std::u16string source = Write("src/t.bin", "new");
    const fs::path leftover = dir.Write("out/a.seedcraft-0123456789ab.tmp", "partial");
    MakeOld(leftover);
    dir.Write("out/a", "mine");
    EXPECT_EQ(CopyBytes(source, "out/a", false), CopyOutcome::TargetExists);
    EXPECT_EQ(Listing("out"), (std::vector<std::string>{"a", "a.seedcraft-0123456789ab.tmp"}));
}

}  // namespace
}  // namespace seedcraft::creation_test
