#include <string>

#include "platform/common/utf8.h"
#include "platform/program.h"
#include "platform/win32/windows_includes.h"

namespace platform {
namespace {

// "Windows error N: <the system's text>".
std::string DescribeError(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::u16string message;
    if (length > 0 && text != nullptr) message = win32::FromWide(text, length);
    if (text != nullptr) LocalFree(text);
    while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' ')) {
        message.pop_back();
    }
    return "Windows error " + std::to_string(code) + (message.empty() ? "" : ": " + utf8::Encode(message));
}

}  // namespace

void Library::Unload(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

Library Library::Load(const std::filesystem::path& file, std::string* error) {
    Library library;
    library.module_ = reinterpret_cast<void*>(LoadLibraryW(file.wstring().c_str()));
    if (library.module_ == nullptr && error != nullptr) *error = DescribeError(GetLastError());
    return library;
}

void* Library::Symbol(const char* name) const {
    if (module_ == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name));
}

std::filesystem::path ProgramFilePath() {
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length < buffer.size() ? length : 0);
    return std::filesystem::path(buffer);
}

}  // namespace platform
