#include "creation/staged_target.h"

#include <atomic>
#include <cstdint>

#include "abi/result_codes.h"

namespace {

// Unique enough to make collisions rare; the exclusive create settles the rest.
std::uint64_t NextRandom() {
    static std::atomic<std::uint64_t> sequence{0};
    std::uint64_t x = platform::UtcNowFileTime() ^ reinterpret_cast<std::uintptr_t>(&sequence) ^
                      sequence.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

std::u16string Hex(std::uint64_t value, int digits) {
    static constexpr char16_t kDigits[] = u"0123456789abcdef";
    std::u16string text(static_cast<std::size_t>(digits), u'0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
    return text;
}

bool IsSeparator(char16_t c) { return c == platform::kPathSeparator || c == u'/' || c == u'\\'; }

// The target's folder with its trailing separator; empty for a bare name.
std::u16string FolderOf(const std::u16string& path) {
    for (std::size_t i = path.size(); i > 0; --i) {
        if (IsSeparator(path[i - 1])) return path.substr(0, i);
    }
    return {};
}

constexpr int kAttempts = 16;

}  // namespace

StagedTarget::StagedTarget(const std::u16string& targetPath) : target_(targetPath) {
    if (targetPath.empty() || IsSeparator(targetPath.back())) return;
    // The name tells a leftover (after a crash) apart and points at its file.
    // A target name near the length limits leaves no room for it, so then a
    // short name in the same folder is tried.
    bool shortName = false;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::u16string random = Hex(NextRandom(), 12);
        temporary_ = shortName ? FolderOf(targetPath) + u"~seedcraft-" + random + u".tmp"
                               : targetPath + u".seedcraft-" + random + u".tmp";
        platform::FileError error = platform::FileError::None;
        file_ = platform::File::CreateNew(temporary_, &error);
        if (file_.IsOpen()) return;
        if (error == platform::FileError::AlreadyExists) continue;
        if (shortName) break;
        shortName = true;
    }
    temporary_.clear();
}

StagedTarget::~StagedTarget() {
    if (done_ || temporary_.empty()) return;
    file_.Close();
    platform::RemoveFile(temporary_);
}

int StagedTarget::Commit(bool overwrite) {
    done_ = true;
    if (!file_.IsOpen()) return FS_FILE_WRITEERROR;
    // Some file systems report a failed write-back only when the file is closed.
    if (!file_.Close()) {
        platform::RemoveFile(temporary_);
        return FS_FILE_WRITEERROR;
    }
    const platform::FileError error = platform::RenameFile(temporary_, target_, overwrite);
    if (error == platform::FileError::None) return FS_FILE_OK;
    platform::RemoveFile(temporary_);
    return error == platform::FileError::AlreadyExists && !overwrite ? FS_FILE_EXISTS : FS_FILE_WRITEERROR;
}
