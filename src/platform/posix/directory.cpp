#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "platform/common/file_error.h"
#include "platform/posix/file_facts.h"
#include "platform/posix/system_calls.h"
#include "platform/text.h"

namespace seedcraft::platform {
namespace {

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

}  // namespace

void ForEachNameLike(std::u16string_view folder, std::u16string_view,
                     const std::function<void(const std::u16string&)>& onName) {
    const std::unique_ptr<DIR, DirCloser> dir(posix::sys::OpenDir(WideToNameBytes(folder).c_str()));
    if (!dir) return;
    while (const dirent* found = posix::sys::ReadDir(dir.get())) {
        onName(NameBytesToWide(found->d_name));
    }
}

EnumerateResult EnumerateDirectory(std::u16string_view folder, const std::function<void(DirEntry&)>& onEntry,
                                   FileError* error) {
    const std::unique_ptr<DIR, DirCloser> dir(posix::sys::OpenDir(WideToNameBytes(folder).c_str()));
    if (!dir) {
        ReportError(error, FileErrorFromSystem(static_cast<std::uint32_t>(errno)));
        return EnumerateResult::Failed;
    }
    ReportError(error, FileError::None);
    const int dirFd = ::dirfd(dir.get());

    DirEntry entry;
    for (;;) {
        errno = 0;
        const dirent* found = posix::sys::ReadDir(dir.get());
        if (found == nullptr) break;  // the end, or a failure that ends the listing as it stands

        // Links show what they point at, as on Windows; a dangling one shows itself.
        struct statx sx{};
        const unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
        if (::statx(dirFd, found->d_name, 0, mask, &sx) != 0 &&
            ::statx(dirFd, found->d_name, AT_SYMLINK_NOFOLLOW, mask, &sx) != 0) {
            continue;  // gone since readdir named it
        }
        entry.name = NameBytesToWide(found->d_name);
        // Attributes as FileAttributes gives them.
        entry.attributes = posix::AttributesOf(sx.stx_mode, found->d_name[0] == '.');
        entry.times = posix::TimesOf(sx);
        // Windows gives folders no size.
        entry.size = S_ISDIR(sx.stx_mode) ? 0 : sx.stx_size;
        entry.unixMode = sx.stx_mode;
        onEntry(entry);
    }
    return EnumerateResult::Listed;
}

}  // namespace seedcraft::platform
