// Environment variables set or cleared for as long as one of these lives.
// Each goes back to what it was when the first Set of its name came, even when
// a failed assertion ends the test before its last line.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace seedcraft::test {

class ScopedEnv {
public:
    ScopedEnv() = default;
    // Sets one variable (clears it for nullptr).
    ScopedEnv(const char* name, const char* value) { Set(name, value); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv();

    // Natively the bytes as given; under Windows text of the ANSI code page.
    void Set(const char* name, const char* value);
    void Set(const char* name, const std::string& value) { Set(name, value.c_str()); }
    void Clear(const char* name) { Set(name, nullptr); }
    // Text beyond the ANSI code page: natively its UTF-8 bytes, under Windows
    // the same characters.
    void SetUtf8(const char* name, const std::string& value);

private:
    void Remember(const char* name);
    // The value each name had first, in the system's own form (wide under
    // Windows), so that restoring never goes through a lossy conversion.
    struct Saved {
        std::string name;
        std::optional<std::wstring> wide;
        std::optional<std::string> narrow;
    };
    std::vector<Saved> saved_;
};

}  // namespace seedcraft::test
