// The "open" and "properties" verbs and the icons, through the exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "support/sandbox.h"
#include "support/virtual_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

using test::Sandbox;

// The pointer borrows the string's own buffer, so it holds only while that string lives. A
// temporary passed in the middle of a call, such as W(test::VPath(u"/Link")), lasts until the call
// returns; keeping the pointer longer would leave it dangling.
const HostWideChar* W(const std::u16string& s) { return reinterpret_cast<const HostWideChar*>(s.c_str()); }

// The host's MAX_PATH buffer that "open" may overwrite.
struct PathBuffer {
    HostWideChar chars[kMaxPath];
    // The text must be shorter than kMaxPath units, since neither the copy nor the closing zero is
    // checked against the end of the array.
    explicit PathBuffer(const std::u16string& text) {
        // Filling the rest with '#' rather than zeros makes a missing terminator show: a longer
        // path written over the text without its own zero would run on into the '#' signs when
        // str() reads it.
        std::fill(std::begin(chars), std::end(chars), HostWideChar('#'));
        text.copy(AsChar16(chars), text.size());
        chars[text.size()] = 0;
    }
    std::u16string str() const { return AsChar16(chars); }
};

// Takes the buffer by reference because the verb may rewrite it; callers compare path.str()
// afterwards to see whether it did.
int Execute(const Sandbox& box, PathBuffer& path, const std::u16string& verb, HostWindow window = nullptr) {
    return box.plugin().executeFileW()(window, path.chars, W(verb));
}

#ifdef _WIN32
// Other test programs may show a box of the same title at the same time on
// the same desktop; closing theirs would leave ours open for good.
struct TitleSearch {
    const wchar_t* title;
    // Stays null unless the callback meets a match.
    HWND found;
};

// Called once for each top-level window: TRUE asks for the next one, FALSE ends the walk at the
// first match. The search travels through the LPARAM, as a plain callback has no other way to
// reach it.
BOOL CALLBACK TakeOwnWindowTitled(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<TitleSearch*>(parameter);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // A longer caption is cut to 63 characters, so the title searched for has to be shorter than
    // that to match.
    wchar_t text[64] = {};
    if (process != GetCurrentProcessId() || GetWindowTextW(window, text, 64) == 0 ||
        std::wcscmp(text, search->title) != 0) {
        return TRUE;
    }
    search->found = window;
    return FALSE;
}

HWND OwnWindowTitled(const wchar_t* title) {
    TitleSearch search{title, nullptr};
    // The result is left unread because EnumWindows also returns zero when the callback stops it
    // early, which is the successful case here. Only search.found tells the outcome.
    EnumWindows(TakeOwnWindowTitled, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
#endif

// Runs the "properties" verb and returns the text the user was shown. On
// Windows a helper thread finds the real message box by its caption, reads
// it and closes it; natively the box is standard error.
std::u16string ShowProperties(const Sandbox& box, const std::u16string& virtualPath, int* result) {
    PathBuffer path(virtualPath);
#ifdef _WIN32
    // Written by the watcher alone and read only after join(), so it needs no lock; the flag below
    // is shared while both threads run and is therefore atomic.
    std::wstring seen;
    std::atomic<bool> done{false};
    // The watcher has to run before the verb does: the message box holds this thread inside
    // Execute until somebody closes it.
    std::thread watcher([&] {
        // A loaded machine may take many seconds to show the first window; the
        // box blocks until someone closes it, so keep looking as long as it may come.
        for (int i = 0; i < 4800 && !done; ++i) {
            if (HWND box = OwnWindowTitled(L"Seedcraft")) {
                // The window can be there before its text is: read again until it is.
                wchar_t text[8192] = {};
                // A length of zero means the text is not there yet, and the loop then sleeps and
                // looks again.
                if (GetDlgItemTextW(box, 0xFFFF, text, 8192) > 0) {
                    seen = text;
                    // Posting only queues the OK command and returns, so the watcher never waits
                    // on the thread that runs the box.
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
                    return;
                }
            }
            // 4800 rounds of 25 ms give the box at least 120 seconds to appear.
            Sleep(25);
        }
    });
    *result = Execute(box, path, u"properties");
    // Ends the watcher when the verb came back without a box; otherwise join() would wait out all
    // the remaining rounds.
    done = true;
    watcher.join();
    std::u16string text(seen.begin(), seen.end());
    // The box may show line breaks as CR LF.
    for (std::size_t at; (at = text.find(u"\r\n")) != std::u16string::npos;) text.erase(at, 1);
    return text;
#else
    test::TempDir capture;
    const std::string file = (capture / "stderr.txt").string();
    // Whatever is still buffered belongs to the old standard error and must leave before
    // descriptor 2 is pointed at the file, or it would land in the capture.
    std::fflush(stderr);
    // Keeps a second descriptor for the real standard error, the only way back to it once dup2 has
    // replaced descriptor 2.
    const int saved = dup(2);
    FILE* out = std::fopen(file.c_str(), "w");
    dup2(fileno(out), 2);
    *result = Execute(box, path, u"properties");
    // Flushed while descriptor 2 still means the file: after the switch back, buffered text would
    // go to the real standard error and be missing from the capture.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // The stream has its own descriptor beside the duplicate that was on 2, so closing it here
    // does not touch the restored standard error.
    std::fclose(out);
    const std::string shown = test::ReadFileBytes(file);
    // "[caption]\n" then the text and a line feed.
    const std::string caption = "[Seedcraft]\n";
    // rfind with position 0 tests for a prefix only. Output that is empty, starts otherwise or
    // lacks the last line feed gives the marker "<no box>", which a caller can expect when another
    // box took the text.
    if (shown.rfind(caption, 0) != 0 || shown.empty() || shown.back() != '\n') return u"<no box>";
    // For "[Seedcraft]\nabcd\n" the size is 17 and the caption 12, so 17 - 12 - 1 = 4 characters
    // are taken from position 12: "abcd", without the line feed that ends the output.
    return platform::Utf8ToWideLenient(shown.substr(caption.size(), shown.size() - caption.size() - 1));
#endif
}

std::u16string Join(const std::u16string& folder, const std::u16string& name) {
    return folder + platform::kPathSeparator + name;
}

// Builds the whole text expected when no configuration file exists. It is compared for equality,
// so wording, blank lines and the order of the settings must match the plug-in's output exactly.
// The virtual path is given as the box shows it, which for the root is its "/" form even when the
// verb got an empty path.
std::u16string DefaultsText(const Sandbox& box, const std::u16string& virtualPath, const std::u16string& source) {
    const std::u16string folder = box.Native(box.pluginDir());
    return u"Virtual name:\n" + virtualPath + u"\n\nTemplate source:\n" + source +
           u"\n\nActive config file (does not exist, using defaults):\n" + Join(folder, u"Seedcraft.ini") +
           u"\n\nSettings in effect:\n  TemplatesPath = " + Join(folder, u"Templates") +
           u"\n  ReplaceFilenameVariables = on\n  HideStartingDigits = on\n  ReplaceContentVariables = (none)"
           u"\n  ShowLinkToTemplatesDir = (none)\n  SetTimestampsToCurrentTime = off"
           u"\n  UseTimestampsToIndicateOrdering = off";
}

// A trailing blank or an extra letter makes a verb unknown, while the case of its letters does not
// matter. Whatever the answer, the buffer must come back as it went in, because the host reads it
// again.
TEST(Verbs, OnlyOpenAndPropertiesAreServedWholeAndIgnoringAsciiCase) {
    Sandbox box;
    struct Case {
        std::u16string verb;
        int expected;
    };
    for (const Case& c :
         {Case{u"open", FS_EXEC_YOURSELF}, Case{u"Open", FS_EXEC_YOURSELF}, Case{u"OPEN", FS_EXEC_YOURSELF},
          Case{u"open ", FS_EXEC_ERROR}, Case{u"", FS_EXEC_ERROR}, Case{u"opens", FS_EXEC_ERROR},
          Case{u"explore", FS_EXEC_ERROR}, Case{u"properties ", FS_EXEC_ERROR}}) {
        PathBuffer path(test::VPath(u"/"));
        EXPECT_EQ(Execute(box, path, c.verb), c.expected) << std::string(c.verb.begin(), c.verb.end());
        EXPECT_EQ(path.str(), test::VPath(u"/"));
    }
    // A null verb pointer is an error like an unknown verb, not a crash.
    PathBuffer path(test::VPath(u"/"));
    EXPECT_EQ(box.plugin().executeFileW()(nullptr, path.chars, nullptr), FS_EXEC_ERROR);
}

// What the user types on the host's command line in the plug-in's folder
// arrives as "quote" and the line: "cd" to a folder on disk takes the panel
// there, and every other line is let go without an error.
TEST(Verbs, CommandLineGoesOnlyToAFolderOnDisk) {
    Sandbox box;
    // The blank in the folder's name matters: the path has to be taken whole both with quotes
    // around it and without.
    const std::u16string folder = box.Native(box.dir().MakeDir("real folder"));
    const std::u16string file = box.Native(box.dir().Write("real folder/file.txt", "x"));
    // Grown by "/." until it passes 259 units, so it still names the same existing folder. From 40
    // units, 110 rounds give 260, one more than a path of 259 and its closing zero leave room for.
    std::u16string tooLong = box.Native(box.dir().path());
    while (tooLong.size() <= 259) tooLong += u"/.";
    struct Case {
        std::u16string verb;
        int expected;
        std::u16string buffer;  // empty: left as it was
    };
    // The refused lines cover a file, a missing folder, a relative name, a path too long, "cd"
    // without a folder, and "cdrom", which shows that "cd" must be a word of its own. "quote" with
    // no line after it is the one error.
    const Case cases[] = {
        {u"quote cd " + folder, FS_EXEC_SYMLINK, folder},
        {u"QUOTE CD  " + folder + u"  ", FS_EXEC_SYMLINK, folder},
        {u"quote cd \"" + folder + u"\"", FS_EXEC_SYMLINK, folder},
        {u"quote cd " + file, FS_EXEC_OK, {}},
        {u"quote cd " + folder + u"/missing", FS_EXEC_OK, {}},
        {u"quote cd Projects", FS_EXEC_OK, {}},
        {u"quote cd " + tooLong, FS_EXEC_OK, {}},
        {u"quote cd", FS_EXEC_OK, {}},
        {u"quote cdrom", FS_EXEC_OK, {}},
        {u"quote ls -l", FS_EXEC_OK, {}},
        {u"quote", FS_EXEC_ERROR, {}},
    };
    for (const Case& c : cases) {
        PathBuffer path(test::VPath(u"/"));
        EXPECT_EQ(Execute(box, path, c.verb), c.expected) << test::FromU16(c.verb);
        // An empty expectation stands for the root path the buffer started with, so a line that is
        // let go must not have written to it.
        EXPECT_EQ(path.str(), c.buffer.empty() ? test::VPath(u"/") : c.buffer) << test::FromU16(c.verb);
    }
}

TEST(Verbs, OpenFollowsOnlyARecordedLinkEntry) {
    Sandbox box;
    box.AddTemplate("Letter.txt", "x");
    box.WriteConfig("[Templates]\nShowLinkToTemplatesDir=Go to templates\n");

    PathBuffer before(test::VPath(u"/Go to templates"));
    EXPECT_EQ(Execute(box, before, u"open"), FS_EXEC_YOURSELF);  // no listing has shown it yet
    EXPECT_EQ(before.str(), test::VPath(u"/Go to templates"));

    // This listing records the link entry; the same verb on the same name was left to the host
    // just above, and from here on it is answered with a folder.
    const auto names = test::ListNames(box.plugin(), test::VPath(u"/"));
    ASSERT_EQ(names, (std::vector<std::u16string>{u"Letter.txt", u"Go to templates"}));

    // Other letter case and a trailing slash still find the recorded entry.
    PathBuffer link(test::VPath(u"/go TO templates/"));
    EXPECT_EQ(Execute(box, link, u"open"), FS_EXEC_SYMLINK);
    EXPECT_EQ(link.str(), box.Native(box.templates()));

    PathBuffer file(test::VPath(u"/Letter.txt"));
    EXPECT_EQ(Execute(box, file, u"open"), FS_EXEC_YOURSELF);
    EXPECT_EQ(file.str(), test::VPath(u"/Letter.txt"));

    // The configured folder of now is given, and a recorded link stays one.
    box.WriteConfig("[Templates]\nTemplatesPath=Elsewhere\n");
    // The new configuration no longer asks for a link, yet the recorded one still answers. The
    // path comes from the file as it is now and is handed over as written, with no folder put
    // before the relative name.
    PathBuffer again(test::VPath(u"/Go to templates"));
    EXPECT_EQ(Execute(box, again, u"open"), FS_EXEC_SYMLINK);
    EXPECT_EQ(again.str(), u"Elsewhere");
}

// The limit counts UTF-16 units, and a character of two units must not be split by it, since a
// lone half is not valid text.
TEST(Verbs, OpenCutsALongTemplatesPathTo259CharactersButNeverHalfOfOne) {
    struct Case {
        std::string templatesPath;  // UTF-8, as the configuration file holds it
        std::u16string expected;
    };
    // With 258 letters the pair would end at unit 260, so the cut falls back to 258. With 257 it
    // ends at exactly 259 and stays, and only "tail" is lost.
    const Case cases[] = {
        {std::string(300, 'p'), std::u16string(259, u'p')},
        // U+1F600 takes units 259 and 260: it goes whole, not its first half.
        {std::string(258, 'p') + "\xF0\x9F\x98\x80tail", std::u16string(258, u'p')},
        {std::string(257, 'p') + "\xF0\x9F\x98\x80tail", std::u16string(257, u'p') + u"\U0001F600"},
    };
    for (const Case& c : cases) {
        Sandbox box;
        box.WriteConfig("[Templates]\nShowLinkToTemplatesDir=Link\n");
        test::ListNames(box.plugin(), test::VPath(u"/"));
        // The long path is written only after the listing has recorded the link, because "open"
        // reads the configured folder at the moment it is asked.
        box.WriteConfig("[Templates]\nShowLinkToTemplatesDir=Link\nTemplatesPath=" + c.templatesPath + "\n");
        PathBuffer link(test::VPath(u"/Link"));
        EXPECT_EQ(Execute(box, link, u"open"), FS_EXEC_SYMLINK);
        EXPECT_EQ(link.str(), c.expected) << c.templatesPath;
    }
}

TEST(Properties, RootWithoutAnyConfigurationShowsTheDefaults) {
    Sandbox box;
    int result = -99;
    // An empty path is taken as the root, and the box shows it as such.
    const std::u16string shown = ShowProperties(box, u"", &result);
    EXPECT_EQ(result, FS_EXEC_OK);
    EXPECT_EQ(shown, DefaultsText(box, test::VPath(u"/"), Join(box.Native(box.pluginDir()), u"Templates")));
}

TEST(Properties, UntraceableEntriesShowNotFound) {
    Sandbox box;
    box.AddTemplate("Letter.txt");
    box.WriteConfig("[Templates]\nShowLinkToTemplatesDir=Link\n");
    test::ListNames(box.plugin(), test::VPath(u"/"));
    // Even the link entry, which the listing did show, counts as not found here: it stands for no
    // template.
    for (const std::u16string& path :
         {test::VPath(u"/Link"), test::VPath(u"/No such entry"), test::VPath(u"/No/such/folder")}) {
        int result = -99;
        const std::u16string shown = ShowProperties(box, path, &result);
        EXPECT_EQ(result, FS_EXEC_OK);
        // Only the beginning is searched for, because the settings that follow are not the point
        // here. The path must appear exactly as it was asked for.
        EXPECT_NE(shown.find(u"Virtual name:\n" + path + u"\n\nTemplate source:\n(not found)\n\n"),
                  std::u16string::npos)
            << std::string(shown.begin(), shown.end());
    }
}

// What a copy of the entry would ask, its name's questions first.
TEST(Properties, TheQuestionsOfAnEntryThatAsks) {
    Sandbox box;
    box.WriteConfig("[FileContents]\nReplaceContentVariables=md\n");
    // The text's second question repeats the name's "Client" in other letter case and with no
    // default. It must count as the same question, so two are listed and not three.
    const std::u16string source = box.Native(box.AddTemplate("Offer %@Client=ACME%.md", "%?Days=30% for %@client%"));
    test::ListNames(box.plugin(), test::VPath(u"/"));
    int result = -1;
    const std::u16string shown = ShowProperties(box, test::VPath(u"/Offer ACME.md"), &result);
    EXPECT_EQ(result, FS_EXEC_OK);
    // Running the expected text on to "Active config file:" proves that nothing follows the second
    // question.
    EXPECT_NE(shown.find(u"Template source:\n" + source + u"\n\nQuestions:\n  Client (default 'ACME')\n"
                         u"  Days (default '30')\n\nActive config file:"),
              std::u16string::npos)
        << test::FromU16(shown);
}

TEST(Properties, PerUserConfigurationIsShownWithItsValues) {
    Sandbox box;
    box.AddTemplate("01 Notes.md");
    box.WriteUserConfig(
        "[Templates]\nSetTimestampsToCurrentTime=yes\n[FileContents]\nReplaceContentVariables=txt, .MD\n");
    box.WriteConfig("[Templates]\nUseTimestampsToIndicateOrdering=on\n");  // not read: the per-user file wins
    int result = -99;
    const std::u16string shown = ShowProperties(box, test::VPath(u"/Notes.md"), &result);
    EXPECT_EQ(result, FS_EXEC_OK);
    const std::u16string folder = box.Native(box.pluginDir());
    // Values are shown as understood, not as typed: "yes" becomes "on", and "txt, .MD" becomes
    // ".MD,.txt", with the dot added, the letter case kept and the order changed.
    EXPECT_EQ(shown, u"Virtual name:\n" + test::VPath(u"/Notes.md") + u"\n\nTemplate source:\n" +
                         Join(Join(folder, u"Templates"), u"01 Notes.md") + u"\n\nActive config file:\n" +
                         box.Native(box.userConfigDir() / "Seedcraft.ini") +
                         u"\n\nSettings in effect:\n  TemplatesPath = " + Join(folder, u"Templates") +
                         u"\n  ReplaceFilenameVariables = on\n  HideStartingDigits = on"
                         u"\n  ReplaceContentVariables = .MD,.txt\n  ShowLinkToTemplatesDir = (none)"
                         u"\n  SetTimestampsToCurrentTime = on\n  UseTimestampsToIndicateOrdering = off");
}

// A handle value that is neither null nor a real icon, so a test can tell an output left alone
// from one set to null. It is only compared, never released.
HostIcon kUntouched = reinterpret_cast<HostIcon>(static_cast<std::intptr_t>(0x5eed));

// Releases an icon the way the host would. Natively that is free(), so the plug-in's icon must
// come from malloc or its kin.
void ReleaseHostIcon(HostIcon icon) {
#ifdef _WIN32
    EXPECT_NE(DestroyIcon(static_cast<HICON>(icon)), 0);
#else
    std::free(icon);
#endif
}

#ifndef _WIN32
// What the host's own message box was asked to show.
struct HostBoxCall {
    int calls = 0;
    std::string text, caption;
    long flags = 0;
} hostBox;

// A plain function pointer carries no context, so the call is recorded in the global hostBox. Text
// and caption are copied into strings, which keeps them readable after the caller's buffers are
// gone.
int RecordHostBox(char* text, char* caption, long flags) {
    ++hostBox.calls;
    hostBox.text = text;
    hostBox.caption = caption;
    hostBox.flags = flags;
    return 1;
}

// The record a host on Linux hands over, as large as the one it really makes.
std::vector<unsigned char> StartupRecord(std::uint32_t structSize, HostMessageBox messageBox) {
    // The memory is always the full 65588 bytes, whatever size the record declares. A plug-in that
    // ignored a short declared size would thus find the message box and call it, which the test
    // sees as a wrong call instead of a crash.
    std::vector<unsigned char> record(65588, 0);
    std::memcpy(record.data(), &structSize, sizeof structSize);
    // Copied bytewise to the field's offset, as the vector holds plain bytes and no
    // HostStartupInfo object.
    std::memcpy(record.data() + offsetof(HostStartupInfo, MessageBox), &messageBox, sizeof messageBox);
    return record;
}

// A host on Linux never shows standard error: its own message box takes the
// text when it offers one, and only a record that really holds one counts.
// Personal, team and missing folders: the box tells where each entry comes
// from, what it hides, and why a folder shows nothing.
TEST(Properties, MergedEntriesShowTheirFolderWhatTheyShadowAndFoldersThatAreNotThere) {
    Sandbox box;
    box.AddTemplate("Report.txt");
    box.AddTemplate("Clients/a.txt");
    const std::filesystem::path team = box.dir() / "team";
    // Listed without its leading digits, this has the same name as "Report.txt" of the first
    // folder, which therefore shadows it. The two "Clients" folders are merged instead.
    box.dir().Write(team / "01 Report.txt", "");
    box.dir().Write(team / "Budget.xlsx", "");
    box.dir().Write(team / "Clients" / "b.txt", "");
    // Never created, while the next path is a file: the two reasons a configured folder can be
    // left out.
    const std::filesystem::path gone = box.dir() / "gone";
    const std::filesystem::path file = team / "Budget.xlsx";
    const auto utf8 = [](const std::filesystem::path& p) { return platform::WideToUtf8(test::ToU16(p)); };
    box.WriteConfig("[MoreTemplates]\nTeam \"A&B\"=" + utf8(team) + "\nGone=" + utf8(gone) + "\nFile=" + utf8(file) +
                    "\n");
    test::ListNames(box.plugin(), test::VPath(u"/"));
    const std::u16string mine = box.Native(box.templates());
    const std::u16string theirs = box.Native(team);
    // The expected end of the box. Folders keep the order and the names of the configuration,
    // quotes and ampersand included, and each one that cannot be shown carries its reason.
    const std::u16string settings = u"\n  MoreTemplates:\n    Team \"A&B\" = " + theirs + u"\n    Gone = " +
                                    box.Native(gone) + u" (not shown: missing or out of reach)\n    File = " +
                                    box.Native(file) + u" (not shown: not a folder)";
    struct Case {
        std::u16string path;
        std::u16string origin;
    };
    const std::vector<Case> cases = {
        {test::VPath(u"/Report.txt"), Join(mine, u"Report.txt") + u"\n\nFrom folder:\nTemplatesPath\n\nShadows:\n"
                                                                  u"  Team \"A&B\": " + Join(theirs, u"01 Report.txt")},
        {test::VPath(u"/Budget.xlsx"), Join(theirs, u"Budget.xlsx") + u"\n\nFrom folder:\nTeam \"A&B\""},
        {test::VPath(u"/Clients"), Join(mine, u"Clients") + u"\n\nFrom folder:\nTemplatesPath\n\nMerged with:\n"
                                                           u"  Team \"A&B\": " + Join(theirs, u"Clients")},
        {test::VPath(u"/Clients/b.txt"),
         Join(Join(theirs, u"Clients"), u"b.txt") + u"\n\nFrom folder:\nTeam \"A&B\""},
    };
    for (const Case& c : cases) {
        int result = -99;
        const std::u16string shown = ShowProperties(box, c.path, &result);
        EXPECT_EQ(result, FS_EXEC_OK);
        const std::string printable = platform::WideToUtf8(shown);
        // The headings on both sides close the origin in, so an extra "Shadows" or "Merged with"
        // section would fail the match.
        EXPECT_NE(shown.find(u"\n\nTemplate source:\n" + c.origin + u"\n\nActive config file:"), std::u16string::npos)
            << printable;
        // Compares the end of the text. The size is tested first because the subtraction would
        // otherwise wrap and compare() would throw for a position past the end.
        EXPECT_TRUE(shown.size() >= settings.size() && shown.compare(shown.size() - settings.size(), settings.size(),
                                                                      settings) == 0)
            << printable;
    }
}

TEST(Properties, NativelyGoToTheHostsMessageBoxWhenOneIsOffered) {
    Sandbox box;
    const auto initialize = box.plugin().Get<decltype(&ExtensionInitialize)>("ExtensionInitialize");
    const auto finalize = box.plugin().Get<decltype(&ExtensionFinalize)>("ExtensionFinalize");
    ASSERT_NE(initialize, nullptr);
    ASSERT_NE(finalize, nullptr);
    const std::u16string expected =
        DefaultsText(box, test::VPath(u"/"), Join(box.Native(box.pluginDir()), u"Templates"));

    struct Case {
        const char* what;
        std::uint32_t structSize;  // 0: no record at all
        HostMessageBox messageBox;
        bool finalized;
        bool hostShows;
    };
    const std::uint32_t declared = sizeof(HostStartupInfo);
    // A record counts only if it declares at least the size of HostStartupInfo. One that stops
    // right after the message box is refused although the field itself lies within it.
    const Case cases[] = {
        {"the record of a real host", 65588, &RecordHostBox, false, true},
        {"exactly the declared record", declared, &RecordHostBox, false, true},
        {"a record that ends before its last dialog", declared - 1, &RecordHostBox, false, false},
        {"a record that ends with the message box",
         static_cast<std::uint32_t>(offsetof(HostStartupInfo, MessageBox) + sizeof(HostMessageBox)), &RecordHostBox,
         false, false},
        {"no message box in the record", 65588, nullptr, false, false},
        {"no record", 0, &RecordHostBox, false, false},
        {"after the host finalized", 65588, &RecordHostBox, true, false},
    };
    for (const Case& c : cases) {
        hostBox = HostBoxCall{};
        std::vector<unsigned char> record = StartupRecord(c.structSize, c.messageBox);
        // Cases follow each other mostly without finalizing, so a refused record after a good one
        // also shows that the earlier message box is forgotten and not used again.
        initialize(c.structSize == 0 ? nullptr : reinterpret_cast<HostStartupInfo*>(record.data()));
        if (c.finalized) finalize(nullptr);
        int result = -99;
        // Standard error is captured in every case, so a text shown in both places would be
        // noticed too.
        const std::u16string onStderr = ShowProperties(box, test::VPath(u"/"), &result);
        EXPECT_EQ(result, FS_EXEC_OK) << c.what;
        if (c.hostShows) {
            EXPECT_EQ(hostBox.calls, 1) << c.what;
            EXPECT_EQ(platform::Utf8ToWideLenient(hostBox.text), expected) << c.what;
            EXPECT_EQ(hostBox.caption, "Seedcraft") << c.what;
            EXPECT_EQ(hostBox.flags, 0x40) << c.what << ": an information box";
            EXPECT_EQ(onStderr, u"<no box>") << c.what << ": nothing on standard error";
        } else {
            EXPECT_EQ(hostBox.calls, 0) << c.what;
            EXPECT_EQ(onStderr, expected) << c.what;
        }
    }
    // Leaves no pointer to the recording box behind, whichever case comes last in the table.
    finalize(nullptr);
}
#endif

TEST(Icons, RootAndUnresolvableEntriesUseTheDefault) {
    Sandbox box;
    box.AddTemplate("Letter.txt");
    // An empty path and a run of slashes are the root as well; the last two paths name nothing
    // that exists.
    for (const std::u16string& path : {test::VPath(u"/"), std::u16string(), test::VPath(u"///"),
                                       test::VPath(u"/Missing.txt"), test::VPath(u"/A/B")}) {
        for (int flags : {0, FS_ICONFLAG_SMALL}) {
            HostIcon icon = kUntouched;
            EXPECT_EQ(box.plugin().extractCustomIconW()(W(path), flags, &icon), FS_ICON_USEDEFAULT);
            // With the default icon the output must not be written at all, not even with null.
            EXPECT_EQ(icon, kUntouched);
        }
    }
    HostIcon icon = kUntouched;
    EXPECT_EQ(box.plugin().extractCustomIconW()(nullptr, 0, &icon), FS_ICON_USEDEFAULT);
    EXPECT_EQ(icon, kUntouched);
}

TEST(Icons, LinkEntryTemplatesAndFoldersGiveAnIconTheHostDestroys) {
    Sandbox box;
    box.AddTemplate("Letter.txt", "hello");
    box.AddTemplateFolder("Projects");
    box.WriteConfig("[Templates]\nShowLinkToTemplatesDir=Link\n");
    // The link entry is only known once the root has been listed.
    HostIcon early = kUntouched;
    EXPECT_EQ(box.plugin().extractCustomIconW()(W(test::VPath(u"/Link")), 0, &early), FS_ICON_USEDEFAULT);
    for (const std::u16string& path :
         {test::VPath(u"/Link"), test::VPath(u"/Letter.txt"), test::VPath(u"/Projects"), test::VPath(u"/Projects/")}) {
        for (int flags : {0, FS_ICONFLAG_SMALL, FS_ICONFLAG_SMALL | FS_ICONFLAG_BACKGROUND}) {
            HostIcon icon = kUntouched;
            EXPECT_EQ(box.plugin().extractCustomIconW()(W(path), flags, &icon), FS_ICON_EXTRACTED_DESTROY)
                << std::string(path.begin(), path.end()) << " flags " << flags;
            EXPECT_NE(icon, kUntouched);
            EXPECT_NE(icon, nullptr);
            // Each extracted icon belongs to the caller and is released once. The guard is needed
            // because a failed EXPECT does not stop the test, and releasing the marker value or
            // null would hide the real failure behind another.
            if (icon != kUntouched && icon != nullptr) ReleaseHostIcon(icon);
        }
    }
    // A template deleted since its listing has no icon any more.
    std::filesystem::remove(box.templates() / "Letter.txt");
    HostIcon gone = kUntouched;
    EXPECT_EQ(box.plugin().extractCustomIconW()(W(test::VPath(u"/Letter.txt")), 0, &gone), FS_ICON_USEDEFAULT);
    EXPECT_EQ(gone, kUntouched);
}

}  // namespace
