// Operating-system services the plug-in needs, behind one portable interface.
// win32/ implements them with the Windows API, posix/ with the C library and
// POSIX, so the same logic is unit-tested natively under the sanitizers and
// run for real under Windows.
//
// Paths given to and returned by these functions are on-disk paths in the
// platform's own form (kPathSeparator); text is UTF-16 throughout. Names avoid
// those of Windows API macros (DeleteFile, MoveFile, ...), which <windows.h>
// would otherwise rename in some translation units only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

#ifdef _WIN32
inline constexpr bool kWindows = true;
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr bool kWindows = false;
inline constexpr char16_t kPathSeparator = u'/';
#endif

// ---- Module --------------------------------------------------------------

// Opaque handle of the loaded plug-in module (HMODULE on Windows; an address
// inside the shared object natively).
using ModuleHandle = void*;

// Full path of the module's file, cut as a 260-character buffer would cut it;
// empty when it cannot be had.
std::u16string ModuleFilePath(ModuleHandle module);

// Natively: the handle of the shared object that holds this code. On Windows
// the loader hands it to DllMain instead, so this returns null there.
ModuleHandle CurrentModule();

// Tells the loader that the module needs no word of threads starting and
// ending (DisableThreadLibraryCalls); natively there is no such word.
void DeclineThreadNotifications(ModuleHandle module);

// ---- Thread's last error -------------------------------------------------

void SetLastErrorCode(std::uint32_t code);
std::uint32_t GetLastErrorCode();

// ---- Environment ---------------------------------------------------------

// Value of one variable; nothing when it is not set. Natively USERNAME, the
// Windows name of the user, is the login name when it is not set itself.
std::optional<std::u16string> ReadEnvironmentVariable(std::u16string_view name);

// The whole environment as "name=value" strings each ended by NUL, the block
// ended by one more NUL (the Windows environment block); natively with
// USERNAME as ReadEnvironmentVariable gives it. Nothing when the platform
// cannot give it.
std::optional<std::u16string> EnvironmentBlock();

// %NAME% references replaced by the values of defined variables, undefined
// ones left as written. Nothing when the expansion fails or would need more
// than `limit` characters including its terminator.
std::optional<std::u16string> ExpandEnvironmentReferences(std::u16string_view text, std::size_t limit = 4096);

// Natively a leading "~", alone or before "/", is the home folder (HOME), as
// in a shell; elsewhere, and without HOME, the text stays as it is.
std::u16string ExpandHomeFolder(std::u16string text);

// Natively the per-user configuration root used when APPDATA is not set:
// XDG_CONFIG_HOME, then ~/.config. On Windows nothing (APPDATA is the rule).
std::optional<std::u16string> FallbackUserConfigRoot();

// ---- Clocks --------------------------------------------------------------

// Local wall-clock time broken down like SYSTEMTIME.
struct LocalTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;      // 1-12
    std::uint16_t dayOfWeek = 0;  // 0 = Sunday
    std::uint16_t day = 0;        // 1-31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

LocalTime LocalTimeNow();

// Now as 100-nanosecond intervals since 1601-01-01 00:00 UTC.
std::uint64_t UtcNowFileTime();

// A UTC file time as the host's find records carry it. Windows hosts read UTC:
// unchanged. Hosts on Linux show the record's time as local wall-clock time
// without converting it, so natively the zone's offset at that instant is
// added (a summer date gets the summer offset, as the host's own panels show
// it). Zero, "no time", stays zero.
std::uint64_t FindRecordTime(std::uint64_t utc);

// ---- Localised date names ------------------------------------------------

enum class DateName { FullMonth, AbbreviatedMonth, FullDay, AbbreviatedDay };

// The name in the user's locale (Windows: GetDateFormatEx pictures "MMMM",
// "MMM", "dddd", "ddd"; natively: LC_TIME of the environment). Empty when it
// cannot be formatted or would not fit in 128 code units.
std::u16string FormatDateName(const LocalTime& time, DateName which);

// ---- Text conversion -----------------------------------------------------

// System ANSI code page to UTF-16; the input ends at its first NUL. Empty for
// null or unconvertible input. Natively the ANSI strings a host passes are the
// file system's own bytes, converted as NameBytesToWide does, so a name that
// is not UTF-8 still reaches its file.
std::u16string AnsiToWide(const char* text);

// UTF-16 to the ANSI code page (natively as WideToNameBytes) into `buffer` of
// `size` bytes, always terminated when size > 0; a result that does not fit is
// cut at a character boundary. Returns the number of bytes written before the
// terminator.
std::size_t WideToAnsi(std::u16string_view text, char* buffer, std::size_t size);

#ifndef _WIN32
// Natively a name on disk is a run of bytes, mostly UTF-8 but not always
// (Latin-1 from older disks, archives and network shares). Each byte outside
// well-formed UTF-8 is held in the text as the one unit kHeldByteBase + byte,
// from a private-use range: hosts that keep their text as UTF-8 hand such a
// unit back unchanged, which a lone surrogate would not survive. A well-formed
// sequence that would itself decode to one of these units is held byte by
// byte too, so that every name comes back exactly: WideToNameBytes of
// NameBytesToWide gives the bytes it was given.
inline constexpr char16_t kHeldByteBase = 0xEF00;
inline constexpr bool IsHeldByte(char16_t unit) { return unit >= kHeldByteBase + 0x80 && unit <= kHeldByteBase + 0xFF; }
std::u16string NameBytesToWide(std::string_view bytes);
// Held bytes become their bytes again, everything else UTF-8 (a lone
// surrogate U+FFFD).
std::string WideToNameBytes(std::u16string_view text);
#endif

// A name or path as a person should read it: natively each held byte as
// "\xE9" (two upper-case hexadecimal digits); on Windows, where names are
// text already, unchanged.
std::u16string ReadableName(std::u16string_view name);

// UTF-8 to UTF-16 with every ill-formed sequence turned into U+FFFD, the way
// the Windows converter does it.
std::u16string Utf8ToWideLenient(std::string_view bytes);

// UTF-8 to UTF-16, refusing (nothing) any ill-formed sequence (RFC 3629:
// overlongs, surrogates, values above U+10FFFF, truncated sequences).
std::optional<std::u16string> Utf8ToWideStrict(std::string_view bytes);

// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view text);

// Whether `bytes` are well-formed UTF-8 by the rules of Utf8ToWideStrict.
// One hand-written check on every platform: it only looks, which is twice as
// fast as counting with the native converter and several times faster than
// Wine's.
bool IsWellFormedUtf8(std::string_view bytes);

// Encoding into the caller's memory: a value inserted into a text goes
// straight into the output buffer.

// The UTF-8 length of `text` (the rules of WideToUtf8).
std::size_t WideToUtf8Length(std::u16string_view text);
// Encodes `text` into `out`, which holds exactly WideToUtf8Length(text) bytes.
void WideToUtf8Into(std::u16string_view text, char* out, std::size_t count);

// ---- Names ---------------------------------------------------------------

// Natively a leading dot is part of what a file is (".gitignore", ".env" are
// read by their names, and hidden by them), so no rule that tidies a name may
// take it away; on Windows it carries no such meaning.
inline constexpr bool kLeadingDotBelongsToName = !kWindows;

// Natural order: case ignored, runs of decimal digits compared by value.
// Negative when a sorts first (StrCmpLogicalW on Windows).
int CompareLogical(std::u16string_view a, std::u16string_view b);

// ---- Files ---------------------------------------------------------------

enum class FileError { None, NotFound, PathNotFound, AccessDenied, AlreadyExists, NameTooLong, NoSpace, Other };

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
    static File OpenRead(std::u16string_view path, Share share, FileError* error = nullptr);
    // A new file for writing and reading back that must not exist yet (no
    // sharing). Natively its permission bits are `posixMode` less the umask;
    // Windows has no such bits.
    static File CreateNew(std::u16string_view path, FileError* error = nullptr, std::uint32_t posixMode = 0666);
    // An existing file for reading and writing, its contents kept; others may
    // read it meanwhile.
    static File OpenInPlace(std::u16string_view path, FileError* error = nullptr);
    // A file without a name in the system's folder for temporary files, for
    // reading and writing; it goes when closed, or with the process.
    static File CreateUnnamed();

    bool IsOpen() const;
    std::optional<std::uint64_t> Size() const;
    // Reads up to `size` bytes; false on a failed read. `got` 0 means end of file.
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
    bool SetTimes(const FileTimes& times);
    std::optional<FileTimes> Times() const;
    // The permission bits natively (what a new file made from this one takes);
    // nothing on Windows.
    std::optional<std::uint32_t> PosixMode() const;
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
};
// Whether a regular file's names are counted: under Windows that takes
// opening the file, which a look at its kind alone does without.
enum class LinkCount { Wanted, NotWanted };
FileFacts DescribeFile(std::u16string_view path, LinkCount linkCount = LinkCount::Wanted);

// Whether `path` lies below the system's folder for temporary files
// (GetTempPathW; natively TMPDIR when it is an absolute path, else /tmp).
bool IsBelowTemporaryFolder(std::u16string_view path);

// Where the chain of symbolic links that starts at `path` ends; `path` itself
// when it is no link. The end may not exist yet (a link to a missing file).
// Nothing when the chain cannot be followed (a loop, a link that cannot be
// read or named).
std::optional<std::u16string> FinalPathOf(std::u16string_view path);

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

// ---- Directory enumeration -----------------------------------------------

struct DirEntry {
    std::u16string name;
    std::uint32_t attributes = 0;
    FileTimes times;
    std::uint64_t size = 0;
    std::uint32_t reserved0 = 0;
    std::uint32_t reserved1 = 0;
    std::uint32_t unixMode = 0;  // as UnixMode gives it
};

enum class EnumerateResult {
    Listed,          // the folder was read (entries went to the callback)
    NothingMatched,  // FindFirstFileW's ERROR_FILE_NOT_FOUND: no entry at all
    Failed,          // missing, not a folder, no access, ...
};

// Every entry of `folder`, "." and ".." included where the platform yields
// them, in the platform's order. Enumeration stops quietly at the first
// failure after the first entry.
EnumerateResult EnumerateDirectory(std::u16string_view folder, const std::function<void(const DirEntry&)>& onEntry);

// Names of the entries of `folder` that may match `pattern` (a `*` stands for
// any run of characters). The pattern only spares work where the platform can
// filter: callers check every name they are given.
void ForEachNameLike(std::u16string_view folder, std::u16string_view pattern,
                     const std::function<void(const std::u16string&)>& onName);

// ---- User interface ------------------------------------------------------

// A modal information box with one OK button; returns when it is closed.
void ShowInformationBox(void* ownerWindow, std::u16string_view text, std::u16string_view caption);

// ---- Icons ---------------------------------------------------------------

#ifndef _WIN32
// Natively an icon handle points to one of these, allocated with malloc; the
// host releases it with free(). It names a freedesktop icon and its size.
struct NativeIcon {
    char name[64];
    int size;
};
#endif

// The shell's icon of a file or folder on disk; null when none is had.
void* FileIcon(std::u16string_view path, bool smallIcon);
// The shell's generic folder icon, from attributes alone.
void* GenericFolderIcon(bool smallIcon);
// Releases an icon handle given by FileIcon or GenericFolderIcon (the host does this with its own DestroyIcon).
void ReleaseIcon(void* icon);

}  // namespace platform
