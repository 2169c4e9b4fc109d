// The old contents of a file written in place, kept beside it on the disk
// for the time of the write: the way back when the write cannot finish, also
// after the process that made it died in the middle of it.
#pragma once

#include <string>

#include "platform/platform.h"

namespace seedcraft {

class RollbackJournal {
public:
    RollbackJournal() = default;
    RollbackJournal(const RollbackJournal&) = delete;
    RollbackJournal& operator=(const RollbackJournal&) = delete;
    // A journal kept while its file was never told to change goes with it;
    // one the file may need stays on the disk for the next copy to put back.
    ~RollbackJournal();

    // Copies what `file` (open at `target`) holds into the journal beside it,
    // through `buffer` of kCopyChunk bytes, and puts the journal and its name
    // on the disk; `times` are the file's, given back with its contents. Only
    // when this returns true may the file change. Where nothing can be made
    // beside the file (no leave to, or no room in the path for a longer
    // name), the contents are kept where the system keeps
    // temporary files, for the time of this object only. False, with
    // failure(), when they could not be kept: the file is as it was.
    bool Keep(platform::File& file, const std::u16string& target, const platform::FileTimes& times, char* buffer);

    // From now on the file may hold what the journal does not.
    void FileMayChange() { fileMayChange_ = true; }

    // Writes the kept contents over `file` from its start, ends it there,
    // gives it the kept times and puts it on the disk.
    bool WriteBack(platform::File& file, char* buffer);

    // The file is settled (new contents on the disk, or the old ones written
    // back): the journal goes. False, with failure(), when it stays.
    bool Remove();

    // Why keeping or removing failed, with the system's code.
    platform::FileError failure() const { return failure_; }

private:
    void NoteSystemFailure();
    void Discard();

    std::u16string path_;  // empty while none is named, and for one kept unnamed
    platform::File file_;
    platform::FileTimes times_;
    platform::FileError failure_;
    bool fileMayChange_ = false;
};

// Puts back into `target` (a file at the end of any chain of links) the old
// contents of a write in place that did not finish (its journal is there and
// its writer is gone), keeping every name the file has, then removes the
// journal. A journal whose file is gone is kept under a name no copy acts
// on. None when there was nothing to do or it is done; the reason when a
// journal stays: its writer is still at work (another copy is writing this
// file), or putting back or removing it failed.
platform::FileError RestoreUnfinishedWrite(const std::u16string& target);

}  // namespace seedcraft
