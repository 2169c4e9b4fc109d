// Every export under a failing allocation. A test-only build of the plug-in
// counts its allocations down to one that fails; each call is made again with
// its 1st, 2nd, 3rd ... allocation failing until a run reaches its end without
// meeting the fault. No run may let an exception out, a run that met the
// fault must give the export's failure value (and its last error, and leave
// no file half made), and the run that did not must do the call's whole work.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "faults/fault_plugin.h"
#include "support/sandbox.h"
#include "support/virtual_path.h"

#ifdef _WIN32
#include <windows.h>

#include "support/import_hook.h"
#endif

using namespace seedcraft;
using namespace seedcraft::abi;

#if defined(__SANITIZE_ADDRESS__)
// The plug-in's blocks come from its own operator new, those of the shared C++
// runtime from the process's; either may be freed by the other's operator
// delete, and both are malloc and free underneath.
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }
#endif

namespace {

namespace fs = std::filesystem;

// The countdown export of the test build.
using ArmFault = int(SC_CALL*)(long allocation, int kind);
// The kind makes the armed allocation throw std::bad_alloc. Drive passes a count of 1 or more to
// set the countdown and a count of 0 to stop it; the return value of that second call is 1 when
// the fault was met.
constexpr int kBadAlloc = 0;
// As a registry lock that cannot be had would throw.
constexpr int kSystemError = 1;
// Far above the allocations any one call makes; only a runaway loop reaches it.
constexpr long kMostInjectionPoints = 400;

using test::FaultPluginPath;
using test::LastError;
using test::W;

// For an icon handed over with FS_ICON_EXTRACTED_DESTROY, which makes the caller its owner.
// Outside Windows the block is given back with free, not delete.
void ReleaseHostIcon(HostIcon icon) {
#ifdef _WIN32
    DestroyIcon(static_cast<HICON>(icon));
#else
    std::free(icon);
#endif
}

// The host's information box, answered at once.
int boxesShown = 0;
#ifdef _WIN32
// Has the signature and calling convention of MessageBoxW, because the import hook set in SetUp
// puts it in that function's place.
int WINAPI AnswerBox(HWND, LPCWSTR, LPCWSTR, UINT) {
    ++boxesShown;
    return IDOK;
}
#else
int AnswerBox(char*, char*, long) {
    ++boxesShown;
    return 1;
}
#endif

// The progress callback given to the plug-in: 0 lets a copy go on, so a copy that fails here was
// not cancelled by the host.
int SC_CALL KeepCopying(int, HostWideChar*, HostWideChar*, int) { return 0; }

// The result is pointer-sized so that one type carries both int codes and find handles. When an
// exception gets out of the call, result and lastError keep their zeros.
struct Outcome {
    std::intptr_t result = 0;
    std::uint32_t lastError = 0;
    bool escaped = false;
};

// One export call and what its runs must show.
struct Case {
    const char* name;
    std::function<void()> reset;              // before every run
    std::function<std::intptr_t()> call;      // the export call alone
    // Also called when an exception escaped, after Drive has recorded that as a failure of its
    // own.
    std::function<void(const Outcome&)> failed;   // after a run that met the fault
    std::function<void(const Outcome&)> finished; // after the run that did not
};

const HostHandle kInvalid = kInvalidHostHandle;
// The handle as an integer, the form in which Outcome holds it.
const std::intptr_t kInvalidResult = reinterpret_cast<std::intptr_t>(kInvalid);
// A marker put in the caller's icon variable before each run; finding it there afterwards shows
// that the export did not write to the variable.
const HostIcon kUntouchedIcon = reinterpret_cast<HostIcon>(static_cast<std::intptr_t>(0x5eed));

// Fixture for the tests below: SetUp loads the plug-in and fills a sandbox, and each test
// describes its calls as Cases for DriveAll. GoogleTest builds a new fixture for each test, so the
// totals start again from zero.
class AllocationFaults : public ::testing::Test {
protected:
    static constexpr const char* kOldText = test::kFaultsOldText;
    // The template lies in the folder Projects, so the variable becomes "Projects" and the copy
    // reads as kLetterMade.
    static constexpr char kLetterTemplate[] = "Dear $PARENT_FOLDER_NAME,\n";
    static constexpr char kLetterMade[] = "Dear Projects,\n";

    // All of this runs with the countdown not yet set. A failed ASSERT ends SetUp early and the
    // test body is skipped, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(box.plugin().ok()) << FaultPluginPath();
        arm = box.plugin().Get<ArmFault>("SeedcraftArmAllocationFault");
        ASSERT_NE(arm, nullptr) << "not the test build of the plug-in";
        // The tests lean on both settings: the first puts the link entry in the root folder, the
        // second sends .txt templates through the content path while Picture.bin is copied byte
        // for byte.
        box.WriteConfig("[Templates]\nShowLinkToTemplatesDir=Link to the templates\n[FileContents]\nReplaceContentVariables=.txt\n");
        box.AddTemplate("Projects/Letter.txt", kLetterTemplate);
        bytes = test::TwoChunksOfLetters();
        box.AddTemplate("Picture.bin", bytes);
        out = box.dir().MakeDir("out");
        box.plugin().initW()(7, &KeepCopying, nullptr, nullptr);
#ifdef _WIN32
        // Any exported function would do here; its address serves to find the module whose imports
        // are to be changed.
        const void* anExport = reinterpret_cast<const void*>(box.plugin().executeFileW());
        // Without the hook the "properties" verb would open a real modal box and the test would
        // wait for someone to close it.
        boxHook = std::make_unique<test::ImportHook>(test::ModuleOf(anExport), "user32.dll", "MessageBoxW",
                                                     reinterpret_cast<void*>(&AnswerBox));
        ASSERT_NE(boxHook->original(), nullptr);
#else
        auto startup = std::make_unique<HostStartupInfo>();
        startup->StructSize = sizeof(HostStartupInfo);
        // Does the job of the import hook on the other platforms: the plug-in gets its message box
        // from the host's startup record.
        startup->MessageBox = &AnswerBox;
        box.plugin().Get<decltype(&ExtensionInitialize)>("ExtensionInitialize")(startup.get());
#endif
        // Every entry known, as after the host's first look at the folders.
        EXPECT_EQ(test::ListNames(box.plugin(), test::VPath(u"/Projects")).size(), 1u);
        boxesShown = 0;
    }

    void TearDown() override {
        // arm is still null when SetUp stopped before finding the export. Otherwise the countdown
        // is stopped before the members, and with them the plug-in's sandbox, are destroyed.
        if (arm != nullptr) arm(0, kBadAlloc);
    }

    // Drives one case with the given kind of failure; returns the number of
    // runs that met the fault.
    long Drive(const Case& c, int kind) {
        // Each pass moves the fault one allocation further. For a call that makes three
        // allocations, passes 1 to 3 meet the fault, pass 4 does not, and 3 is returned.
        for (long allocation = 1; allocation <= kMostInjectionPoints; ++allocation) {
            SCOPED_TRACE(std::string(c.name) + ", allocation " + std::to_string(allocation) + ", kind " +
                         std::to_string(kind));
            // Has to come before arm: some resets call the plug-in themselves, such as the one
            // that opens a listing for FsFindNextW, and their allocations would use up the count.
            c.reset();
            arm(allocation, kind);
            Outcome run;
            // Catching everything lets the loop go on to the next allocation, so one leaking
            // export does not hide what the other runs would show.
            try {
                run.result = c.call();
                // Read straight after the call, before arm or a GoogleTest check can change the
                // thread's last error.
                run.lastError = LastError();
            } catch (...) {
                run.escaped = true;
            }
            // Stops the countdown and asks in one step whether it struck. This must precede the
            // checks, since several of them call the plug-in again to page through or close a
            // listing.
            const bool reached = arm(0, kBadAlloc) == 1;
            EXPECT_FALSE(run.escaped) << "an exception reached the caller";
            escapes += run.escaped ? 1 : 0;
            // The count lay beyond the call's last allocation, so this run was undisturbed and
            // there is nothing further to inject.
            if (!reached) {
                c.finished(run);
                return allocation - 1;
            }
            c.failed(run);
        }
        // Reached when every pass up to the limit met its fault. The failure is not fatal, so the
        // remaining cases are still driven.
        ADD_FAILURE() << c.name << ": more than " << kMostInjectionPoints << " allocations";
        return kMostInjectionPoints;
    }

    // Each case is driven once per kind of exception, because an export that catches just
    // std::bad_alloc would pass the first round and let std::system_error through in the second.
    void DriveAll(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            for (int kind : {kBadAlloc, kSystemError}) {
                const long runs = Drive(c, kind);
                total += runs;
                std::printf("[ faults   ] %s, %s: %ld injection runs\n", c.name,
                            kind == kBadAlloc ? "std::bad_alloc" : "std::system_error", runs);
            }
        }
        std::printf("[ faults   ] %ld injection runs, %ld exceptions reached the caller\n", total, escapes);
    }

    test::Files OutFolder() const { return test::FolderFiles(out); }
    void ResetOut(test::Before before) const { test::ResetTargetFolder(out, before); }

    // Declared ahead of arm and boxHook, so it is destroyed after them: the hook goes while the
    // plug-in it was set in still has its sandbox.
    test::Sandbox box{FaultPluginPath()};
    ArmFault arm = nullptr;
    // The contents of Picture.bin, kept to compare the copies with.
    std::string bytes;
    fs::path out;
    long total = 0;
    long escapes = 0;
#ifdef _WIN32
    std::unique_ptr<test::ImportHook> boxHook;
#endif
};

using test::Before;
using test::Files;
// Streamed into the expectations, so the text is built just for those that fail.
const auto Names = test::DescribeFiles;

// Each check compares the complete listing of the target folder, names and contents, so a
// truncated file or a leftover temporary one fails it.
TEST_F(AllocationFaults, CopyOutLeavesTheOldFileOrTheNewOneAndNothingElse) {
    const std::u16string target = box.Native(out / "made");
    const std::string narrowTarget = test::ToNarrow(out / "made");
    const std::u16string letter = test::VPath(u"/Projects/Letter.txt");
    const std::string narrowLetter = test::VPath(std::string_view("/Projects/Letter.txt"));
    const std::u16string picture = test::VPath(u"/Picture.bin");
    const std::string narrowPicture = test::VPath(std::string_view("/Picture.bin"));
    const Files old{{"made", kOldText}};
    const Files none{};
    // Overwriting: the old file or the finished new one; a new name: nothing or the new file.
    auto oldOrNew = [&](const std::string& made) {
        // The contents are captured by value: the argument may be a temporary string built from
        // kLetterMade, and the returned check runs later.
        return [&, made](const Outcome& run) {
            // An error is required even if the new file is already in place, as a fault can strike
            // after the swap.
            EXPECT_EQ(run.result, FS_FILE_WRITEERROR);
            const Files seen = OutFolder();
            EXPECT_TRUE((seen == old || seen == Files{{"made", made}})) << Names(seen);
        };
    };
    auto nothingOrNew = [&](const std::string& made) {
        return [&, made](const Outcome& run) {
            EXPECT_EQ(run.result, FS_FILE_WRITEERROR);
            const Files seen = OutFolder();
            EXPECT_TRUE((seen == none || seen == Files{{"made", made}})) << Names(seen);
        };
    };
    // A file with two names is written in place: both names see the same contents.
    auto bothOldOrBothNew = [&](const Outcome& run) {
        EXPECT_EQ(run.result, FS_FILE_WRITEERROR);
        // One name with the old text and the other with the new would mean that the copy had split
        // the link into two separate files.
        const Files seen = OutFolder();
        EXPECT_TRUE((seen == Files{{"made", kOldText}, {"other", kOldText}} ||
                     seen == Files{{"made", bytes}, {"other", bytes}}))
            << Names(seen);
    };
    auto made = [&](const std::string& contents) {
        return [&, contents](const Outcome& run) {
            EXPECT_EQ(run.result, FS_FILE_OK);
            EXPECT_EQ(OutFolder(), (Files{{"made", contents}}));
        };
    };
    // The overwrite flag goes with the cases whose reset puts a file named "made" in the folder;
    // those that start from an empty folder pass 0.
    DriveAll({
        {"FsGetFileW, content path, over a file", [&] { ResetOut(Before::File); },
         [&] { return std::intptr_t{box.plugin().getFileW()(W(letter), W(target), FS_COPYFLAGS_OVERWRITE, nullptr)}; },
         oldOrNew(kLetterMade), made(kLetterMade)},
        {"FsGetFileW, byte copy, over a file", [&] { ResetOut(Before::File); },
         [&] { return std::intptr_t{box.plugin().getFileW()(W(picture), W(target), FS_COPYFLAGS_OVERWRITE, nullptr)}; },
         oldOrNew(bytes), made(bytes)},
        {"FsGetFileW, byte copy, over a hard-linked file", [&] { ResetOut(Before::HardLinkedFile); },
         [&] { return std::intptr_t{box.plugin().getFileW()(W(picture), W(target), FS_COPYFLAGS_OVERWRITE, nullptr)}; },
         bothOldOrBothNew,
         [&](const Outcome& run) {
             EXPECT_EQ(run.result, FS_FILE_OK);
             EXPECT_EQ(OutFolder(), (Files{{"made", bytes}, {"other", bytes}}));
         }},
        {"FsGetFileW, byte copy, new name", [&] { ResetOut(Before::Nothing); },
         [&] { return std::intptr_t{box.plugin().getFileW()(W(picture), W(target), 0, nullptr)}; },
         nothingOrNew(bytes), made(bytes)},
        {"FsGetFile, content path, over a file", [&] { ResetOut(Before::File); },
         [&] {
             return std::intptr_t{
                 box.plugin().getFile()(narrowLetter.c_str(), narrowTarget.c_str(), FS_COPYFLAGS_OVERWRITE, nullptr)};
         },
         oldOrNew(kLetterMade), made(kLetterMade)},
        {"FsGetFile, byte copy, new name", [&] { ResetOut(Before::Nothing); },
         [&] { return std::intptr_t{box.plugin().getFile()(narrowPicture.c_str(), narrowTarget.c_str(), 0, nullptr)}; },
         nothingOrNew(bytes), made(bytes)},
    });
    EXPECT_EQ(escapes, 0);
}

TEST_F(AllocationFaults, ListingFailsWithNotEnoughMemoryAndTheRecordUntouched) {
    FindDataW wide{};
    FindDataA ansi{};
    FindDataA ansiBefore{};
    // Shared by the cases below. It holds the listing still to be closed, or kInvalid when there
    // is none.
    HostHandle open = kInvalid;
    // Can be called at any time and repeatedly, since a closed handle is replaced by kInvalid and
    // so is not closed twice.
    auto closeOpen = [&] {
        if (open != kInvalid) box.plugin().findClose()(open);
        open = kInvalid;
    };
    auto resetAnsi = [&] {
        closeOpen();
        // A pattern instead of zeros, so that an export which merely clears the record is noticed
        // too.
        std::memset(&ansi, 0x5a, sizeof ansi);
        ansiBefore = ansi;
    };
    auto refused = [&](const Outcome& run) {
        EXPECT_EQ(run.result, kInvalidResult);
        // The same code is expected for both kinds of exception, std::system_error included.
        EXPECT_EQ(run.lastError, kErrorNotEnoughMemory);
    };
    // The handle stays open after a failed step as well as a good one, so both checks close it
    // here, with the countdown stopped.
    auto nextGives = [&](std::intptr_t expected) {
        return [&, expected](const Outcome& run) {
            EXPECT_EQ(run.result, expected);
            closeOpen();
        };
    };
    // The names of the root as the host would page through them.
    auto rootListed = [&](const Outcome& run) {
        // ASSERT returns from this lambda alone; Drive carries on after it.
        ASSERT_NE(run.result, kInvalidResult);
        open = reinterpret_cast<HostHandle>(run.result);
        // The find-first call has already put the first entry in wide, so it must be taken before
        // the loop overwrites the record.
        std::vector<std::u16string> names{WideName(wide)};
        while (box.plugin().findNextW()(open, &wide) == 1) names.emplace_back(WideName(wide));
        closeOpen();
        // The order of the listing is not under test. Sorted by code unit, "Picture.bin" comes
        // before "Projects" because i precedes r.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::u16string>{u"Link to the templates", u"Picture.bin", u"Projects"}));
    };
    DriveAll({
        {"FsFindFirstW, root", [&] { closeOpen(); },
         [&] { return reinterpret_cast<std::intptr_t>(box.plugin().findFirstW()(W(test::VPath(u"/")), &wide)); },
         refused, rootListed},
        {"FsFindFirst, sub-folder", resetAnsi,
         [&] {
             return reinterpret_cast<std::intptr_t>(box.plugin().findFirst()(
                 test::VPath(std::string_view("/Projects")).c_str(), &ansi));
         },
         [&](const Outcome& run) {
             refused(run);
             EXPECT_EQ(std::memcmp(&ansi, &ansiBefore, sizeof ansi), 0) << "the caller's record was written";
         },
         [&](const Outcome& run) {
             ASSERT_NE(run.result, kInvalidResult);
             open = reinterpret_cast<HostHandle>(run.result);
             EXPECT_STREQ(ansi.cFileName, "Letter.txt");
             closeOpen();
         }},
        {"FsFindNextW", [&] {
             closeOpen();
             // Opened in the reset so that the fault falls in the step and not in the opening. The
             // root has three entries, so an undisturbed step finds a second one and returns 1.
             open = box.plugin().findFirstW()(W(test::VPath(u"/")), &wide);
         },
         [&] { return std::intptr_t{box.plugin().findNextW()(open, &wide)}; }, nextGives(0), nextGives(1)},
        {"FsFindNext", [&] {
             resetAnsi();
             open = box.plugin().findFirst()(test::VPath(std::string_view("/")).c_str(), &ansi);
         },
         [&] { return std::intptr_t{box.plugin().findNext()(open, &ansi)}; }, nextGives(0), nextGives(1)},
    });
    closeOpen();
    EXPECT_EQ(escapes, 0);
}

// The path buffer is both input and output: opening the link replaces the path in it with the
// link's target. It is therefore filled again before each run and compared after it.
TEST_F(AllocationFaults, VerbsFailWithTheErrorResultAndTheBufferAsItWas) {
    const std::u16string link = test::VPath(u"/Link to the templates");
    const std::string narrowLink = test::VPath(std::string_view("/Link to the templates"));
    const std::u16string letter = test::VPath(u"/Projects/Letter.txt");
    const std::string narrowLetter = test::VPath(std::string_view("/Projects/Letter.txt"));
    const std::u16string templates = box.Native(box.templates());
    HostWideChar wide[kMaxPath];
    char ansi[kMaxPath];
    auto fillWide = [&](const std::u16string& path) {
        // With the rest of the buffer full of '#', a path written without its terminator would run
        // on into the filler and fail the comparison.
        std::fill(std::begin(wide), std::end(wide), HostWideChar('#'));
        path.copy(AsChar16(wide), path.size());
        // u16string::copy writes no terminator. The path must be shorter than kMaxPath for this
        // one to fit.
        wide[path.size()] = 0;
    };
    auto fillAnsi = [&](const std::string& path) {
        std::memset(ansi, '#', sizeof ansi);
        // The extra byte takes the terminator along.
        std::memcpy(ansi, path.c_str(), path.size() + 1);
    };
    auto openRefused = [&](const std::u16string& before) {
        return [&, before](const Outcome& run) {
            EXPECT_EQ(run.result, FS_EXEC_ERROR);
            EXPECT_EQ(std::u16string(AsChar16(wide)), before);
        };
    };
    // A box followed by an error result would not pass: a refused call must not have shown
    // anything.
    auto propertiesRefused = [&](const Outcome& run) {
        EXPECT_EQ(run.result, FS_EXEC_ERROR);
        EXPECT_EQ(boxesShown, 0);
    };
    auto propertiesShown = [&](const Outcome& run) {
        EXPECT_EQ(run.result, FS_EXEC_OK);
        EXPECT_EQ(boxesShown, 1);
    };
    DriveAll({
        {"FsExecuteFileW, open on the link", [&] { fillWide(link); },
         [&] { return std::intptr_t{box.plugin().executeFileW()(nullptr, wide, W(std::u16string(u"open")))}; },
         openRefused(link),
         [&](const Outcome& run) {
             EXPECT_EQ(run.result, FS_EXEC_SYMLINK);
             EXPECT_EQ(std::u16string(AsChar16(wide)), templates);
         }},
        {"FsExecuteFile, open on the link", [&] { fillAnsi(narrowLink); },
         [&] { return std::intptr_t{box.plugin().executeFile()(nullptr, ansi, "open")}; },
         [&](const Outcome& run) {
             EXPECT_EQ(run.result, FS_EXEC_ERROR);
             EXPECT_EQ(std::string(ansi), narrowLink);
         },
         [&](const Outcome& run) {
             EXPECT_EQ(run.result, FS_EXEC_SYMLINK);
             EXPECT_EQ(std::string(ansi), test::ToNarrow(box.templates()));
         }},
        {"FsExecuteFileW, properties", [&] {
             fillWide(letter);
             // Set back for each run, as the checks expect exactly 0 or 1 and the counter would
             // otherwise add up over the runs.
             boxesShown = 0;
         },
         [&] { return std::intptr_t{box.plugin().executeFileW()(nullptr, wide, W(std::u16string(u"properties")))}; },
         propertiesRefused, propertiesShown},
        {"FsExecuteFile, properties", [&] {
             fillAnsi(narrowLetter);
             boxesShown = 0;
         },
         [&] { return std::intptr_t{box.plugin().executeFile()(nullptr, ansi, "properties")}; }, propertiesRefused,
         propertiesShown},
    });
    EXPECT_EQ(escapes, 0);
}

TEST_F(AllocationFaults, IconsFallBackToTheDefaultWithoutHandingOne) {
    HostIcon icon = kUntouchedIcon;
    auto reset = [&] { icon = kUntouchedIcon; };
    auto fellBack = [&](const Outcome& run) {
        EXPECT_EQ(run.result, FS_ICON_USEDEFAULT);
        EXPECT_EQ(icon, kUntouchedIcon);
    };
    // The two assertions come before the release, so neither the marker nor a null is passed to
    // ReleaseHostIcon.
    auto handed = [&](const Outcome& run) {
        EXPECT_EQ(run.result, FS_ICON_EXTRACTED_DESTROY);
        ASSERT_NE(icon, kUntouchedIcon);
        ASSERT_NE(icon, nullptr);
        ReleaseHostIcon(icon);
    };
    const std::u16string letter = test::VPath(u"/Projects/Letter.txt");
    const std::string narrowLink = test::VPath(std::string_view("/Link to the templates"));
    DriveAll({
        {"FsExtractCustomIconW, template", reset,
         [&] { return std::intptr_t{box.plugin().extractCustomIconW()(W(letter), FS_ICONFLAG_SMALL, &icon)}; },
         fellBack, handed},
        {"FsExtractCustomIcon, link entry", reset,
         [&] { return std::intptr_t{box.plugin().extractCustomIcon()(narrowLink.c_str(), 0, &icon)}; }, fellBack,
         handed},
    });
    EXPECT_EQ(escapes, 0);
}

// A run that met the fault must look like one that did not. Where the export returns nothing, the
// lambda supplies the 0 itself, and what is tested is that no exception gets out.
TEST_F(AllocationFaults, InitCallsNeverFail) {
    char rootName[16];
    auto returnsZero = [](const Outcome& run) { EXPECT_EQ(run.result, 0); };
    std::vector<Case> cases{
        {"FsInit", [] {}, [&] { return std::intptr_t{box.plugin().init()(1, nullptr, nullptr, nullptr)}; },
         returnsZero, returnsZero},
        {"FsInitW", [] {}, [&] { return std::intptr_t{box.plugin().initW()(2, &KeepCopying, nullptr, nullptr)}; },
         returnsZero, returnsZero},
        {"FsGetDefRootName", [&] { std::memset(rootName, 'x', sizeof rootName); },
         [&] {
             box.plugin().getDefRootName()(rootName, sizeof rootName);
             return std::intptr_t{0};
         },
         returnsZero, [&](const Outcome&) { EXPECT_STREQ(rootName, "Seedcraft"); }},
        {"FsSetDefaultParams", [] {},
         [&] {
             box.plugin().Get<decltype(&FsSetDefaultParams)>("FsSetDefaultParams")(nullptr);
             return std::intptr_t{0};
         },
         returnsZero, returnsZero},
    };
#ifndef _WIN32
    // Lives in the test body because the case captures it by reference and DriveAll calls it many
    // times.
    HostStartupInfo startup{};
    startup.StructSize = sizeof startup;
    startup.MessageBox = &AnswerBox;
    cases.push_back({"ExtensionInitialize", [] {},
                     [&] {
                         box.plugin().Get<decltype(&ExtensionInitialize)>("ExtensionInitialize")(&startup);
                         return std::intptr_t{0};
                     },
                     returnsZero, returnsZero});
    // Added last, and DriveAll keeps the order of the vector, so the plug-in is finalized after
    // the other calls have had their runs.
    cases.push_back({"ExtensionFinalize", [] {},
                     [&] {
                         box.plugin().Get<decltype(&ExtensionFinalize)>("ExtensionFinalize")(nullptr);
                         return std::intptr_t{0};
                     },
                     returnsZero, returnsZero});
#endif
    DriveAll(cases);
    EXPECT_EQ(escapes, 0);
}

}  // namespace
