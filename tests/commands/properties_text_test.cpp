#include <gtest/gtest.h>

#include "commands/properties_text.h"
#include "platform/platform.h"

using namespace seedcraft;

namespace {

EntryDescription Entry(std::u16string virtualPath, std::u16string templatePath, Settings settings,
                       MergedSources sources = {}) {
    EntryDescription entry;
    entry.virtualPath = std::move(virtualPath);
    entry.templatePath = std::move(templatePath);
    entry.settings = std::move(settings);
    entry.sources = std::move(sources);
    return entry;
}

// Fills in the two paths alone. The other fields keep the initial values of Settings, so the root
// test below also pins those defaults, and ConfigFileExists left as it is gives the "does not
// exist" heading.
Settings Defaults() {
    Settings s;
    s.TemplatesPath = u"C:\\Plugins\\Seedcraft\\Templates";
    s.ConfigFilePath = u"C:\\Plugins\\Seedcraft\\Seedcraft.ini";
    return s;
}

// The last lines of the text for Defaults().
const std::u16string kDefaultSettings =
    u"Settings in effect:\n"
    u"  TemplatesPath = C:\\Plugins\\Seedcraft\\Templates\n"
    u"  ReplaceFilenameVariables = on\n"
    u"  HideStartingDigits = on\n"
    u"  ReplaceContentVariables = (none)\n"
    u"  ShowLinkToTemplatesDir = (none)\n"
    u"  SetTimestampsToCurrentTime = off\n"
    u"  UseTimestampsToIndicateOrdering = off";

TEST(PropertiesText, RootWithoutConfigurationShowsDefaults) {
    const Settings s = Defaults();
    EXPECT_EQ(BuildPropertiesText(Entry(u"\\", s.TemplatesPath, s)),
              u"Virtual name:\n\\\n\n"
              u"Template source:\nC:\\Plugins\\Seedcraft\\Templates\n\n"
              u"Active config file (does not exist, using defaults):\nC:\\Plugins\\Seedcraft\\Seedcraft.ini\n\n"
                  + kDefaultSettings);
}

TEST(PropertiesText, ConfiguredEntryShowsEveryValue) {
    Settings s = Defaults();
    s.ConfigFileExists = true;
    s.ConfigFilePath = u"C:\\Users\\ann\\AppData\\Roaming\\QUORLAN\\Seedcraft.ini";
    s.TemplatesPath = u"D:\\Tpl";
    s.ReplaceFilenameVariables = false;
    s.HideStartingDigits = false;
    s.ReplaceContentVariables = {u".txt", u".MD"};
    s.ShowLinkToTemplatesDir = u"Templates";
    s.SetTimestampsToCurrentTime = true;
    s.UseTimestampsToIndicateOrdering = true;
    EXPECT_EQ(BuildPropertiesText(Entry(u"\\Letters\\Offer.docx", u"D:\\Tpl\\Letters\\01 Offer.docx", s)),
              u"Virtual name:\n\\Letters\\Offer.docx\n\n"
              u"Template source:\nD:\\Tpl\\Letters\\01 Offer.docx\n\n"
              u"Active config file:\nC:\\Users\\ann\\AppData\\Roaming\\QUORLAN\\Seedcraft.ini\n\n"
              u"Settings in effect:\n"
              u"  TemplatesPath = D:\\Tpl\n"
              u"  ReplaceFilenameVariables = off\n"
              u"  HideStartingDigits = off\n"
              u"  ReplaceContentVariables = .MD,.txt\n"
              u"  ShowLinkToTemplatesDir = Templates\n"
              u"  SetTimestampsToCurrentTime = on\n"
              u"  UseTimestampsToIndicateOrdering = on");
}

// A line of its own only when on: the box of a setup without it keeps its
// seven settings.
TEST(PropertiesText, Utf16ContentsShownWhenOn) {
    Settings s = Defaults();
    s.ReplaceUtf16ContentVariables = true;
    const std::u16string text = BuildPropertiesText(Entry(u"\\", u"T", s));
    EXPECT_NE(text.find(u"  UseTimestampsToIndicateOrdering = off\n  ReplaceUtf16ContentVariables = on"),
              std::u16string::npos);
    s.ReplaceUtf16ContentVariables = false;
    EXPECT_EQ(BuildPropertiesText(Entry(u"\\", u"T", s)).find(u"Utf16"), std::u16string::npos);
}

// One line more, below the file's path, and only then.
TEST(PropertiesText, AConfigFileThatCannotBeReadSaysWhyBelowItsPath) {
    Settings s = Defaults();
    s.ConfigFileExists = true;
#ifdef _WIN32
    s.ConfigFileError = {platform::FileError::Other, 1117};  // ERROR_IO_DEVICE
#else
    s.ConfigFileError = {platform::FileError::Other, 5};  // EIO
#endif
    EXPECT_EQ(BuildPropertiesText(Entry(u"\\", s.TemplatesPath, s)),
              u"Virtual name:\n\\\n\n"
              u"Template source:\nC:\\Plugins\\Seedcraft\\Templates\n\n"
              u"Active config file:\nC:\\Plugins\\Seedcraft\\Seedcraft.ini\n"
              u"Cannot be read (I/O error): the settings below are the defaults, and no file is made from a template "
              u"until it can be read\n\n"
                  + kDefaultSettings);
}

// The questions, the name's first and each label once, after the source; an
// entry that asks nothing shows today's text (the tests above).
TEST(PropertiesText, QuestionsAfterTheSource) {
    const Settings s = Defaults();
    EntryDescription entry = Entry(u"\\Offer ACME.txt", u"C:\\T\\Offer %@Client=ACME%.txt", s);
    entry.nameQuestions = {{u"Client", u"ACME"}};
    entry.textQuestions = {{u"client", u"x"}, {u"Days", u"30"}, {u"Note", u""}, {u"Ticket", std::nullopt}};
    const std::u16string text = BuildPropertiesText(entry);
    EXPECT_NE(text.find(u"Template source:\nC:\\T\\Offer %@Client=ACME%.txt\n\n"
                        u"Questions:\n  Client (default 'ACME')\n  Days (default '30')\n  Note (default '')\n  Ticket\n\n"
                        u"Active config file"),
              std::u16string::npos)
        << platform::WideToUtf8(text);
}

TEST(PropertiesText, UntraceableEntryShowsNotFound) {
    const Settings s = Defaults();
    const std::u16string text = BuildPropertiesText(Entry(u"\\Templates", u"", s));
    EXPECT_NE(text.find(u"\n\nTemplate source:\n(not found)\n\n"), std::u16string::npos);
    EXPECT_EQ(text.back(), u'f');  // "off", and no final line feed
}

TEST(PropertiesText, MergedFactsNameFoldersByLabelAndSayWhyOneShowsNothing) {
    Settings s = Defaults();
    s.MoreTemplates = {{u"Team", u"\\\\srv\\t"}, {u"Old", u"D:\\Old"}};
    MergedSources sources;
    sources.backing = {{u"Team", u"\\\\srv\\t\\Clients"}, {u"Old", u"D:\\Old\\Clients"}};
    sources.shadowed = {{u"", u"C:\\T\\x"}};  // never so in practice: TemplatesPath comes first
    const std::vector<std::u16string> problems = {u"", u"cannot be read"};
    const std::u16string text = BuildPropertiesText(Entry(u"\\Clients", u"\\\\srv\\t\\Clients", s, sources), problems);
    EXPECT_NE(text.find(u"Template source:\n\\\\srv\\t\\Clients\n\nFrom folder:\nTeam\n\n"
                        u"Merged with:\n  Old: D:\\Old\\Clients\n\nShadows:\n  TemplatesPath: C:\\T\\x\n\n"
                        u"Active config file"),
              std::u16string::npos);
    EXPECT_NE(text.find(u"UseTimestampsToIndicateOrdering = off\n  MoreTemplates:\n    Team = \\\\srv\\t\n"
                        u"    Old = D:\\Old (not shown: cannot be read)"),
              std::u16string::npos);
    // An entry that cannot be traced has no origin to show.
    EXPECT_EQ(BuildPropertiesText(Entry(u"\\X", u"", s, sources), problems).find(u"From folder"), std::u16string::npos);
    // Nor has an entry of a view over one folder, whatever an earlier view recorded.
    s.MoreTemplates.clear();
    EXPECT_EQ(BuildPropertiesText(Entry(u"\\Clients", u"\\\\srv\\t\\Clients", s, sources)).find(u"From folder"),
              std::u16string::npos);
}

}  // namespace
