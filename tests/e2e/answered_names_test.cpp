// A template whose name asks questions, copied out by a host that names the
// new file as the listing showed it: the file takes the answers instead, and
// a file of the answered name is replaced only when the user says so in the
// host's Yes/No box.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/sandbox.h"
#include "support/scoped_env.h"
#include "support/virtual_path.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;

// The host's boxes: the input box answers by label (an empty answer keeps
// what was filled in, "cancel" cancels), the Yes/No box as told.
struct HostBoxes {
    std::map<std::u16string, std::u16string> typed;
    bool replace = false;
    std::vector<std::u16string> asked;       // the input box's labels
    std::vector<std::u16string> confirmed;   // the Yes/No box's titles
};
HostBoxes* boxes = nullptr;

int SC_CALL Request(int, int type, HostWideChar* title, HostWideChar* text, HostWideChar* answer, int) {
    if (boxes == nullptr) return 0;
    if (type == kRequestYesNo) {
        boxes->confirmed.emplace_back(AsChar16(title));
        return boxes->replace ? 1 : 0;
    }
    boxes->asked.emplace_back(AsChar16(text));
    const auto typed = boxes->typed.find(AsChar16(text));
    if (typed == boxes->typed.end()) return 1;
    if (typed->second == u"cancel") return 0;
    std::copy(typed->second.begin(), typed->second.end(), AsChar16(answer));
    answer[typed->second.size()] = 0;
    return 1;
}

class AnsweredNames : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugin.ok());
        out = box.dir().MakeDir("out");
        for (const char* name : {"TMPDIR", "TMP", "TEMP"}) env.Set(name, test::ToNarrow(box.dir().MakeDir("temp")));
        box.WriteConfig("[FileContents]\nReplaceContentVariables=md\n");
        box.AddTemplate("01 Report %@Project%.md", "Report for %@Project%, by %@Author=ann%.");
        box.AddTemplate("Offer %@Client=ACME%.txt", "offer");
        boxes = &host;
        plugin.initW()(1, nullptr, nullptr, &Request);
        listed = test::ListNames(plugin, test::VPath(u"/"));
    }
    void TearDown() override { boxes = nullptr; }

    // F5 of the row `shown` to the file `name` in `folder` (default: out).
    int Copy(const std::u16string& shown, const std::u16string& name, int flags = 0, const fs::path& folder = {}) {
        const std::u16string remote = test::VPath(u"/" + shown);
        const std::u16string local = test::ToU16((folder.empty() ? out : folder) / test::FromU16(name));
        return plugin.getFileW()(reinterpret_cast<const HostWideChar*>(remote.c_str()),
                                 reinterpret_cast<const HostWideChar*>(local.c_str()), flags, nullptr);
    }
    std::map<std::string, std::string> Made() const {
        std::map<std::string, std::string> made;
        for (const auto& entry : fs::directory_iterator(out)) {
            made[entry.path().filename().string()] = test::ReadFileBytes(entry.path());
        }
        return made;
    }

    test::ScopedEnv env;
    test::Sandbox box;
    const test::LoadedPlugin& plugin = box.plugin();
    fs::path out;
    HostBoxes host;
    std::vector<std::u16string> listed;
};

TEST_F(AnsweredNames, TheKeptNameTakesTheAnswers) {
    // A name shows a question's default, or its label where it has none.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"Offer ACME.txt", u"Report Project.md"}));

    struct Case {
        const char* what;
        std::u16string shown, hostName;
        std::map<std::u16string, std::u16string> typed;
        std::map<std::string, std::string> made;
        std::vector<std::u16string> asked;
    };
    const Case cases[] = {
        {"one answer for the name and the text", u"Report Project.md", u"Report Project.md", {{u"Project", u"Apollo"}},
         {{"Report Apollo.md", "Report for Apollo, by ann."}}, {u"Project", u"Author"}},
        {"what a name cannot hold becomes a space", u"Report Project.md", u"Report Project.md",
         {{u"Project", u"a/b"}}, {{"Report a b.md", "Report for a/b, by ann."}}, {u"Project", u"Author"}},
        {"a default kept", u"Offer ACME.txt", u"Offer ACME.txt", {}, {{"Offer ACME.txt", "offer"}}, {u"Client"}},
        {"a default replaced", u"Offer ACME.txt", u"Offer ACME.txt", {{u"Client", u"Zeta"}},
         {{"Offer Zeta.txt", "offer"}}, {u"Client"}},
        // The user named it in the host's dialog: the name asks nothing.
        {"a name of the user's own", u"Report Project.md", u"Mine.md", {{u"Project", u"Apollo"}},
         {{"Mine.md", "Report for Apollo, by ann."}}, {u"Project", u"Author"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out);
        fs::create_directory(out);
        host = HostBoxes{c.typed, false, {}, {}};
        EXPECT_EQ(Copy(c.shown, c.hostName), FS_FILE_OK);
        EXPECT_EQ(Made(), c.made);
        EXPECT_EQ(host.asked, c.asked);
        EXPECT_TRUE(host.confirmed.empty());
    }
}

TEST_F(AnsweredNames, TheAnsweredFileIsReplacedOnlyWhenTheUserSaysSo) {
    box.dir().Write("out/Offer Zeta.txt", "mine");
    host.typed = {{u"Client", u"Zeta"}};
    EXPECT_EQ(Copy(u"Offer ACME.txt", u"Offer ACME.txt"), FS_FILE_USERABORT);
    EXPECT_EQ(host.confirmed, std::vector<std::u16string>{u"Offer Zeta.txt"});
    EXPECT_EQ(Made(), (std::map<std::string, std::string>{{"Offer Zeta.txt", "mine"}}));

    host.replace = true;
    EXPECT_EQ(Copy(u"Offer ACME.txt", u"Offer ACME.txt"), FS_FILE_OK);
    EXPECT_EQ(Made(), (std::map<std::string, std::string>{{"Offer Zeta.txt", "offer"}}));

    // The host's name is not the file made: one under it is left alone, and
    // only the answered one is asked about.
    box.dir().Write("out/Offer ACME.txt", "shown");
    host = HostBoxes{{{u"Client", u"Yara"}}, false, {}, {}};
    EXPECT_EQ(Copy(u"Offer ACME.txt", u"Offer ACME.txt"), FS_FILE_OK);
    EXPECT_TRUE(host.confirmed.empty());
    EXPECT_EQ(Made(), (std::map<std::string, std::string>{
                          {"Offer ACME.txt", "shown"}, {"Offer Yara.txt", "offer"}, {"Offer Zeta.txt", "offer"}}));

    // Answered as shown: the host's leave to replace holds for that name, and
    // without it the plug-in asks.
    host = HostBoxes{};
    EXPECT_EQ(Copy(u"Offer ACME.txt", u"Offer ACME.txt"), FS_FILE_USERABORT);
    EXPECT_EQ(host.confirmed, std::vector<std::u16string>{u"Offer ACME.txt"});
    EXPECT_EQ(Made()["Offer ACME.txt"], "shown");
    host = HostBoxes{};
    EXPECT_EQ(Copy(u"Offer ACME.txt", u"Offer ACME.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
    EXPECT_TRUE(host.confirmed.empty());
    EXPECT_EQ(Made()["Offer ACME.txt"], "offer");
}

TEST_F(AnsweredNames, CancelOrAPreviewMakesNothingUnderAnswers) {
    host.typed = {{u"Project", u"cancel"}};
    EXPECT_EQ(Copy(u"Report Project.md", u"Report Project.md"), FS_FILE_USERABORT);
    EXPECT_TRUE(Made().empty());

    // The host's quick view below the temporary folder opens the name it gave.
    const fs::path preview = box.dir().MakeDir("temp/_dc/1.tmp");
    host = HostBoxes{{{u"Project", u"Apollo"}}, false, {}, {}};
    EXPECT_EQ(Copy(u"Report Project.md", u"Report Project.md", 0, preview), FS_FILE_OK);
    EXPECT_TRUE(fs::exists(preview / "Report Project.md"));
    EXPECT_TRUE(host.asked.empty());
}

// An answer never takes the file out of the folder the host chose, nor names
// it after the folder itself: what a name cannot hold becomes a space, and a
// name left empty or of dots alone is the template's own.
TEST_F(AnsweredNames, AnAnswerStaysInsideTheTargetFolder) {
    box.AddTemplate("%@Name%", "whole");
    test::ListNames(plugin, test::VPath(u"/"));
    const struct {
        std::u16string answer;
        std::string made;
    } cases[] = {{u"..", "%@Name%"}, {u".", "%@Name%"}, {u"  ", "%@Name%"}, {u"../up", ".. up"}, {u"a\\b", "a b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(test::FromU16(c.answer));
        fs::remove_all(out);
        fs::create_directory(out);
        host = HostBoxes{{{u"Name", c.answer}}, false, {}, {}};
        EXPECT_EQ(Copy(u"Name", u"Name"), FS_FILE_OK);
        EXPECT_EQ(Made(), (std::map<std::string, std::string>{{c.made, "whole"}}));
    }
}

#ifndef _WIN32
// Natively a name may hold "?": the first form of a question works there too.
TEST_F(AnsweredNames, TheQuestionMarkForm) {
    box.AddTemplate("Plan %?Phase%.txt", "plan");
    test::ListNames(plugin, test::VPath(u"/"));
    host.typed = {{u"Phase", u"2"}};
    EXPECT_EQ(Copy(u"Plan Phase.txt", u"Plan Phase.txt"), FS_FILE_OK);
    EXPECT_EQ(Made(), (std::map<std::string, std::string>{{"Plan 2.txt", "plan"}}));
}
#endif

}  // namespace
