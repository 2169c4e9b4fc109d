// Paths exactly as a file manager sends them, through the exports that take
// them: the root, a folder, a folder copied whole (trailing separator) and a
// file inside it. A Windows host spells them with "\", a host on Linux with
// "/"; the other character is then an ordinary one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/sandbox.h"
#include "support/virtual_path.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

using test::Sandbox;
using test::VPath;

// The cast copies nothing, so the pointer is good only while the string lives. A temporary passed
// inside a call lasts until that full expression ends.
const HostWideChar* W(const std::u16string& s) { return reinterpret_cast<const HostWideChar*>(s.c_str()); }

std::string Show(const std::u16string& text) { return platform::WideToUtf8(text); }

std::vector<std::u16string> Sorted(std::vector<std::u16string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Each test gets a sandbox of its own. The helpers pass one path to an export and return what it
// reported without judging it, so failing calls can be tested too.
class HostPaths : public ::testing::Test {
protected:
    HostPaths() {
        box.WriteConfig("[Templates]\nShowLinkToTemplatesDir=Edit templates\n");
        // The leading digits and space belong to the name on disk: "01 Letter.txt" is listed as
        // "Letter.txt" and "10 Projects" as "Projects".
        box.AddTemplate("01 Letter.txt", "letter");
        box.AddTemplate("10 Projects/Status report.md", "status");
        box.AddTemplate("10 Projects/Plan.md", "plan");
#ifndef _WIN32
        box.AddTemplate("Back\\slash.txt", "backslash");
#endif
    }

    // The folder names, as the host's find calls list them.
    std::vector<std::u16string> List(const std::u16string& path, unsigned* error = nullptr) const {
        return Sorted(test::ListNames(box.plugin(), path, error));
    }
    int Get(const std::u16string& path, const char* target) const {
        return box.plugin().getFileW()(W(path), W(box.Native(box.dir() / target)), 0, nullptr);
    }
    // The export takes a writable path buffer and may answer in it, so the path is copied into a
    // zeroed array. The zeros end the string, which requires a path shorter than kMaxPath units.
    int Execute(const std::u16string& path, const std::u16string& verb, std::u16string* buffer = nullptr) const {
        HostWideChar chars[kMaxPath] = {};
        std::copy(path.begin(), path.end(), chars);
        const int result = box.plugin().executeFileW()(nullptr, chars, W(verb));
        if (buffer != nullptr) *buffer = AsChar16(chars);
        return result;
    }

    Sandbox box;
};

TEST_F(HostPaths, FindGetAndExecuteTakeTheHostsSpelling) {
    std::vector<std::u16string> root = {u"Edit templates", u"Letter.txt", u"Projects"};
#ifndef _WIN32
    root.push_back(u"Back\\slash.txt");
#endif
    // The backslash name was appended last but sorts first. List sorts as well, so the order of
    // the find calls plays no part here.
    root = Sorted(root);
    const std::vector<std::u16string> projects = {u"Plan.md", u"Status report.md"};

    struct Listed {
        std::u16string path;
        std::vector<std::u16string> names;
    };
    // An empty path means the root too, trailing separators change nothing, and "projects" in
    // small letters still finds "Projects".
    for (const Listed& c : {Listed{VPath(u"/"), root}, Listed{u"", root}, Listed{VPath(u"/Projects"), projects},
                            Listed{VPath(u"/Projects/"), projects}, Listed{VPath(u"/projects//"), projects}}) {
        EXPECT_EQ(List(c.path), c.names) << Show(c.path);
    }

    struct Copied {
        std::u16string path;
        const char* target;
        int result;
        const char* text;
    };
    // A folder, a missing file and the link each fail with a code of their own. A null text marks
    // the rows that leave no contents to compare.
    const Copied copies[] = {
        {VPath(u"/Letter.txt"), "letter.txt", FS_FILE_OK, "letter"},
        {VPath(u"/Projects/Status report.md"), "status.md", FS_FILE_OK, "status"},
        {VPath(u"/Projects"), "projects", FS_FILE_READERROR, nullptr},
        {VPath(u"/Projects/Missing.md"), "missing.md", FS_FILE_NOTFOUND, nullptr},
        {VPath(u"/Edit templates"), "link", FS_FILE_NOTSUPPORTED, nullptr},
#ifndef _WIN32
        {u"/Back\\slash.txt", "backslash.txt", FS_FILE_OK, "backslash"},
#endif
    };
    for (const Copied& c : copies) {
        EXPECT_EQ(Get(c.path, c.target), c.result) << Show(c.path);
        if (c.text != nullptr) {
            EXPECT_EQ(test::ReadFileBytes(box.dir() / c.target), c.text) << Show(c.path);
        }
    }

    std::u16string buffer;
    // Opening the link replaces the virtual path in the buffer with the real Templates folder.
    // Opening a plain file is handed back to the host, and the buffer keeps the path it came with.
    EXPECT_EQ(Execute(VPath(u"/Edit templates"), u"open", &buffer), FS_EXEC_SYMLINK);
    EXPECT_EQ(buffer, box.Native(box.templates()));
    EXPECT_EQ(Execute(VPath(u"/Edit templates/"), u"open"), FS_EXEC_SYMLINK);
    EXPECT_EQ(Execute(VPath(u"/Projects/Plan.md"), u"open", &buffer), FS_EXEC_YOURSELF);
    EXPECT_EQ(buffer, VPath(u"/Projects/Plan.md"));
    EXPECT_EQ(Execute(VPath(u"/Projects/"), u"open"), FS_EXEC_YOURSELF);
}

// The other build's separator names nothing: a path must start with the host's own.
TEST_F(HostPaths, TheOtherSeparatorIsNoSeparator) {
#ifdef _WIN32
    // The first two paths start with the wrong character. The third starts correctly but has it
    // between folder and file, so it names no template.
    const std::u16string root = u"/", letter = u"/Letter.txt", nested = u"\\Projects/Plan.md";
#else
    const std::u16string root = u"\\", letter = u"\\Letter.txt", nested = u"/Projects\\Plan.md";
#endif
    unsigned error = 0;
    EXPECT_TRUE(List(root, &error).empty());
    EXPECT_EQ(error, kErrorNoMoreFiles);
    EXPECT_TRUE(List(VPath(u"/")).size() > 0) << "the root itself lists";
    EXPECT_EQ(Get(letter, "a.txt"), FS_FILE_NOTFOUND);
    EXPECT_EQ(Get(nested, "b.txt"), FS_FILE_NOTFOUND);
}

}  // namespace
