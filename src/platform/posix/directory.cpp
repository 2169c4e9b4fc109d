#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "platform/platform.h"

namespace platform {
namespace {

constexpr std::uint64_t kUnixEpochAsFileTime = 116444736000000000ull;

std::uint64_t FromStatxTime(const struct statx_timestamp& t) {
    return kUnixEpochAsFileTime + static_cast<std::uint64_t>(t.tv_sec) * 10000000ull +
           static_cast<std::uint64_t>(t.tv_nsec) / 100;
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

// Attributes as FileAttributes gives them: directory, read-only when the owner
// may not write, hidden for dot-names, normal when nothing else applies.
std::uint32_t AttributesOf(const char* name, std::uint32_t mode) {
    std::uint32_t attributes = 0;
    if (S_ISDIR(mode)) attributes |= 0x10;
    if ((mode & S_IWUSR) == 0) attributes |= 0x1;
    if (name[0] == '.') attributes |= 0x2;
    return attributes == 0 ? 0x80 : attributes;
}

}  // namespace

void ForEachNameLike(std::u16string_view folder, std::u16string_view,
                     const std::function<void(const std::u16string&)>& onName) {
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(WideToUtf8(folder).c_str()));
    if (!dir) return;
    while (const dirent* found = ::readdir(dir.get())) {
        if (const std::optional<std::u16string> name = Utf8ToWideStrict(found->d_name)) onName(*name);
    }
}

EnumerateResult EnumerateDirectory(std::u16string_view folder, const std::function<void(const DirEntry&)>& onEntry) {
    const std::unique_ptr<DIR, DirCloser> dir(::opendir(WideToUtf8(folder).c_str()));
    if (!dir) return EnumerateResult::Failed;
    const int dirFd = ::dirfd(dir.get());

    DirEntry entry;
    for (;;) {
        errno = 0;
        const dirent* found = ::readdir(dir.get());
        if (found == nullptr) break;  // the end, or a failure that ends the listing as it stands

        // Links show what they point at, as on Windows; a dangling one shows itself.
        struct statx sx{};
        const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
        if (::statx(dirFd, found->d_name, 0, mask, &sx) != 0 &&
            ::statx(dirFd, found->d_name, AT_SYMLINK_NOFOLLOW, mask, &sx) != 0) {
            continue;  // gone since readdir named it
        }
        entry.name = Utf8ToWideLenient(found->d_name);
        entry.attributes = AttributesOf(found->d_name, sx.stx_mode);
        entry.times.lastAccess = FromStatxTime(sx.stx_atime);
        entry.times.lastWrite = FromStatxTime(sx.stx_mtime);
        entry.times.creation = (sx.stx_mask & STATX_BTIME) != 0 ? FromStatxTime(sx.stx_btime) : entry.times.lastWrite;
        // Windows gives folders no size.
        entry.size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
        entry.unixMode = sx.stx_mode;
        onEntry(entry);
    }
    return EnumerateResult::Listed;
}

}  // namespace platform
