// Natively a template's name on disk may be any bytes: a host lists it, hands
// the listed name back and gets the file created under the template's own
// bytes, with the name's variables expanded.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/sandbox.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;

// A template on disk, what the host is shown, and the name created from it.
struct NamedTemplate {
    // Printed when a check fails, to tell which row it was.
    const char* what;
    // Raw bytes of the file name. They need not be valid UTF-8, and may carry an order number or a
    // variable.
    std::string onDisk;
    // The listed name in UTF-16, with the order number gone and variables already expanded.
    std::u16string shown;
    std::string created;
};

// Each byte that is not part of well-formed UTF-8 is shown as one unit, 0xEF00 plus the byte: a
// lone E9 becomes U+EFE9, and the cut pair E2 82 becomes U+EFE2 U+EF82. The bytes EE BF A9 are the
// proper UTF-8 of U+EFE9 itself, so they are held byte by byte as well. Otherwise that name and a
// lone E9 would look the same and could not be turned back into different bytes.
const std::vector<NamedTemplate>& Templates() {
    static const std::vector<NamedTemplate> templates = {
        {"Latin-1 with a variable", "Caf\xE9 %NAME_WORD%.md", u"Caf\xEFE9 plan.md", "Caf\xE9 plan.md"},
        {"lone 0xE9 behind an order number", "01 \xE9t\xE9.txt", u"\xEFE9t\xEFE9.txt", "\xE9t\xE9.txt"},
        {"cut sequence", "cut \xE2\x82.txt", u"cut \xEFE2\xEF82.txt", "cut \xE2\x82.txt"},
        {"0xFF", "\xFF.txt", u"\xEFFF.txt", "\xFF.txt"},
        {"overlong slash", "over\xC0\xAFlong.txt", u"over\xEFC0\xEFAFlong.txt", "over\xC0\xAFlong.txt"},
        {"held unit spelt in UTF-8", "pua \xEE\xBF\xA9.txt", u"pua \xEFEE\xEFBF\xEFA9.txt", "pua \xEE\xBF\xA9.txt"},
        {"well-formed", "Caf\xC3\xA9.txt", u"Caf\xE9.txt", "Caf\xC3\xA9.txt"},
    };
    return templates;
}

// The variable is declared before the sandbox, so it is set before the plug-in is there and
// outlives it.
class NameBytes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(box.plugin().ok());
        // The contents repeat the template's own name, so a copy taken from the wrong template
        // shows up.
        for (const NamedTemplate& t : Templates()) box.AddTemplate(t.onDisk, "from " + t.onDisk);
        // Invalid bytes on both levels of one path: the folder and the file inside it.
        box.AddTemplate(fs::path("Dossier \xE9") / "note \xFF.txt", "inside");
        box.dir().MakeDir("out");
    }

    int Get(const std::u16string& remote, const std::u16string& local) const {
        return box.plugin().getFileW()(reinterpret_cast<const HostWideChar*>(remote.c_str()),
                                       reinterpret_cast<const HostWideChar*>(local.c_str()), 0, nullptr);
    }
    // Joined as UTF-16 text, not through a path, so the held units reach the plug-in just as a
    // host would pass them.
    std::u16string Out(const std::u16string& name) const { return test::ToU16(box.dir() / "out") + u"/" + name; }
    // The same folder by raw bytes. A file asked for as U+EFE9 through Out must be found here as
    // the single byte E9.
    fs::path OutOnDisk(const std::string& bytes) const { return box.dir() / "out" / bytes; }

    test::ScopedEnv word{"NAME_WORD", "plan"};
    test::Sandbox box;
};

// The shown name serves as both source and target, which is all a host knows. The plug-in has to
// lead it back to the template and to the bytes to create.
TEST_F(NameBytes, EveryNameListsAndCopiesUnderItsOwnBytes) {
    std::vector<std::u16string> listed = test::ListNames(box.plugin(), u"/");
    std::sort(listed.begin(), listed.end());
    std::vector<std::u16string> expected{u"Dossier \xEFE9"};
    for (const NamedTemplate& t : Templates()) expected.push_back(t.shown);
    std::sort(expected.begin(), expected.end());
    // Stops here on a mismatch, as the copies below use the listed names.
    ASSERT_EQ(listed, expected);

    for (const NamedTemplate& t : Templates()) {
        EXPECT_EQ(Get(u"/" + t.shown, Out(t.shown)), 0) << t.what;
        EXPECT_EQ(test::ReadFileBytes(OutOnDisk(t.created)), "from " + t.onDisk) << t.what;
    }
    // Comparing the whole folder also catches a stray file, such as one created under the UTF-8
    // spelling of a held unit.
    std::set<std::string> made;
    for (const fs::directory_entry& entry : fs::directory_iterator(box.dir() / "out")) {
        made.insert(entry.path().filename().native());
    }
    std::set<std::string> wanted;
    for (const NamedTemplate& t : Templates()) wanted.insert(t.created);
    EXPECT_EQ(made, wanted);
}

TEST_F(NameBytes, AFolderNamedInLatin1ResolvesAndCopiesItsEntries) {
    // Asked before any listing of the root, so the folder is found by listing its parent.
    EXPECT_EQ(test::ListNames(box.plugin(), u"/Dossier \xEFE9"), std::vector<std::u16string>{u"note \xEFFF.txt"});
    EXPECT_EQ(Get(u"/Dossier \xEFE9/note \xEFFF.txt", Out(u"note \xEFFF.txt")), 0);
    EXPECT_EQ(test::ReadFileBytes(OutOnDisk("note \xFF.txt")), "inside");
}

// In the narrow calls the bytes pass unchanged in both directions, with no held units in between.
TEST_F(NameBytes, AnAnsiHostSeesAndGivesBackTheBytes) {
    FindDataA record{};
    const HostHandle handle = box.plugin().findFirst()("/Dossier \xE9", &record);
    ASSERT_NE(handle, kInvalidHostHandle);
    EXPECT_STREQ(record.cFileName, "note \xFF.txt");
    // Zero means no further entry: the folder holds just one.
    EXPECT_EQ(box.plugin().findNext()(handle, &record), 0);
    box.plugin().findClose()(handle);

    const std::string local = (box.dir() / "out" / "note \xFF.txt").native();
    EXPECT_EQ(box.plugin().getFile()("/Dossier \xE9/note \xFF.txt", local.c_str(), 0, nullptr), 0);
    EXPECT_EQ(test::ReadFileBytes(OutOnDisk("note \xFF.txt")), "inside");
}

}  // namespace

#endif
