#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "platform/ascii_case.h"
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

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Compares the digit runs a[i..) and b[j..) by value, advancing both past their
// runs. Runs of any length work: leading zeros are skipped, then the longer
// run is larger, then the first differing digit decides.
int CompareNumbers(std::u16string_view a, std::size_t& i, std::u16string_view b, std::size_t& j) {
    while (i < a.size() && a[i] == u'0' && i + 1 < a.size() && IsDigit(a[i + 1])) ++i;
    while (j < b.size() && b[j] == u'0' && j + 1 < b.size() && IsDigit(b[j + 1])) ++j;
    std::size_t endA = i, endB = j;
    while (endA < a.size() && IsDigit(a[endA])) ++endA;
    while (endB < b.size() && IsDigit(b[endB])) ++endB;
    int result = 0;
    if (endA - i != endB - j) {
        result = endA - i < endB - j ? -1 : 1;
    } else {
        const int digits = a.substr(i, endA - i).compare(b.substr(j, endB - j));
        result = digits < 0 ? -1 : (digits > 0 ? 1 : 0);
    }
    i = endA;
    j = endB;
    return result;
}

}  // namespace

// Natural order: ASCII case ignored and runs of digits compared by value, so
// "9" < "10" and "a" == "A"; names that still tie (only case or leading zeros
// differ) fall back to their code units, so the order is total.
int CompareLogical(std::u16string_view a, std::u16string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const int numbers = CompareNumbers(a, i, b, j);
            if (numbers != 0) return numbers;
            continue;
        }
        const char16_t x = FoldAscii(a[i]);
        const char16_t y = FoldAscii(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    const int units = a.compare(b);
    return units < 0 ? -1 : (units > 0 ? 1 : 0);
}

}  // namespace platform
