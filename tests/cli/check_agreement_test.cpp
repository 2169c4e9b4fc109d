// `check` and the plug-in over the same tricky installations: what check says
// about a setting, a name or a template must be what the plug-in then does
// when it lists the folder and creates files from it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "tool_runner.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using cli::Installation;
using cli::ToolResult;
using cli::Describe;

// What the plug-in does with one template.
struct Outcome {
    std::string onDisk;
    std::string shown;  // as the listing shows it
    int made;           // the exit status of `new` for it
};

struct Case {
    const char* what;
    std::string ini;
    std::vector<std::pair<const char*, std::optional<std::string>>> env;  // nothing: not set
    std::vector<std::string> templates;
    std::string unreadable;  // one of them that none but root may read
    std::vector<Outcome> outcomes;
    std::vector<std::string> checkSays;  // phrases of check's report
};

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern) {
    std::vector<std::string> found;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) found.push_back((*it)[1]);
    return found;
}

std::set<std::string> ListedNames(const std::string& listing) {
    static const std::regex kRow(R"(\S+ \S+ +\d+  \S+ \S+  ([^\n]*)\n)");
    const std::vector<std::string> names = Matches(listing, kRow);
    return {names.begin(), names.end()};
}

TEST(CheckAgreement, CheckSaysWhatThePluginDoes) {
    const std::string longName(300, 'a');
    const std::string shorter(250, 'b');
    const Case cases[] = {
        {"a flag's number after a vertical tab", "[FileNames]\nHideStartingDigits=\v1\n", {}, {"01 Plan.txt"}, "",
         {{"01 Plan.txt", "Plan.txt", 0}}, {"counts it as on"}},
        {"a flag's zero after a form feed", "[FileNames]\nHideStartingDigits=\f0\n", {}, {"01 Plan.txt"}, "",
         {{"01 Plan.txt", "01 Plan.txt", 0}}, {"counts it as off"}},
        {"a flag's signed number after both", "[FileNames]\nHideStartingDigits=\v\f+2 days\n", {}, {"01 Plan.txt"}, "",
         {{"01 Plan.txt", "Plan.txt", 0}}, {"counts it as on"}},
        {"a variable set to nothing and one not set", "",
         {{"SEEDCRAFT_AGREE_EMPTY", ""}, {"SEEDCRAFT_AGREE_UNSET", std::nullopt}},
         {"%SEEDCRAFT_AGREE_EMPTY%", "%SEEDCRAFT_AGREE_EMPTY%.txt", "%SEEDCRAFT_AGREE_UNSET% notes.txt"}, "",
         {{"%SEEDCRAFT_AGREE_EMPTY%", "%SEEDCRAFT_AGREE_EMPTY%", 0},
          {"%SEEDCRAFT_AGREE_EMPTY%.txt", ".txt", 0},
          {"%SEEDCRAFT_AGREE_UNSET% notes.txt", "%SEEDCRAFT_AGREE_UNSET% notes.txt", 0}},
         {"'%SEEDCRAFT_AGREE_EMPTY%' is set to an empty value", "'%SEEDCRAFT_AGREE_UNSET%' is not set"}},
        // Which of a pair is numbered follows the folder's order on disk; either way check names the listing's names.
        {"names that collide once their digits are hidden", "", {}, {"01 a.md", "02 A.md", "1 Report.txt", "Report.txt"},
         "", {}, {"in the same folder already shows as"}},
        {"a template none but its owner may read", "", {}, {"Secret.txt", "Open.txt"}, "Secret.txt",
         {{"Secret.txt", "Secret.txt", 5}, {"Open.txt", "Open.txt", 0}}, {}},
        {"a name cut to 259 units and one that fits", "",
         {{"SEEDCRAFT_AGREE_LONG", longName}, {"SEEDCRAFT_AGREE_SHORTER", shorter}},
         {"%SEEDCRAFT_AGREE_LONG%.txt", "%SEEDCRAFT_AGREE_SHORTER%.txt"}, "",
         {{"%SEEDCRAFT_AGREE_LONG%.txt", std::string(259, 'a'), 6},
          {"%SEEDCRAFT_AGREE_SHORTER%.txt", shorter + ".txt", 0}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::ScopedEnv env("TZ", "UTC");
        for (const auto& [name, value] : c.env) env.Set(name, value ? value->c_str() : nullptr);
        Installation install;
        if (!c.ini.empty()) install.WriteIni(c.ini);
        for (const std::string& name : c.templates) {
            const fs::path file = install.AddTemplate(name, "text");
            if (name == c.unreadable) fs::permissions(file, fs::perms::owner_write);
        }
        // As a user who is not root, so that permissions hold; the tool from a folder that user may enter.
        for (const fs::path& folder : {install.root(), install.templates()}) {
            fs::permissions(folder, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        }
        fs::permissions(install.work(), fs::perms::all);
        cli::RunOptions user;
        user.withoutPrivileges = true;
        user.program = install.root() / "seedcraft";
        fs::copy_file(SEEDCRAFT_TOOL_PATH, user.program);

        const ToolResult listing = install.Run({"list"}, {}, user);
        ASSERT_EQ(listing.status, 0) << Describe(listing);
        const std::set<std::string> listed = ListedNames(listing.out);
        const ToolResult check = install.Run({"check"}, {}, user);
        ASSERT_LE(check.status, 1) << Describe(check);
        for (const std::string& phrase : c.checkSays) {
            EXPECT_NE(check.out.find(phrase), std::string::npos) << phrase << "\n" << check.out;
        }

        // A name check quotes as shown is one the listing shows.
        for (const std::string& name : Matches(check.out, std::regex("shows as '([^'\n]*)'"))) {
            EXPECT_TRUE(listed.count(name)) << "check speaks of '" << name << "', the listing shows:\n" << listing.out;
        }
        // Check's reading of the flag is the one the listing shows.
        for (const std::string& reading : Matches(check.out, std::regex("'HideStartingDigits' counts it as (on|off)"))) {
            EXPECT_TRUE(listed.count(reading == "on" ? "Plan.txt" : "01 Plan.txt")) << reading << "\n" << listing.out;
        }
        // Check calls a variable not set exactly when the plug-in finds none.
        for (const auto& [name, value] : c.env) {
            const bool saysUnset = check.out.find("'%" + std::string(name) + "%' is not set") != std::string::npos;
            EXPECT_EQ(saysUnset, !value.has_value()) << name << "\n" << check.out;
        }
        // Check says no file can be made from a template exactly when `new` fails on it.
        for (const Outcome& outcome : c.outcomes) {
            SCOPED_TRACE(outcome.onDisk);
            EXPECT_TRUE(listed.count(outcome.shown)) << listing.out;
            const ToolResult made = install.Run({"new", outcome.shown}, {}, user);
            EXPECT_EQ(made.status, outcome.made) << Describe(made);
            const std::string finding = (install.templates() / outcome.onDisk).string() + ": ";
            bool blocked = false;
            for (std::size_t at = check.out.find(finding); at != std::string::npos; at = check.out.find(finding, at + 1)) {
                const std::size_t end = check.out.find('\n', at);
                blocked = blocked || check.out.substr(at, end - at).find("no file can be created") != std::string::npos;
            }
            EXPECT_EQ(blocked, outcome.made != 0) << check.out;
        }
        EXPECT_EQ(check.status, 1) << "every case holds something check reports\n" << check.out;
    }
}

}  // namespace
