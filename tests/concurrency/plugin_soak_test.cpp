// Every export at once, the way a host with several threads calls them:
// listings that keep recording new paths, resolutions of recorded and
// unrecorded paths, plain and content copies, icons and the "open" verb, all
// through one private copy of the plug-in for a bounded time. Under
// ThreadSanitizer any data race fails the run; the results are checked too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/sandbox.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"
#include "support/virtual_path.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

using Clock = std::chrono::steady_clock;

// At namespace scope because the callback is a plain function without a context argument, and
// atomic because copies on several threads report progress at once.
std::atomic<long> progressCalls{0};

// Answers 1 for a percentage outside 0 to 100, otherwise 0. Relaxed order is enough for a bare
// count that the test reads after joining its threads.
int SC_CALL CountProgress(int, HostWideChar*, HostWideChar*, int percent) {
    progressCalls.fetch_add(1, std::memory_order_relaxed);
    return percent < 0 || percent > 100 ? 1 : 0;
}

// The pointer borrows from the string, so it is good only while that string lives. A temporary, as
// in Host(u"open"), lasts until the call it is passed to has returned.
const HostWideChar* Host(const std::u16string& text) { return reinterpret_cast<const HostWideChar*>(text.c_str()); }

// Seconds the soak runs; SEEDCRAFT_SOAK_SECONDS overrides it.
double SoakSeconds() {
    // atof gives 0 for text that is no number, so an unset, unreadable, zero or negative value
    // ends in the default of 12; "0.5" runs for half a second.
    const char* text = std::getenv("SEEDCRAFT_SOAK_SECONDS");
    const double seconds = text != nullptr ? std::atof(text) : 0;
    return seconds > 0 ? seconds : 12;
}

// Everything is prepared in SetUp, before a thread starts. The helpers are const and keep their
// buffers on the stack, so the workers meet in the plug-in and its files, not in the fixture.
class PluginSoak : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here also keeps the test body from running without a plug-in.
        ASSERT_TRUE(sandbox.plugin().ok());
        // The link adds a fifth entry to the root, and listing txt makes the .txt templates expand
        // their contents while the .bin ones are copied as they are.
        sandbox.WriteConfig(
            "[Templates]\nShowLinkToTemplatesDir=Link\n[FileContents]\nReplaceContentVariables=txt\n");
        sandbox.AddTemplate("01 Letter.txt", "On $YYYY-$MM-$DD ($MMMM) for %SOAK_USER% in $PARENT_FOLDER_NAME\r\n");
        sandbox.AddTemplate("Big.bin", std::string(600000, 'b'));
        sandbox.AddTemplate("Plain.bin", "plain");
        sandbox.AddTemplate("Deep/Mid/file.txt", "deep in $PARENT_FOLDER_NAME");
        // With the seconds and milliseconds in their names, this entry and the next change between
        // listings of Deep/Mid, though there are always three entries.
        sandbox.AddTemplate("Deep/Mid/Leaf $ss $fff.txt", "leaf");
        sandbox.AddTemplate("Deep/Mid/Other $ss.bin", "other");
        sandbox.dir().MakeDir("out");
        sandbox.plugin().initW()(7, &CountProgress, nullptr, nullptr);
    }

    // Each output name belongs to one worker (big.bin and p.bin to the plain copies, letter.txt
    // and f.txt to the content copies), so no two threads overwrite the same file.
    int Copy(const std::u16string& remote, const std::string& outName) const {
        const std::u16string local = sandbox.Native(sandbox.dir() / "out" / outName);
        return sandbox.plugin().getFileW()(Host(remote), Host(local), FS_COPYFLAGS_OVERWRITE, nullptr);
    }

    int Icon(const std::u16string& remote) const {
        HostIcon icon = nullptr;
        const int result = sandbox.plugin().extractCustomIconW()(Host(remote), FS_ICONFLAG_SMALL, &icon);
        if (result == FS_ICON_EXTRACTED_DESTROY) std::free(icon);  // the host's DestroyIcon
        return result;
    }

    int Open(const std::u16string& remote) const {
        // The zeroed buffer supplies the terminator, which copy() does not write. The remote name
        // must therefore stay shorter than kMaxPath.
        HostWideChar buffer[kMaxPath] = {};
        remote.copy(reinterpret_cast<char16_t*>(buffer), remote.size());
        return sandbox.plugin().executeFileW()(nullptr, buffer, Host(u"open"));
    }

    test::Sandbox sandbox;
};

TEST_F(PluginSoak, EveryExportFromManyThreadsAtOnce) {
    // Set before the threads start and kept until they are joined, so the environment does not
    // change under the copies that expand %SOAK_USER%.
    const test::ScopedEnv user("SOAK_USER", "ann");
    // The link entry is known once the root was listed.
    ASSERT_EQ(test::ListNames(sandbox.plugin(), test::VPath(u"/")).size(), 5u);
    const auto deadline = Clock::now() + std::chrono::duration<double>(SoakSeconds());
    // A step returns false instead of asserting, so a wrong result is counted and the soak goes
    // on; the totals are judged after the join.
    struct Worker {
        const char* name;
        std::function<bool(int round)> step;  // false on a wrong result
    };
    const Worker workers[] = {
        {"lists",
         [&](int) {
             return test::ListNames(sandbox.plugin(), test::VPath(u"/")).size() == 5 &&
                    test::ListNames(sandbox.plugin(), test::VPath(u"/Deep/Mid")).size() == 3;
         }},
        {"lists names that change every millisecond and resolves them",
         [&](int) {
             const std::vector<std::u16string> names = test::ListNames(sandbox.plugin(), test::VPath(u"/Deep/Mid"));
             bool ok = names.size() == 3;
             // Another thread's listing may have replaced them meanwhile; found or not, never a crash.
             for (const std::u16string& name : names) Icon(test::VPath(u"/Deep/Mid/") + name);
             return ok;
         }},
        {"resolves recorded and unrecorded paths",
         [&](int round) {
             // The round number makes a path this worker has not asked for before, so each round
             // takes the way of an unrecorded name.
             const std::u16string missing =
                 test::VPath(u"/Deep/Mid/missing ") + test::ToU16(std::to_string(round)) + u".txt";
             return Icon(test::VPath(u"/Deep/Mid/file.txt")) == FS_ICON_EXTRACTED_DESTROY &&
                    Icon(test::VPath(u"/Plain.bin")) == FS_ICON_EXTRACTED_DESTROY &&
                    Icon(missing) == FS_ICON_USEDEFAULT && Icon(test::VPath(u"/Link")) == FS_ICON_EXTRACTED_DESTROY;
         }},
        {"copies plain",
         [&](int) {
             return Copy(test::VPath(u"/Big.bin"), "big.bin") == 0 && Copy(test::VPath(u"/Plain.bin"), "p.bin") == 0;
         }},
        {"copies content",
         [&](int) {
             return Copy(test::VPath(u"/Letter.txt"), "letter.txt") == 0 &&
                    Copy(test::VPath(u"/Deep/Mid/file.txt"), "f.txt") == 0;
         }},
        {"opens",
         [&](int) {
             return Open(test::VPath(u"/Link")) == FS_EXEC_SYMLINK &&
                    Open(test::VPath(u"/Plain.bin")) == FS_EXEC_YOURSELF;
         }},
    };

    std::vector<std::thread> threads;
    // Sized before the first thread starts and never resized; each thread writes only its own
    // element, so no lock is needed.
    std::vector<int> rounds(std::size(workers), 0), failures(std::size(workers), 0);
    for (std::size_t w = 0; w < std::size(workers); ++w) {
        threads.emplace_back([&, w] {
            // Round 0 runs even if the deadline has passed, which is what lets the check for more
            // than 0 rounds hold on a slow machine.
            for (int round = 0; round == 0 || Clock::now() < deadline; ++round) {
                if (!workers[w].step(round)) ++failures[w];
                ++rounds[w];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (std::size_t w = 0; w < std::size(workers); ++w) {
        std::printf("%6d rounds: %s\n", rounds[w], workers[w].name);
        EXPECT_EQ(failures[w], 0) << workers[w].name << " failed in " << failures[w] << " of " << rounds[w] << " rounds";
        EXPECT_GT(rounds[w], 0) << workers[w].name;
    }
    EXPECT_GT(progressCalls.load(), 0);

    const std::string letter = test::ReadFileBytes(sandbox.dir() / "out" / "letter.txt");
    // Letter.txt lies in the root, where $PARENT_FOLDER_NAME stays as written; file.txt below lies
    // in Deep/Mid and gets "Mid".
    EXPECT_NE(letter.find(" for ann in $PARENT_FOLDER_NAME\r\n"), std::string::npos) << letter;
    EXPECT_EQ(test::ReadFileBytes(sandbox.dir() / "out" / "f.txt"), "deep in Mid");
    EXPECT_EQ(test::ReadFileBytes(sandbox.dir() / "out" / "big.bin"), std::string(600000, 'b'));
}

}  // namespace
