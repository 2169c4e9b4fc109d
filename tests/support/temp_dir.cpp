/*
 * Gives a test its own folder under the system's temporary directory and removes it with its
 * contents when the object ends, with helpers for writing and reading files and for converting
 * paths. Failing to create a folder throws, while errors during removal are swallowed.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>
#include <system_error>


namespace seedcraft::test {

TempDir::TempDir() {
    static std::atomic<unsigned> counter{0};
    // The clock value separates runs, and the counter separates objects of one process made on the
    // same tick, which end in "-0" and "-1".
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::ostringstream name;
    name << "seedcraft-test-" << stamp << "-" << counter++;
    path_ = std::filesystem::temp_directory_path() / name.str();
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // Error codes throughout, because an exception leaving a destructor would end the program.
    std::error_code error;
    // Read-only entries made by a test must not keep the folder alive.
    for (auto it = std::filesystem::recursive_directory_iterator(path_, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // The iterator enters a folder only when it is incremented, so a locked folder gets its
        // owner permissions before its contents are read.
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove_all(path_, error);
}

std::filesystem::path TempDir::Write(const std::filesystem::path& relative, std::string_view bytes) const {
    const std::filesystem::path target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    // Binary mode keeps line ends as given under Windows, and an existing file is replaced. The
    // stream closes on return, before the caller can use the path.
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return target;
}

std::filesystem::path TempDir::MakeDir(const std::filesystem::path& relative) const {
    const std::filesystem::path target = path_ / relative;
    std::filesystem::create_directories(target);
    return target;
}

// A file that cannot be opened gives an empty string, just as an empty file does.
std::string ReadFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::u16string ToU16(const std::filesystem::path& path) {
#ifdef _WIN32
    // wchar_t is a UTF-16 unit under Windows, so copying unit by unit keeps surrogate pairs
    // intact.
    const std::wstring wide = path.wstring();
    return std::u16string(wide.begin(), wide.end());
#else
    return path.u16string();
#endif
}

std::filesystem::path FromU16(const std::u16string& text) {
#ifdef _WIN32
    return std::filesystem::path(std::wstring(text.begin(), text.end()));
#else
    return std::filesystem::path(text);
#endif
}

std::string ToNarrow(const std::filesystem::path& path) { return path.string(); }

}  // namespace seedcraft::test
