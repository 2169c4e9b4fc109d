#include "creation/create_beside.h"

namespace seedcraft {

namespace {

constexpr int kAttempts = 16;

}  // namespace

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

}  // namespace seedcraft
