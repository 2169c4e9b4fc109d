// A content template in each encoding the plug-in reads, with each kind of
// line end: expanded in its own encoding, written back with its own mark and
// every line end as it was. The expected files are written out byte by byte
// here, not made by the code they check.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "support/sandbox.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/virtual_path.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;
using namespace std::string_view_literals;

// Four lines of one text in one encoding, as the template has them and as
// the new file must have them: a variable holding e acute, the euro sign and
// a character outside the BMP; a question with a default; text with
// non-ASCII characters and a lone "%"; the parent folder's name (Caf\u00e9).
struct Lines {
    std::string_view in[4];
    std::string_view out[4];
    std::string_view cr, lf;
};

// Utf8
constexpr Lines kUtf8{
    {"Hi %SC_VALUE%!"sv,
     "Name: %?Name=Zo\xC3\xAB%, 50% off"sv,
     "Price: 5 \xE2\x82\xAC"sv,
     "in $PARENT_FOLDER_NAME"sv},
    {"Hi \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80!"sv,
     "Name: Zo\xC3\xAB, 50% off"sv,
     "Price: 5 \xE2\x82\xAC"sv,
     "in Caf\xC3\xA9"sv},
    "\x0D"sv, "\x0A"sv};
// Utf16Le
constexpr Lines kUtf16Le{
    {"\x48\x00\x69\x00\x20\x00\x25\x00\x53\x00\x43\x00\x5F\x00\x56\x00\x41\x00\x4C\x00\x55\x00\x45\x00\x25\x00\x21\x00"sv,
     "\x4E\x00\x61\x00\x6D\x00\x65\x00\x3A\x00\x20\x00\x25\x00\x3F\x00\x4E\x00\x61\x00\x6D\x00\x65\x00\x3D\x00\x5A\x00\x6F\x00\xEB\x00\x25\x00\x2C\x00\x20\x00\x35\x00\x30\x00\x25\x00\x20\x00\x6F\x00\x66\x00\x66\x00"sv,
     "\x50\x00\x72\x00\x69\x00\x63\x00\x65\x00\x3A\x00\x20\x00\x35\x00\x20\x00\xAC\x20"sv,
     "\x69\x00\x6E\x00\x20\x00\x24\x00\x50\x00\x41\x00\x52\x00\x45\x00\x4E\x00\x54\x00\x5F\x00\x46\x00\x4F\x00\x4C\x00\x44\x00\x45\x00\x52\x00\x5F\x00\x4E\x00\x41\x00\x4D\x00\x45\x00"sv},
    {"\x48\x00\x69\x00\x20\x00\xE9\x00\xAC\x20\x3D\xD8\x00\xDE\x21\x00"sv,
     "\x4E\x00\x61\x00\x6D\x00\x65\x00\x3A\x00\x20\x00\x5A\x00\x6F\x00\xEB\x00\x2C\x00\x20\x00\x35\x00\x30\x00\x25\x00\x20\x00\x6F\x00\x66\x00\x66\x00"sv,
     "\x50\x00\x72\x00\x69\x00\x63\x00\x65\x00\x3A\x00\x20\x00\x35\x00\x20\x00\xAC\x20"sv,
     "\x69\x00\x6E\x00\x20\x00\x43\x00\x61\x00\x66\x00\xE9\x00"sv},
    "\x0D\x00"sv, "\x0A\x00"sv};
// Utf16Be
constexpr Lines kUtf16Be{
    {"\x00\x48\x00\x69\x00\x20\x00\x25\x00\x53\x00\x43\x00\x5F\x00\x56\x00\x41\x00\x4C\x00\x55\x00\x45\x00\x25\x00\x21"sv,
     "\x00\x4E\x00\x61\x00\x6D\x00\x65\x00\x3A\x00\x20\x00\x25\x00\x3F\x00\x4E\x00\x61\x00\x6D\x00\x65\x00\x3D\x00\x5A\x00\x6F\x00\xEB\x00\x25\x00\x2C\x00\x20\x00\x35\x00\x30\x00\x25\x00\x20\x00\x6F\x00\x66\x00\x66"sv,
     "\x00\x50\x00\x72\x00\x69\x00\x63\x00\x65\x00\x3A\x00\x20\x00\x35\x00\x20\x20\xAC"sv,
     "\x00\x69\x00\x6E\x00\x20\x00\x24\x00\x50\x00\x41\x00\x52\x00\x45\x00\x4E\x00\x54\x00\x5F\x00\x46\x00\x4F\x00\x4C\x00\x44\x00\x45\x00\x52\x00\x5F\x00\x4E\x00\x41\x00\x4D\x00\x45"sv},
    {"\x00\x48\x00\x69\x00\x20\x00\xE9\x20\xAC\xD8\x3D\xDE\x00\x00\x21"sv,
     "\x00\x4E\x00\x61\x00\x6D\x00\x65\x00\x3A\x00\x20\x00\x5A\x00\x6F\x00\xEB\x00\x2C\x00\x20\x00\x35\x00\x30\x00\x25\x00\x20\x00\x6F\x00\x66\x00\x66"sv,
     "\x00\x50\x00\x72\x00\x69\x00\x63\x00\x65\x00\x3A\x00\x20\x00\x35\x00\x20\x20\xAC"sv,
     "\x00\x69\x00\x6E\x00\x20\x00\x43\x00\x61\x00\x66\x00\xE9"sv},
    "\x00\x0D"sv, "\x00\x0A"sv};

struct Encoding {
    const char* name;
    std::string_view mark;
    const Lines* lines;
    bool utf16;
};
const Encoding kEncodings[] = {
    {"utf8", ""sv, &kUtf8, false},
    {"utf8-mark", "\xEF\xBB\xBF"sv, &kUtf8, false},
    {"utf16le", "\xFF\xFE"sv, &kUtf16Le, true},
    {"utf16be", "\xFE\xFF"sv, &kUtf16Be, true},
};

enum class Ends { Lf, CrLf, Mixed };
struct LineEnds {
    const char* name;
    Ends ends;
};
const LineEnds kLineEnds[] = {{"lf", Ends::Lf}, {"crlf", Ends::CrLf}, {"mixed", Ends::Mixed}};

// The three line ends between the four lines: mixed is CR LF, LF, then a lone CR.
std::string Joined(const Encoding& encoding, const std::string_view (&lines)[4], Ends ends) {
    const Lines& l = *encoding.lines;
    const std::string crlf = std::string(l.cr) + std::string(l.lf);
    const std::string between[3][3] = {{std::string(l.lf), std::string(l.lf), std::string(l.lf)},
                                       {crlf, crlf, crlf},
                                       {crlf, std::string(l.lf), std::string(l.cr)}};
    std::string text(encoding.mark);
    for (int i = 0; i < 4; ++i) {
        text += lines[i];
        if (i < 3) text += between[static_cast<int>(ends)][i];
    }
    return text;
}

int SC_CALL GoOn(int, HostWideChar*, HostWideChar*, int) { return 0; }

class Encodings : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(box.plugin().ok());
        box.plugin().initW()(1, &GoOn, nullptr, nullptr);
        env.SetUtf8("SC_VALUE", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
        box.dir().MakeDir("out");
        for (const Encoding& encoding : kEncodings) {
            for (const LineEnds& ends : kLineEnds) {
                box.AddTemplate(Folder() / Name(encoding, ends), Joined(encoding, encoding.lines->in, ends.ends));
            }
        }
    }

    static fs::path Folder() { return fs::path(u"Caf\u00e9"); }
    static std::string Name(const Encoding& encoding, const LineEnds& ends) {
        return std::string(encoding.name) + "-" + ends.name + ".txt";
    }

    // Copies the template out through FsGetFileW and gives the new file's bytes.
    std::string CopyOut(const std::string& name) {
        test::ListNames(box.plugin(), test::VPath(u"/"));
        const std::u16string folder = test::VPath(u"/Caf\u00e9");
        test::ListNames(box.plugin(), folder);
        const std::u16string remote = test::VPath(u"/Caf\u00e9/" + test::ToU16(fs::path(name)));
        const fs::path target = box.dir() / "out" / name;
        fs::remove(target);
        const int result = box.plugin().getFileW()(reinterpret_cast<const HostWideChar*>(remote.c_str()),
                                                   reinterpret_cast<const HostWideChar*>(test::ToU16(target).c_str()),
                                                   0, nullptr);
        EXPECT_EQ(result, FS_FILE_OK) << name;
        return test::ReadFileBytes(target);
    }

    test::ScopedEnv env;
    test::Sandbox box;
};

TEST_F(Encodings, EachIsExpandedInItsOwnEncodingWithItsMarkAndLineEnds) {
    box.WriteConfig("[FileContents]\nReplaceContentVariables=txt\nReplaceUtf16ContentVariables=on\n");
    for (const Encoding& encoding : kEncodings) {
        for (const LineEnds& ends : kLineEnds) {
            const std::string name = Name(encoding, ends);
            EXPECT_EQ(CopyOut(name), Joined(encoding, encoding.lines->out, ends.ends)) << name;
        }
    }
}

TEST_F(Encodings, WithoutTheKeyUtf16IsCopiedUnchanged) {
    box.WriteConfig("[FileContents]\nReplaceContentVariables=txt\n");
    for (const Encoding& encoding : kEncodings) {
        for (const LineEnds& ends : kLineEnds) {
            const std::string name = Name(encoding, ends);
            const std::string_view(&expected)[4] = encoding.utf16 ? encoding.lines->in : encoding.lines->out;
            EXPECT_EQ(CopyOut(name), Joined(encoding, expected, ends.ends)) << name;
        }
    }
}

}  // namespace
