// Putting a finished file in place natively, on every route the system
// allows: the kernel's no-replace rename, a hard link where the file system
// lacks that flag, look-then-rename where it has no hard links either, and
// what happens across file systems. The routes the kernel here would not take
// are forced in a child whose system calls are answered by a filter.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <errno.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using platform::FileError;

#if defined(__x86_64__)
// Call numbers differ between architectures, so the filter compares this value with the one the
// kernel reports before it looks at a number.
constexpr std::uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr std::uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
#define SEEDCRAFT_NO_SYSCALL_FILTER
#endif

// A system call the kernel answers with `error` instead of doing it.
struct Refusal {
    // A SYS_ number of the architecture being built, compared with the number the kernel hands to
    // the filter.
    long call;
    int error;
};

// Exit status of a child that could not install its filter.
constexpr int kNoFilter = 201;

// Installs a seccomp filter in the calling process and returns whether that worked. An empty list
// installs nothing and succeeds. A filter cannot be taken off again, so the tests call this in a
// child and keep their own process unfiltered.
bool Refuse(const std::vector<Refusal>& refusals) {
#ifdef SEEDCRAFT_NO_SYSCALL_FILTER
    // Without a known architecture value no filter can be built: cases that refuse nothing still
    // run, the others report failure and are skipped.
    return refusals.empty();
#else
    if (refusals.empty()) return true;
    // The jump counts are instructions to pass over. A matching architecture skips one, the
    // allowing return, and goes on to load the call number; a foreign one falls into that return
    // and is left unfiltered.
    std::vector<sock_filter> program = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
    };
    for (const Refusal& r : refusals) {
        // Each refusal adds a pair. An equal number falls through to the errno return, another
        // skips it and meets the next pair with the call number still loaded. Two refusals make 4
        // + 2 * 2 + 1 = 9 instructions.
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(r.call), 0, 1));
        // The errno travels in the low 16 bits of the return value; the mask keeps it out of the
        // action bits above.
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(r.error) & SECCOMP_RET_DATA)));
    }
    // A program must end in a return; calls that matched no pair reach this one and run normally.
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    // This holds a pointer into the vector, so the vector must not grow or go away before prctl
    // has read it.
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    // The order matters: without no_new_privs the kernel refuses a filter from an unprivileged
    // process.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
#endif
}

// Both names of a hard link, whichever system call the C library uses.
std::vector<Refusal> LinkRefused(int error) {
    std::vector<Refusal> refusals = {{SYS_linkat, error}};
#ifdef SYS_link
    // Newer architectures such as aarch64 have no separate link call, hence the guard.
    refusals.push_back({SYS_link, error});
#endif
    return refusals;
}

// The left list is taken by value, so noFlag can be joined with several link refusals and stays
// unchanged.
std::vector<Refusal> operator+(std::vector<Refusal> a, const std::vector<Refusal>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A folder on another file system than the temporary one, when there is one
// this process may write to.
fs::path OtherFileSystem(const fs::path& near) {
    struct stat here{}, there{};
    const fs::path candidate = "/dev/shm";
    // An empty path means there is no usable second file system, and the caller skips its test.
    if (::stat(near.c_str(), &here) != 0 || ::stat(candidate.c_str(), &there) != 0) return {};
    if (here.st_dev == there.st_dev || ::access(candidate.c_str(), W_OK) != 0) return {};
    return candidate;
}

TEST(PlaceFile, EveryRouteMovesTheFileOrRefusesAnExistingOne) {
    // EINVAL is how renameat2 answers for a flag the file system does not support; ENOSYS, below,
    // means the kernel lacks the call.
    const std::vector<Refusal> noFlag = {{SYS_renameat2, EINVAL}};
    const std::vector<Refusal> noCall = {{SYS_renameat2, ENOSYS}};
    struct Case {
        const char* name;
        std::vector<Refusal> refusals;
        bool replace;
        bool targetExists;
        FileError::Kind expected;
    };
    const Case cases[] = {
        {"no-replace rename", {}, false, false, FileError::None},
        {"no-replace rename, target taken", {}, false, true, FileError::AlreadyExists},
        {"replacing rename", {}, true, false, FileError::None},
        {"replacing rename, target taken", {}, true, true, FileError::None},
        {"kernel without renameat2: hard link", noCall, false, false, FileError::None},
        {"kernel without renameat2: hard link, target taken", noCall, false, true, FileError::AlreadyExists},
        {"file system without the flag: hard link", noFlag, false, false, FileError::None},
        {"file system without the flag: hard link, target taken", noFlag, false, true, FileError::AlreadyExists},
        {"nor hard links (EPERM): look, then rename", noFlag + LinkRefused(EPERM), false, false, FileError::None},
        {"nor hard links (EPERM), target taken", noFlag + LinkRefused(EPERM), false, true, FileError::AlreadyExists},
        {"nor hard links (EOPNOTSUPP): look, then rename", noFlag + LinkRefused(EOPNOTSUPP), false, false,
         FileError::None},
        {"nor hard links (EOPNOTSUPP), target taken", noFlag + LinkRefused(EOPNOTSUPP), false, true,
         FileError::AlreadyExists},
        {"nor hard links (ENOSYS): look, then rename", noFlag + LinkRefused(ENOSYS), false, false, FileError::None},
        // Any other failure of the link is the answer; nothing is tried after it.
        {"hard link not allowed in the folder", noFlag + LinkRefused(EACCES), false, false,
         FileError::AccessDenied},
        {"renameat2 fails otherwise", {{SYS_renameat2, EACCES}}, false, false, FileError::AccessDenied},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so no file from an earlier one can pass for a result.
        test::TempDir dir;
        const fs::path staged = dir.Write("staged.tmp", "new");
        const fs::path target = dir / "target.txt";
        if (c.targetExists) dir.Write("target.txt", "old");
        // The exit status carries either the error kind or kNoFilter, so no kind may have the
        // value 201.
        const int result = test::RunInChild([&] { if (!Refuse(c.refusals)) _exit(kNoFilter); },
                                            [&] {
                                                return static_cast<int>(platform::PlaceFile(
                                                    test::ToU16(staged), test::ToU16(target), c.replace, u"").kind);
                                            });
        if (result == kNoFilter) {
            // This ends the whole test, not just the case. The cases that refuse nothing come
            // first and have been checked by then.
            GTEST_SKIP() << "system calls cannot be filtered here: " << c.name;
        }
        ASSERT_EQ(result, static_cast<int>(c.expected)) << c.name;
        const bool moved = c.expected == FileError::None;
        // On the hard link route this also proves that the old name was removed, since a link by
        // itself leaves both.
        EXPECT_EQ(fs::exists(staged), !moved) << c.name;
        EXPECT_EQ(test::ReadFileBytes(target), moved ? "new" : c.targetExists ? "old" : "") << c.name;
        // A missing target and an empty one could both read as "", so existence is checked
        // separately.
        EXPECT_EQ(fs::exists(target), moved || c.targetExists) << c.name;
    }
}

TEST(PlaceFile, AFolderIsNeverReplaced) {
    test::TempDir dir;
    const fs::path staged = dir.Write("staged.tmp", "new");
    const fs::path folder = dir.MakeDir("target");
    // Both rounds use the same staged file, which works because neither may move it.
    for (const bool replace : {false, true}) {
        const FileError::Kind expected = replace ? FileError::AccessDenied : FileError::AlreadyExists;
        EXPECT_EQ(platform::PlaceFile(test::ToU16(staged), test::ToU16(folder), replace, u""), expected) << replace;
        EXPECT_TRUE(fs::is_directory(folder)) << replace;
        EXPECT_EQ(test::ReadFileBytes(staged), "new") << replace;
    }
}

// A rename cannot cross file systems, nor can a hard link: the move fails as
// a whole and both files stay as they were.
TEST(PlaceFile, AcrossFileSystemsNothingMoves) {
    test::TempDir dir;
    const fs::path other = OtherFileSystem(dir.path());
    if (other.empty()) GTEST_SKIP() << "no second writable file system";
    struct Case {
        const char* name;
        std::vector<Refusal> refusals;
        bool replace;
        bool targetExists;
    };
    const Case cases[] = {
        {"no-replace rename", {}, false, false},
        {"hard link", {{SYS_renameat2, EINVAL}}, false, false},
        {"replacing rename", {}, true, false},
        {"replacing rename, target taken", {}, true, true},
    };
    for (const Case& c : cases) {
        // This file lies outside the TempDir and must be removed by hand; the process id keeps
        // parallel runs apart.
        const fs::path staged = other / ("seedcraft-place-" + std::to_string(::getpid()) + ".tmp");
        // The temporary stream closes at the end of the statement, so the bytes are written before
        // the child starts.
        std::ofstream(staged, std::ios::binary) << "new";
        const fs::path target = dir / "target.txt";
        // The folder is shared by all cases here, so each starts by clearing the target.
        fs::remove(target);
        if (c.targetExists) dir.Write("target.txt", "old");
        const int result = test::RunInChild([&] { if (!Refuse(c.refusals)) _exit(kNoFilter); },
                                            [&] {
                                                return static_cast<int>(platform::PlaceFile(
                                                    test::ToU16(staged), test::ToU16(target), c.replace, u"").kind);
                                            });
        // Read first, then removed, before a skip can leave the function and strand the file.
        const std::string left = test::ReadFileBytes(staged);
        fs::remove(staged);
        if (result == kNoFilter) {
            GTEST_SKIP() << "system calls cannot be filtered here: " << c.name;
        }
        EXPECT_EQ(result, static_cast<int>(FileError::Other)) << c.name;
        EXPECT_EQ(left, "new") << c.name;
        EXPECT_EQ(fs::exists(target), c.targetExists) << c.name;
        if (c.targetExists) {
            EXPECT_EQ(test::ReadFileBytes(target), "old") << c.name;
        }
    }
}

}  // namespace

#endif
