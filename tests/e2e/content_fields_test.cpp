// The extra columns through the exports: the fields offered, and the values
// of each entry's order number, name on disk and expansion.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "abi/content_fields.h"
#include "support/sandbox.h"
#include "support/virtual_path.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

using test::Sandbox;
using test::VPath;

// Indexes 0 to 2 name the columns, and both the first index past the end and a negative one answer
// FT_NOMOREFIELDS, so a host counting up from 0 knows when to stop.
TEST(ContentFields, OfferedFieldsEndTheList) {
    Sandbox box;
    const auto field = box.plugin().Get<decltype(&FsContentGetSupportedField)>("FsContentGetSupportedField");
    ASSERT_NE(field, nullptr);
    struct Case {
        int index;
        int type;
        std::string name;
    };
    const Case cases[] = {
        {0, FT_NUMERIC_32, "Order"},
        {1, FT_STRINGW, "Name on disk"},
        {2, FT_BOOLEAN, "Expanded"},
        {3, FT_NOMOREFIELDS, ""},
        {-1, FT_NOMOREFIELDS, ""},
    };
    for (const Case& c : cases) {
        // Both buffers start with text, so an empty units string shows that the call wrote a
        // terminator there.
        char name[256] = "untouched";
        char units[256] = "untouched";
        EXPECT_EQ(field(c.index, name, units, sizeof name), c.type) << c.index;
        if (c.type == FT_NOMOREFIELDS) continue;
        EXPECT_EQ(std::string(name), c.name);
        EXPECT_EQ(std::string(units), "");
    }
    // A short buffer gets the start of the name, terminated.
    char name[5];
    // One length is passed for both buffers, so units must be as small as name. Five bytes hold
    // four characters and the terminator, which cuts "Name on disk" to "Name".
    char units[5];
    EXPECT_EQ(field(1, name, units, sizeof name), FT_STRINGW);
    EXPECT_EQ(std::string(name), "Name");
}

// The column set a host builds by itself for the plug-in's folder: the
// host's name and extension columns, then the three fields. The host splits
// each list at the two characters "\\" and "n" and puts its own name for the
// plug-in in place of "<fs>".
TEST(ContentFields, DefaultViewInTheHostsFormat) {
    Sandbox box;
    const auto wide = box.plugin().Get<decltype(&FsContentGetDefaultViewW)>("FsContentGetDefaultViewW");
    const auto ansi = box.plugin().Get<decltype(&FsContentGetDefaultView)>("FsContentGetDefaultView");
    ASSERT_NE(wide, nullptr);
    ASSERT_NE(ansi, nullptr);
    const std::string contents = R"([=<fs>.Order]\n[=<fs>.Name on disk]\n[=<fs>.Expanded])";
    const std::string headers = R"(Order\nName on disk\nExpanded)";
    const std::string widths = "180,50,-65,200,80";

    char a[4][1024];
    std::memset(a, '#', sizeof a);
    ASSERT_EQ(ansi(a[0], a[1], a[2], a[3], 1024), 1);
    EXPECT_EQ(std::string(a[0]), contents);
    EXPECT_EQ(std::string(a[1]), headers);
    EXPECT_EQ(std::string(a[2]), widths);
    EXPECT_EQ(std::string(a[3]), "");

    HostWideChar w[4][1024];
    ASSERT_EQ(wide(w[0], w[1], w[2], w[3], 1024), 1);
    EXPECT_EQ(std::u16string(AsChar16(w[0])), std::u16string(contents.begin(), contents.end()));
    EXPECT_EQ(std::u16string(AsChar16(w[1])), std::u16string(headers.begin(), headers.end()));
    EXPECT_EQ(std::u16string(AsChar16(w[2])), std::u16string(widths.begin(), widths.end()));

    // Too small for the longest text with its terminator: nothing is written.
    std::memset(a, '#', sizeof a);
    EXPECT_EQ(ansi(a[0], a[1], a[2], a[3], static_cast<int>(contents.size())), 0);
    EXPECT_EQ(a[0][0], '#');
    EXPECT_EQ(a[2][0], '#');
    EXPECT_EQ(ansi(a[0], a[1], a[2], a[3], static_cast<int>(contents.size()) + 1), 1);
    EXPECT_EQ(ansi(nullptr, a[1], a[2], a[3], 1024), 0);
}

class ContentValues : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(value_, nullptr);
        // Only .md is set for expansion, so "02 Plain.txt" is the template whose Expanded value is
        // 0. The file is written before the first listing below.
        box.WriteConfig("[Templates]\nShowLinkToTemplatesDir=Edit templates\n"
                        "[FileContents]\nReplaceContentVariables=.md\n");
        box.AddTemplate("01 Notes $YYYY.md", "n");
        box.AddTemplate("02 Plain.txt", "p");
        // With no leading number this template has no order, which gives the empty Order case. Its
        // last character before the extension takes two UTF-16 units, which the buffer test relies
        // on.
        box.AddTemplate(u8"Caf\u00E9 \U0001F331.md", "c");
        box.AddTemplateFolder("10 Projects");
        box.AddTemplate("10 Projects/3 Plan.md", "p");
        // The values are asked for the names a listing handed out.
        test::ListNames(box.plugin(), VPath(u"/"));
        test::ListNames(box.plugin(), VPath(u"/Projects"));
    }

    // The answer and the bytes written, from a buffer first filled with 0xA5.
    struct Answer {
        int result;
        std::int32_t number;
        std::u16string text;
    };
    // Calls the export once and decodes the buffer both ways. The number is copied whatever the
    // result, so it means something only after FT_NUMERIC_32 or FT_BOOLEAN; if nothing was written
    // it is the 0xA5 filler.
    Answer Ask(const std::u16string& path, int field, int maxLen = 2048) const {
        alignas(8) unsigned char buffer[4096];
        std::memset(buffer, 0xA5, sizeof buffer);
        const std::u16string host = VPath(path);
        Answer answer{value_(reinterpret_cast<const HostWideChar*>(host.c_str()), field, 0, buffer, maxLen, 0), 0, {}};
        std::memcpy(&answer.number, buffer, sizeof answer.number);
        // Reads up to a terminator that the call must have written, since the filler contains no
        // zero.
        if (answer.result == FT_STRINGW) answer.text = reinterpret_cast<const char16_t*>(buffer);
        return answer;
    }

    // Must stay declared before value_, whose initializer looks the export up in this sandbox's
    // plug-in.
    Sandbox box;
    decltype(&FsContentGetValueW) value_ =
        box.plugin().Get<decltype(&FsContentGetValueW)>("FsContentGetValueW");
};

TEST_F(ContentValues, OrderNameOnDiskAndExpansion) {
    std::u16string notes;
    for (const std::u16string& name : test::ListNames(box.plugin(), VPath(u"/"))) {
        if (name.rfind(u"Notes ", 0) == 0) notes = name;
    }
    ASSERT_FALSE(notes.empty());
    struct Case {
        std::u16string path;
        int order;
        std::u16string nameOnDisk;
        int expanded;  // -1: empty
    };
    const Case cases[] = {
        {u"/" + notes, 1, u"01 Notes $YYYY.md", 1},
        {u"/Plain.txt", 2, u"02 Plain.txt", 0},
        // Without a number of its own: after the largest of its folder.
        {u"/Caf\u00E9 \U0001F331.md", 11, u"Caf\u00E9 \U0001F331.md", 1},
        {u"/Projects", 10, u"10 Projects", -1},
        {u"/Projects/Plan.md", 3, u"3 Plan.md", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path.begin(), c.path.end()));
        const Answer order = Ask(c.path, kOrderField);
        EXPECT_EQ(order.result, FT_NUMERIC_32);
        EXPECT_EQ(order.number, c.order);
        const Answer name = Ask(c.path, kNameOnDiskField);
        EXPECT_EQ(name.result, FT_STRINGW);
        EXPECT_EQ(name.text, c.nameOnDisk);
        const Answer expanded = Ask(c.path, kExpandedField);
        if (c.expanded < 0) {
            EXPECT_EQ(expanded.result, FT_FIELDEMPTY);
        } else {
            EXPECT_EQ(expanded.result, FT_BOOLEAN);
            EXPECT_EQ(expanded.number, c.expanded);
        }
    }
}

// Separates three answers: an entry that exists but has no template (the link, the root) is empty,
// an unknown path is a file error, and a field index outside 0 to kContentFieldCount - 1 is no
// field, even for a real template.
TEST_F(ContentValues, NothingForWhatIsNoTemplate) {
    struct Case {
        std::u16string path;
        int field;
        int result;
    };
    const Case cases[] = {
        {u"/Edit templates", kOrderField, FT_FIELDEMPTY},
        {u"/Edit templates", kNameOnDiskField, FT_FIELDEMPTY},
        {u"/", kNameOnDiskField, FT_FIELDEMPTY},
        {u"/No such entry.txt", kNameOnDiskField, FT_FILEERROR},
        {u"/Plain.txt", kContentFieldCount, FT_NOSUCHFIELD},
        {u"/Plain.txt", -1, FT_NOSUCHFIELD},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Ask(c.path, c.field).result, c.result) << std::string(c.path.begin(), c.path.end()) << c.field;
    }
}

// The name is cut to the host's buffer (bytes), never inside a surrogate pair.
TEST_F(ContentValues, NameOnDiskFitsTheBuffer) {
    const std::u16string path = u"/Caf\u00E9 \U0001F331.md";
    struct Case {
        int maxLen;
        std::u16string expected;
    };
    // "Café " is 5 units, so with the terminator it needs 12 bytes. 14 bytes leave room for one
    // more unit, which would be half of the pair, so the text stays the same; 16 bytes take the
    // whole pair. 2 bytes hold just the terminator, which still counts as a string.
    const Case cases[] = {
        {12, u"Caf\u00E9 "},
        {14, u"Caf\u00E9 "},  // room for half the pair only
        {16, u"Caf\u00E9 \U0001F331"},
        {2, u""},
    };
    for (const Case& c : cases) {
        const Answer answer = Ask(path, kNameOnDiskField, c.maxLen);
        EXPECT_EQ(answer.result, FT_STRINGW) << c.maxLen;
        EXPECT_EQ(answer.text, c.expected) << c.maxLen;
    }
    // One byte cannot hold even a UTF-16 terminator, and three cannot hold a 32-bit number, so
    // both calls answer empty instead of writing past the given length.
    EXPECT_EQ(Ask(path, kNameOnDiskField, 1).result, FT_FIELDEMPTY);
    EXPECT_EQ(Ask(u"/Plain.txt", kOrderField, 3).result, FT_FIELDEMPTY);
}

}  // namespace
