// A fresh folder for one test, removed with everything in it afterwards.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace seedcraft::test {

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& child) const { return path_ / child; }

    // Writes `bytes` to a file below the folder, creating folders on the way.
    std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const;
    std::filesystem::path MakeDir(const std::filesystem::path& relative) const;

private:
    std::filesystem::path path_;
};

// Whole contents of a file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// A path in the system's own text form.
std::u16string ToU16(const std::filesystem::path& path);
std::filesystem::path FromU16(const std::u16string& text);
// A path as a narrow string for the environment (UTF-8 natively, the ANSI code page on Windows).
std::string ToNarrow(const std::filesystem::path& path);

}  // namespace seedcraft::test
