// The content path: what it writes, what it declines, and what it leaves on
// disk when it fails.
#include <gtest/gtest.h>

#include <chrono>

#include "creation/content_variables.h"
#include "creation/create_from_template.h"
#include "creation_fixture.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace creation_test {
namespace {

const std::string kMark = "\xEF\xBB\xBF";
std::string Euros(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\xE2\x82\xAC";
    return text;
}
const std::string kLong = Euros(100);

class ContentCopy : public CopyTest {
protected:
    int Copy(const std::string& contents, const std::u16string& parent = u"Invoices") {
        const std::u16string source = Write("template.txt", contents);
        return CopyWithContentVariables(source, Path("out.txt"), parent, OldTimes(), snapshot);
    }
    SnapshotRef snapshot = MakeSnapshot(
        {{u"USERNAME", u"ann"}, {u"ODD", u"C:\\dir\\a:b\t\x01|*?"}, {u"LONG", std::u16string(100, u'\x20AC')}});
};

TEST_F(ContentCopy, WritesTheExpandedTextInItsOwnEncoding) {
    struct Case {
        std::string name, in, out;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"mark only", kMark, kMark},
        {"mark kept", kMark + "Hi %USERNAME%", kMark + "Hi ann"},
        {"no mark", "Hi %USERNAME%", "Hi ann"},
        {"tokens and parent", "$YYYY-$MM-$DD $PARENT_FOLDER_NAME", "2024-03-05 Invoices"},
        {"CRLF and non-ASCII kept", "Gr\xC3\xBC\xC3\x9F" "e\r\n\xE2\x82\xAC %USERNAME%\r\n\xF0\x9F\x98\x80\r\n",
         "Gr\xC3\xBC\xC3\x9F" "e\r\n\xE2\x82\xAC ann\r\n\xF0\x9F\x98\x80\r\n"},
        {"values kept as they are", "[%ODD%]", "[C:\\dir\\a:b\t\x01|*?]"},
        {"unknown variables stay", "%NOSUCH% 100% $yyyy", "%NOSUCH% 100% $yyyy"},
        {"nothing to expand", kMark + "Gr\xC3\xBC\xC3\x9F" "e\r\n\xF0\x9F\x98\x80", kMark + "Gr\xC3\xBC\xC3\x9F" "e\r\n\xF0\x9F\x98\x80"},
        // Far longer than the text it replaces, so the output needs memory of its own.
        {"long value", kMark + "%LONG%", kMark + kLong},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Copy(c.in), FS_FILE_OK) << c.name;
        EXPECT_EQ(Read("out.txt"), c.out) << c.name;
    }
    EXPECT_TRUE(progress.percents.empty());
    const std::optional<FileTimes> times = platform::GetFileTimes(Path("out.txt"));
    ASSERT_TRUE(times);
    EXPECT_EQ(times->lastWrite, OldTimes().lastWrite);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
}

TEST_F(ContentCopy, ParentNameAtTheRootLeavesTheVariable) {
    EXPECT_EQ(Copy("$PARENT_FOLDER_NAME", u""), FS_FILE_OK);
    EXPECT_EQ(Read("out.txt"), "$PARENT_FOLDER_NAME");
}

TEST_F(ContentCopy, DeclinesWhatIsNotUtf8AndCreatesNothing) {
    const std::string cases[] = {
        "caf\xE9 %USERNAME%",                        // a stray Latin-1 byte
        std::string("\xFF\xFEH\0i\0", 6),             // UTF-16 with its mark
        kMark + "\xC0\xAF",                          // overlong after the mark
        "\xED\xA0\x80",                              // an encoded surrogate
        "\xF4\x90\x80\x80",                          // above U+10FFFF
        "ab\xE2\x82",                                // cut short at the end
    };
    for (const std::string& in : cases) {
        EXPECT_EQ(Copy(in), -1) << in;
        EXPECT_FALSE(Exists("out.txt")) << in;
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"template.txt"}));
}

TEST_F(ContentCopy, TemplateTooLargeToConvertInOnePieceIsDeclined) {
    const std::filesystem::path big = dir / "big.txt";
    std::filesystem::resize_file(dir.Write("big.txt", "x"), 0x80000000ull);  // sparse
    EXPECT_EQ(CopyWithContentVariables(test::ToU16(big), Path("out.txt"), u"", OldTimes(), snapshot), -1);
    EXPECT_FALSE(Exists("out.txt"));
}

TEST_F(ContentCopy, FailuresLeaveNothingBehind) {
    const std::u16string source = Write("template.txt", "abc");
    dir.MakeDir("folder.txt");
    EXPECT_EQ(CopyWithContentVariables(Path("missing.txt"), Path("out.txt"), u"", OldTimes(), snapshot),
              FS_FILE_NOTFOUND);
    EXPECT_EQ(CopyWithContentVariables(Path("folder.txt"), Path("out.txt"), u"", OldTimes(), snapshot),
              FS_FILE_NOTFOUND);
    EXPECT_EQ(CopyWithContentVariables(source, Path("nofolder/out.txt"), u"", OldTimes(), snapshot),
              FS_FILE_WRITEERROR);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"folder.txt", "template.txt"}));
}

TEST_F(ContentCopy, ReplacesAnExistingFileOnlyWhenAskedTo) {
    const std::u16string source = Write("template.txt", "new %USERNAME%");
    dir.Write("out.txt", "theirs");
    EXPECT_EQ(CopyWithContentVariables(source, Path("out.txt"), u"", OldTimes(), snapshot, false), FS_FILE_EXISTS);
    EXPECT_EQ(Read("out.txt"), "theirs");
    EXPECT_EQ(CopyWithContentVariables(source, Path("out.txt"), u"", OldTimes(), snapshot), FS_FILE_OK);
    EXPECT_EQ(Read("out.txt"), "new ann");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
}

#ifndef _WIN32
TEST_F(ContentCopy, WriteThatFailsPartWayKeepsTheOldFile) {
    const std::u16string source = Write("template.txt", std::string(600000, 'a') + "%USERNAME%");
    dir.Write("out.txt", "old contents");
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit small{300000, 300000};
        setrlimit(RLIMIT_FSIZE, &small);
        _exit(CopyWithContentVariables(source, Path("out.txt"), u"", OldTimes(), snapshot));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), FS_FILE_WRITEERROR);
    EXPECT_EQ(Read("out.txt"), "old contents");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
}
#endif

// The decision between the two paths and the progress around them.
class CreateFrom : public CopyTest {
protected:
    CopyJob Job(const std::string& contents, bool expand) {
        CopyJob job;
        job.templatePath = Write("template.txt", contents);
        job.targetPath = Path("out.txt");
        job.expandContents = expand;
        job.times = OldTimes();
        job.snapshot = MakeSnapshot({{u"USERNAME", u"ann"}});
        job.sourceName = u"\\template.txt";
        job.targetName = job.targetPath;
        return job;
    }
};

TEST_F(CreateFrom, ContentPathReportsOnlyTheEnd) {
    EXPECT_EQ(CreateFromTemplate(Job("%USERNAME%", true)), FS_FILE_OK);
    EXPECT_EQ(Read("out.txt"), "ann");
    EXPECT_EQ(progress.percents, (std::vector<int>{100}));
}

TEST_F(CreateFrom, DeclinedTemplateIsCopiedByteForByteInChunks) {
    const std::string latin1 = std::string(300000, 'a') + "caf\xE9 %USERNAME%";
    EXPECT_EQ(CreateFromTemplate(Job(latin1, true)), FS_FILE_OK);
    EXPECT_EQ(Read("out.txt"), latin1);
    EXPECT_EQ(progress.percents, (std::vector<int>{87, 100, 100}));
}

TEST_F(CreateFrom, WithoutTheExtensionListedTheTextIsNotTouched) {
    EXPECT_EQ(CreateFromTemplate(Job("%USERNAME%", false)), FS_FILE_OK);
    EXPECT_EQ(Read("out.txt"), "%USERNAME%");
    EXPECT_EQ(progress.percents, (std::vector<int>{100, 100}));
}

TEST_F(CreateFrom, ContentPathFailureIsNotFollowedByAByteCopy) {
    CopyJob job = Job("x", true);
    job.targetPath = Path("nofolder/out.txt");
    EXPECT_EQ(CreateFromTemplate(job), FS_FILE_WRITEERROR);
    EXPECT_TRUE(progress.percents.empty());
}

TEST(ChooseFileTimes, SnapshotInstantOrTheTemplatesOwnTimes) {
    test::TempDir dir;
    const std::filesystem::path file = dir.Write("t.txt", "x");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(file, old);
    const std::optional<FileTimes> own = platform::GetFileTimes(test::ToU16(file));
    ASSERT_TRUE(own);
    const SnapshotRef snapshot = MakeSnapshot({}, 133500000000000000ull);
    const FileTimes instant{133500000000000000ull, 133500000000000000ull, 133500000000000000ull};

    const auto same = [](const FileTimes& a, const FileTimes& b) {
        return a.creation == b.creation && a.lastAccess == b.lastAccess && a.lastWrite == b.lastWrite;
    };
    EXPECT_TRUE(same(ChooseFileTimes(true, test::ToU16(file), *snapshot), instant));
    EXPECT_TRUE(same(ChooseFileTimes(false, test::ToU16(file), *snapshot), *own));
    EXPECT_TRUE(same(ChooseFileTimes(false, test::ToU16(dir / "missing"), *snapshot), instant));
}

}  // namespace
}  // namespace creation_test
