// Several template folders as one view ([MoreTemplates]), through the
// exported find and copy calls of a private plug-in copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <dirent.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "support/child_process.h"
#endif

#include "platform/platform.h"
#include "support/sandbox.h"
#include "support/temp_dir.h"
#include "support/virtual_path.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;

std::string Utf8(const fs::path& path) { return platform::WideToUtf8(test::ToU16(path)); }
std::string Printable(const std::u16string& text) { return platform::WideToUtf8(text); }

std::vector<std::string> Printable(const std::vector<std::u16string>& names) {
    std::vector<std::string> out;
    for (const std::u16string& name : names) out.push_back(Printable(name));
    return out;
}

// Personal templates beside the plug-in, a team's folder and the samples:
// Letter.txt and Report.txt are in more than one, and so is the folder
// Clients, whose contents overlap too.
class MergedView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugin->ok());
        box.AddTemplate("01 Letter.txt", "mine: letter");
        box.AddTemplate("Report.txt", "mine: report");
        box.AddTemplate("Clients/c.txt", "mine: c");
        Team("Report.txt", "team: report");
        Team("Budget.xlsx", "team: budget");
        Team("Clients/a.txt", "team: a");
        Samples("Letter.txt", "samples: letter");
        Samples("Zeta.txt", "samples: zeta");
        Samples("Clients/a.txt", "samples: a");
        Samples("Clients/b.txt", "samples: b");
        // Named apart on disk, one name in the view.
        Samples("Clients/02 c.txt", "samples: c");
    }

    fs::path TeamDir() const { return dir / "team"; }
    fs::path SamplesDir() const { return dir / "samples"; }
    void Team(const fs::path& relative, const std::string& bytes) const { dir.Write(TeamDir() / relative, bytes); }
    void Samples(const fs::path& relative, const std::string& bytes) const {
        dir.Write(SamplesDir() / relative, bytes);
    }

    // `extra` goes into [Templates].
    void Configure(const std::vector<std::pair<std::string, fs::path>>& more, const std::string& extra = "") const {
        std::string ini = "[Templates]\n" + extra + "[MoreTemplates]\n";
        for (const auto& [label, folder] : more) ini += label + "=" + Utf8(folder) + "\n";
        box.WriteConfig(ini);
    }

    std::vector<std::u16string> Sorted(const std::u16string& folder, unsigned* error = nullptr) const {
        std::vector<std::u16string> names = test::ListNames(*plugin, folder, error);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Copies a virtual entry out and returns what was created.
    std::string CopyOut(const std::u16string& remote, const std::string& name) const {
        const fs::path target = dir / "out" / name;
        fs::create_directories(target.parent_path());
        const std::u16string local = test::ToU16(target);
        const int result = plugin->getFileW()(reinterpret_cast<const HostWideChar*>(remote.c_str()),
                                              reinterpret_cast<const HostWideChar*>(local.c_str()), 0, nullptr);
        EXPECT_EQ(result, FS_FILE_OK) << Printable(remote);
        return test::ReadFileBytes(target);
    }

    test::Sandbox box;
    const test::TempDir& dir = box.dir();
    const test::LoadedPlugin* plugin = &box.plugin();
};

TEST_F(MergedView, TwoAndThreeFoldersShowEachNameOnceInTheOrderOfOneListing) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, fs::path>> more;
        std::vector<std::u16string> root;
        std::vector<std::u16string> clients;
    };
    const std::vector<Case> cases = {
        {"two folders", {{"Team", TeamDir()}},
         {u"Letter.txt", u"Budget.xlsx", u"Clients", u"Report.txt"},
         {u"a.txt", u"c.txt"}},
        {"three folders", {{"Team", TeamDir()}, {"Samples", SamplesDir()}},
         {u"Letter.txt", u"Budget.xlsx", u"Clients", u"Report.txt", u"Zeta.txt"},
         {u"a.txt", u"b.txt", u"c.txt"}},
    };
    for (const Case& c : cases) {
        // Ordered by the names on disk, as one listing of all of them would be.
        Configure(c.more, "UseTimestampsToIndicateOrdering=1\n");
        EXPECT_EQ(Printable(test::ListNames(*plugin, test::VPath(u"/"))), Printable(c.root)) << c.what;
        EXPECT_EQ(Printable(Sorted(test::VPath(u"/Clients"))), Printable(c.clients)) << c.what;
    }
}

TEST_F(MergedView, EveryEntryIsTheFirstFoldersTemplateEvenAfterAFreshLoad) {
    Configure({{"Team", TeamDir()}, {"Samples", SamplesDir()}});
    struct Case {
        std::u16string remote;
        std::string created;
    };
    const std::vector<Case> cases = {
        {u"/Letter.txt", "mine: letter"},   {u"/Report.txt", "mine: report"},
        {u"/Budget.xlsx", "team: budget"},  {u"/Zeta.txt", "samples: zeta"},
        {u"/Clients/a.txt", "team: a"},     {u"/Clients/b.txt", "samples: b"},
        {u"/Clients/c.txt", "mine: c"},
    };
    // Nothing was listed in this plug-in copy: each path is found by listing
    // its levels, through the merged folders.
    int n = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(CopyOut(test::VPath(c.remote), "fresh" + std::to_string(n++)), c.created) << Printable(c.remote);
    }
    Sorted(test::VPath(u"/"));
    Sorted(test::VPath(u"/Clients"));
    for (const Case& c : cases) {
        EXPECT_EQ(CopyOut(test::VPath(c.remote), "listed" + std::to_string(n++)), c.created) << Printable(c.remote);
    }
}

TEST_F(MergedView, AFolderThatIsNotThereLeavesTheOthersAsTheyAre) {
    Configure({{"Gone", dir / "unplugged-share"}, {"Team", TeamDir()}, {"AFile", TeamDir() / "Budget.xlsx"}});
    EXPECT_EQ(Printable(Sorted(test::VPath(u"/"))),
              Printable({u"Budget.xlsx", u"Clients", u"Letter.txt", u"Report.txt"}));
    EXPECT_EQ(CopyOut(test::VPath(u"/Clients/a.txt"), "a.txt"), "team: a");

    // Without the personal folder the view is what the others hold.
    fs::remove_all(box.templates());
    EXPECT_EQ(Printable(Sorted(test::VPath(u"/"))), Printable({u"Budget.xlsx", u"Clients", u"Report.txt"}));
    EXPECT_EQ(CopyOut(test::VPath(u"/Report.txt"), "report.txt"), "team: report");

    // With none of them there, the root is missing as it is for one folder.
    Configure({{"Gone", dir / "unplugged-share"}});
    unsigned error = 0;
    EXPECT_TRUE(test::ListNames(*plugin, test::VPath(u"/"), &error).empty());
    EXPECT_EQ(error, 3u);  // ERROR_PATH_NOT_FOUND
}

#ifndef _WIN32
// Permission checks apply to this process even when it runs as root.
void DropFileAccessOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (syscall(SYS_capget, &header, data) != 0) return;
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    syscall(SYS_capset, &header, data);
}

TEST_F(MergedView, AnUnreadableFolderLeavesTheOthersAsTheyAre) {
    Configure({{"Team", TeamDir()}, {"Samples", SamplesDir()}});
    ASSERT_EQ(::chmod(TeamDir().c_str(), 0), 0);
    // In a child, so the dropped override ends with it.
    const int status = test::RunInChild(DropFileAccessOverride, [&] {
        if (DIR* still = ::opendir(TeamDir().c_str())) {
            ::closedir(still);
            return 2;  // still readable: nothing to test
        }
        const bool root = Sorted(test::VPath(u"/")) ==
                          std::vector<std::u16string>{u"Clients", u"Letter.txt", u"Report.txt", u"Zeta.txt"};
        const bool clients = Sorted(test::VPath(u"/Clients")) == std::vector<std::u16string>{u"a.txt", u"b.txt", u"c.txt"};
        return root && clients ? 0 : 1;
    });
    ::chmod(TeamDir().c_str(), 0700);
    EXPECT_EQ(status, 0) << "1: the view was not the others' entries; 2: the folder stayed readable";
}
#endif

// Quotes only in the label: Windows allows none in a folder name.
TEST_F(MergedView, LabelsAndFoldersWithCharactersThatNeedCare) {
    const fs::path odd = dir / test::FromU16(u"R&D 'x' [\u00C9quipe] 100% ; #1");
    dir.Write(odd / "Odd.txt", "odd");
    box.WriteConfig("[MoreTemplates]\n  R&D \"ann's\" [\xC3\x89quipe] ; # % = \"" + Utf8(odd) + "\"  \n");
    EXPECT_EQ(Printable(Sorted(test::VPath(u"/"))), Printable({u"Clients", u"Letter.txt", u"Odd.txt", u"Report.txt"}));
    EXPECT_EQ(CopyOut(test::VPath(u"/Odd.txt"), "odd.txt"), "odd");
}

}  // namespace
