/*
 * Plays the desktop shell's part with a terminal and icon names. A message is written to standard
 * error and may wait for Enter. Both icon functions end in MakeIcon, whose heap block belongs to
 * the caller until ReleaseIcon frees it. FileIcon asks the disk first, and the extension decides
 * only for what is not a folder.
 */
#include "platform/shell.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/text.h"

namespace seedcraft::platform {
namespace {

void WriteAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    // write may take only part of the bytes, so each turn resumes after what went out; an error
    // drops the rest silently.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

NativeIcon* MakeIcon(const char* name, bool smallIcon) {
    auto* icon = static_cast<NativeIcon*>(std::calloc(1, sizeof(NativeIcon)));
    if (icon == nullptr) return nullptr;
    // The block is zeroed and the copy stops one short of the field, so even a cut name stays
    // terminated.
    std::strncpy(icon->name, name, sizeof icon->name - 1);
    icon->size = smallIcon ? 16 : 32;
    return icon;
}

// The freedesktop icon a file manager would show for a file of this name.
const char* IconNameFor(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u'/');
    const std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string_view::npos) return "text-x-generic";
    std::string ext;
    // Setting 0x20 lowers ASCII letters, 'P' (0x50) to 'p' (0x70), and leaves digits alone. Other
    // characters become '?', which matches no extension below.
    for (char16_t c : name.substr(dot + 1)) ext.push_back(c < 128 ? static_cast<char>(c | 0x20) : '?');
    for (const char* image : {"png", "jpg", "jpeg", "gif", "bmp", "svg", "webp"}) {
        if (ext == image) return "image-x-generic";
    }
    for (const char* archive : {"zip", "gz", "tgz", "xz", "7z", "tar", "bz2"}) {
        if (ext == archive) return "package-x-generic";
    }
    if (ext == "html" || ext == "htm") return "text-html";
    if (ext == "doc" || ext == "docx" || ext == "odt" || ext == "rtf" || ext == "pdf") return "x-office-document";
    if (ext == "xls" || ext == "xlsx" || ext == "ods" || ext == "csv") return "x-office-spreadsheet";
    return "text-x-generic";
}

}  // namespace

// Without a window system the box is the terminal: the text goes to standard
// error, and an interactive user acknowledges it with Enter.
void ShowInformationBox(void*, std::u16string_view text, std::u16string_view caption) {
    // Built with append: "[" + ... trips a false -Wrestrict of GCC 12 at -O3.
    std::string message = "[";
    // CaptureMessageBox parses this shape: the leading '[', the first "]" before a newline, and
    // one final newline.
    message.append(WideToUtf8(caption)).append("]\n").append(WideToUtf8(text)).append("\n");
    WriteAll(STDERR_FILENO, message);
    if (::isatty(STDIN_FILENO) == 1) {
        WriteAll(STDERR_FILENO, "[OK: press Enter]");
        char c = 0;
        // End of input or a read error ends the wait as Enter does.
        while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
        }
    }
}

void* FileIcon(std::u16string_view path, bool smallIcon) {
    const std::uint32_t attributes = FileAttributes(path);
    if (attributes == kInvalidAttributes) return nullptr;
    return MakeIcon((attributes & kAttributeDirectory) != 0 ? "folder" : IconNameFor(path), smallIcon);
}

void* GenericFolderIcon(bool smallIcon) { return MakeIcon("folder", smallIcon); }

void ReleaseIcon(void* icon) { std::free(icon); }

}  // namespace seedcraft::platform
