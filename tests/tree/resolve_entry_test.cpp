// ResolveEntry against real folders: what one description says of each kind
// of entry. The registry is process-wide, so each test keeps its virtual
// paths below a top folder named after its own temporary folder.
#include "tree/entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creation/text_questions.h"
#include "support/temp_dir.h"
#include "support/virtual_path.h"
#include "tree/listing.h"
#include "tree/path_registry.h"

using namespace seedcraft;

namespace {

constexpr char16_t kSep = platform::kPathSeparator;

class ResolveEntryTest : public ::testing::Test {
protected:
    ResolveEntryTest() : top(test::ToU16(dir.path().filename())) {
        dir.MakeDir("T");
        settings.TemplatesPath = test::ToU16(dir / "T");
        // The capitals in ".TXT" matter: "Shouty.txt" counts as listed only while the comparison
        // ignores case.
        settings.ReplaceContentVariables = {u".md", u".TXT"};
    }

    std::filesystem::path InTop(const std::filesystem::path& relative) const {
        return dir / "T" / test::FromU16(top) / relative;
    }
    // An empty argument gives the top folder itself, an entry directly below the root.
    std::u16string Virtual(std::u16string_view below) const { return test::VPath(u"/") + top + test::VPath(below); }
    // Builds the expected text by plain joining, so a non-empty argument has to begin with kSep.
    std::u16string OnDisk(const std::u16string& below) const { return settings.TemplatesPath + kSep + top + below; }
    // The temporary string lives until the full expression ends, so its pointer stays valid
    // throughout the call.
    EntryDescription Resolve(std::u16string_view below) const { return ResolveEntry(Virtual(below).c_str(), settings); }

    // Has to stay declared before top: members are initialised in this order, and the constructor
    // names top after this folder.
    test::TempDir dir;
    std::u16string top;
    Settings settings;
};

// Virtual paths leave out the order number, so "/Notes/Plan.md" has to lead back to "01
// Notes/Plan.md" on disk. No folder is listed here first; the entries are resolved straight from
// their paths.
TEST_F(ResolveEntryTest, EachKindOfEntryWithItsContentsRule) {
    dir.Write(InTop("01 Notes/Plan.md"), "");
    dir.Write(InTop("01 Notes/Logo.png"), "");
    dir.Write(InTop("01 Notes/README"), "");
    dir.Write(InTop("01 Notes/Shouty.txt"), "");
    dir.MakeDir(InTop("01 Notes/Drafts.md"));

    struct Case {
        std::u16string below;
        EntryKind kind;
        std::u16string onDisk;  // below the top folder; empty for none
        bool folder;
        ContentsRule rule;
    };
    const std::u16string notes = std::u16string{kSep} + u"01 Notes";
    const Case cases[] = {
        {u"/Notes", EntryKind::Template, notes, true, ContentsRule::Folder},
        {u"/Notes/Plan.md", EntryKind::Template, notes + kSep + u"Plan.md", false, ContentsRule::Listed},
        // Extensions are compared with ASCII case ignored, as the settings list them.
        {u"/Notes/Shouty.txt", EntryKind::Template, notes + kSep + u"Shouty.txt", false, ContentsRule::Listed},
        {u"/Notes/Logo.png", EntryKind::Template, notes + kSep + u"Logo.png", false, ContentsRule::NotListed},
        {u"/Notes/README", EntryKind::Template, notes + kSep + u"README", false, ContentsRule::NoExtension},
        // A folder's name may end like a listed type: it has no text to expand.
        {u"/Notes/Drafts.md", EntryKind::Template, notes + kSep + u"Drafts.md", true, ContentsRule::Folder},
        {u"/Notes/Gone.md", EntryKind::Untraced, u"", false, ContentsRule::NoTemplate},
    };
    for (const Case& c : cases) {
        const EntryDescription entry = Resolve(c.below);
        const std::string name(c.below.begin(), c.below.end());
        EXPECT_EQ(entry.kind, c.kind) << name;
        // The empty case is tested first because OnDisk of an empty text would be the top folder's
        // path, not an empty one.
        EXPECT_EQ(entry.templatePath, c.onDisk.empty() ? u"" : OnDisk(c.onDisk)) << name;
        EXPECT_EQ(entry.folder, c.folder) << name;
        EXPECT_EQ(entry.contents, c.rule) << name;
        // Listed is the one rule that turns expansion on; a folder, an unlisted type, a missing
        // extension and a missing template all leave it off.
        EXPECT_EQ(entry.expandContents, c.rule == ContentsRule::Listed) << name;
        EXPECT_EQ(entry.settings.TemplatesPath, settings.TemplatesPath) << name;
    }
}

TEST_F(ResolveEntryTest, TheParentsShownNameAndTheListingsSnapshot) {
    dir.Write(InTop("02 Clients/Offer.md"), "");
    const EntryDescription offer = Resolve(u"/Clients/Offer.md");
    EXPECT_EQ(offer.parentFolderName, u"Clients");
    ASSERT_NE(offer.snapshot, nullptr);
    // The description has to hand on the snapshot registered for this path, not one taken at
    // another moment.
    EXPECT_EQ(offer.snapshot, LookupSnapshot(Virtual(u"/Clients/Offer.md")));
    // An entry at the root has no folder around it to name.
    EXPECT_EQ(Resolve(u"").parentFolderName, u"");
}

TEST_F(ResolveEntryTest, TheRootAndTheLink) {
    // A null path stands for the root, which resolves to the templates folder itself.
    const EntryDescription root = ResolveEntry(nullptr, settings);
    EXPECT_EQ(root.kind, EntryKind::Root);
    EXPECT_EQ(root.virtualPath, test::VPath(u"/"));
    EXPECT_EQ(root.templatePath, settings.TemplatesPath);
    EXPECT_TRUE(root.folder);
    EXPECT_EQ(root.snapshot, nullptr);
    EXPECT_NE(SnapshotOf(root), nullptr) << "one is taken for an entry no listing showed";

    const std::u16string link = Virtual(u"/Go there");
    // The link is recorded without a trailing separator and resolved with one, so the lookup
    // succeeds only if the separator is dropped first.
    RecordLinkEntry(link);
    const EntryDescription linked = ResolveEntry((link + test::VPath(u"/")).c_str(), settings);
    EXPECT_EQ(linked.kind, EntryKind::Link);
    EXPECT_EQ(linked.virtualPath, link) << "the host's trailing separator goes";
    EXPECT_EQ(linked.templatePath, u"");
    EXPECT_EQ(linked.contents, ContentsRule::NoTemplate);
}

TEST_F(ResolveEntryTest, QuestionsOfTheNameThenOfTheTextWhenItIsExpanded) {
    // "%?Client=x%" repeats "client" in another case, so it adds no question and its default x is
    // dropped. "%?Sign=%" has a default that is empty, which is not the same as having none.
    dir.Write(InTop("Offer.md"), "\xEF\xBB\xBFHi %?client%, %?Days=30% days. %?Sign=% %?Client=x%");
    dir.Write(InTop("Raw.png"), "%?Days=30%");
    // The byte E9 followed by a space is not valid UTF-8, so "%?Days%" is not asked although
    // ".txt" is a listed type.
    dir.Write(InTop("Latin.txt"), "caf\xE9 %?Days%");
    struct Case {
        std::u16string below;
        std::vector<std::u16string> described;  // "label" or "label=default"
    };
    std::vector<Case> cases = {
        // A label is asked once, as first written; a byte-order mark is no part of the text.
        {u"/Offer.md", {u"client", u"Days=30", u"Sign="}},
        {u"/Raw.png", {}},
        // Text that is not UTF-8 is copied byte for byte and asks nothing.
        {u"/Latin.txt", {}},
    };
#ifndef _WIN32
    // No Windows file name holds a "?".
    dir.Write(InTop("Brief %?Client%.md"), "%?client% %?Days=30%");
    // The name's question comes first and keeps its spelling "Client"; the text's "%?client%" is
    // then a repeat, and only Days is added. The virtual path shows the label where the name holds
    // the question.
    cases.push_back({u"/Brief Client.md", {u"Client", u"Days=30"}});
#endif
    for (const Case& c : cases) {
        // Not const, because ReadTextQuestions fills in the questions of this same description.
        EntryDescription entry = Resolve(c.below);
        EXPECT_TRUE(entry.textQuestions.empty()) << "the text is read only when asked for";
        ReadTextQuestions(entry);
        std::vector<std::u16string> described;
        for (const Question& q : AllQuestions(entry)) {
            // Tests whether a default is present, not whether it has text, so "Sign" with an empty
            // default becomes "Sign=" and "client" without one stays bare.
            described.push_back(q.defaultValue ? q.label + u"=" + *q.defaultValue : q.label);
        }
        EXPECT_EQ(described, c.described) << std::string(c.below.begin(), c.below.end());
    }
}

// Folders and files of the same name are treated differently. The two Clients folders are merged,
// so both back the entry and neither is shadowed. Of the two Report.txt files one has to win: the
// one in TemplatesPath becomes the template, and the one from Team is kept as shadowed.
TEST_F(ResolveEntryTest, SourcesOfAViewOverSeveralFoldersComeWithTheTemplateOfTheSameListing) {
    dir.Write("Team/Clients/a.txt", "");
    dir.Write("T/Clients/b.txt", "");
    dir.Write("Team/Report.txt", "");
    dir.Write("T/Report.txt", "");
    settings.MoreTemplates = {{u"Team", test::ToU16(dir / "Team")}};
    std::vector<ListingRow> rows;
    // Lists the root before either entry is resolved, since the descriptions are to match this
    // listing; the rows themselves are not looked at.
    ASSERT_TRUE(ListFolder(test::VPath(u"/"), settings, rows));

    const EntryDescription clients = ResolveEntry(test::VPath(u"/Clients").c_str(), settings);
    ASSERT_EQ(clients.sources.backing.size(), 2u);
    // The order is fixed: the folder from TemplatesPath comes first, then the one from
    // MoreTemplates under its label.
    EXPECT_EQ(clients.sources.backing[0].path, test::ToU16(dir / "T" / "Clients"));
    EXPECT_EQ(clients.sources.backing[1].label, u"Team");
    EXPECT_TRUE(clients.sources.shadowed.empty());

    const EntryDescription report = ResolveEntry(test::VPath(u"/Report.txt").c_str(), settings);
    EXPECT_EQ(report.templatePath, test::ToU16(dir / "T" / "Report.txt"));
    ASSERT_EQ(report.sources.shadowed.size(), 1u);
    EXPECT_EQ(report.sources.shadowed[0].path, test::ToU16(dir / "Team" / "Report.txt"));
    // The main templates folder has no label of its own in these settings, so its origin is shown
    // by the name of the setting.
    EXPECT_EQ(OriginLabel(report.sources.backing[0]), u"TemplatesPath");
}

}  // namespace
