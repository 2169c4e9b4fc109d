// A failed file call keeps the system's own code beside the kind the logic
// decides by, and the code turns into the reason a user is told.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/directory.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/program.h"
#include "support/temp_dir.h"

#ifndef _WIN32
#include <cerrno>
#endif

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;
using platform::FileError;

// One system code with the two results expected of it. Kind and reason are separate because
// several codes can share a kind and still need their own words: a full disk and a used-up quota
// are both NoSpace, but the user is told which.
struct CodeCase {
    std::uint32_t code;
    FileError::Kind kind;
    const char16_t* reason;
};

#ifdef _WIN32
// GetLastError codes, by their numbers in the system's headers.
constexpr CodeCase kCodes[] = {
    {2 /* ERROR_FILE_NOT_FOUND */, FileError::NotFound, u"no such file or folder"},
    {3 /* ERROR_PATH_NOT_FOUND */, FileError::PathNotFound, u"a folder on the path does not exist"},
    {5 /* ERROR_ACCESS_DENIED */, FileError::AccessDenied, u"permission denied"},
    {32 /* ERROR_SHARING_VIOLATION */, FileError::AccessDenied, u"the file is in use by another program"},
    {80 /* ERROR_FILE_EXISTS */, FileError::AlreadyExists, u"it already exists"},
    {206 /* ERROR_FILENAME_EXCED_RANGE */, FileError::NameTooLong, u"the name is too long"},
    {112 /* ERROR_DISK_FULL */, FileError::NoSpace, u"the disk is full"},
    {19 /* ERROR_WRITE_PROTECT */, FileError::Other, u"write-protected"},
    {1142 /* ERROR_TOO_MANY_LINKS */, FileError::Other, u"too many links"},
    {1117 /* ERROR_IO_DEVICE */, FileError::Other, u"I/O error"},
    {23 /* ERROR_CRC */, FileError::Other, u"I/O error"},
    {21 /* ERROR_NOT_READY */, FileError::Other, u"the drive is not ready"},
};
#else
// The errno names are used here instead of numbers because some of the values differ between Linux
// architectures.
constexpr CodeCase kCodes[] = {
    {ENOENT, FileError::NotFound, u"no such file or folder"},
    {ENOTDIR, FileError::PathNotFound, u"a part of the path is not a folder"},
    {EACCES, FileError::AccessDenied, u"permission denied"},
    {EPERM, FileError::AccessDenied, u"operation not permitted"},
    {EISDIR, FileError::AccessDenied, u"it is a folder"},
    {EEXIST, FileError::AlreadyExists, u"it already exists"},
    {ENAMETOOLONG, FileError::NameTooLong, u"the name is too long"},
    {ENOSPC, FileError::NoSpace, u"the disk is full"},
    {EDQUOT, FileError::NoSpace, u"the disk quota is used up"},
    {EROFS, FileError::Other, u"read-only file system"},
    {EMLINK, FileError::Other, u"too many links"},
    {EIO, FileError::Other, u"I/O error"},
    {ELOOP, FileError::Other, u"too many levels of symbolic links"},
    {EXDEV, FileError::Other, u"not on the same file system"},
};
#endif

// Runs each row of the table compiled for this system through both conversions: code to kind, and
// code to reason. The code itself must come back unchanged in systemCode, since the reason is
// looked up from it later.
TEST(FileError, EachCodeHasItsKindAndItsReason) {
    for (const CodeCase& c : kCodes) {
        const FileError error = platform::FileErrorFromSystem(c.code);
        EXPECT_EQ(error.kind, c.kind) << c.code;
        EXPECT_EQ(error.systemCode, c.code) << c.code;
        EXPECT_EQ(platform::SystemErrorText(c.code), c.reason) << c.code;
    }
    // Zero is the system's "no error", so it must give None and not fall into Other with the
    // unlisted codes.
    EXPECT_EQ(platform::FileErrorFromSystem(0).kind, FileError::None);
    EXPECT_EQ(platform::FileErrorFromSystem(0).systemCode, 0u);
}

// A code without a phrase of our own is said in the system's words, with its
// number, so that it can be looked up.
TEST(FileError, AnyOtherCodeIsNamedByTheSystemWithItsNumber) {
    const std::uint32_t code = 995;  // ERROR_OPERATION_ABORTED under Windows, no errno on Linux
    const std::u16string text = platform::SystemErrorText(code);
    // Only the number is looked for, because the wording around it belongs to the system and can
    // change with its version or language.
    EXPECT_NE(text.find(u"995"), std::u16string::npos);
    EXPECT_EQ(platform::FileErrorFromSystem(code).kind, FileError::Other);
}

// Real failures, one per cause the system here can be brought to report.
TEST(FileError, ARefusedOpenSaysWhy) {
    test::TempDir dir;
    const fs::path file = dir.Write("file.txt", "x");
    const fs::path folder = dir.MakeDir("folder");
    // Which of the three ways to open a case goes through: for reading, as a new file, or for
    // writing to an existing one.
    enum class Open { Read, Create, InPlace };
    struct Case {
        const char* what;
        fs::path path;
        Open open;
        FileError::Kind kind;
        std::uint32_t code;
    };
    // The folder case opens differently on each system: Windows refuses a folder even for reading,
    // while Linux lets a folder be opened read-only and answers EISDIR only when writing is asked
    // for. The 300-character name is over the 255 bytes that common Linux file systems allow for
    // one name. A vector is used because one more case may be added below.
    std::vector<Case> cases = {
#ifdef _WIN32
        {"missing", dir / "missing.txt", Open::Read, FileError::NotFound, 2},
        {"a file where a folder should be", file / "inner.txt", Open::Read, FileError::PathNotFound, 3},
        {"a folder opened as a file", folder, Open::Read, FileError::AccessDenied, 5},
        {"a new file where one exists", file, Open::Create, FileError::AlreadyExists, 80},
#else
        {"missing", dir / "missing.txt", Open::Read, FileError::NotFound, ENOENT},
        {"a file where a folder should be", file / "inner.txt", Open::Read, FileError::PathNotFound, ENOTDIR},
        {"a name longer than the file system takes", dir / std::string(300, 'n'), Open::Create,
         FileError::NameTooLong, ENAMETOOLONG},
        {"a loop of symbolic links", dir / "loop", Open::Read, FileError::Other, ELOOP},
        {"a folder opened as a file", folder, Open::InPlace, FileError::AccessDenied, EISDIR},
        {"a new file where one exists", file, Open::Create, FileError::AlreadyExists, EEXIST},
#endif
    };
#ifndef _WIN32
    // The relative target is resolved from the link's own folder, so the link points at itself and
    // following it ends in ELOOP. The table above holds only the path; the link has to exist
    // before the loop below opens it.
    fs::create_symlink("loop", dir / "loop");
    // Refused to every user, root too.
    if (fs::exists("/sys/kernel/notes")) {
        // Added only where the file exists, since otherwise the open would report a missing file
        // instead of EACCES.
        cases.push_back({"a kernel file opened for writing", "/sys/kernel/notes", Open::InPlace,
                         FileError::AccessDenied, EACCES});
    }
#endif
    for (const Case& c : cases) {
        // A fresh error for each case, so a kind or code left by the case before can't make this
        // one pass.
        FileError error;
        const std::u16string path = test::ToU16(c.path);
        // All three calls report through the same last argument, so one set of checks serves every
        // way of opening.
        const platform::File opened = c.open == Open::Read     ? platform::File::OpenRead(path, platform::File::Share::Read, &error)
                                      : c.open == Open::Create ? platform::File::CreateNew(path, &error)
                                                               : platform::File::OpenInPlace(path, &error);
        EXPECT_FALSE(opened.IsOpen()) << c.what;
        EXPECT_EQ(error.kind, c.kind) << c.what;
        EXPECT_EQ(error.systemCode, c.code) << c.what;
    }
}

// A folder that cannot be listed says why, as an open does.
TEST(FileError, AFolderThatCannotBeListedSaysWhy) {
    test::TempDir dir;
    const fs::path file = dir.Write("file.txt", "x");
    struct Case {
        const char* what;
        fs::path folder;
        FileError::Kind kind;
    };
    // A missing folder has a different kind on each system: Windows reports it as a missing part
    // of the path, the others as a missing entry. A plain file given as the folder is PathNotFound
    // on both.
    const Case cases[] = {
        {"missing", dir / "missing", platform::kWindows ? FileError::PathNotFound : FileError::NotFound},
        {"a file", file, FileError::PathNotFound},
    };
    for (const Case& c : cases) {
        FileError error;
        const platform::EnumerateResult result = platform::EnumerateDirectory(
            test::ToU16(c.folder), [](const platform::DirEntry&) {}, &error);
        EXPECT_EQ(result, platform::EnumerateResult::Failed) << c.what;
        EXPECT_EQ(error.kind, c.kind) << c.what;
        // Only the presence of a code is checked here, not its number; the kind above already
        // shows how it was classed.
        EXPECT_NE(error.systemCode, 0u) << c.what;
    }
    // Starts out holding a failure, so the None expected below proves that a successful listing
    // clears the error rather than leaving it untouched.
    FileError error{FileError::Other, 1};
    EXPECT_EQ(platform::EnumerateDirectory(
                  test::ToU16(dir.path()), [](const platform::DirEntry&) {}, &error),
              platform::EnumerateResult::Listed);
    EXPECT_EQ(error.kind, FileError::None);
}

}  // namespace
