// The new file, written so that the file the user had at the target's name
// survives every failure and, once replaced, keeps what made it the user's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "creation/copy_outcome.h"
#include "creation/rollback_journal.h"
#include "platform/platform.h"

namespace seedcraft {

// Mostly the new file is written under a temporary name beside the target
// (beside the file a symbolic link at the target leads to) and moved over it
// only when complete; the file it replaces hands on its owner, permissions
// and attributes. Where that cannot be, the file is written in place, with
// its old contents in a journal on the disk beside it (RollbackJournal)
// until the new ones are on the disk, and put back otherwise, by this copy or,
// after a crash, by the next one: a file with other names (hard links), so
// that every name sees the new contents; a file whose owner the new one
// could not be given; a file in a folder where nothing can be made beside it.
// A new file whose path leaves no room for a longer name beside it is made
// under its own name, and removed unless it is completed. A read-only target
// is refused (not open), as a direct write would be.
class StagedTarget {
public:
    // Makes the file to write; IsOpen() tells whether that worked. A new file
    // natively takes the permission bits of `model` (the template), always
    // readable and writable by its owner, less the umask; a file written in
    // place first gets room on the disk for as much as `model` holds. An
    // unfinished write in place of the same file is undone first.
    explicit StagedTarget(const std::u16string& targetPath, const platform::File* model = nullptr);
    StagedTarget(const StagedTarget&) = delete;
    StagedTarget& operator=(const StagedTarget&) = delete;
    // Without a successful Commit: removes the temporary file, or puts the
    // old contents back.
    ~StagedTarget();

    bool IsOpen() const { return file_.IsOpen(); }
    // Written from its start; its times when Commit is called are those the
    // finished target carries.
    platform::File& file() { return file_; }

    // Puts the written file in place: Done, TargetExists when the target
    // exists and `overwrite` is clear, WriteFailed when that fails otherwise.
    // No temporary file is left either way.
    CopyOutcome Commit(bool overwrite);

    // Why the file could not be made, written back or put in place, with the
    // system's code when a call failed; None while nothing failed.
    platform::FileError failure() const { return failure_; }

private:
    static std::uint32_t ModeFor(const platform::File* model);
    void StageBeside(const platform::File* model);
    void CreateInPlace(const platform::File* model);
    void OpenInPlace(const platform::File* model);
    bool PutOldContentsBack();
    // Ends the new contents where they end and puts them on the disk, with
    // the times they carry; the journal goes last.
    bool FinishInPlace();
    // Keeps the thread's last error, taken before cleaning up can change it.
    void NoteSystemFailure();
    // Removes the staged file and answers `result`.
    CopyOutcome Discard(CopyOutcome result);

    std::u16string target_;     // at the end of any chain of symbolic links
    std::u16string temporary_;  // the new file staged
    platform::File file_;
    RollbackJournal journal_;
    std::unique_ptr<char[]> buffer_;  // for the old contents, both ways
    platform::FileError failure_;
    bool inPlace_ = false;
    // A new file made under the target's own name, where no longer name fits beside it.
    bool createdInPlace_ = false;
    bool done_ = false;
};

}  // namespace seedcraft
