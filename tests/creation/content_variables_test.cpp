// The content path: what it writes, what it declines, and what it leaves on
// disk when it fails.
#include <gtest/gtest.h>

#include <chrono>

#include "creation/content_variables.h"
#include "creation/create_from_template.h"
#include "creation/text_questions.h"
#include "creation_fixture.h"
#include "support/child_process.h"
#include "support/utf16_bytes.h"
#include "support/whole_text_expansion.h"
#include "variables/expand.h"

namespace seedcraft::creation_test {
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
    CopyJob Job(const std::u16string& source, const std::u16string& target, const std::u16string& parent = u"Invoices",
                bool overwrite = true) const {
        CopyJob job;
        job.templatePath = source;
        job.targetPath = target;
        job.overwrite = overwrite;
        job.expandContents = true;
        job.parentFolderName = parent;
        job.times = OldTimes();
        job.snapshot = snapshot;
        return job;
    }
    // The content path alone, without the byte copy that follows when it declines.
    CopyOutcome Run(const CopyJob& job) {
        platform::File source = platform::File::OpenRead(job.templatePath, platform::File::Share::Read);
        if (!source.IsOpen()) {
            ADD_FAILURE() << "the template did not open";
            return CopyOutcome::ReadFailed;
        }
        CopyProgress reports = Reports();
        return CopyWithContentVariables(source, job, reports).outcome;
    }
    CopyOutcome Copy(const std::string& contents, const std::u16string& parent = u"Invoices") {
        return Run(Job(Write("template.txt", contents), Path("out.txt"), parent));
    }
    SnapshotRef snapshot =
        test::SnapshotBuilder()
            .UtcNow(kSnapshotNow)
            .Environment({{u"USERNAME", u"ann"}, {u"ODD", u"C:\\dir\\a:b\t\x01|*?"}, {u"LONG", std::u16string(100, u'\x20AC')}})
            .Build();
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
        EXPECT_EQ(Copy(c.in), CopyOutcome::Done) << c.name;
        EXPECT_EQ(Read("out.txt"), c.out) << c.name;
    }
    const std::optional<FileTimes> times = platform::GetFileTimes(Path("out.txt"));
    ASSERT_TRUE(times);
    EXPECT_EQ(times->lastWrite, OldTimes().lastWrite);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
}

TEST_F(ContentCopy, ParentNameAtTheRootLeavesTheVariable) {
    EXPECT_EQ(Copy("$PARENT_FOLDER_NAME", u""), CopyOutcome::Done);
    EXPECT_EQ(Read("out.txt"), "$PARENT_FOLDER_NAME");
}

// Ill-formed anywhere, the first chunk already written out included: the
// temporary file goes and the caller copies the bytes instead.
TEST_F(ContentCopy, DeclinesWhatIsNotUtf8AndLeavesNothing) {
    const std::string chunk(262144, 'a');
    const std::string cases[] = {
        "caf\xE9 %USERNAME%",                        // a stray Latin-1 byte
        std::string("\xFF\xFEH\0i\0", 6),             // UTF-16 with its mark
        kMark + "\xC0\xAF",                          // overlong after the mark
        "\xED\xA0\x80",                              // an encoded surrogate
        "\xF4\x90\x80\x80",                          // above U+10FFFF
        "ab\xE2\x82",                                // cut short at the end
        "\x80" + chunk,                              // at the very start
        chunk + "%USERNAME% \xE9 more",              // in the second chunk
        chunk.substr(1) + "\xE2" + "\x28\xA1",       // a sequence broken across two chunks
        chunk + chunk.substr(3) + "\xE2\x82",         // cut short at the end of the second chunk
    };
    for (const std::string& in : cases) {
        dir.Write("out.txt", "previous");
        EXPECT_EQ(Copy(in), CopyOutcome::NotUtf8) << in.substr(0, 20);
        EXPECT_EQ(Read("out.txt"), "previous") << in.substr(0, 20);
        EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"})) << in.substr(0, 20);
    }
}

// Templates of several chunks give what the whole-text path gives, whatever
// falls on a chunk boundary: a variable, a character, a name longer than any
// variable's that closes chunks later or never.
TEST_F(ContentCopy, LargeTemplatesMatchTheWholeTextPath) {
    const std::string chunk(262144, 'a');
    const std::string far(300000, 'x');
    const auto around = [&chunk](std::size_t before, const std::string& what) {
        return chunk.substr(0, chunk.size() - before) + what;
    };
    const std::string cases[] = {
        around(1, "%USERNAME%|$YYYY|%LONG%"),
        around(5, "%USERNAME%|$PARENT_FOLDER_NAME"),
        around(3, "$PARENT_FOLDER_NAME"),
        around(1, "\xF0\x9F\x98\x80\xE2\x82\xAC"),
        around(2, "\xF0\x9F\x98\x80%USERNAME%"),
        kMark + around(4, "%ODD%\r\n"),
        "%" + far + "%USERNAME% $YYYY",
        "%" + far + " $YYYY %USERNAME",
        "100% of " + far + " and $DD " + far + " then 50% and %USERNAME%",
    };
    for (const std::string& in : cases) {
        ASSERT_EQ(Copy(in), CopyOutcome::Done) << in.substr(in.size() - 20);
        const std::optional<std::string> expected = test::ExpandWholeText(in, snapshot, u"Invoices");
        ASSERT_TRUE(expected);
        EXPECT_TRUE(Read("out.txt") == *expected) << in.substr(in.size() - 20);
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
}

// From a mebibyte on, the template is read and checked a chunk ahead on a
// thread of its own: the same text, the same refusals, the same aborts.
TEST_F(ContentCopy, TemplatesReadAheadGiveTheSameResults) {
    const std::string mebibyte(1 << 20, 'a');
    const std::string far(1200000, 'x');
    struct Case {
        std::string text;
        CopyOutcome expected;
    };
    const Case cases[] = {
        {mebibyte + "%USERNAME%|$YYYY|%LONG%", CopyOutcome::Done},
        {mebibyte.substr(3) + "\xF0\x9F\x98\x80%USERNAME%" + mebibyte, CopyOutcome::Done},
        // A name longer than any variable's, settled by reading on beside the reading ahead.
        {"%" + far + "%USERNAME% $YYYY", CopyOutcome::Done},
        {"%" + far + " $YYYY %USERNAME", CopyOutcome::Done},
        {mebibyte + "caf\xE9", CopyOutcome::NotUtf8},
        {mebibyte.substr(1) + "\xE2" + "\x28\xA1" + mebibyte, CopyOutcome::NotUtf8},
        {mebibyte + mebibyte + "\xE2\x82", CopyOutcome::NotUtf8},
    };
    for (const Case& c : cases) {
        dir.Write("out.txt", "previous");
        ASSERT_EQ(Copy(c.text), c.expected) << c.text.substr(c.text.size() - 12);
        if (c.expected == CopyOutcome::Done) {
            const std::optional<std::string> expected = test::ExpandWholeText(c.text, snapshot, u"Invoices");
            ASSERT_TRUE(expected);
            EXPECT_TRUE(Read("out.txt") == *expected) << c.text.substr(c.text.size() - 12);
        } else {
            EXPECT_EQ(Read("out.txt"), "previous");
        }
        EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
    }

    // Four chunks and a bit: an abort at any report stops the reading thread too.
    const std::u16string source = Write("template.txt", mebibyte + "%USERNAME%");
    for (std::size_t abortAt = 0; abortAt < 5; ++abortAt) {
        dir.Write("out.txt", "previous");
        progress.percents.clear();
        progress.abortWhen = [this, abortAt](int) { return progress.percents.size() == abortAt + 1; };
        EXPECT_EQ(Run(Job(source, Path("out.txt"))), CopyOutcome::Aborted) << abortAt;
        EXPECT_EQ(progress.percents.size(), abortAt + 1);
        EXPECT_EQ(Read("out.txt"), "previous") << abortAt;
    }
    progress.abortWhen = nullptr;
    progress.percents.clear();
    ASSERT_EQ(Run(Job(source, Path("out.txt"))), CopyOutcome::Done);
    EXPECT_EQ(progress.percents, (std::vector<int>{24, 49, 74, 99, 100, 100}));
    EXPECT_EQ(Read("out.txt"), mebibyte + "ann");
}

TEST_F(ContentCopy, FailuresLeaveNothingBehind) {
    const std::u16string source = Write("template.txt", "abc");
    dir.MakeDir("folder.txt");
    // Whatever keeps a listed template from opening counts as not found.
    EXPECT_EQ(Create(Job(Path("missing.txt"), Path("out.txt"))), CopyOutcome::TemplateNotFound);
    EXPECT_EQ(Create(Job(Path("folder.txt"), Path("out.txt"))), CopyOutcome::TemplateNotFound);
    EXPECT_EQ(Run(Job(source, Path("nofolder/out.txt"))), CopyOutcome::WriteFailed);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"folder.txt", "template.txt"}));
}

TEST_F(ContentCopy, ReplacesAnExistingFileOnlyWhenAskedTo) {
    const std::u16string source = Write("template.txt", "new %USERNAME%");
    dir.Write("out.txt", "theirs");
    EXPECT_EQ(Run(Job(source, Path("out.txt"), u"", false)), CopyOutcome::TargetExists);
    EXPECT_EQ(Read("out.txt"), "theirs");
    EXPECT_EQ(Run(Job(source, Path("out.txt"), u"")), CopyOutcome::Done);
    EXPECT_EQ(Read("out.txt"), "new ann");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
}

// Progress by bytes read, as the byte copy reports it, and an abort honoured
// at every report before the new file is in place.
TEST_F(ContentCopy, ReportsEachChunkAndStopsWhenAborted) {
    std::string text;
    while (text.size() < 600000) text += "Dear %USERNAME%, on $DD.$MM.$YYYY\r\n";
    ASSERT_EQ(text.size(), 600005u);
    const std::u16string source = Write("template.txt", text);
    const std::vector<int> all{43, 87, 100, 100};  // 262,144 bytes a chunk
    ASSERT_EQ(Run(Job(source, Path("out.txt"))), CopyOutcome::Done);
    EXPECT_EQ(progress.percents, all);
    for (std::size_t abortAt = 0; abortAt < 3; ++abortAt) {
        dir.Write("out.txt", "previous");
        progress.percents.clear();
        progress.abortWhen = [this, abortAt](int) { return progress.percents.size() == abortAt + 1; };
        EXPECT_EQ(Run(Job(source, Path("out.txt"))), CopyOutcome::Aborted) << abortAt;
        EXPECT_EQ(progress.percents, std::vector<int>(all.begin(), all.begin() + abortAt + 1)) << abortAt;
        EXPECT_EQ(Read("out.txt"), "previous") << abortAt;
        EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"})) << abortAt;
    }
}

#ifndef _WIN32
TEST_F(ContentCopy, WriteThatFailsPartWayKeepsTheOldFile) {
    const std::u16string source = Write("template.txt", std::string(600000, 'a') + "%USERNAME%");
    dir.Write("out.txt", "old contents");
    EXPECT_EQ(test::RunWithFileSizeLimit(300000, [&] { return static_cast<int>(Run(Job(source, Path("out.txt")))); }),
              static_cast<int>(CopyOutcome::WriteFailed));
    EXPECT_EQ(Read("out.txt"), "old contents");
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
}
#endif

using test::Utf16Bytes;

class Utf16ContentCopy : public ContentCopy {
protected:
    CopyOutcome CopyUtf16(const std::string& bytes) {
        CopyJob job = Job(Write("template.txt", bytes), Path("out.txt"));
        job.expandUtf16 = true;
        return Run(job);
    }
    // What the whole-text engine makes of the units, in the same order.
    std::string Expected(std::u16string_view units, bool bigEndian) const {
        return Utf16Bytes(ExpandVariables(units, MomentOf(*snapshot), u"Invoices", MakeVariableResolver(snapshot), false),
                          bigEndian);
    }
};

// Whatever falls on a chunk boundary, in either byte order: what the whole
// text gives.
TEST_F(Utf16ContentCopy, LargeTemplatesMatchTheWholeText) {
    // 131,072 units a chunk; the mark is the first of them.
    const std::u16string chunk(131071, u'a');
    const std::u16string far(200000, u'x');
    const std::u16string cases[] = {
        u"\uFEFF" + chunk.substr(1) + u"%USERNAME%|$YYYY|%LONG%",
        u"\uFEFF" + chunk.substr(3) + u"%USERNAME%|$PARENT_FOLDER_NAME\r\n",
        u"\uFEFF" + chunk + u"\U0001F600\u20AC $[YYYY-MM-DD +1d]",
        u"\uFEFF" + chunk.substr(1) + u"\U0001F600%ODD%",
        u"\uFEFF%" + far + u"%USERNAME% $YYYY",
        u"\uFEFF%" + far + u" $YYYY %USERNAME",
        u"\uFEFF100% of " + far + u" and $DD " + far + u" then 50% and %USERNAME%",
        u"\uFEFF",
        u"\uFEFF\uFEFF a second mark is text",
    };
    for (const bool bigEndian : {false, true}) {
        for (const std::u16string& units : cases) {
            const std::string bytes = Utf16Bytes(units, bigEndian);
            ASSERT_EQ(CopyUtf16(bytes), CopyOutcome::Done) << bigEndian << " " << units.size();
            EXPECT_TRUE(Read("out.txt") == Expected(units, bigEndian)) << bigEndian << " " << units.size();
        }
    }
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
}

// Not well-formed UTF-16, anywhere: declined, so that the bytes are copied as
// they are, and nothing is left behind.
TEST_F(Utf16ContentCopy, DeclinesMalformedUtf16AndLeavesNothing) {
    const std::u16string chunk(131071, u'a');
    const std::string lone = Utf16Bytes(u"\uFEFFab\xDE00" u"cd", false);
    const std::string cases[] = {
        lone,                                                              // a lone low surrogate
        Utf16Bytes(u"\uFEFFab\xD83D" u"c", true),                              // a high one without its low
        Utf16Bytes(u"\uFEFF%USERNAME%\xD83D", false),                      // a high one at the very end
        Utf16Bytes(u"\uFEFF%USERNAME%", false) + "x",                      // an odd byte at the end
        Utf16Bytes(u"\uFEFF" + chunk + u"\xD83D%USERNAME%", false),         // a pair broken across chunks
        Utf16Bytes(u"\uFEFF" + chunk + chunk + u"%USERNAME%\xDC00", true),  // in the third chunk
        std::string("\xFF\xFE\0\0a\0\0\0", 8),                              // UTF-32's mark: not UTF-16
    };
    for (const std::string& in : cases) {
        dir.Write("out.txt", "previous");
        EXPECT_EQ(CopyUtf16(in), CopyOutcome::NotUtf8) << in.size();
        EXPECT_EQ(Read("out.txt"), "previous") << in.size();
        EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"})) << in.size();
    }
    // Without the setting, UTF-16 is not text to the content path at all.
    EXPECT_EQ(Copy(Utf16Bytes(u"\uFEFF%USERNAME%", false)), CopyOutcome::NotUtf8);
}

TEST_F(Utf16ContentCopy, ReportsEachChunkAndStopsWhenAborted) {
    std::u16string text = u"\uFEFF";
    while (text.size() < 300000) text += u"Dear %USERNAME%, on $DD.$MM.$YYYY \u20AC\r\n";
    text.resize(300000);
    const std::u16string source = Write("template.txt", Utf16Bytes(text, true));
    CopyJob job = Job(source, Path("out.txt"));
    job.expandUtf16 = true;
    const std::vector<int> all{43, 87, 100, 100};  // 262,144 bytes a chunk of 600,000
    ASSERT_EQ(Run(job), CopyOutcome::Done);
    EXPECT_EQ(progress.percents, all);
    for (std::size_t abortAt = 0; abortAt < 3; ++abortAt) {
        dir.Write("out.txt", "previous");
        progress.percents.clear();
        progress.abortWhen = [this, abortAt](int) { return progress.percents.size() == abortAt + 1; };
        EXPECT_EQ(Run(job), CopyOutcome::Aborted) << abortAt;
        EXPECT_EQ(progress.percents, std::vector<int>(all.begin(), all.begin() + abortAt + 1)) << abortAt;
        EXPECT_EQ(Read("out.txt"), "previous") << abortAt;
        EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"})) << abortAt;
    }
}

// The questions a copy asks before it starts are those of the text in its
// encoding: found in UTF-16 with the setting, none without it.
TEST_F(Utf16ContentCopy, QuestionsAreReadInTheTextsEncoding) {
    const std::u16string source = Write("template.txt", Utf16Bytes(u"\uFEFF%?Client=ACME% for %?Client% and %?Year%", true));
    const std::vector<Question> questions = QuestionsOfText(source, u"Invoices", snapshot, true);
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].label, u"Client");
    EXPECT_EQ(questions[0].defaultValue, std::optional<std::u16string>(u"ACME"));
    EXPECT_EQ(questions[1].label, u"Year");
    EXPECT_TRUE(QuestionsOfText(source, u"Invoices", snapshot, false).empty());
}

// The decision between the two paths and the progress around them.
class CreateFrom : public CopyTest {
protected:
    CopyJob Job(const std::string& contents, bool expand) {
        CopyJob job;
        job.templatePath = Write("template.txt", contents);
        job.targetPath = Path("out.txt");
        job.expandContents = expand;
        job.times = OldTimes();
        job.snapshot = test::SnapshotBuilder().UtcNow(kSnapshotNow).Environment({{u"USERNAME", u"ann"}}).Build();
        return job;
    }

};

TEST_F(CreateFrom, ContentPathReportsLikeTheByteCopy) {
    EXPECT_EQ(Create(Job("%USERNAME%", true)), CopyOutcome::Done);
    EXPECT_EQ(Read("out.txt"), "ann");
    EXPECT_EQ(progress.percents, (std::vector<int>{100, 100}));
}

// Found not to be text after a chunk was reported, the template is copied
// byte for byte, and the host's bar does not go back.
TEST_F(CreateFrom, DeclinedTemplateIsCopiedByteForByteInChunks) {
    const std::string latin1 = std::string(300000, 'a') + "caf\xE9 %USERNAME%";
    EXPECT_EQ(Create(Job(latin1, true)), CopyOutcome::Done);
    EXPECT_EQ(Read("out.txt"), latin1);
    EXPECT_EQ(progress.percents, (std::vector<int>{87, 87, 100, 100}));
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
}

// Declined after reading ahead, the byte copy starts again from the first byte.
TEST_F(CreateFrom, DeclinedAfterReadingAheadIsCopiedWhole) {
    const std::string latin1 = "caf\xE9 " + std::string(1 << 20, 'a') + "%USERNAME% \xE9";
    EXPECT_EQ(Create(Job(latin1, true)), CopyOutcome::Done);
    EXPECT_TRUE(Read("out.txt") == latin1);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"out.txt", "template.txt"}));
}

TEST_F(CreateFrom, WithoutTheExtensionListedTheTextIsNotTouched) {
    EXPECT_EQ(Create(Job("%USERNAME%", false)), CopyOutcome::Done);
    EXPECT_EQ(Read("out.txt"), "%USERNAME%");
    EXPECT_EQ(progress.percents, (std::vector<int>{100, 100}));
}

TEST_F(CreateFrom, ContentPathFailureIsNotFollowedByAByteCopy) {
    CopyJob job = Job("x", true);
    job.targetPath = Path("nofolder/out.txt");
    EXPECT_EQ(Create(job), CopyOutcome::WriteFailed);
    EXPECT_TRUE(progress.percents.empty());
}

TEST(ChooseFileTimes, SnapshotInstantOrTheTemplatesOwnTimes) {
    test::TempDir dir;
    const std::filesystem::path file = dir.Write("t.txt", "x");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    std::filesystem::last_write_time(file, old);
    const std::optional<FileTimes> own = platform::GetFileTimes(test::ToU16(file));
    ASSERT_TRUE(own);
    const SnapshotRef snapshot = test::SnapshotBuilder().UtcNow(133500000000000000ull).Build();
    const FileTimes instant{133500000000000000ull, 133500000000000000ull, 133500000000000000ull};

    const auto same = [](const FileTimes& a, const FileTimes& b) {
        return a.creation == b.creation && a.lastAccess == b.lastAccess && a.lastWrite == b.lastWrite;
    };
    EXPECT_TRUE(same(ChooseFileTimes(true, test::ToU16(file), *snapshot), instant));
    EXPECT_TRUE(same(ChooseFileTimes(false, test::ToU16(file), *snapshot), *own));
    EXPECT_TRUE(same(ChooseFileTimes(false, test::ToU16(dir / "missing"), *snapshot), instant));
}

}  // namespace
}  // namespace seedcraft::creation_test
