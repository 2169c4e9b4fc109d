// Questions a template asks, put to the user through the host's input box
// while FsGetFileW makes the file, as a host drives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/plugin_loader.h"
#include "support/sandbox.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/virtual_path.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;

// What the host's box was shown, and what the user does: type the answer
// given for the label, keep what was filled in (no entry), or cancel.
struct Asked {
    // Copied into strings of their own, so what the box was prefilled with is still known after
    // the answer is typed over the same buffer.
    std::u16string title, text, prefilled;
    int size = 0;
    // What had happened by then: the host's progress reports, the names in
    // the target folder, the bytes a stream had written.
    std::size_t reports = 0;
    // Filled in by the wide box only; the ANSI box leaves this, the report count and the stream
    // size at their defaults.
    std::vector<std::string> folder;
    std::size_t streamed = 0;
};
struct InputBox {
    // Looked up by the exact text shown, so "Client" and "CLIENT" are two entries here, whatever
    // the plug-in makes of case.
    std::map<std::u16string, std::u16string> typed;
    bool cancel = false;
    std::vector<Asked> asked;
    fs::path watched;  // the target folder
    std::vector<int> reports;
    std::string streamed;
};
// The callbacks are plain functions and reach the running test's box through this pointer. While
// it is null they record nothing, and both input boxes answer 0.
InputBox* activeBox = nullptr;

// A folder that can't be opened gives an empty list instead of an exception. The names are sorted
// because a directory has no fixed order.
std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

int SC_CALL Progress(int, HostWideChar*, HostWideChar*, int percent) {
    if (activeBox != nullptr) activeBox->reports.push_back(percent);
    return 0;
}

int SC_CALL Streamed(void*, const char* bytes, int count) {
    if (activeBox != nullptr) activeBox->streamed.append(bytes, static_cast<std::size_t>(count));
    return FS_FILE_OK;
}

// The question is recorded before the cancel check, so a cancelled one still shows up in `asked`.
// Returning 0 stands for cancel; returning 1 with the buffer untouched stands for accepting what
// was filled in.
int SC_CALL WideRequest(int, int type, HostWideChar* title, HostWideChar* text, HostWideChar* answer, int size) {
    if (activeBox == nullptr || type != kRequestFreeText) return 0;
    activeBox->asked.push_back({AsChar16(title), AsChar16(text), AsChar16(answer), size, activeBox->reports.size(),
                                NamesIn(activeBox->watched), activeBox->streamed.size()});
    if (activeBox->cancel) return 0;
    const auto typed = activeBox->typed.find(AsChar16(text));
    if (typed != activeBox->typed.end()) {
        // The typed answer and its closing zero must fit in `size` units, as nothing is cut off
        // here; the tests type a few characters at most.
        std::copy(typed->second.begin(), typed->second.end(), reinterpret_cast<char16_t*>(answer));
        answer[typed->second.size()] = 0;
    }
    return 1;
}

// Converts everything to wide text, so a test uses the same `typed` labels and the same checks for
// either box. The answer goes back converted, with `size` handed on as the buffer's length.
int SC_CALL AnsiRequest(int, int type, char* title, char* text, char* answer, int size) {
    if (activeBox == nullptr || type != kRequestFreeText) return 0;
    activeBox->asked.push_back({platform::AnsiToWide(title), platform::AnsiToWide(text), platform::AnsiToWide(answer),
                                size});
    if (activeBox->cancel) return 0;
    const auto typed = activeBox->typed.find(platform::AnsiToWide(text));
    if (typed != activeBox->typed.end()) platform::WideToAnsi(typed->second, answer, static_cast<std::size_t>(size));
    return 1;
}

using Status = void(SC_CALL*)(const HostWideChar*, int, int);

// Drives one loaded plug-in as a host would: List walks the root, Get copies one template out, and
// Bracket marks where an operation starts and ends. The input box plays the user and keeps a
// record for the checks.
class Questions : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugin.ok());
        dir.MakeDir("out");
        // The targets lie outside the temporary folder unless a test moves it.
        Temporary(dir.MakeDir("system temp"));
        box.WriteConfig("[FileContents]\nReplaceContentVariables=txt\n");
        // Set before the callback is registered, and cleared in TearDown, because `input` is a
        // member and is gone once the fixture is destroyed.
        activeBox = &input;
        input.watched = dir / "out";
        plugin.initW()(1, nullptr, nullptr, &WideRequest);
    }
    void TearDown() override { activeBox = nullptr; }

    // Sets each of the variables that may name the temporary folder, TMPDIR on POSIX and TMP or
    // TEMP on Windows, so the same test works on both.
    void Temporary(const fs::path& folder) {
        for (const char* name : {"TMPDIR", "TMP", "TEMP"}) env.Set(name, test::ToNarrow(folder));
    }
    // Reads the listing to its end and closes the handle; the names themselves don't matter here.
    void List() {
        FindDataW record{};
        const std::u16string root = test::VPath(u"/");
        const HostHandle handle = plugin.findFirstW()(reinterpret_cast<const HostWideChar*>(root.c_str()), &record);
        ASSERT_NE(handle, kInvalidHostHandle);
        while (plugin.findNextW()(handle, &record) == 1) {
        }
        plugin.findClose()(handle);
    }
    // The new file keeps the template's name and goes to "out" unless another folder is given.
    // Both paths are held in locals because the call gets bare pointers into them.
    int Get(const std::u16string& name, int flags = 0, const fs::path& folder = {}) {
        const std::u16string remote = test::VPath(u"/" + name);
        const std::u16string local = test::ToU16((folder.empty() ? dir / "out" : folder) / test::FromU16(name));
        return plugin.getFileW()(reinterpret_cast<const HostWideChar*>(remote.c_str()),
                                 reinterpret_cast<const HostWideChar*>(local.c_str()), flags, nullptr);
    }
    // Each start needs its own end, or later copies in the test would still count as part of the
    // same operation.
    void Bracket(int startOrEnd) {
        const auto status = plugin.Get<Status>("FsStatusInfoW");
        ASSERT_NE(status, nullptr);
        const std::u16string folder = test::VPath(u"/");
        status(reinterpret_cast<const HostWideChar*>(folder.c_str()), startOrEnd, 3);
    }
    std::string Out(const std::string& name) const { return test::ReadFileBytes(dir / "out" / name); }
    std::vector<std::string> OutFolder() const { return NamesIn(dir / "out"); }
    std::vector<std::u16string> Labels() const {
        std::vector<std::u16string> labels;
        for (const Asked& asked : input.asked) labels.push_back(asked.text);
        return labels;
    }

    test::ScopedEnv env;
    test::Sandbox box;
    // These references are bound to parts of `box`, so `box` has to be declared before them.
    const test::TempDir& dir = box.dir();
    const test::LoadedPlugin& plugin = box.plugin();
    InputBox input;
};

TEST_F(Questions, EachLabelOnceWithTheFileAndTheDefault) {
    // "%?client%" takes the answer given for "Client", as case doesn't count. The answer itself
    // contains "%?Due=x%", which must stay plain text: if it were read as a question, Due would be
    // prefilled with "x" and not with the empty default.
    box.AddTemplate("Offer.txt", "Dear %?Client%, %?client% owes %?Amount=100% by %?Due=% %USERNAME_NOT_SET%");
    List();
    input.typed = {{u"Client", u"ACME $YYYY %?Due=x%"}, {u"Due", u"Friday"}};
    ASSERT_EQ(Get(u"Offer.txt"), FS_FILE_OK);
    // Answers go in as typed, the default where the user kept it.
    EXPECT_EQ(Out("Offer.txt"),
              "Dear ACME $YYYY %?Due=x%, ACME $YYYY %?Due=x% owes 100 by Friday %USERNAME_NOT_SET%");
    ASSERT_EQ(input.asked.size(), 3u);
    EXPECT_EQ(Labels(), (std::vector<std::u16string>{u"Client", u"Amount", u"Due"}));
    for (const Asked& asked : input.asked) {
        EXPECT_EQ(asked.title, u"Offer.txt");
        EXPECT_EQ(asked.size, 1024);
    }
    EXPECT_EQ(input.asked[0].prefilled, u"");
    EXPECT_EQ(input.asked[1].prefilled, u"100");
    EXPECT_EQ(input.asked[2].prefilled, u"");
}

TEST_F(Questions, CancelKeepsTheOldFileAndLeavesNothing) {
    // The question comes after 300000 other bytes, so a copy that wrote as it read would already
    // have made something by the time the user cancels.
    box.AddTemplate("Offer.txt", std::string(300000, 'x') + "%?Client%");
    dir.Write("out/Offer.txt", "old");
    List();
    input.cancel = true;
    EXPECT_EQ(Get(u"Offer.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_USERABORT);
    EXPECT_EQ(Out("Offer.txt"), "old");
    EXPECT_EQ(OutFolder(), (std::vector<std::string>{"Offer.txt"}));
    // A new file is not made either.
    dir.MakeDir("out2");
    // No old file and no overwrite flag this time, so anything left in the empty folder could only
    // come from the cancelled copy.
    EXPECT_EQ(Get(u"Offer.txt", 0, dir / "out2"), FS_FILE_USERABORT);
    EXPECT_TRUE(fs::is_empty(dir / "out2"));
}

// Every question comes before the host is shown any progress and before
// anything is made beside the target, including those far into a large text;
// a stream asks them all before its first byte.
TEST_F(Questions, AllAskedBeforeAnythingIsMadeOrShown) {
    // Client is in the text twice but asked once: the labels come as Client, Ticket, Due, in the
    // order of first appearance, with Ticket 600000 bytes in and Due after 300000 more.
    box.AddTemplate("Offer.txt", "%?Client%" + std::string(600000, 'x') + "%?Ticket=T-1%" + std::string(300000, 'y') +
                                     "%?Client% %?Due%");
    dir.Write("out/Offer.txt", "old");
    List();
    // Registers the callbacks again, now with a progress function; SetUp gave none, so without
    // this the zero report counts would prove nothing.
    plugin.initW()(1, &Progress, nullptr, &WideRequest);
    input.typed = {{u"Client", u"ACME"}, {u"Due", u"Friday"}};
    ASSERT_EQ(Get(u"Offer.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
    EXPECT_EQ(Labels(), (std::vector<std::u16string>{u"Client", u"Ticket", u"Due"}));
    for (const Asked& asked : input.asked) {
        EXPECT_EQ(asked.reports, 0u) << test::FromU16(asked.text);
        // Only the old file is there while a question is open, so not even a working file with
        // another name has been made beside it.
        EXPECT_EQ(asked.folder, (std::vector<std::string>{"Offer.txt"})) << test::FromU16(asked.text);
    }
    EXPECT_EQ(input.reports.front(), 0);
    EXPECT_EQ(Out("Offer.txt"), "ACME" + std::string(600000, 'x') + "T-1" + std::string(300000, 'y') + "ACME Friday");

    // Cancelled at the last question: nothing was shown or made.
    input = InputBox{{}, true, {}, dir / "out", {}, {}};
    EXPECT_EQ(Get(u"Offer.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_USERABORT);
    EXPECT_TRUE(input.reports.empty());
    EXPECT_EQ(OutFolder(), (std::vector<std::string>{"Offer.txt"}));
    // Still the result of the first copy; the raw template would begin with "%?Cl".
    EXPECT_EQ(Out("Offer.txt").substr(0, 4), "ACME");

    // Due has no typed answer now, so its empty default is accepted and the streamed text ends in
    // "ACME" and a space, right after the last "y".
    input = InputBox{{{u"Client", u"ACME"}}, false, {}, dir / "out", {}, {}};
    const auto stream = plugin.Get<decltype(&SeedcraftStreamEntryW)>("SeedcraftStreamEntryW");
    ASSERT_NE(stream, nullptr);
    const std::u16string remote = test::VPath(u"/Offer.txt");
    ASSERT_EQ(stream(reinterpret_cast<const HostWideChar*>(remote.c_str()), &Streamed, nullptr, nullptr), FS_FILE_OK);
    ASSERT_EQ(input.asked.size(), 3u);
    for (const Asked& asked : input.asked) EXPECT_EQ(asked.streamed, 0u) << test::FromU16(asked.text);
    EXPECT_EQ(input.streamed.substr(input.streamed.size() - 6), "yACME ");
}

TEST_F(Questions, OnceForAllFilesOfOneOperation) {
    box.AddTemplate("a.txt", "a %?Client%");
    box.AddTemplate("b.txt", "b %?CLIENT% %?Year=2024%");
    box.AddTemplate("c.bin", "c %?Client%");
    List();
    // The second entry is a trap: if b.txt asked for CLIENT again it would get "other", but it
    // must reuse "ACME" from a.txt.
    input.typed = {{u"Client", u"ACME"}, {u"CLIENT", u"other"}};
    Bracket(FS_STATUS_START);
    EXPECT_EQ(Get(u"a.txt"), FS_FILE_OK);
    EXPECT_EQ(Get(u"b.txt"), FS_FILE_OK);
    EXPECT_EQ(Get(u"c.bin"), FS_FILE_OK);
    Bracket(FS_STATUS_END);
    EXPECT_EQ(Out("a.txt"), "a ACME");
    EXPECT_EQ(Out("b.txt"), "b ACME 2024");
    // A file type without variables in its contents asks nothing.
    EXPECT_EQ(Out("c.bin"), "c %?Client%");
    EXPECT_EQ(Labels(), (std::vector<std::u16string>{u"Client", u"Year"}));

    // The next operation asks again; without brackets, every copy does.
    input.asked.clear();
    Bracket(FS_STATUS_START);
    EXPECT_EQ(Get(u"a.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
    Bracket(FS_STATUS_END);
    EXPECT_EQ(Get(u"a.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
    EXPECT_EQ(Get(u"a.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
    // One question for the bracketed copy and one for each of the two copies without brackets.
    EXPECT_EQ(Labels(), (std::vector<std::u16string>{u"Client", u"Client", u"Client"}));
}

TEST_F(Questions, NestedBracketsShareUntilTheOutermostEnds) {
    box.AddTemplate("a.txt", "%?Client%");
    List();
    input.typed = {{u"Client", u"ACME"}};
    Bracket(FS_STATUS_START);
    Bracket(FS_STATUS_START);  // a listing inside the copy
    Bracket(FS_STATUS_END);
    // Two starts and one end so far, so one bracket is still open; the answer from this copy
    // serves the next one too, which makes one question in all.
    EXPECT_EQ(Get(u"a.txt"), FS_FILE_OK);
    EXPECT_EQ(Get(u"a.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
    Bracket(FS_STATUS_END);
    Bracket(FS_STATUS_END);  // one end too many is ignored
    EXPECT_EQ(input.asked.size(), 1u);
}

TEST_F(Questions, NobodyToAskTakesTheDefaults) {
    box.AddTemplate("a.txt", "%?Client% %?Year=2024% %?Title=%.");
    List();
    // Without a default the question stays in the text as written, while "%?Title=%" has an empty
    // default and vanishes, leaving only the full stop.
    const std::string expected = "%?Client% 2024 .";
    // No input box from the host.
    plugin.initW()(1, nullptr, nullptr, nullptr);
    EXPECT_EQ(Get(u"a.txt"), FS_FILE_OK);
    EXPECT_EQ(Out("a.txt"), expected);
    // A target below the temporary folder: the host's preview.
    plugin.initW()(1, nullptr, nullptr, &WideRequest);
    // Makes the test's whole directory the temporary folder, so that "out" now lies below it.
    Temporary(dir.path());
    Bracket(FS_STATUS_START);
    EXPECT_EQ(Get(u"a.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
    Bracket(FS_STATUS_END);
    EXPECT_EQ(Out("a.txt"), expected);
    EXPECT_TRUE(input.asked.empty());
}

// The command-line host's copy is the user's own wherever it goes: below the
// temporary folder too its questions are put, where the host's is a preview.
TEST_F(Questions, TheUsersOwnCopyIsNoPreview) {
    box.AddTemplate("a.txt", "%?Client% %?Year=2024%");
    List();
    Temporary(dir.path());
    // decltype takes only the function's type from its declaration; the function called is the one
    // found by name in the loaded plug-in.
    const auto userCopy = plugin.Get<decltype(&SeedcraftGetFileW)>("SeedcraftGetFileW");
    ASSERT_NE(userCopy, nullptr);
    const std::u16string remote = test::VPath(u"/a.txt");
    const std::u16string local = test::ToU16(dir / "out" / "a.txt");
    input.typed = {{u"Client", u"ACME"}};
    EXPECT_EQ(userCopy(reinterpret_cast<const HostWideChar*>(remote.c_str()),
                       reinterpret_cast<const HostWideChar*>(local.c_str()), 0, nullptr),
              FS_FILE_OK);
    EXPECT_EQ(Out("a.txt"), "ACME 2024");
    EXPECT_EQ(Labels(), (std::vector<std::u16string>{u"Client", u"Year"}));

    // Same template, target and temporary folder, but through FsGetFileW: nothing is asked, and
    // the answer just given for Client isn't reused either.
    input.asked.clear();
    EXPECT_EQ(Get(u"a.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
    EXPECT_EQ(Out("a.txt"), "%?Client% 2024");
    EXPECT_TRUE(input.asked.empty());
}

TEST_F(Questions, TheAnsiInputBox) {
    box.AddTemplate("a.txt", "%?Client% %?Year=2024%");
    List();
    const auto init = plugin.init();
    // Takes away the wide box that SetUp registered; it would be preferred, and the ANSI one never
    // asked.
    plugin.initW()(1, nullptr, nullptr, nullptr);
    init(1, nullptr, nullptr, &AnsiRequest);
    input.typed = {{u"Client", u"ACME"}};
    EXPECT_EQ(Get(u"a.txt"), FS_FILE_OK);
    EXPECT_EQ(Out("a.txt"), "ACME 2024");
    ASSERT_EQ(input.asked.size(), 2u);
    EXPECT_EQ(input.asked[1].title, u"a.txt");
    EXPECT_EQ(input.asked[1].prefilled, u"2024");
    // The wide box wins when the host gave both.
    input.asked.clear();
    plugin.initW()(1, nullptr, nullptr, &WideRequest);
    EXPECT_EQ(Get(u"a.txt", FS_COPYFLAGS_OVERWRITE), FS_FILE_OK);
    ASSERT_EQ(input.asked.size(), 2u);
    EXPECT_EQ(input.asked[0].size, 1024);
}

}  // namespace
