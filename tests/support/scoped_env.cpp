#include "support/scoped_env.h"

#include <algorithm>
#include <cstdlib>

#ifdef _WIN32
#include <windows.h>
#endif

namespace seedcraft::test {
namespace {

#ifdef _WIN32
// Widens char by char, which is right for ASCII only; names pass through here, values do not.
std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::optional<std::wstring> ReadWide(const std::string& name) {
    const std::wstring key = Wide(name);
    const DWORD size = GetEnvironmentVariableW(key.c_str(), nullptr, 0);
    if (size == 0) {
        // Set but empty, or not set at all.
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
        return std::wstring();
    }
    // Without a buffer the call counts the terminator, with one it does not: for "abc" size is 4
    // and length 3, so the resize drops the extra null.
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(key.c_str(), value.data(), size);
    value.resize(length);
    return value;
}

// The plug-in reads the Win32 environment, the C runtime keeps a copy of its
// own: both change together.
void WriteWide(const std::string& name, const std::optional<std::wstring>& value) {
    const std::wstring key = Wide(name);
    SetEnvironmentVariableW(key.c_str(), value ? value->c_str() : nullptr);
    _wputenv_s(key.c_str(), value ? value->c_str() : L"");
}
#endif

}  // namespace

void ScopedEnv::Remember(const char* name) {
    const bool known = std::any_of(saved_.begin(), saved_.end(), [name](const Saved& s) { return s.name == name; });
    if (!known) {
        Saved saved{name, std::nullopt, std::nullopt};
#ifdef _WIN32
        saved.wide = ReadWide(name);
#else
        if (const char* current = std::getenv(name)) saved.narrow = current;
#endif
        saved_.push_back(std::move(saved));
    }
}

void ScopedEnv::Set(const char* name, const char* value) {
    Remember(name);
#ifdef _WIN32
    SetEnvironmentVariableA(name, value);
    _putenv_s(name, value != nullptr ? value : "");
#else
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
#endif
}

void ScopedEnv::SetUtf8(const char* name, const std::string& value) {
#ifdef _WIN32
    Remember(name);
    std::wstring wide(value.size(), L'\0');
    wide.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, value.data(), static_cast<int>(value.size()),
                                                             wide.data(), static_cast<int>(wide.size()))));
    WriteWide(name, wide);
#else
    Set(name, value);
#endif
}

ScopedEnv::~ScopedEnv() {
    // Windows ignores case in names, so "PATH" and "Path" make two entries for one variable; going
    // backwards restores the oldest value last.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
#ifdef _WIN32
        WriteWide(it->name, it->wide);
#else
        if (it->narrow) {
            setenv(it->name.c_str(), it->narrow->c_str(), 1);
        } else {
            unsetenv(it->name.c_str());
        }
#endif
    }
}

}  // namespace seedcraft::test
