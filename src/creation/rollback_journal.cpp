#include "creation/rollback_journal.h"

#include <memory>
#include <optional>

#include "creation/chunk_size.h"
#include "creation/create_beside.h"
#include "platform/last_error.h"

namespace seedcraft {

namespace {

// Everything from `from`'s position on to `to`'s, through `buffer` of kCopyChunk bytes.
bool CopyRest(platform::File& from, platform::File& to, char* buffer) {
    for (;;) {
        std::size_t got = 0;
        const platform::File::ChunkResult chunk = from.CopyTo(to, buffer, kCopyChunk, got);
        if (chunk == platform::File::ChunkResult::EndOfFile) return true;
        if (chunk != platform::File::ChunkResult::Copied) return false;
    }
}

platform::FileError LastSystemFailure() {
    const platform::FileError error = platform::FileErrorFromSystem(platform::GetLastErrorCode());
    return error == platform::FileError::None ? platform::FileError(platform::FileError::Other) : error;
}

// `journal`'s contents over `file` from its start, ended there, with `times`
// where they are known, on the disk.
bool WriteContentsBack(platform::File& journal, platform::File& file, const std::optional<platform::FileTimes>& times,
                       char* buffer) {
    if (!file.Seek(0) || !journal.Seek(0) || !CopyRest(journal, file, buffer) || !file.TruncateHere()) return false;
    if (times) file.SetTimes(*times);
    return file.Flush();
}

}  // namespace

RollbackJournal::~RollbackJournal() {
    // Never made to matter: the file is as the journal found it. Removing it
    // may need memory (a path in the system's form); when even that runs
    // out, it stays as after a crash.
    if (fileMayChange_) return;
    try {
        Discard();
    } catch (...) {
    }
}

void RollbackJournal::NoteSystemFailure() { failure_ = LastSystemFailure(); }

void RollbackJournal::Discard() {
    if (!file_.IsOpen()) return;
    if (!path_.empty()) file_.RemoveOpen(path_);
    file_.Close();
    path_.clear();
}

bool RollbackJournal::Keep(platform::File& file, const std::u16string& target, const platform::FileTimes& times,
                           char* buffer) {
    times_ = times;
    // Written under a temporary name and named a journal only once complete
    // and on the disk: a journal found after a crash is always whole. Only
    // the owner may read it: the file's own permissions are not known to be
    // any wider.
    std::u16string writing = CreateBeside(target, TemporaryKind::NewFile, 0600, file_, failure_);
    if (writing.empty()) {
        // Failing for another reason, the folder would not keep a journal either.
        if (failure_ != platform::FileError::AccessDenied && failure_ != platform::FileError::NameTooLong) return false;
        // No room beside the file (a folder this user may not write to, or a
        // path that leaves no room for a longer name): kept for the time of
        // the copy, and lost with the process.
        file_ = platform::File::CreateUnnamed();
        if (!file_.IsOpen()) {
            NoteSystemFailure();
            return false;
        }
        if (!CopyRest(file, file_, buffer)) {
            NoteSystemFailure();
            file_.Close();
            return false;
        }
        return true;
    }
    // Until it is named, and while naming it fails, it is removed as it stands.
    path_ = std::move(writing);
    std::u16string journal = JournalPathOf(target);
    // The writer is known to be alive as long as it holds the journal, so a
    // copy that finds one held leaves it alone.
    if (!file_.HoldAsWriter() || !CopyRest(file, file_, buffer) || !file_.Flush()) {
        NoteSystemFailure();
        Discard();
        return false;
    }
    const platform::FileError named = file_.RenameOpen(path_, journal);
    if (named != platform::FileError::None) {
        // Most likely taken: another copy is writing this very file.
        failure_ = named;
        Discard();
        return false;
    }
    // Named the journal now; a swap, as nothing may fail between.
    path_.swap(journal);
    // Given to the file when a later copy puts the contents back.
    file_.SetTimes(times);
    if (!platform::FlushFolderOf(path_)) {
        NoteSystemFailure();
        Discard();
        return false;
    }
    return true;
}

bool RollbackJournal::WriteBack(platform::File& file, char* buffer) {
    return file_.IsOpen() && WriteContentsBack(file_, file, times_, buffer);
}

bool RollbackJournal::Remove() {
    if (!file_.IsOpen()) return true;
    if (!path_.empty() && !file_.RemoveOpen(path_)) {
        NoteSystemFailure();
        return false;
    }
    file_.Close();
    // Its removal is what makes the write final; a crash that lost it would
    // put the old contents back, so it is not reported either way.
    if (!path_.empty()) platform::FlushFolderOf(path_);
    path_.clear();
    return true;
}

platform::FileError RestoreUnfinishedWrite(const std::u16string& target) {
    const std::u16string journalPath = JournalPathOf(target);
    // The one look every copy makes: almost always there is none.
    if (platform::FileAttributes(journalPath) == platform::kInvalidAttributes) return platform::FileError::None;
    const platform::FileFacts facts = platform::DescribeFile(journalPath);
    // Not one that copy-out made: not ours to act on.
    if (facts.kind != platform::FileKind::Regular || facts.links != 1 || !facts.ownedByUs) return platform::FileError::None;

    platform::FileError error = platform::FileError::None;
    bool held = false;
    platform::File journal = platform::File::OpenUnheld(journalPath, &error, &held);
    if (!journal.IsOpen()) return error == platform::FileError::NotFound && !held ? platform::FileError::None : error;

    const platform::FileFacts file = platform::DescribeFile(target, platform::LinkCount::NotWanted);
    if (file.kind == platform::FileKind::Missing) {
        // Its file is gone, and with it every name a write in place was to
        // keep: the old contents stay, under a name no copy acts on, for the
        // user to find beside where the file was.
        const bool shortForm = !JournaledName(platform::FileNameOf(journalPath));
        return journal.RenameOpen(journalPath, TemporaryName(target, TemporaryKind::OldContents, shortForm));
    }
    if (file.kind != platform::FileKind::Regular) return platform::FileError::None;

    const std::optional<platform::FileTimes> times = journal.Times();
    platform::File restored = platform::File::OpenInPlace(target, &error);
    if (!restored.IsOpen()) return error;
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kCopyChunk);
    if (!WriteContentsBack(journal, restored, times, buffer.get())) {
        return LastSystemFailure();
    }
    if (!restored.Close()) return LastSystemFailure();
    if (!journal.RemoveOpen(journalPath)) return LastSystemFailure();
    journal.Close();
    platform::FlushFolderOf(journalPath);
    return platform::FileError::None;
}

}  // namespace seedcraft
