// The bash completion the Linux packages install, against the built tool and
// a private installation: what it offers for each word typed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tool_runner.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;

TEST(Completion, BashOffersCommandsOptionsAndEntries) {
    cli::Installation install;
    install.AddTemplate("01 Meeting notes.md", "");
    install.AddTemplate("02 Web page.html", "");
    install.AddTemplate("10 Projects/Plan.md", "");
    install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
    install.AddTemplate("Offer.txt", "%?Client% %?Days=30% %?client%");
    install.AddTemplate("Caf\xE9.bin", "");
    const std::string script = std::string(SEEDCRAFT_SOURCE_DIR) + "/packaging/seedcraft.bash-completion";
    const std::string plugin = install.plugin().string();
    // Each case: the words typed so far, the last being completed; the
    // offers, each in brackets.
    struct Case {
        std::string words;
        std::string offers;
    };
    const Case cases[] = {
        {"seedcraft ''", "[list][new][info][open][check][init][help][--plugin][--help][--version]"},
        {"seedcraft i", "[info][init]"},
        {"seedcraft init -", "[--force][--dry-run][-n][--samples-as-folder][--help]"},
        {"seedcraft list --", "[--recursive][--json][--help]"},
        {"seedcraft new x -", "[--overwrite][--dry-run][-n][--set][--answers][--keep-questions][--help]"},
        {"seedcraft help ''", "[list][new][info][open][check][init]"},
        // Entries by their shown names; a folder ends with "/" and goes on into it.
        {"seedcraft --plugin " + plugin + " new ''",
         "[Projects/][Caf\xE9.bin][Meeting notes.md][Offer.txt][Web page.html]"},
        // Letter case ignored, as the tool ignores it.
        {"seedcraft --plugin " + plugin + " info meet", "[Meeting notes.md]"},
        // After --set the labels of the entry's template, and after its value the entries again.
        {"seedcraft --plugin " + plugin + " new Offer.txt --set ''", "[Client=][Days=]"},
        {"seedcraft --plugin " + plugin + " new off --set d", "[Days=]"},
        {"seedcraft --plugin " + plugin + " new --set Client=A --overwrite 'W'", "[Web page.html]"},
        // A file of answers, from the files there are (none in the folder it runs in).
        {"seedcraft --plugin " + plugin + " new Offer.txt --set Client=A --answers ''", "[]"},
        {"seedcraft --plugin " + plugin + " info 'Meeting\\ n'", "[Meeting notes.md]"},
        {"seedcraft --plugin " + plugin + " new '\"We'", "[Web page.html]"},
        {"seedcraft --plugin " + plugin + " list Projects/", "[Projects/Plan.md]"},
    };
    for (const Case& c : cases) {
        const std::string program =
            "source '" + script + "'\n"
            "compopt() { :; }\n"
            "COMP_WORDS=(" + c.words + ")\n"
            "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
            "_seedcraft\n"
            "printf '[%s]' \"${COMPREPLY[@]}\"\n";
        cli::RunOptions options;
        options.program = "/bin/bash";
        const std::string path = fs::path(SEEDCRAFT_TOOL_PATH).parent_path().string() + ":/usr/bin:/bin";
        const cli::ToolResult r = cli::RunProgram({"-c", "PATH='" + path + "'\n" + program}, install.work(), options);
        EXPECT_EQ(r.status, 0) << c.words << "\n" << r.err;
        EXPECT_EQ(r.out, c.offers) << c.words;
    }
}

}  // namespace
