// What a copy does with the journal an interrupted write in place left:
// puts it back into its file under every name when its writer is gone,
// leaves it to a writer still at work, keeps it when its file is gone, and
// leaves alone what only looks like one.
#include <gtest/gtest.h>

#include <filesystem>

#include "creation/leftover_names.h"
#include "creation/rollback_journal.h"
#include "creation/staged_target.h"
#include "creation_fixture.h"

namespace seedcraft::creation_test {
namespace {

namespace fs = std::filesystem;

class Journals : public CopyTest {
protected:
    // "one.txt" and "two.txt", one file cut short by a write that died, and
    // its journal holding what it held before, with the times it had.
    void Interrupted() {
        dir.Write("out/one.txt", "the new contents, cut sh");
        fs::create_hard_link(dir / "out/one.txt", dir / "out/two.txt");
        platform::File journal = platform::File::CreateNew(Path(kJournal));
        ASSERT_TRUE(journal.Write(kOld.data(), kOld.size()));
        ASSERT_TRUE(journal.SetTimes(OldTimes()));
    }

    static constexpr const char* kJournal = "out/one.txt.seedcraft-journal.bak";
    const std::string kOld = "what the user had";
};

TEST_F(Journals, AJournalWhoseWriterIsGoneGoesBackUnderEveryName) {
    Interrupted();
    EXPECT_EQ(RestoreUnfinishedWrite(Path("out/one.txt")), platform::FileError::None);
    EXPECT_EQ(Read("out/one.txt"), kOld);
    EXPECT_EQ(Read("out/two.txt"), kOld);
    EXPECT_EQ(platform::GetFileTimes(Path("out/two.txt"))->lastWrite, OldTimes().lastWrite);
    EXPECT_EQ(Listing("out"), (std::vector<std::string>{"one.txt", "two.txt"}));
    // Nothing left to do the next time.
    EXPECT_EQ(RestoreUnfinishedWrite(Path("out/one.txt")), platform::FileError::None);
}

// A copy of another file into the folder puts it back after its own (the
// folder's first look in a while); each copy of the file itself does before
// it writes its own.
TEST_F(Journals, TheNextCopyIntoTheFolderPutsItBack) {
    const std::u16string source = Write("src/t.bin", "new");
    for (const char* target : {"out/other.bin", "out/one.txt"}) {
        SCOPED_TRACE(target);
        Interrupted();
        CopyJob job;
        job.templatePath = source;
        job.targetPath = Path(target);
        job.overwrite = true;
        job.times = OldTimes();
        EXPECT_EQ(Create(job), CopyOutcome::Done);
        const std::string one = std::string(target) == "out/one.txt" ? "new" : kOld;
        EXPECT_EQ(Read("out/one.txt"), one);
        EXPECT_EQ(Read("out/two.txt"), one);
        EXPECT_FALSE(Exists(kJournal));
        fs::remove_all(dir / "out");
    }
}

// A copy still at work holds its journal: nothing may put it back under it.
TEST_F(Journals, AJournalHeldByItsWriterIsLeftAlone) {
    dir.Write("out/one.txt", "being written");
    platform::File writer = platform::File::CreateNew(Path(kJournal));
    ASSERT_TRUE(writer.HoldAsWriter());
    ASSERT_TRUE(writer.Write(kOld.data(), kOld.size()));
    // In use, as the system says of a busy file.
    EXPECT_EQ(RestoreUnfinishedWrite(Path("out/one.txt")).systemCode, platform::kWindows ? 32u : 16u);
    // A second copy of the same file refuses; the file is the writer's.
    {
        StagedTarget second(Path("out/one.txt"));
        EXPECT_FALSE(second.IsOpen());
        EXPECT_NE(second.failure(), platform::FileError::None);
    }
    EXPECT_EQ(Read("out/one.txt"), "being written");
    EXPECT_TRUE(Exists(kJournal));
    writer.Close();
    EXPECT_EQ(RestoreUnfinishedWrite(Path("out/one.txt")), platform::FileError::None);
    EXPECT_EQ(Read("out/one.txt"), kOld);
}

// Its file gone, a journal is all that is left of it: kept under a name no
// copy acts on, beside where the file was, and a new file takes the name.
TEST_F(Journals, AJournalWhoseFileIsGoneIsKept) {
    Interrupted();
    fs::remove(dir / "out/one.txt");
    fs::remove(dir / "out/two.txt");
    EXPECT_EQ(RestoreUnfinishedWrite(Path("out/one.txt")), platform::FileError::None);
    const std::vector<std::string> left = Listing("out");
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(IsTemporaryName(test::ToU16(fs::path(left[0])), TemporaryKind::OldContents)) << left[0];
    EXPECT_TRUE(left[0].starts_with("one.txt.seedcraft-")) << left[0];
    EXPECT_EQ(Read(fs::path("out") / left[0]), kOld);
}

// Only a plain file with one name is one of ours.
TEST_F(Journals, WhatOnlyLooksLikeAJournalIsLeftAlone) {
    dir.Write("out/one.txt", "mine");
    dir.MakeDir(kJournal);
    EXPECT_EQ(RestoreUnfinishedWrite(Path("out/one.txt")), platform::FileError::None);
    fs::remove(dir / kJournal);
    dir.Write(kJournal, "kept by another name too");
    fs::create_hard_link(dir / kJournal, dir / "out/elsewhere");
    EXPECT_EQ(RestoreUnfinishedWrite(Path("out/one.txt")), platform::FileError::None);
    EXPECT_EQ(Read("out/one.txt"), "mine");
    EXPECT_TRUE(Exists(kJournal));
}

TEST(JournalNames, OneNamePerFileAndAShortOneWhereTheNameLeavesNoRoom) {
    const std::u16string folder = std::u16string(u"out") + platform::kPathSeparator;
    EXPECT_EQ(JournalPathOf(folder + u"Report.docx"), folder + u"Report.docx.seedcraft-journal.bak");
    EXPECT_EQ(JournaledName(u"Report.docx.seedcraft-journal.bak"), std::u16string(u"Report.docx"));
    EXPECT_EQ(JournaledName(u".seedcraft-journal.bak"), std::nullopt);
    EXPECT_EQ(JournaledName(u"Report.docx.seedcraft-0123456789ab.bak"), std::nullopt);
    // 240 units, which 22 more would take past the 255 a name may hold.
    const std::u16string longName(240, u'n');
    const std::u16string path = JournalPathOf(folder + longName);
    const std::u16string name = path.substr(folder.size());
    EXPECT_EQ(path.substr(0, folder.size()), folder);
    EXPECT_EQ(name.size(), 27u);
    EXPECT_TRUE(IsJournalName(name));
    EXPECT_EQ(JournalPathOf(folder + longName), path) << "the same name every time";
    EXPECT_NE(JournalPathOf(folder + longName + u"x"), path);
    EXPECT_FALSE(IsJournalName(u"Report.docx.seedcraft-0123456789ab.tmp"));
}

}  // namespace
}  // namespace seedcraft::creation_test
