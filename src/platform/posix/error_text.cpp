#include <cerrno>
#include <cstring>
#include <string>

#include "platform/error_text.h"
#include "platform/text.h"

namespace seedcraft::platform {

std::u16string SystemErrorText(std::uint32_t code) {
    // The C library's wording follows the locale and is capitalised as a
    // sentence; the ones a user meets with files are said the same way on
    // every machine.
    switch (static_cast<int>(code)) {
        case EACCES: return u"permission denied";
        case EPERM: return u"operation not permitted";
        case ENOENT: return u"no such file or folder";
        case ENOTDIR: return u"a part of the path is not a folder";
        case EISDIR: return u"it is a folder";
        case EEXIST: return u"it already exists";
        case ENAMETOOLONG: return u"the name is too long";
        case ENOSPC: return u"the disk is full";
        case EDQUOT: return u"the disk quota is used up";
        case EROFS: return u"read-only file system";
        case EMLINK: return u"too many links";
        case EIO: return u"I/O error";
        case ELOOP: return u"too many levels of symbolic links";
        case EBUSY:
        case ETXTBSY: return u"the file is in use";
        case EXDEV: return u"not on the same file system";
        case EFBIG: return u"the file is too large";
        // What an open of one of these is refused with, by the kernel or by
        // the file functions, which never open them.
        case ENXIO: return u"not a regular file but a FIFO, socket or device";
        default: break;
    }
    char buffer[256] = {};
    // The GNU strerror_r may answer with a string of its own instead of the buffer.
    const char* text = strerror_r(static_cast<int>(code), buffer, sizeof buffer);
    return Utf8ToWideLenient(std::string(text != nullptr ? text : "") + " (error " + std::to_string(code) + ")");
}

}  // namespace seedcraft::platform
