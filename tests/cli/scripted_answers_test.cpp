// seedcraft new driven by a script: no terminal to ask, answers from the
// command line or a file, and a run that fails before it makes anything
// rather than leaving a question in the new file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tool_runner.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using cli::Contains;
using cli::Describe;
using cli::Installation;
using cli::RunOptions;
using cli::ToolResult;

// Runs seedcraft the way a script would and compares the exit status, standard output, standard
// error and the files left in the work folder. The fixture gives each of its tests a fresh
// installation with one template, Offer.txt, and the tests vary how its questions are answered:
// with --set, with --answers, or not at all. The tests after it build their own Installation and
// cover output that cannot be written, names and paths at the length limits, and defaults that
// hold a date. Settings and templates have to be written before Run, since the tool finds them on
// disk.
class ScriptedAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
        // Client and Note have no default, Days has one, and Ticket has an empty one, which still
        // counts as a default. So only Client and Note can be missing, and with ACME and x the
        // text is "Dear ACME, 30 days. x".
        install.AddTemplate("Offer.txt", "Dear %?Client%, %?Days=30% days%?Ticket=%. %?Note%");
    }
    // Throws when the folder itself is gone, so a test that clears the work folder has to make it
    // again.
    bool WorkIsEmpty() const { return fs::is_empty(install.work()); }

    Installation install;
};

// The caller picks the verb, "has" or "have", as part of labels. Each entry in sets starts with
// its own space, because "answer with" ends without one.
std::string Missing(const std::string& labels, const std::string& sets) {
    return "seedcraft: " + labels + " no default and nobody can be asked (standard input is not a terminal); "
           "answer with" + sets + ", or leave questions as written with --keep-questions; nothing was created\n";
}

TEST_F(ScriptedAnswers, AQuestionWithoutDefaultOrAnswerStopsBeforeAnythingIsMade) {
    struct Case {
        std::vector<std::string> args;
        // Empty means the run must succeed; otherwise it is the whole of standard error.
        std::string err;
    };
    const Case cases[] = {
        {{}, Missing("'Client' and 'Note' have", " --set Client=VALUE --set Note=VALUE")},
        {{"--set", "Client=ACME"}, Missing("'Note' has", " --set Note=VALUE")},
        {{"--set", "Client=ACME", "--set", "Note=x"}, ""},
    };
    for (const std::string target : {"", "-", "out.txt"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(target + " " + (c.args.empty() ? "" : c.args.back()));
            std::vector<std::string> args = {"new", "Offer.txt"};
            // No target is passed by leaving the argument out, since an empty TARGET is an error
            // of its own.
            if (!target.empty()) args.push_back(target);
            args.insert(args.end(), c.args.begin(), c.args.end());
            const ToolResult r = install.Run(args);
            if (!c.err.empty()) {
                EXPECT_EQ(r.status, 2) << Describe(r);
                EXPECT_EQ(r.err, c.err);
                EXPECT_EQ(r.out, "");
                EXPECT_TRUE(WorkIsEmpty());
                continue;
            }
            EXPECT_EQ(r.status, 0) << Describe(r);
            EXPECT_EQ(r.err, "");
            const std::string text = "Dear ACME, 30 days. x";
            if (target == "-") {
                EXPECT_EQ(r.out, text);
            } else {
                EXPECT_EQ(test::ReadFileBytes(install.work() / (target.empty() ? "Offer.txt" : target)), text);
                // The next target starts with runs that must leave the folder empty, so the file
                // made here has to go first. The folder is made again because the later runs and
                // WorkIsEmpty need it.
                fs::remove_all(install.work());
                fs::create_directory(install.work());
            }
        }
    }
}

TEST_F(ScriptedAnswers, QuestionsOfTheNameAreMissingToo) {
    // Client is asked in both the name and the text but is reported once, ahead of Author. On the
    // command line the template goes by "Quote Client.txt", with the label in place of the
    // question.
    install.AddTemplate("Quote %?Client%.txt", "for %?Client% by %?Author%");
    const ToolResult r = install.Run({"new", "Quote Client.txt"});
    EXPECT_EQ(r.status, 2) << Describe(r);
    EXPECT_EQ(r.err, Missing("'Client' and 'Author' have", " --set Client=VALUE --set Author=VALUE"));
    EXPECT_TRUE(WorkIsEmpty());

    // A target that names the file asks nothing of the name.
    const ToolResult named = install.Run({"new", "Quote Client.txt", "q.txt", "--set", "Author=me"});
    EXPECT_EQ(named.status, 2) << Describe(named);
    // Client is still missing here because the text asks it too; q.txt only replaces the name.
    EXPECT_EQ(named.err, Missing("'Client' has", " --set Client=VALUE"));

    // The label is matched without regard to case: "client" answers Client in the name and in the
    // text alike.
    const ToolResult done = install.Run({"new", "Quote Client.txt", "--set", "Author=me", "--set", "client=ACME"});
    EXPECT_EQ(done.status, 0) << Describe(done);
    EXPECT_EQ(test::ReadFileBytes(install.work() / "Quote ACME.txt"), "for ACME by me");
}

// LABEL=VALUE lines from a file or from standard input, where --set wins.
TEST_F(ScriptedAnswers, AnswersFromAFileOrStandardInput) {
    // Each line tries one rule: a # line and a blank line are skipped, CRLF ends a line like LF,
    // and the last line needs no line end. A line splits at its first "=" and keeps its spaces, so
    // Note becomes "a=b " and " Days" does not answer Days, which stays at 30.
    const std::string lines = "# for the offer\r\nclient=From file\n\nNote=a=b \n Days=7\nTicket=T-1";
    const test::TempDir files;
    const fs::path file = files.Write("answers.txt", lines);
    struct Case {
        std::vector<std::string> args;
        std::string text;
    };
    const Case cases[] = {
        {{"--answers", file.string()}, "Dear From file, 30 daysT-1. a=b "},
        {{"--answers=-", "--set", "Client=Set"}, "Dear Set, 30 daysT-1. a=b "},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"new", "Offer.txt", "-"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunOptions options;
        // Only the run with --answers=- needs this input; the other gets the same lines from the
        // file.
        options.standardInput = lines;
        const ToolResult r = install.Run(args, {}, options);
        EXPECT_EQ(r.status, 0) << Describe(r);
        // " Days" is a label of its own, which the template does not ask: only --set is checked.
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, c.text);
    }

    const std::string broken = files.Write("broken.txt", "Client=x\njust words\n").string();
    const ToolResult bad = install.Run({"new", "Offer.txt", "-", "--answers", broken});
    EXPECT_EQ(bad.status, 2) << Describe(bad);
    EXPECT_EQ(bad.err, "seedcraft: --answers: line 2 of '" + broken + "' is not LABEL=VALUE: 'just words'\n");
    const ToolResult gone = install.Run({"new", "Offer.txt", "-", "--answers", broken + ".none"});
    EXPECT_EQ(gone.status, 2) << Describe(gone);
    // The system's reason follows in the brackets, so only the text up to them is compared.
    EXPECT_TRUE(Contains(gone.err, "seedcraft: --answers: cannot read '" + broken + ".none' (")) << gone.err;
    EXPECT_EQ(bad.out + gone.out, "");
}

TEST_F(ScriptedAnswers, AnAnswerNothingAsksForIsAWarning) {
    // The misspelt Clinet is given beside a correct Client; without that one the run would stop
    // for a missing answer instead of only warning. The warning goes to standard error and leaves
    // the printed text untouched.
    const ToolResult r =
        install.Run({"new", "Offer.txt", "-", "--set", "Clinet=ACME", "--set", "Note=n", "--set", "Client=A"});
    EXPECT_EQ(r.status, 0) << Describe(r);
    EXPECT_EQ(r.out, "Dear A, 30 days. n");
    EXPECT_EQ(r.err, "seedcraft: warning: --set Clinet: 'Offer.txt' asks no 'Clinet'; it asks Client, Days, Ticket, "
                     "Note (did you mean Client?)\n");

    install.AddTemplate("Plain.txt", "nothing to ask");
    const ToolResult plain = install.Run({"new", "Plain.txt", "-", "--set", "Client=A"});
    EXPECT_EQ(plain.status, 0) << Describe(plain);
    EXPECT_EQ(plain.err, "seedcraft: warning: --set Client: 'Plain.txt' asks no questions\n");
}

TEST_F(ScriptedAnswers, KeepQuestionsLeavesThemAsWritten) {
    const ToolResult r = install.Run({"new", "Offer.txt", "-", "--keep-questions", "--set", "Note=n"});
    EXPECT_EQ(r.status, 0) << Describe(r);
    // Only a question with neither answer nor default stays: Note takes its answer, Days its 30
    // and Ticket its empty default.
    EXPECT_EQ(r.out, "Dear %?Client%, 30 days. n");
    EXPECT_EQ(r.err, "seedcraft: note: nobody to ask 'Client', so it is left as written; answer it with --set "
                     "Client=VALUE\n");

    // Each with the sign it was written with.
    install.AddTemplate("Memo.txt", "To %@Client%, %?Ticket%.");
    const ToolResult memo = install.Run({"new", "Memo.txt", "-", "--keep-questions"});
    EXPECT_EQ(memo.status, 0) << Describe(memo);
    EXPECT_EQ(memo.out, "To %@Client%, %?Ticket%.");
}

TEST_F(ScriptedAnswers, TargetsThatCannotBe) {
    fs::create_directories(install.templates() / "Projects");
    install.AddTemplate("Projects/a.txt", "a");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {{"new", "Projects", "-"}, 2,
         "seedcraft: '/Projects' is a folder; '-' takes the text of one file, so give the folder to create it in "
         "instead\n"},
        {{"new", "Offer.txt", ""}, 2,
         "seedcraft: TARGET is empty; give a folder or a file name, or leave it out for the current folder\n"
         "Try 'seedcraft new --help'.\n"},
    };
    for (const Case& c : cases) {
        const ToolResult r = install.Run(c.args);
        EXPECT_EQ(r.status, c.status) << Describe(r);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(WorkIsEmpty());
    }
}

}  // namespace

namespace {

// Every command's output goes through one checked path: a full disk behind
// standard output is an error with the system's reason, a reader that went
// away (| head) ends the run quietly.
TEST(ToolOutput, AFailedWriteIsAnErrorAndAClosedPipeIsNot) {
    Installation install;
    // The Edit link is there for the "open" case below, and the txt setting lets $YYYY in Note.txt
    // expand.
    install.WriteIni("[Templates]\nShowLinkToTemplatesDir=Edit\n[FileContents]\nReplaceContentVariables=txt\n");
    install.AddTemplate("Note.txt", "note $YYYY");
    struct Case {
        std::vector<std::string> args;
        int full;  // the status into /dev/full
    };
    const Case cases[] = {
        {{"list"}, 10},          {{"list", "--json", "-R"}, 10}, {{"info", "Note.txt"}, 10},
        {{"open", "Edit"}, 10},  {{"check"}, 10},                {{"init", "--dry-run"}, 10},
        {{"--help"}, 10},        {{"help", "new"}, 10},          {{"--version"}, 10},
        {{"new", "Note.txt", "--dry-run"}, 10},
        {{"new", "Note.txt", "made.txt", "--overwrite"}, 10},
        // There standard output is the new file's place: the write error of new.
        {{"new", "Note.txt", "-"}, 6},
    };
    // Each command runs twice, first into /dev/full, where a write fails for lack of space, then
    // into a pipe nobody reads. That is why the case that makes made.txt has --overwrite: its
    // second run can meet the file of the first.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        RunOptions full;
        full.standardOutput = "/dev/full";
        const ToolResult r = install.Run(c.args, {}, full);
        EXPECT_EQ(r.status, c.full) << Describe(r);
        EXPECT_TRUE(Contains(r.err, "(the disk is full)\n")) << r.err;
        // One line end means one message: the failure is not reported again by a later write or
        // the final flush.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

        RunOptions closed;
        closed.closedPipeOut = true;
        const ToolResult quiet = install.Run(c.args, {}, closed);
        EXPECT_EQ(quiet.status, 0) << Describe(quiet);
        EXPECT_EQ(quiet.err, "");
    }
    // Losing standard output does not harm the file that was being made.
    EXPECT_EQ(test::ReadFileBytes(install.work() / "made.txt"), "note " + cli::ThisYear());

    // Standard error cannot say why; the status does, unless the run failed by itself first.
    RunOptions fullErr;
    fullErr.standardError = "/dev/full";
    // This run would end with 0 and a warning, as the unasked answer alone is no error; the
    // warning that cannot be written turns it into 10. The two runs below have failed already and
    // keep their own 1 and 2.
    EXPECT_EQ(install.Run({"new", "Note.txt", "-", "--set", "Nobody=asks"}, {}, fullErr).status, 10);
    EXPECT_EQ(install.Run({"list", "Nope"}, {}, fullErr).status, 1);
    EXPECT_EQ(install.Run({"lst"}, {}, fullErr).status, 2);
}

}  // namespace

namespace {

// A name or path too long names the limit it runs into, and a long name is
// shortened in the middle; a path that just fits is created.
TEST(ToolLongPaths, TheLimitHitIsNamed) {
    Installation install;
    install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
    install.AddTemplate("Inside.txt", "inside");
    install.AddTemplate("Offer %?Client%.txt", "for %?Client%");
    // The folder, its separator and "Inside.txt" make 4095 bytes; one more byte is too many.
    fs::path folder = install.work();
    while (folder.native().size() < 4084 - 201) folder /= std::string(200, 'd');
    // Each pass of the loop adds 201 bytes, so a work folder that starts shorter than 3883 bytes
    // ends at 3883 to 4083. The last part then has at most 200 letters here and 201 in over,
    // within the 255 a name may hold. From 3900, 183 letters give 3900 + 1 + 183 = 4084, and
    // "/Inside.txt" adds 11 to reach 4095.
    const fs::path fits = folder / std::string(4084 - folder.native().size() - 1, 'e');
    const fs::path over = folder / std::string(4084 - folder.native().size(), 'f');
    fs::create_directories(fits);
    fs::create_directories(over);

    const ToolResult made = install.Run({"new", "Inside.txt", fits.string() + "/"});
    EXPECT_EQ(made.status, 0) << Describe(made);
    EXPECT_EQ(test::ReadFileBytes(fits / "Inside.txt"), "inside");

    const std::string answer(5000, 'a');
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // A path is shortened to 100 characters: 49 from the start, the ellipsis (three bytes in
    // UTF-8) and the last 50 of its 4096 bytes. The names below come to 64: 31, the ellipsis and
    // 32, where the 32 include ".txt".
    const std::string shortenedPath = over.string().substr(0, 49) + "\xE2\x80\xA6" +
                                      (over / "Inside.txt").string().substr(4096 - 50);
    const Case cases[] = {
        {{"new", "Inside.txt", over.string() + "/"},
         "seedcraft: the path '" + shortenedPath + "' is too long: 4096 bytes, where the system takes at most 4095\n"},
        {{"new", "Inside.txt", std::string(300, 'n') + ".txt"},
         "seedcraft: the name '" + std::string(31, 'n') + "\xE2\x80\xA6" + std::string(28, 'n') +
             ".txt' is too long for the file system: 304 bytes, where a name holds at most 255\n"},
        {{"new", "Offer Client.txt", "--set", "Client=" + answer},
         "seedcraft: the name 'Offer " + std::string(25, 'a') + "\xE2\x80\xA6" + std::string(28, 'a') +
             ".txt' is too long for the file system: 5010 bytes, where a name holds at most 255\n"},
    };
    // The byte counts in the messages are those of the full names: 300 + 4 = 304, and 6 + 5000 + 4
    // = 5010 for "Offer ", the answer and ".txt".
    for (const Case& c : cases) {
        const ToolResult r = install.Run(c.args);
        EXPECT_EQ(r.status, 6) << Describe(r);
        EXPECT_EQ(r.err, c.err);
    }
    EXPECT_TRUE(fs::is_empty(over));
}

}  // namespace

namespace {

// A default with a date is offered expanded, in the name and the text;
// what the template asks is shown as written.
TEST(ToolDefaults, ADefaultIsExpandedWhenOfferedAndShownAsWritten) {
    Installation install;
    install.WriteIni("[FileContents]\nReplaceContentVariables=txt\n");
    // The text's When has no default of its own and takes the one from the name. In 2024 that
    // would give "Due 2024.txt" with "by 2024, until 2024+".
    install.AddTemplate("Due %?When=$YYYY%.txt", "by %?When%, until %?Until=$YYYY+%");
    const std::string year = cli::ThisYear();
    const ToolResult made = install.Run({"new", "Due*"});
    EXPECT_EQ(made.status, 0) << Describe(made);
    EXPECT_EQ(test::ReadFileBytes(install.work() / ("Due " + year + ".txt")), "by " + year + ", until " + year + "+");

    // When is listed once although the name and the text both ask it, with the default that only
    // the name gives.
    const ToolResult info = install.Run({"info", "Due*"});
    EXPECT_TRUE(Contains(info.out, "\n\nQuestions:\n  When (default '$YYYY')\n  Until (default '$YYYY+')\n\n")) << info.out;
    // An answer is never expanded. (Printed, the file takes no name, so the
    // name's default does not answer the text's When.)
    const ToolResult typed = install.Run({"new", "Due*", "-", "--set", "Until=$YYYY", "--set", "When=$MM"});
    EXPECT_EQ(typed.out, "by $MM, until $YYYY") << Describe(typed);
}

}  // namespace
