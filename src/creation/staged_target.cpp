#include "creation/staged_target.h"

#include <memory>
#include <optional>

#include "creation/chunk_size.h"
#include "creation/create_beside.h"
#include "creation/temporary_files.h"
#include "platform/last_error.h"

namespace seedcraft {

StagedTarget::StagedTarget(const std::u16string& targetPath, const platform::File* model) {
    if (targetPath.empty() || platform::IsPathSeparator(targetPath.back())) return;
    // Through a symbolic link the file it leads to is written; the link stays.
    const std::optional<std::u16string> finalPath = platform::FinalPathOf(targetPath, &failure_);
    if (!finalPath) return;
    target_ = *finalPath;
    // What an interrupted write in place left is put back first, so that
    // this copy starts from the file as the user had it, and no later one
    // puts it back over what this one writes.
    failure_ = RestoreUnfinishedWrite(target_);
    if (failure_ != platform::FileError::None) return;
    const platform::FileFacts facts = platform::DescribeFile(target_);
    switch (facts.kind) {
        case platform::FileKind::Regular:
            // Refused by looking, with the code a direct write would meet.
            if (facts.readOnly) {
                failure_ = facts.error;
                break;
            }
            // A new file moved over this one would split its names or have
            // another owner: it is written in place, as a direct write would.
            if (facts.links > 1 || !facts.ownerCanBeKept) {
                OpenInPlace(model);
                break;
            }
            StageBeside(model);
            // No room beside it (a folder this user may not write to): in place too.
            if (!file_.IsOpen()) OpenInPlace(model);
            break;
        case platform::FileKind::Missing:
            StageBeside(model);
            // A path that just fits leaves no room for a longer name beside
            // it: the new file is made under its own name then, and removed
            // again unless it is completed.
            if (!file_.IsOpen() && failure_ == platform::FileError::NameTooLong) CreateInPlace(model);
            break;
        // Never replaced: Commit answers TargetExists or WriteFailed as `overwrite` asks.
        case platform::FileKind::Directory:
            StageBeside(model);
            break;
        case platform::FileKind::Other:
            failure_ = facts.error;
            break;
    }
}

std::uint32_t StagedTarget::ModeFor(const platform::File* model) {
    // A new file is meant to be edited, so its owner may always write it; a
    // script stays runnable.
    std::uint32_t unixMode = 0666;
    if (model != nullptr) {
        if (const std::optional<std::uint32_t> own = model->UnixMode()) unixMode = (*own & 0777) | 0600;
    }
    return unixMode;
}

void StagedTarget::StageBeside(const platform::File* model) {
    temporary_ = CreateBeside(target_, TemporaryKind::NewFile, ModeFor(model), file_, failure_);
}

void StagedTarget::CreateInPlace(const platform::File* model) {
    platform::FileError error = platform::FileError::None;
    file_ = platform::File::CreateNew(target_, &error, ModeFor(model));
    if (!file_.IsOpen()) {
        // The name itself too long says more than the staged one did.
        failure_ = error;
        return;
    }
    failure_ = platform::FileError::None;
    createdInPlace_ = true;
}

void StagedTarget::OpenInPlace(const platform::File* model) {
    platform::File target = platform::File::OpenInPlace(target_, &failure_);
    if (!target.IsOpen()) return;
    const std::optional<platform::FileTimes> times = target.Times();
    if (!times) {
        NoteSystemFailure();
        return;
    }
    // Taken before anything is made, so that keeping the old contents aside
    // and putting them back need no memory that could run out half-way.
    buffer_ = std::make_unique_for_overwrite<char[]>(kCopyChunk);
    if (!journal_.Keep(target, target_, *times, buffer_.get())) {
        failure_ = journal_.failure();
        // The file itself may have been read, never changed.
        target.SetTimes(*times);
        return;
    }
    // The new contents go over the old ones, which keeps their room on the
    // disk for writing them back, and room for the rest is taken before the
    // first byte changes: a full disk stops the copy here, the file as it was.
    // The template's size is that of a byte copy, and near an expanded text's.
    const std::uint64_t expected = model != nullptr ? model->Size().value_or(0) : 0;
    if (!target.Reserve(expected) || !target.Seek(0)) {
        NoteSystemFailure();
        target.SetTimes(*times);
        journal_.Remove();
        return;
    }
    journal_.FileMayChange();
    file_ = std::move(target);
    inPlace_ = true;
}

bool StagedTarget::PutOldContentsBack() {
    done_ = true;
    if (!file_.IsOpen()) file_ = platform::File::OpenInPlace(target_);
    bool restored = file_.IsOpen() && journal_.WriteBack(file_, buffer_.get());
    restored = file_.Close() && restored;
    // Contents that could not be put back stay in the journal beside their
    // file, for the next copy into the folder to put back. A journal whose
    // removal fails holds what the file holds again.
    if (restored) journal_.Remove();
    return restored;
}

bool StagedTarget::FinishInPlace() {
    // Written over the old contents: what is left of them beyond the new
    // ones goes, and the times the copy gave the file stay.
    const std::optional<platform::FileTimes> times = file_.Times();
    if (!file_.TruncateHere()) return false;
    if (times) file_.SetTimes(*times);
    // Some file systems report a failed write only when the file is closed.
    return file_.Flush() && file_.Close();
}

StagedTarget::~StagedTarget() {
    if (done_) return;
    // Cleaning up may need memory (a path in the system's form); when even
    // that runs out, what is left stays as after a crash, and the caller
    // still gets its answer instead of the process ending here.
    try {
        if (inPlace_) {
            PutOldContentsBack();
            return;
        }
        if (createdInPlace_) {
            file_.Close();
            platform::RemoveFile(target_);
            return;
        }
        if (temporary_.empty()) return;
        file_.Close();
        platform::RemoveFile(temporary_);
    } catch (...) {
    }
}

void StagedTarget::NoteSystemFailure() { failure_ = platform::FileErrorFromSystem(platform::GetLastErrorCode()); }

CopyOutcome StagedTarget::Discard(CopyOutcome result) {
    platform::RemoveFile(temporary_);
    done_ = true;
    return result;
}

// Until the outcome is settled the destructor undoes the copy, so whatever
// throws on the way leaves the old file, or none, and nothing beside it.
CopyOutcome StagedTarget::Commit(bool overwrite) {
    if (!file_.IsOpen()) {
        done_ = true;
        return CopyOutcome::WriteFailed;
    }
    if (createdInPlace_) {
        done_ = true;
        if (!file_.Close()) {
            NoteSystemFailure();
            platform::RemoveFile(target_);
            return CopyOutcome::WriteFailed;
        }
        RemoveStaleLeftovers(target_);
        return CopyOutcome::Done;
    }
    if (inPlace_) {
        if (!overwrite) {
            PutOldContentsBack();
            return CopyOutcome::TargetExists;
        }
        // The new contents are on the disk before the journal goes: its
        // removal is what makes them the file's.
        if (!FinishInPlace()) {
            NoteSystemFailure();
            PutOldContentsBack();
            return CopyOutcome::WriteFailed;
        }
        if (!journal_.Remove()) {
            failure_ = journal_.failure();
            PutOldContentsBack();
            return CopyOutcome::WriteFailed;
        }
        done_ = true;
        RemoveStaleLeftovers(target_);
        return CopyOutcome::Done;
    }

    platform::FileError error = platform::FileError::None;
    bool replacing = false;
    if (overwrite) {
        // What became read-only, or other than a file, while the copy ran is
        // left as it is, like what was so before.
        const platform::FileFacts facts = platform::DescribeFile(target_, platform::LinkCount::NotWanted);
        const bool replaceable = facts.kind == platform::FileKind::Missing ||
                                 facts.kind == platform::FileKind::Directory ||
                                 (facts.kind == platform::FileKind::Regular && !facts.readOnly);
        // A file that takes another's place is on the disk before it does, so
        // that a crash leaves the old file or the new one under the name,
        // never an empty or partial one. A new name loses nothing to a crash.
        replacing = facts.kind == platform::FileKind::Regular;
        if (!replaceable) {
            // Refused by looking, with the code a direct write would meet.
            failure_ = facts.error == platform::FileError::None ? platform::FileError(platform::FileError::AccessDenied)
                                                                : facts.error;
            file_.Close();
            return Discard(CopyOutcome::WriteFailed);
        }
        bool written = !replacing || file_.Flush();
        if (!written) NoteSystemFailure();
        if (!file_.Close() && written) {
            NoteSystemFailure();
            written = false;
        }
        if (!written) return Discard(CopyOutcome::WriteFailed);
        const std::u16string backup = TemporaryNameOfKind(temporary_, TemporaryKind::OldContents);
        error = platform::PlaceFile(temporary_, target_, true, backup);
    } else {
        error = file_.CloseAndPlaceAt(temporary_, target_);
    }
    if (error != platform::FileError::None) {
        failure_ = error;
        return Discard(error == platform::FileError::AlreadyExists && !overwrite ? CopyOutcome::TargetExists
                                                                                 : CopyOutcome::WriteFailed);
    }
    done_ = true;
    // The swap itself is a change of the folder. Its failure to reach the
    // disk now is not reported: the new file is in place and complete.
    if (replacing) platform::FlushFolderOf(target_);
    RemoveStaleLeftovers(target_);
    return CopyOutcome::Done;
}

}  // namespace seedcraft
