#include "console.h"

#include <cstdio>

#include "platform/common/utf8.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace seedcraft {

std::string ToUtf8(std::u16string_view text) { return platform::utf8::Encode(text); }
std::u16string FromUtf8(std::string_view bytes) { return platform::utf8::DecodeLenient(bytes); }

std::filesystem::path ToFsPath(std::u16string_view text) {
#ifdef _WIN32
    return std::filesystem::path(std::wstring(text.begin(), text.end()));
#else
    return std::filesystem::path(ToUtf8(text));
#endif
}

std::u16string FromFsPath(const std::filesystem::path& path) {
#ifdef _WIN32
    const std::wstring wide = path.wstring();
    return std::u16string(wide.begin(), wide.end());
#else
    return FromUtf8(path.string());
#endif
}

void Out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
void Out(std::u16string_view text) { Out(std::string_view(ToUtf8(text))); }

void Err(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
}
void Err(std::u16string_view text) { Err(std::string_view(ToUtf8(text))); }

bool StderrIsTerminal() {
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) == 1;
#endif
}

void PrepareConsole() {
#ifdef _WIN32
    SetConsoleOutputCP(CP_UTF8);
#endif
}

}  // namespace seedcraft
