// The byte copy through a temporary file: progress, results, and what is
// left on disk after every way out.
#include <gtest/gtest.h>

#include <fstream>

#include "creation/copy_loop.h"
#include "creation_fixture.h"
#include "support/child_process.h"

namespace seedcraft::creation_test {
namespace {

using Percents = std::vector<int>;

// Runs whole copies through Create inside a fresh test folder and checks three things after each:
// the outcome, the percents the progress callback received, and the names left in the folder. The
// recorder's answer can stop a copy, and its callback also serves to change files while a copy is
// under way. Percents pile up across copies in one test, so a test that copies again clears them
// before comparing.
class ByteCopy : public CopyTest {
protected:
    // The template comes as a full path, so it may lie outside the test folder, while the target
    // is taken relative to that folder.
    CopyOutcome Copy(const std::u16string& templatePath, const std::filesystem::path& target, bool overwrite,
                     const FileTimes& times = OldTimes()) {
        CopyJob job;
        job.templatePath = templatePath;
        job.targetPath = Path(target);
        job.overwrite = overwrite;
        job.times = times;
        return Create(job);
    }
};

TEST(PercentDone, StaysWithinTheHostsRange) {
    struct Case {
        std::uint64_t copied, size;
        int expected;
    };
    // Division rounds down, so 262144 of 600000 (43.69) gives 43 and one byte short of 2^40 + 1
    // stays at 99. A size of zero gives 100 instead of dividing by it, and more bytes than the
    // size are held at 100.
    for (const Case& c : {Case{262144, 600000, 43}, Case{524288, 600000, 87}, Case{600000, 600000, 100},
                          Case{900000, 600000, 100}, Case{0, 10, 0}, Case{262144, 0, 100},
                          Case{1ull << 40, (1ull << 40) + 1, 99}}) {
        EXPECT_EQ(PercentDone(c.copied, c.size), c.expected) << c.copied << " of " << c.size;
    }
}

TEST_F(ByteCopy, ReportsEveryChunkAndOnceMoreAtTheEnd) {
    struct Case {
        std::size_t size;
        Percents expected;
    };
    // An empty template has no chunk and gets only the closing report. Exactly 262144 bytes is one
    // chunk, with no extra report for an empty read after it.
    for (const Case& c : {Case{0, {100}}, Case{1, {100, 100}}, Case{262144, {100, 100}},
                          Case{600000, {43, 87, 100, 100}}}) {
        progress.percents.clear();
        std::string bytes(c.size, '\0');
        // i * 7 alone repeats every 256 bytes, so all full chunks would look alike. Adding i / 251
        // makes byte 262144 a 20 where byte 0 is 0, and a repeated or swapped chunk shows.
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
        const std::u16string source = Write("template.bin", bytes);
        EXPECT_EQ(Copy(source, "out.bin", true), CopyOutcome::Done) << c.size;
        EXPECT_EQ(progress.percents, c.expected) << c.size;
        EXPECT_EQ(Read("out.bin"), bytes) << c.size;
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.bin", "template.bin"}));
}

TEST_F(ByteCopy, GivesTheNewFileTheChosenTimes) {
    const std::u16string source = Write("t.bin", "abc");
    ASSERT_EQ(Copy(source, "out.bin", false, OldTimes()), CopyOutcome::Done);
    const std::optional<FileTimes> times = platform::GetFileTimes(Path("out.bin"));
    ASSERT_TRUE(times);
    // The two old times lie an hour apart, so swapping them would fail here.
    EXPECT_EQ(times->lastWrite, OldTimes().lastWrite);
    EXPECT_EQ(times->lastAccess, OldTimes().lastAccess);
    // Creation times are not kept by the Linux file systems, under Wine either.
}

TEST_F(ByteCopy, AbortAfterAChunkLeavesTheOldTargetAndNoTemporaryFile) {
    const std::u16string source = Write("t.bin", std::string(600000, 'n'));
    dir.Write("out.bin", "old contents");
    progress.abortWhen = [](int percent) { return percent == 87; };
    EXPECT_EQ(Copy(source, "out.bin", true), CopyOutcome::Aborted);
    EXPECT_EQ(progress.percents, (Percents{43, 87}));
    EXPECT_EQ(Read("out.bin"), "old contents");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.bin", "t.bin"}));
}

TEST_F(ByteCopy, TemplateThatCannotBeOpened) {
    dir.MakeDir("folder.bin");
    struct Case {
        std::u16string templatePath;
        CopyOutcome expected;
    };
    // A missing file and a missing folder give the same outcome, but a folder in the template's
    // place counts as a failed read.
    for (const Case& c : {Case{Path("missing.bin"), CopyOutcome::TemplateNotFound},
                          Case{Path("nofolder/missing.bin"), CopyOutcome::TemplateNotFound},
                          Case{Path("folder.bin"), CopyOutcome::ReadFailed}}) {
        EXPECT_EQ(Copy(c.templatePath, "out.bin", true), c.expected);
        EXPECT_TRUE(progress.percents.empty());
        EXPECT_EQ(Listing(), (std::vector<std::string>{"folder.bin"}));
    }
}

TEST_F(ByteCopy, TargetFolderThatDoesNotExistIsAWriteError) {
    const std::u16string source = Write("t.bin", "abc");
    EXPECT_EQ(Copy(source, "nofolder/out.bin", true), CopyOutcome::WriteFailed);
    EXPECT_TRUE(progress.percents.empty());
    EXPECT_EQ(Listing(), (std::vector<std::string>{"t.bin"}));
}

TEST_F(ByteCopy, FileThatAppearsMeanwhileIsKeptWithoutOverwrite) {
    const std::u16string source = Write("t.bin", std::string(600000, 'n'));
    // The target appears after the first chunk, so a check made only at the start would miss it.
    progress.abortWhen = [this](int percent) {
        if (percent == 43) dir.Write("out.bin", "theirs");
        return false;
    };
    EXPECT_EQ(Copy(source, "out.bin", false), CopyOutcome::TargetExists);
    // Three chunks are reported but not the closing 100, which belongs to a copy that succeeded.
    EXPECT_EQ(progress.percents, (Percents{43, 87, 100}));
    EXPECT_EQ(Read("out.bin"), "theirs");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.bin", "t.bin"}));

    progress.percents.clear();
    // The callback is still set and writes "theirs" again at 43, so this copy too meets a file
    // that appeared midway.
    EXPECT_EQ(Copy(source, "out.bin", true), CopyOutcome::Done);
    EXPECT_EQ(Read("out.bin"), std::string(600000, 'n'));
}

TEST_F(ByteCopy, FolderAtTheTargetIsNeverReplaced) {
    const std::u16string source = Write("t.bin", "abc");
    dir.Write("out.bin/inside.txt", "keep");
    EXPECT_EQ(Copy(source, "out.bin", false), CopyOutcome::TargetExists);
    // Overwrite covers files only: with it the folder turns from TargetExists into WriteFailed.
    EXPECT_EQ(Copy(source, "out.bin", true), CopyOutcome::WriteFailed);
    EXPECT_EQ(Read("out.bin/inside.txt"), "keep");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.bin", "t.bin"}));
}

#ifndef _WIN32
TEST_F(ByteCopy, TargetNameAtTheLengthLimitStillGetsATemporaryFile) {
    // No room for a suffix after a name of 250 characters.
    const std::string name = std::string(246, 'x') + ".bin";
    const std::u16string source = Write("t.bin", "abc");
    EXPECT_EQ(Copy(source, name, false), CopyOutcome::Done);
    EXPECT_EQ(Read(name), "abc");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"t.bin", name}));
}

TEST_F(ByteCopy, GrowingTemplateNeverTakesProgressPast100) {
    const std::filesystem::path templatePath = dir.Write("t.bin", std::string(600000, 'a'));
    progress.abortWhen = [&](int percent) {
        // The percent is recorded before this runs, so a count of 1 means the first report and the
        // template grows just once.
        if (progress.percents.size() == 1) {
            std::ofstream(templatePath, std::ios::binary | std::ios::app) << std::string(1000000, 'b');
        }
        return percent < 0 || percent > 100;
    };
    EXPECT_EQ(Copy(test::ToU16(templatePath), "out.bin", false), CopyOutcome::Done);
    // Percents stay relative to the first 600000 bytes, yet all 1600000 are copied: seven chunks
    // and the closing report make eight entries.
    EXPECT_EQ(progress.percents, (Percents{43, 87, 100, 100, 100, 100, 100, 100}));
    EXPECT_EQ(Read("out.bin").size(), 1600000u);
}

TEST_F(ByteCopy, ReadThatFailsLeavesNothing) {
    // Opens as a regular file, then every read at offset 0 fails.
    EXPECT_EQ(Copy(u"/proc/self/mem", "out.bin", true), CopyOutcome::ReadFailed);
    EXPECT_TRUE(progress.percents.empty());
    EXPECT_TRUE(Listing().empty());
}

TEST_F(ByteCopy, WriteThatFailsPartWayKeepsTheOldFileAndLeavesNoPartialOne) {
    const std::u16string source = Write("t.bin", std::string(600000, 'n'));
    dir.Write("old.bin", "old contents");
    for (const char* target : {"old.bin", "new.bin"}) {
        // The first chunk of 262144 bytes fits under the limit and the second, ending at 524288,
        // does not. The outcome is passed back as an int.
        EXPECT_EQ(test::RunWithFileSizeLimit(300000, [&] { return static_cast<int>(Copy(source, target, true)); }),
                  static_cast<int>(CopyOutcome::WriteFailed))
            << target;
    }
    EXPECT_EQ(Read("old.bin"), "old contents");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"old.bin", "t.bin"}));
}
#endif

}  // namespace
}  // namespace seedcraft::creation_test
