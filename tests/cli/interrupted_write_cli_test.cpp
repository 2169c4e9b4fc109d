// A write in place killed part-way. A file with two names is written in
// place, its old contents kept in a journal beside it; the tool writing a
// 64 MiB content template over it is killed with SIGKILL at twenty moments
// spread over the copy, and each time one more copy is made into the folder.
// Afterwards the file is, under both names, its old contents or the new ones
// in full, and no journal is left.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "tool_runner.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using cli::Describe;
using cli::Installation;
using cli::RunOptions;
using cli::ThisYear;
using cli::ToolResult;

constexpr int kKills = 20;

std::string Repeat(const std::string& line, std::size_t times) {
    std::string text;
    text.reserve(line.size() * times);
    for (std::size_t i = 0; i < times; ++i) text += line;
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST(InterruptedWrite, AKilledWriteInPlaceIsPutBackByTheNextCopy) {
    test::ScopedEnv env;
    env.Set("TZ", "UTC");
    Installation install;
    install.WriteIni("[FileContents]\nReplaceContentVariables=.txt\n");
    const std::string line = "Row $YYYY of the big template, and nothing else to expand in it\n";
    // 64 MiB of template, and the same lines expanded.
    const std::size_t lines = (64u << 20) / line.size();
    install.AddTemplate("Big.txt", Repeat(line, lines));
    const std::string made = Repeat(Replaced(line, "$YYYY", ThisYear()), lines);
    install.AddTemplate("Small.txt", "small");
    const std::string old = Repeat("the user's old contents\n", (48u << 20) / 24);
    const fs::path target = install.work() / "Big.txt";
    const fs::path otherName = install.work() / "Big (other name).txt";
    const auto reset = [&] {
        fs::remove(target);
        fs::remove(otherName);
        std::ofstream(target, std::ios::binary) << old;
        fs::create_hard_link(target, otherName);
    };
    const auto sameFile = [&] {
        struct stat a{}, b{};
        return ::stat(target.c_str(), &a) == 0 && ::stat(otherName.c_str(), &b) == 0 && a.st_ino == b.st_ino;
    };

    // One whole write, for how long it takes.
    reset();
    const auto start = std::chrono::steady_clock::now();
    const ToolResult whole = install.Run({"new", "--overwrite", "Big.txt"});
    const auto duration = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(whole.status, 0) << Describe(whole);
    ASSERT_TRUE(test::ReadFileBytes(otherName) == made) << "written in place under both names";

    int leftJournal = 0, putBack = 0, finished = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        reset();
        RunOptions killed;
        const auto delay = duration * (kill + 0.5) / kKills;
        killed.whileRunning = [&](int pid) {
            std::this_thread::sleep_for(delay);
            ::kill(pid, SIGKILL);
        };
        const ToolResult cut = install.Run({"new", "--overwrite", "Big.txt"}, {}, killed);
        if (cut.status != 128 + SIGKILL) ++finished;
        const bool journal = fs::exists(install.work() / "Big.txt.seedcraft-journal.bak");
        leftJournal += journal ? 1 : 0;

        // One more copy into the folder: mostly of another template, now and
        // then of the same one again.
        const bool again = kill % 5 == 4;
        const ToolResult next = again ? install.Run({"new", "--overwrite", "Big.txt"})
                                      : install.Run({"new", "--overwrite", "Small.txt"});
        ASSERT_EQ(next.status, 0) << Describe(next);

        ASSERT_TRUE(sameFile()) << "the two names are one file still";
        const std::string now = test::ReadFileBytes(target);
        EXPECT_TRUE(now == old || now == made) << "the file holds " << now.size() << " bytes, neither old nor new";
        if (journal && now == old) ++putBack;
        if (again) {
            EXPECT_TRUE(now == made) << "a copy of its own after the kill";
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(install.work())) {
            const std::string name = entry.path().filename().string();
            EXPECT_FALSE(name.ends_with(".bak")) << name << " is left";
            // A temporary file of the kill's own (a journal not yet complete)
            // goes with a later copy once it is a day old; not waited for here.
            if (name.ends_with(".tmp")) fs::remove(entry.path());
        }
    }
    std::printf("[ kills    ] %d kills during a write in place of %zu bytes over %zu: %d left a journal, %d of them "
                "put back by the next copy; %d runs ended before the kill\n",
                kKills, made.size(), old.size(), leftJournal, putBack, finished);
    EXPECT_GT(leftJournal, 0) << "no kill came while the file was being written";
}

}  // namespace
