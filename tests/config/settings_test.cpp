// Which configuration file is chosen, and how its keys become Settings.
#include "config/settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "config/ini_document.h"
#include "config/settings_loader.h"
#include "platform/platform.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>

#include <cerrno>
#endif

using namespace seedcraft;

namespace {

// Checks how settings come about: extension lists are parsed into a set, a module path is cut to
// its folder, and LoadSettingsFor turns one chosen INI file into Settings. The fixture places the
// plug-in folder and the per-user roots inside a temporary directory; a test writes its files
// there, calls Load() and compares fields. The search goes per-user file first, then the one
// beside the plug-in, then the shipped default. Where several files exist, they switch different
// keys away from their defaults, so the values show which one was read.
constexpr char16_t kSep = platform::kPathSeparator;

// Converts to UTF-8 because googletest can stream a std::string as readable text in a failure
// message, which it cannot do with UTF-16.
std::string Printable(std::u16string_view text) { return platform::WideToUtf8(text); }

// Copies the members in the set's own order, so the expected lists check the sorting as well as
// the content.
std::vector<std::u16string> Members(const ExtensionSet& set) { return {set.begin(), set.end()}; }

// ---- Extension lists --------------------------------------------------------

TEST(ExtensionList, TokensAreTrimmedDottedAndKeptOnceInTheirFirstForm) {
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> members;
    };
    // In the first case the commas and semicolons give txt, .MD, an empty token, html, .txt and
    // .TXT. Blanks are trimmed, the empty token is dropped and a missing dot is added; the last
    // two equal .txt without regard to case, so the first form stays. The set then sorts h, M, t,
    // ignoring case. Blanks inside a token are kept, as in "tar gz".
    const std::vector<Case> cases = {
        {u"txt, .MD;;  html ,.txt,.TXT", {u".html", u".MD", u".txt"}},
        {u".TXT,txt", {u".TXT"}},
        {u"*.txt", {u".*.txt"}},
        {u".", {u"."}},
        {u"", {}},
        {u" ,\t; ;", {}},
        {u"\ttar gz\t", {u".tar gz"}},
        {u"..x", {u"..x"}},
        {u"a,b;c", {u".a", u".b", u".c"}},
        // Only ASCII letters fold: these are two members.
        {u"\u00E9,\u00C9", {u".\u00C9", u".\u00E9"}},
        // A prefix sorts first.
        {u"md,m,mdx", {u".m", u".md", u".mdx"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Members(ParseExtensionList(c.text)), c.members) << Printable(c.text);
    }
}

TEST(ExtensionList, MembershipIgnoresAsciiCase) {
    // The lookups below pass a dot because the set stores dotted members; only the case may
    // differ.
    const ExtensionSet set = ParseExtensionList(u"txt,Md");
    EXPECT_EQ(set.count(u".TXT"), 1u);
    EXPECT_EQ(set.count(u".md"), 1u);
    EXPECT_EQ(set.count(u".htm"), 0u);
}

// ---- The plug-in folder -----------------------------------------------------

TEST(PluginFolder, IsEverythingBeforeTheLastSeparator) {
    // The separator differs by platform, so the paths are put together at run time.
    const std::u16string s(1, kSep);
    struct Case {
        std::u16string modulePath;
        std::u16string folder;
    };
    // A separator at the very start leaves an empty folder, while a path with no separator at all
    // comes back unchanged instead of empty.
    for (const Case& c : {Case{u"C:" + s + u"Tools" + s + u"Seedcraft.wfx64", u"C:" + s + u"Tools"},
                          Case{s + u"Seedcraft.so", u""}, Case{u"Seedcraft.so", u"Seedcraft.so"}, Case{u"", u""}}) {
        EXPECT_EQ(PluginFolderOf(c.modulePath), c.folder) << Printable(c.modulePath);
    }
}

// ---- Loading ------------------------------------------------------------------

// A plug-in folder and a per-user folder of its own; APPDATA points to the
// latter, and the native fallback roots point to an empty folder.
class SettingsLoad : public testing::Test {
protected:
    // Runs before each test on a new fixture object, so no file or folder carries over. The folder
    // "user" starts empty, which means there is no per-user file until a test writes one.
    void SetUp() override {
        dir_.MakeDir("plugin");
        dir_.MakeDir("user");
        dir_.MakeDir("xdg");
        // These are set before any Load(), which looks them up on each call; tests can change them
        // between two loads.
        env_.Set("APPDATA", (dir_ / "user").string().c_str());
        env_.Set("XDG_CONFIG_HOME", (dir_ / "xdg").string().c_str());
        env_.Set("HOME", (dir_ / "xdg").string().c_str());
    }

    std::u16string PluginFolder() const { return test::ToU16(dir_ / "plugin"); }
    std::u16string BesidePath() const { return PluginFolder() + kSep + u"Seedcraft.ini"; }
    std::u16string PerUserPath() const { return test::ToU16(dir_ / "user") + kSep + u"QUORLAN" + kSep + u"Seedcraft.ini"; }
    void WriteBeside(std::string_view ini) const { dir_.Write("plugin/Seedcraft.ini", ini); }
    // SetUp does not make the QUORLAN folder, so this counts on Write to create missing parents.
    void WritePerUser(std::string_view ini) const { dir_.Write("user/QUORLAN/Seedcraft.ini", ini); }
    Settings Load() const { return LoadSettingsFor(PluginFolder()); }

    // Leaves out the path, existence and error of the configuration file, because the callers
    // reach the same defaults by different routes and check those fields themselves.
    void ExpectDefaults(const Settings& s) const {
        EXPECT_EQ(s.TemplatesPath, PluginFolder() + kSep + u"Templates");
        EXPECT_TRUE(s.ReplaceFilenameVariables);
        EXPECT_TRUE(s.HideStartingDigits);
        EXPECT_TRUE(s.ReplaceContentVariables.empty());
        EXPECT_EQ(s.ShowLinkToTemplatesDir, u"");
        EXPECT_FALSE(s.SetTimestampsToCurrentTime);
        EXPECT_FALSE(s.UseTimestampsToIndicateOrdering);
        EXPECT_FALSE(s.ReplaceUtf16ContentVariables);
    }

    test::ScopedEnv env_;
    test::TempDir dir_;
};

TEST_F(SettingsLoad, NoFileAnywhereGivesDefaultsAndThePathBesideThePlugin) {
    const Settings s = Load();
    ExpectDefaults(s);
    // The path is filled in even though nothing is there, so ConfigFileExists is what tells a
    // missing file from a present one.
    EXPECT_EQ(s.ConfigFilePath, BesidePath());
    EXPECT_FALSE(s.ConfigFileExists);
}

TEST_F(SettingsLoad, EveryKeyIsRead) {
    // Every value here differs from its default, so a key that was not read would fail its check.
    // The booleans also use different words: yes, 1, off, 0 and on.
    WriteBeside(
        "[Templates]\r\n"
        "TemplatesPath=T:\\Tpl\r\n"
        "ShowLinkToTemplatesDir= \"> Templates <\" \r\n"
        "SetTimestampsToCurrentTime=yes\r\n"
        "UseTimestampsToIndicateOrdering=1\r\n"
        "[FileNames]\r\n"
        "ReplaceFilenameVariables=off\r\n"
        "HideStartingDigits=0\r\n"
        "[FileContents]\r\n"
        "ReplaceContentVariables=txt, .MD;;  html ,.txt,.TXT\r\n"
        "ReplaceUtf16ContentVariables=on\r\n");
    const Settings s = Load();
    EXPECT_EQ(s.ConfigFilePath, BesidePath());
    EXPECT_TRUE(s.ConfigFileExists);
    EXPECT_EQ(s.TemplatesPath, u"T:\\Tpl");
    // The blanks outside the quotes are trimmed and the quotes removed.
    EXPECT_EQ(s.ShowLinkToTemplatesDir, u"> Templates <");
    EXPECT_TRUE(s.SetTimestampsToCurrentTime);
    EXPECT_TRUE(s.UseTimestampsToIndicateOrdering);
    EXPECT_FALSE(s.ReplaceFilenameVariables);
    EXPECT_FALSE(s.HideStartingDigits);
    EXPECT_EQ(Members(s.ReplaceContentVariables), (std::vector<std::u16string>{u".html", u".MD", u".txt"}));
    EXPECT_TRUE(s.ReplaceUtf16ContentVariables);
}

TEST_F(SettingsLoad, HideStartingDigitsWords) {
    struct Case {
        const char* value;
        bool expected;
    };
    // Only the four words for "no" switch the option off. An unknown word such as 7 and an empty
    // value leave it true, which is also the default.
    for (const Case& c : {Case{"0", false}, Case{"no", false}, Case{"off", false}, Case{"false", false},
                          Case{"1", true}, Case{"yes", true}, Case{"on", true}, Case{"true", true}, Case{"7", true},
                          Case{"", true}}) {
        // The text has no final line end, so the value must also be accepted when it stops at the
        // end of the file.
        WriteBeside(std::string("[FileNames]\nHideStartingDigits=") + c.value);
        EXPECT_EQ(Load().HideStartingDigits, c.expected) << c.value;
    }
}

TEST_F(SettingsLoad, PerUserFileWinsAndIsNeverMergedWithTheOtherOne) {
    WritePerUser("[Templates]\nTemplatesPath=U:\\User\n");
    // HideStartingDigits is set only in this file. Were the two merged, it would come out false
    // below; true shows that the default was used.
    WriteBeside("[Templates]\nTemplatesPath=P:\\Plugin\n[FileNames]\nHideStartingDigits=0\n");
    const Settings s = Load();
    EXPECT_EQ(s.ConfigFilePath, PerUserPath());
    EXPECT_TRUE(s.ConfigFileExists);
    EXPECT_EQ(s.TemplatesPath, u"U:\\User");
    EXPECT_TRUE(s.HideStartingDigits);
}

TEST_F(SettingsLoad, OnlyAPerUserFile) {
    WritePerUser("[FileNames]\nHideStartingDigits=0\n");
    const Settings s = Load();
    EXPECT_EQ(s.ConfigFilePath, PerUserPath());
    EXPECT_FALSE(s.HideStartingDigits);
}

TEST_F(SettingsLoad, AFolderAtThePerUserPathIsChosenAndReadsAsEmpty) {
    dir_.MakeDir("user/QUORLAN/Seedcraft.ini");
    // This readable file is the bait: falling through to it would turn HideStartingDigits off and
    // fail ExpectDefaults.
    WriteBeside("[FileNames]\nHideStartingDigits=0\n");
    const Settings s = Load();
    EXPECT_EQ(s.ConfigFilePath, PerUserPath());
    EXPECT_TRUE(s.ConfigFileExists);
    ExpectDefaults(s);
}

TEST_F(SettingsLoad, AFolderBesideThePluginExistsAndReadsAsEmpty) {
    dir_.MakeDir("plugin/Seedcraft.ini");
    const Settings s = Load();
    EXPECT_EQ(s.ConfigFilePath, BesidePath());
    EXPECT_TRUE(s.ConfigFileExists);
    ExpectDefaults(s);
}

// A file that is there but cannot be read is told apart from none: the same
// defaults, and why. Natively a FIFO (never opened: nobody writes to it);
// under Windows a file another program holds without sharing.
TEST_F(SettingsLoad, AFileThatIsThereButCannotBeReadSaysWhy) {
    // A value other than the default, so the final ExpectDefaults fails if this file is read after
    // all. On Windows it is the file being held; natively it is the one the search must not fall
    // back to.
    WriteBeside("[FileNames]\nHideStartingDigits=0\n");
#ifdef _WIN32
    const std::u16string beside = BesidePath();
    // wchar_t has 16 bits on Windows, so copying unit by unit keeps the path intact.
    const std::wstring path(beside.begin(), beside.end());
    // Share mode 0 makes every other attempt to open the file fail until the handle is closed.
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const Settings s = Load();
    // Closed before the checks, because the loop further down rewrites and deletes this same file.
    CloseHandle(held);
    EXPECT_EQ(s.ConfigFileError.kind, platform::FileError::AccessDenied);
    EXPECT_EQ(s.ConfigFileError.systemCode, 32u);  // ERROR_SHARING_VIOLATION
#else
    // mkfifo does not create folders, so writing a small file first brings QUORLAN into being.
    dir_.Write("user/QUORLAN/.keep", "");
    // Opening a FIFO for reading normally blocks until there is a writer, so a loader that tried
    // it would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(platform::WideToUtf8(PerUserPath()).c_str(), 0600), 0);
    const Settings s = Load();
    EXPECT_EQ(s.ConfigFilePath, PerUserPath());
    EXPECT_EQ(s.ConfigFileError.kind, platform::FileError::NotAFile);
    EXPECT_EQ(s.ConfigFileError.systemCode, static_cast<std::uint32_t>(ENXIO));
#endif
    EXPECT_TRUE(s.ConfigFileExists);
    ExpectDefaults(s);
    // Read, missing or a folder: no complaint.
    for (const bool present : {true, false}) {
        // Clears away the FIFO, which would otherwise still be chosen. remove_all accepts a path
        // that does not exist, as in the second round.
        std::filesystem::remove_all(dir_ / "user" / "QUORLAN");
        if (present) WriteBeside("[FileNames]\nHideStartingDigits=0\n");
        else std::filesystem::remove(dir_ / "plugin" / "Seedcraft.ini");
        EXPECT_EQ(Load().ConfigFileError.kind, platform::FileError::None) << present;
    }
    dir_.MakeDir("plugin/Seedcraft.ini");
    EXPECT_EQ(Load().ConfigFileError.kind, platform::FileError::None);
}

// The settings an archive ships, Seedcraft.default.ini, stand in only for a
// Seedcraft.ini that is not there: a reinstall that brings them again never
// changes what the user's own file says.
TEST_F(SettingsLoad, TheShippedFileStandsInOnlyForAMissingOne) {
    // Three loads follow, each adding a file that ranks higher: the shipped one alone, then the
    // one beside the plug-in, then the per-user one.
    const std::u16string shipped = PluginFolder() + kSep + u"Seedcraft.default.ini";
    dir_.Write("plugin/Seedcraft.default.ini", "[FileNames]\nHideStartingDigits=0\n");
    Settings s = Load();
    EXPECT_EQ(s.ConfigFilePath, shipped);
    EXPECT_TRUE(s.ConfigFileExists);
    EXPECT_FALSE(s.HideStartingDigits);

    WriteBeside("[FileNames]\nReplaceFilenameVariables=0\n");
    s = Load();
    EXPECT_EQ(s.ConfigFilePath, BesidePath());
    // The shipped file says 0 here, so true means it was ignored completely, even for a key that
    // the user's file leaves out.
    EXPECT_TRUE(s.HideStartingDigits);
    EXPECT_FALSE(s.ReplaceFilenameVariables);

    WritePerUser("[Templates]\nTemplatesPath=U:\\User\n");
    // With this file gone only the shipped and the per-user files remain, which shows that the
    // per-user one outranks the shipped one directly.
    std::filesystem::remove(dir_ / "plugin/Seedcraft.ini");
    s = Load();
    EXPECT_EQ(s.ConfigFilePath, PerUserPath());
    EXPECT_TRUE(s.HideStartingDigits);
}

TEST_F(SettingsLoad, AnUnusableAppDataLeavesOnlyTheFileBesideThePlugin) {
    // Each file switches off a different option, so the two booleans below tell which of them was
    // read.
    WritePerUser("[FileNames]\nHideStartingDigits=0\n");
    WriteBeside("[FileNames]\nReplaceFilenameVariables=0\n");
    // APPDATA is read into a 260-character buffer: 259 characters fit, 260 do
    // not. Repeated separators pad the value without changing the folder.
    const std::string user = (dir_ / "user").string();
    // The length must not be below user.size(), or the unsigned subtraction wraps round to a huge
    // count; the assertion below makes sure of that. A folder of 40 characters gets 219 separators
    // to reach 259.
    const auto padded = [&](std::size_t length) {
        return user + std::string(length - user.size(), static_cast<char>(kSep));
    };
    ASSERT_LT(user.size(), 200u);
    struct Case {
        const char* name;
        // nullopt removes the variable, while an empty string sets it to nothing; both must rule
        // out the per-user file.
        std::optional<std::string> appData;
        bool perUser;
    };
    const std::vector<Case> cases = {
        {"unset", std::nullopt, false},
        {"empty", std::string(), false},
        {"260 characters", padded(260), false},
        {"259 characters", padded(259), true},
        {"plain", user, true},
    };
    for (const Case& c : cases) {
        env_.Set("APPDATA", c.appData ? c.appData->c_str() : nullptr);
        const Settings s = Load();
        if (c.perUser) {
            // Compared with the other path, not with PerUserPath(), because the padded value need
            // not be spelled the same way. The two options then confirm which file was read.
            EXPECT_NE(s.ConfigFilePath, BesidePath()) << c.name;
            EXPECT_FALSE(s.HideStartingDigits) << c.name;
            EXPECT_TRUE(s.ReplaceFilenameVariables) << c.name;
        } else {
            EXPECT_EQ(s.ConfigFilePath, BesidePath()) << c.name;
            EXPECT_TRUE(s.HideStartingDigits) << c.name;
            EXPECT_FALSE(s.ReplaceFilenameVariables) << c.name;
        }
    }
}

#ifndef _WIN32
// Natively a missing APPDATA falls back to the XDG configuration folder.
TEST_F(SettingsLoad, NativeFallbackRoots) {
    env_.Set("APPDATA", nullptr);
    // Both fallback files exist throughout, so each case depends on the variables alone and not on
    // which file happens to be there.
    dir_.Write("xdg/QUORLAN/Seedcraft.ini", "[FileNames]\nHideStartingDigits=0\n");
    dir_.Write("home/.config/QUORLAN/Seedcraft.ini", "[FileNames]\nReplaceFilenameVariables=0\n");
    const std::u16string xdgFile = test::ToU16(dir_ / "xdg") + u"/QUORLAN/Seedcraft.ini";
    const std::u16string homeFile = test::ToU16(dir_ / "home") + u"/.config/QUORLAN/Seedcraft.ini";
    env_.Set("HOME", (dir_ / "home").string().c_str());
    struct Case {
        const char* xdg;  // nullptr: unset
        std::u16string chosen;
    };
    const std::string xdg = (dir_ / "xdg").string();
    // XDG_CONFIG_HOME counts only when it holds an absolute path. Unset, empty or relative, it
    // gives way to .config under HOME.
    for (const Case& c : {Case{xdg.c_str(), xdgFile}, Case{nullptr, homeFile}, Case{"", homeFile},
                          Case{"relative/xdg", homeFile}}) {
        env_.Set("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(Load().ConfigFilePath, c.chosen) << (c.xdg ? c.xdg : "(unset)");
    }
    // APPDATA, when usable, comes first.
    env_.Set("APPDATA", (dir_ / "user").string().c_str());
    // An empty file is enough, since the choice depends on the file being there. The one under
    // HOME still exists and is passed over.
    WritePerUser("");
    EXPECT_EQ(Load().ConfigFilePath, PerUserPath());
    // Without any root, only the file beside the plug-in is left.
    env_.Set("APPDATA", nullptr);
    env_.Set("XDG_CONFIG_HOME", nullptr);
    env_.Set("HOME", nullptr);
    // Nothing was written beside the plug-in, so this is the same path that is reported when no
    // file is found.
    EXPECT_EQ(Load().ConfigFilePath, BesidePath());
}
#endif

TEST_F(SettingsLoad, TemplatesPathIsExpandedAndLosesTrailingSeparators) {
    env_.Set("SEEDCRAFT_TPL", "X:\\Base");
    // Longer than the expansion limit, so the case that uses it must come back with its variable
    // name still in place.
    env_.Set("SEEDCRAFT_BIG", std::string(5000, 'b').c_str());
    const std::u16string fallback = PluginFolder() + kSep + u"Templates";
    struct Case {
        const char* value;  // nullptr: the key is missing
        std::u16string expected;
    };
    // Variables are expanded first, in any case of their names, and trailing separators of both
    // kinds are cut afterwards, but at least one character stays: two backslashes become one.
    // Unknown names and a lone percent sign are kept. In the spaced case the reader trims the
    // outer blanks, leaving "spaced \", and cutting the backslash exposes the inner blank. A value
    // that is empty, with or without quotes, counts as missing.
    const std::vector<Case> cases = {
        {"%SEEDCRAFT_TPL%\\Templates\\", u"X:\\Base\\Templates"},
        {"%seedcraft_tpl%", u"X:\\Base"},
        {"C:\\", u"C:"},
        {"\\", u"\\"},
        {"/", u"/"},
        {"\\\\", u"\\"},
        {"D:/Tpl//", u"D:/Tpl"},
        {"D:\\Tpl\\/\\", u"D:\\Tpl"},
        {"Tpl", u"Tpl"},
        {"\"C:\\T\\\"", u"C:\\T"},
        // Separators go, the blank before them stays.
        {"  spaced \\ ", u"spaced "},
        {"%SEEDCRAFT_UNDEFINED_NAME%\\x", u"%SEEDCRAFT_UNDEFINED_NAME%\\x"},
        {"100%", u"100%"},
        // An expansion longer than 4095 characters is not done at all.
        {"%SEEDCRAFT_BIG%\\", u"%SEEDCRAFT_BIG%"},
        {"", fallback},
        {"\"\"", fallback},
        {nullptr, fallback},
    };
    for (const Case& c : cases) {
        // Without a value the section is written with no key in it, which is different from a key
        // with nothing after the "=".
        WriteBeside(c.value ? std::string("[Templates]\nTemplatesPath=") + c.value : std::string("[Templates]\n"));
        EXPECT_EQ(Printable(Load().TemplatesPath), Printable(c.expected)) << (c.value ? c.value : "(missing)");
    }
}

// Natively "~" starts a path in the home folder, as in a shell; Windows has no such rule.
TEST_F(SettingsLoad, TemplatesPathTildeIsTheHomeFolderNatively) {
    // The folder need not exist, since only the text of the path is compared. The search for the
    // configuration file is not affected, because APPDATA is still set and comes first.
    env_.Set("HOME", "/home/ann");
    struct Case {
        const char* value;
        std::u16string native;
        std::u16string windows;
    };
    // The tilde is replaced only at the start and only when it stands alone or a separator
    // follows.
    const Case cases[] = {
        {"~", u"/home/ann", u"~"},
        {"~/Templates/", u"/home/ann/Templates", u"~/Templates"},
        {"~ann/Templates", u"~ann/Templates", u"~ann/Templates"},  // another user's home is not looked up
        {"Templates/~", u"Templates/~", u"Templates/~"},
    };
    for (const Case& c : cases) {
        WriteBeside(std::string("[Templates]\nTemplatesPath=") + c.value);
        EXPECT_EQ(Printable(Load().TemplatesPath), Printable(platform::kWindows ? c.windows : c.native)) << c.value;
    }
}

TEST_F(SettingsLoad, ShowLinkToTemplatesDirIsTakenAsRead) {
    struct Case {
        const char* ini;
        std::u16string expected;
    };
    // Unlike TemplatesPath, this text is neither expanded nor cut: the last case keeps its percent
    // signs and its backslash. Brackets inside a value do not start a section.
    for (const Case& c : {Case{"[Templates]\n", u""}, Case{"[Templates]\nShowLinkToTemplatesDir=", u""},
                          Case{"[Templates]\nShowLinkToTemplatesDir = \"[Open]\" ", u"[Open]"},
                          Case{"[Templates]\nShowLinkToTemplatesDir=%SEEDCRAFT_TPL%\\", u"%SEEDCRAFT_TPL%\\"}}) {
        WriteBeside(c.ini);
        EXPECT_EQ(Load().ShowLinkToTemplatesDir, c.expected) << c.ini;
    }
}

// Joins label and path into one string for each folder, so a single comparison covers order,
// labels and paths.
std::vector<std::u16string> Folders(const Settings& s) {
    std::vector<std::u16string> flat;
    for (const TemplateFolder& f : s.MoreTemplates) flat.push_back(f.Label + u"=" + f.Path);
    return flat;
}

TEST_F(SettingsLoad, MoreTemplatesAreListedInOrderAndTidiedLikeTemplatesPath) {
    env_.Set("SEEDCRAFT_TPL", "X:\\Base");
    env_.Set("HOME", "/home/ann");
    // The trailing backslash of the Team path goes while its two leading ones stay. Samples is
    // unquoted, expanded and then cut. Nothing has no path and is left out, and the last line
    // repeats Team in another case, so the first one wins. Quotes, brackets, blanks and "&" are
    // allowed in a label.
    WriteBeside(
        "[Templates]\n"
        "TemplatesPath=Mine\n"
        "[MoreTemplates]\n"
        "Team=\\\\fileserver\\templates\\\n"
        "Samples = \"%SEEDCRAFT_TPL%\\Samples//\" \n"
        "Nothing=\n"
        "Home=~/Shared\n"
        "R&D \"ann's\" [x]=R\n"
        "team=a later line of a label already read\n");
    // The tilde is replaced only natively, as it is for TemplatesPath.
    const std::u16string home = platform::kWindows ? u"~/Shared" : u"/home/ann/Shared";
    EXPECT_EQ(Folders(Load()), (std::vector<std::u16string>{u"Team=\\\\fileserver\\templates",
                                                           u"Samples=X:\\Base\\Samples", u"Home=" + home,
                                                           u"R&D \"ann's\" [x]=R"}));
}

TEST_F(SettingsLoad, NoMoreTemplatesWithoutTheSection) {
    // The longer section name shows that headings are compared whole and not by prefix.
    WriteBeside("[Templates]\nTemplatesPath=Mine\n[MoreTemplatesX]\nA=B\n");
    EXPECT_TRUE(Load().MoreTemplates.empty());
    // A plug-in folder that does not exist is accepted too and gives an empty list.
    EXPECT_TRUE(LoadSettingsFor(PluginFolder() + u"-missing").MoreTemplates.empty());
}

TEST_F(SettingsLoad, HostileFilesEndInDefaults) {
    // Placed ahead of the padding in the oversized case: if the first part of such a file were
    // used, HideStartingDigits would be false and ExpectDefaults would fail.
    const std::string section = "[FileNames]\nHideStartingDigits=0\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The explicit lengths are needed because these literals contain zero bytes, where a plain
    // string constructor would stop. The unmarked UTF-16 heading is 12 units, hence 24 bytes. The
    // last case has a mark followed by half a unit.
    const std::vector<Case> cases = {
        {"over the size cap", section + std::string(IniDocument::kMaxFileBytes, '\n')},
        {"binary garbage", std::string("\x00\xFF\xFE\x01\x80\xC0", 6) + std::string(3000, '\xFF')},
        {"UTF-16 without mark", std::string("[\0F\0i\0l\0e\0N\0a\0m\0e\0s\0]\0\n\0", 24)},
        {"mark and one odd byte", "\xFF\xFE["},
    };
    for (const Case& c : cases) {
        WriteBeside(c.bytes);
        const Settings s = Load();
        // The file still counts as existing, so unusable contents are not mistaken for a missing
        // file.
        EXPECT_TRUE(s.ConfigFileExists) << c.name;
        ExpectDefaults(s);
    }
}

}  // namespace
