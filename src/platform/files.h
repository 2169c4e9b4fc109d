// Files on disk: opening, writing, describing and putting a new file in place.
// Paths are on-disk paths in the platform's own form (paths.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace seedcraft::platform {

// What went wrong with a file: the kind, which the logic decides by, and the
// system's own code (errno natively, GetLastError under Windows), which says
// why in the system's words. The code is 0 where no system call failed (a
// failure found by looking, or none).
struct FileError {
    // NotAFile: a FIFO, socket or device, which is never opened as a file.
    enum Kind : std::uint8_t {
        None,
        NotFound,
        PathNotFound,
        AccessDenied,
        AlreadyExists,
        NameTooLong,
        NoSpace,
        NotAFile,
        Other
    };

    Kind kind = None;
    std::uint32_t systemCode = 0;

    constexpr FileError() = default;
    constexpr FileError(Kind k) : kind(k) {}
    constexpr FileError(Kind k, std::uint32_t code) : kind(k), systemCode(code) {}

    // Decisions are by kind; two errors are never compared whole, as the same
    // kind may come with different codes.
    friend constexpr bool operator==(const FileError& error, Kind k) { return error.kind == k; }
};

// The error a system code stands for, the code kept.
FileError FileErrorFromSystem(std::uint32_t code);

// Three times as 100-nanosecond intervals since 1601 UTC.
struct FileTimes {
    std::uint64_t creation = 0;
    std::uint64_t lastAccess = 0;
    std::uint64_t lastWrite = 0;
};

// Attribute bits, the Windows ones on every platform.
inline constexpr std::uint32_t kAttributeReadOnly = 0x1;
inline constexpr std::uint32_t kAttributeHidden = 0x2;
inline constexpr std::uint32_t kAttributeDirectory = 0x10;
inline constexpr std::uint32_t kAttributeNormal = 0x80;
inline constexpr std::uint32_t kInvalidAttributes = 0xFFFFFFFFu;

// Attributes of a path (a file or a folder); kInvalidAttributes when it does
// not exist or cannot be asked. Natively: directory, read-only when not
// writable, hidden for names starting with a dot, normal when none of these.
std::uint32_t FileAttributes(std::u16string_view path);

// The times of a file or folder (GetFileAttributesExW).
std::optional<FileTimes> GetFileTimes(std::u16string_view path);

// Natively the Unix mode (type and permission bits, as stat gives them) of a
// file or folder; 0 when it cannot be had, and always 0 on Windows.
std::uint32_t UnixMode(std::u16string_view path);

// An open file; closed by its destructor.
class File {
public:
    enum class Share { Read, ReadWrite };

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    // An existing file for reading; `share` is what other openers may do.
    // Natively only a regular file is opened: a FIFO, socket or device is
    // refused (NotAFile) before anything opens it, as opening one may wait
    // for a writer or act on the device.
    static File OpenRead(std::u16string_view path, Share share, FileError* error = nullptr);
    // A new file for writing and reading back that must not exist yet (no
    // sharing). Natively its permission bits are `unixMode`'s less the umask;
    // Windows has no such bits.
    static File CreateNew(std::u16string_view path, FileError* error = nullptr, std::uint32_t unixMode = 0666);
    // An existing file for reading and writing, its contents kept; others may
    // read it meanwhile.
    static File OpenInPlace(std::u16string_view path, FileError* error = nullptr);
    // A file without a name in the system's folder for temporary files, for
    // reading and writing; it goes when closed, or with the process.
    static File CreateUnnamed();
    // An existing regular file for reading and writing that no process holds
    // with HoldAsWriter, held so by this one from now on (natively a lock,
    // under Windows a handle that shares nothing). `held` is set when another
    // process holds it; a file gone or replaced since is NotFound.
    static File OpenUnheld(std::u16string_view path, FileError* error = nullptr, bool* held = nullptr);

    bool IsOpen() const;
    std::optional<std::uint64_t> Size() const;
    // Reads up to `size` bytes; false on a failed read, whose reason is then
    // the thread's last error. `got` 0 means end of file.
    bool Read(void* buffer, std::size_t size, std::size_t& got);
    // Writes all `size` bytes; false when the write fails or is short.
    bool Write(const void* buffer, std::size_t size);
    // Reads up to `size` bytes from `offset` bytes into the file, as Read
    // would there, and leaves the position where it was.
    bool ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got);
    // Moves the position to `offset` bytes from the start.
    bool Seek(std::uint64_t offset);
    // Ends the file at the current position.
    bool TruncateHere();
    // Room on the disk for the first `size` bytes, taken now, the contents and
    // size as they were, so that writing them cannot find the disk full. True
    // where it is taken, and where the file system cannot take it ahead (the
    // writes then take their chances); false, with the reason as the thread's
    // last error, when it refused.
    bool Reserve(std::uint64_t size);
    // Tells other processes that this one writes the file until it closes it
    // (OpenUnheld fails meanwhile): natively a lock, which ends with the
    // process however it ends. Under Windows a new file's handle shares
    // nothing, which says as much already.
    bool HoldAsWriter();
    bool SetTimes(const FileTimes& times);
    std::optional<FileTimes> Times() const;
    // Natively the Unix mode of the open file, as UnixMode gives it for a
    // path (a new file made from this one takes its permission bits); nothing
    // on Windows.
    std::optional<std::uint32_t> UnixMode() const;
    // Puts what was written on the disk before it returns (fsync,
    // FlushFileBuffers); false when the disk or the file system reports a
    // failure. A file system with no such notion counts as done.
    bool Flush();
    // False when closing reported an error (some file systems report a failed
    // write only then). The file is closed either way.
    bool Close();
    // Closes this new file, written at `currentPath`, and gives it the free
    // name `target` in the same folder, with the times it carries (as
    // PlaceFile does without `replace`). AlreadyExists when `target` exists;
    // Other when closing reported an error. On failure nothing new is at
    // `target`, and the file stays at `currentPath` unless closing failed
    // after it took the new name: it is removed then.
    FileError CloseAndPlaceAt(std::u16string_view currentPath, std::u16string_view target);
    // Gives this open file, named `currentPath`, the free name `target` in the
    // same folder and keeps it open; AlreadyExists when `target` exists.
    FileError RenameOpen(std::u16string_view currentPath, std::u16string_view target);
    // Removes this open file's name `path` while it stays open (under Windows
    // it goes when closed; the handle must have been made by CreateNew or
    // OpenUnheld). False, with the reason as the thread's last error, when
    // the name stays.
    bool RemoveOpen(std::u16string_view path);

    enum class ChunkResult { Copied, EndOfFile, ReadFailed, WriteFailed };
    // Moves up to `size` bytes from this file's position to `target`'s, as a
    // Read into `buffer` (of `size` bytes) and a Write of what was read would:
    // the chunk is filled unless the file ends. Natively the kernel copies the
    // bytes directly where the file systems allow it. `copied` is the count
    // moved; EndOfFile means nothing was left to copy.
    ChunkResult CopyTo(File& target, void* buffer, std::size_t size, std::size_t& copied);

private:
    std::intptr_t handle_ = -1;
};

bool RemoveFile(std::u16string_view path);

// ---- Putting a new file where the user has one -----------------------------

enum class FileKind { Missing, Regular, Directory, Other };

// What a path names, the path itself and not what a symbolic link at it
// points to (a link is Other).
struct FileFacts {
    FileKind kind = FileKind::Missing;
    // Marked read-only (natively: no write bit for the owner), or not
    // writable by this process.
    bool readOnly = false;
    // Names of the same file (hard links); may stay 0 when not wanted.
    std::uint32_t links = 0;
    std::uint64_t lastWrite = 0;
    // Natively: owned by this process's user. Under Windows always true: its
    // access checks settle who may remove what.
    bool ownedByUs = false;
    // A new file may be given this one's owner: natively when it is ours or
    // this process may give files away; under Windows always (ReplaceFileW
    // keeps what the ACL grants).
    bool ownerCanBeKept = false;
    // Why a write to it is refused, with the code the system gives for such a
    // write: the path could not be looked at (kind Other then), it is marked
    // read-only, or it is neither a file nor a folder (a device, a FIFO);
    // None otherwise.
    FileError error;
};
// Whether a regular file's names are counted: under Windows that takes
// opening the file, which a look at its kind alone does without.
enum class LinkCount { Wanted, NotWanted };
FileFacts DescribeFile(std::u16string_view path, LinkCount linkCount = LinkCount::Wanted);

// What makes a file or folder the same one however it is reached, links
// followed: natively its device and inode numbers, under Windows its
// volume's serial number and its file index (which Wine takes from the
// device and inode). Nothing when it cannot be had.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};
std::optional<FileIdentity> IdentityOf(std::u16string_view path);

// Whether `path` lies below the system's folder for temporary files
// (GetTempPathW; natively TMPDIR when it is an absolute path, else /tmp).
bool IsBelowTemporaryFolder(std::u16string_view path);

// Where the chain of symbolic links that starts at `path` ends; `path` itself
// when it is no link. The end may not exist yet (a link to a missing file).
// Nothing when the chain cannot be followed (a loop, a link that cannot be
// read or named); `error` then gets the reason an open through it would meet.
std::optional<std::u16string> FinalPathOf(std::u16string_view path, FileError* error = nullptr);

// Puts the complete, closed file `staged` at `target`, in its folder. Without
// `replace` an existing `target` fails with AlreadyExists. With it an existing
// file is replaced in one step and the new one takes over its identity:
// natively the owner (where allowed), extended attributes (POSIX ACLs among
// them) and permission bits; under Windows what ReplaceFileW keeps (creation
// time, ACL, attributes, streams). A folder is never replaced (AccessDenied).
// Under Windows the old file waits under the free name `backup` during the
// swap and is put back if the swap fails half-way; `backup` stays only when
// even that fails. The file at `target` carries the times `staged` had, which
// a move under Windows would not keep (file-name tunnelling, ReplaceFileW).
FileError PlaceFile(std::u16string_view staged, std::u16string_view target, bool replace, std::u16string_view backup);

// Puts the folder that holds `path`, with the names in it, on the disk, so a
// file just moved there keeps its new place through a crash: natively an
// fsync of the folder, under Windows FlushFileBuffers on a handle of it.
// False when the system refused.
bool FlushFolderOf(std::u16string_view path);

}  // namespace seedcraft::platform
