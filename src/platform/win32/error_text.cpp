/*
 * Turns a system error code into a short phrase for a message. Codes with wording of their own are
 * answered from a fixed table, the same in every system language. Any other code gets the system's
 * sentence, trimmed and followed by its number, or the number alone when the system has no words
 * for it.
 */
#include <memory>
#include <string>

#include "platform/error_text.h"
#include "platform/text.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {
namespace {

struct LocalFreer {
    void operator()(wchar_t* memory) const { LocalFree(memory); }
};

}  // namespace

std::u16string SystemErrorText(std::uint32_t code) {
    switch (code) {
        case ERROR_ACCESS_DENIED: return u"permission denied";
        case ERROR_SHARING_VIOLATION: return u"the file is in use by another program";
        case ERROR_LOCK_VIOLATION: return u"another program has locked a part of the file";
        case ERROR_FILE_NOT_FOUND: return u"no such file or folder";
        case ERROR_PATH_NOT_FOUND: return u"a folder on the path does not exist";
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY: return u"the name is not valid here";
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return u"it already exists";
        case ERROR_FILENAME_EXCED_RANGE: return u"the name is too long";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return u"the disk is full";
        case ERROR_WRITE_PROTECT: return u"write-protected";
        case ERROR_TOO_MANY_LINKS: return u"too many links";
        case ERROR_CRC:
        case ERROR_IO_DEVICE: return u"I/O error";
        case ERROR_NOT_READY: return u"the drive is not ready";
        case ERROR_CANT_RESOLVE_FILENAME: return u"too many levels of symbolic links";
        case ERROR_NOT_SAME_DEVICE: return u"not on the same drive";
        case ERROR_USER_MAPPED_FILE: return u"the file is in use";
        default: break;
    }
    // The answer if nothing better is found below, so the result is never empty.
    std::u16string text = u"system error " + Utf8ToWideLenient(std::to_string(code));
    wchar_t* words = nullptr;
    // The system allocates the text and stores its address in `words`, hence the cast. Inserts
    // such as %1 stay as they are, because no arguments are passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
    // Memory from this call is released with LocalFree; on failure `words` is still null and the
    // fallback stands.
    const std::unique_ptr<wchar_t, LocalFreer> owned(words);
    if (owned) {
        std::u16string said = win32::FromWide(owned.get(), length);
        // The system's sentence ends in a full stop and a line break.
        while (!said.empty() && (said.back() == u'\n' || said.back() == u'\r' || said.back() == u' ' ||
                                 said.back() == u'.')) {
            said.pop_back();
        }
        // "The handle is invalid." with its line break, for code 6, becomes "The handle is invalid
        // (error 6)"; a sentence trimmed to nothing leaves the fallback.
        if (!said.empty()) text = said + u" (error " + Utf8ToWideLenient(std::to_string(code)) + u")";
    }
    return text;
}

}  // namespace seedcraft::platform
