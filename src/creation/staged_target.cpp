#include "creation/staged_target.h"

#include <memory>
#include <optional>

#include "creation/chunk_size.h"
#include "creation/temporary_files.h"
#include "platform/last_error.h"

namespace seedcraft {

namespace {

constexpr int kAttempts = 16;

// Creates a file that did not exist beside `target` under a fresh temporary
// name of the given kind; its path, or empty when none could be made.
std::u16string CreateBeside(const std::u16string& target, TemporaryKind kind, std::uint32_t unixMode,
                            platform::File& file, platform::FileError& failure) {
    // The name tells a leftover (after a crash) apart and points at its file.
    // A target name near the length limits leaves no room for it, so then a
    // short name in the same folder is tried.
    bool shortName = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // Moved out, not copied: once the file exists nothing here may fail.
        std::u16string path = TemporaryName(target, kind, shortName);
        platform::FileError error = platform::FileError::None;
        file = platform::File::CreateNew(path, &error, unixMode);
        if (file.IsOpen()) return path;
        failure = error;
        if (error == platform::FileError::AlreadyExists) continue;
        if (shortName) break;
        shortName = true;
    }
    return {};
}

// Everything from `from`'s position on to `to`'s, through `buffer` of kCopyChunk bytes.
bool CopyRest(platform::File& from, platform::File& to, char* buffer) {
    for (;;) {
        std::size_t got = 0;
        const platform::File::ChunkResult chunk = from.CopyTo(to, buffer, kCopyChunk, got);
        if (chunk == platform::File::ChunkResult::EndOfFile) return true;
        if (chunk != platform::File::ChunkResult::Copied) return false;
    }
}

}  // namespace

StagedTarget::StagedTarget(const std::u16string& targetPath, const platform::File* model) {
    if (targetPath.empty() || platform::IsPathSeparator(targetPath.back())) return;
    // Through a symbolic link the file it leads to is written; the link stays.
    const std::optional<std::u16string> finalPath = platform::FinalPathOf(targetPath, &failure_);
    if (!finalPath) return;
    target_ = *finalPath;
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
                OpenInPlace();
                break;
            }
            StageBeside(model);
            // No room beside it (a folder this user may not write to): in place too.
            if (!file_.IsOpen()) OpenInPlace();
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

void StagedTarget::OpenInPlace() {
    platform::File target = platform::File::OpenInPlace(target_, &failure_);
    if (!target.IsOpen()) return;
    const std::optional<platform::FileTimes> times = target.Times();
    if (!times) return;
    oldTimes_ = *times;
    // Taken before anything is made, so that keeping the old contents aside
    // and putting them back need no memory that could run out half-way.
    buffer_ = std::make_unique_for_overwrite<char[]>(kCopyChunk);
    // Only the owner may read what is kept aside: the file's own permissions
    // are not known to be any wider. Beside the file it outlives a crash;
    // where nothing can be made beside it, it is kept where the system keeps
    // temporary files, for the time of the copy.
    temporary_ = CreateBeside(target_, TemporaryKind::OldContents, 0600, oldContents_, failure_);
    if (temporary_.empty()) oldContents_ = platform::File::CreateUnnamed();
    if (!oldContents_.IsOpen()) {
        NoteSystemFailure();
        return;
    }
    if (!CopyRest(target, oldContents_, buffer_.get()) || !target.Seek(0) || !target.TruncateHere()) {
        NoteSystemFailure();
        // The file itself may have been read, never changed.
        target.SetTimes(oldTimes_);
        oldContents_.Close();
        if (!temporary_.empty()) platform::RemoveFile(temporary_);
        temporary_.clear();
        return;
    }
    file_ = std::move(target);
    inPlace_ = true;
}

bool StagedTarget::PutOldContentsBack() {
    if (!file_.IsOpen()) file_ = platform::File::OpenInPlace(target_);
    bool restored = file_.IsOpen() && file_.Seek(0) && oldContents_.Seek(0) &&
                    CopyRest(oldContents_, file_, buffer_.get()) && file_.TruncateHere();
    if (restored) file_.SetTimes(oldTimes_);
    restored = file_.Close() && restored;
    oldContents_.Close();
    // Contents that could not be put back stay beside their file, where the
    // user finds them under its name.
    if (restored && !temporary_.empty()) ForgetKeptContents();
    done_ = true;
    return restored;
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

void StagedTarget::ForgetKeptContents() {
    // The file is settled; if the removal throws, the destructor only tries it again.
    inPlace_ = false;
    platform::RemoveFile(temporary_);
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
        // Some file systems report a failed write-back only when the file is
        // closed. The new contents are on the disk before the old ones kept
        // aside go.
        if (!file_.Flush() || !file_.Close()) {
            NoteSystemFailure();
            PutOldContentsBack();
            return CopyOutcome::WriteFailed;
        }
        oldContents_.Close();
        if (!temporary_.empty()) ForgetKeptContents();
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
