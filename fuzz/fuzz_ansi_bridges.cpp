// The conversions to and from the ANSI code page (UTF-8 natively), alone and
// through the ANSI exports. What is written is always terminated, stays in
// the buffer, ends on a character boundary, is the longest such start of the
// full conversion, and leaves every other byte of the caller's memory as it
// was.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <stdlib.h>
#include <unistd.h>

#include "abi/exports.h"
#include "abi/result_codes.h"
#include "iconv_reference.h"
#include "platform/platform.h"
#include "without_leak_scan.h"
#include "tree/virtual_path.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;

constexpr unsigned char kFill = 0xAB;

void Require(bool condition) {
    if (!condition) std::abort();
}

// The bytes a host's ANSI string carries for `text`, one piece a character:
// a held unit is the one byte it holds, anything else its UTF-8 (a lone
// surrogate as U+FFFD, as the reference encodes it).
std::vector<std::string> AnsiPieces(std::u16string_view text) {
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (platform::IsHeldByte(unit)) {
            pieces.emplace_back(1, static_cast<char>(unit - platform::kHeldByteBase));
        } else if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            pieces.push_back(reference::Encode(text.substr(i, 2)));
            ++i;
        } else {
            pieces.push_back(reference::Encode(text.substr(i, 1)));
        }
    }
    return pieces;
}

// `written` is the longest run of whole pieces of `text` that fits `room` bytes.
void RequireLongestWholeStart(std::string_view written, std::u16string_view text, std::size_t room) {
    Require(written.size() <= room);
    std::size_t taken = 0;
    for (const std::string& piece : AnsiPieces(text)) {
        if (taken == written.size()) {
            Require(taken + piece.size() > room);
            return;
        }
        Require(written.substr(taken, piece.size()) == piece);
        taken += piece.size();
    }
    Require(taken == written.size());
}

void CheckWideToAnsi(std::u16string_view text, std::size_t size) {
    // The buffer has exactly `size` bytes, so ASan sees a byte written past it.
    std::vector<char> buffer(size + 1, static_cast<char>(kFill));
    char* start = size > 0 ? buffer.data() : nullptr;
    const std::size_t count = platform::WideToAnsi(text, start, size);
    if (size == 0) {
        Require(count == 0);
        return;
    }
    Require(count < size && buffer[count] == '\0');
    RequireLongestWholeStart(std::string_view(buffer.data(), count), text, size - 1);
    for (std::size_t i = count + 1; i <= size; ++i) Require(static_cast<unsigned char>(buffer[i]) == kFill);
}

void CheckAnsiToWide(std::string_view bytes) {
    const std::string terminated(bytes);
    const std::string_view original(terminated.c_str());
    const std::u16string text = platform::AnsiToWide(terminated.c_str());
    // A host's ANSI string is the file system's bytes here: they come back exactly,
    // and where they are plain UTF-8 (nothing replaced, nothing in the held range)
    // they read as UTF-8 does.
    Require(platform::WideToNameBytes(text) == original);
    const std::u16string lenient = reference::DecodeLenient(original);
    const bool plain = std::none_of(lenient.begin(), lenient.end(),
                                    [](char16_t c) { return c == u'\uFFFD' || platform::IsHeldByte(c); });
    if (plain) Require(text == lenient);
    Require(platform::AnsiToWide(nullptr).empty());
}

// A templates folder whose names are made of two environment variables the
// input sets; the configuration names the folder through a third, and the
// link entry is on.
struct Plugin {
    Plugin() {
        const fs::path root = fs::temp_directory_path() / ("seedcraft-fuzz-ansi-" + std::to_string(::getpid()));
        fs::remove_all(root);
        templates = root / "templates";
        fs::create_directories(templates / "%SEEDCRAFT_FUZZ_B%");
        fs::create_directories(root / "appdata" / "QUORLAN");
        for (const char* name : {"%SEEDCRAFT_FUZZ_A%.txt", "%SEEDCRAFT_FUZZ_A%%SEEDCRAFT_FUZZ_A%", "01 %SEEDCRAFT_FUZZ_B%",
                                 "x%SEEDCRAFT_FUZZ_A%%SEEDCRAFT_FUZZ_B%.md"}) {
            std::ofstream(templates / name) << "x";
        }
        std::ofstream(root / "appdata" / "QUORLAN" / "Seedcraft.ini")
            << "[Templates]\nTemplatesPath=%SEEDCRAFT_FUZZ_ROOT%\nShowLinkToTemplatesDir=Templates\n";
        ::setenv("APPDATA", (root / "appdata").c_str(), 1);
    }
    fs::path templates;
};

struct Row {
    std::u16string wide;
    std::string ansi;
};

// The root as the wide and the ANSI exports list it, row by row.
std::vector<Row> ListBoth() {
    std::vector<Row> rows;
    FindDataW wide{};
    const HostWideChar root[] = {static_cast<HostWideChar>(kVirtualSeparator), 0};
    const HostHandle wideHandle = FsFindFirstW(root, &wide);
    Require(wideHandle != kInvalidHostHandle);
    do {
        rows.push_back({WideName(wide), {}});
    } while (FsFindNextW(wideHandle, &wide) == 1);
    FsFindClose(wideHandle);

    FindDataA ansi;
    std::memset(&ansi, kFill, sizeof ansi);
    const char rootAnsi[] = {static_cast<char>(kVirtualSeparator), 0};
    const HostHandle handle = FsFindFirst(rootAnsi, &ansi);
    Require(handle != kInvalidHostHandle);
    std::size_t i = 0;
    for (int more = 1; more == 1; more = FsFindNext(handle, &ansi), ++i) {
        Require(i < rows.size());
        const auto* name = static_cast<const char*>(std::memchr(ansi.cFileName, 0, sizeof ansi.cFileName));
        Require(name != nullptr);
        const std::size_t count = static_cast<std::size_t>(name - ansi.cFileName);
        rows[i].ansi.assign(ansi.cFileName, count);
        // Nothing of the record beyond the terminator and the emptied short
        // name is written.
        for (std::size_t k = count + 1; k < sizeof ansi.cFileName; ++k) {
            Require(static_cast<unsigned char>(ansi.cFileName[k]) == kFill);
        }
        Require(ansi.cAlternateFileName[0] == '\0');
        for (std::size_t k = 1; k < sizeof ansi.cAlternateFileName; ++k) {
            Require(static_cast<unsigned char>(ansi.cAlternateFileName[k]) == kFill);
        }
        std::memset(ansi.cFileName, kFill, sizeof ansi.cFileName);
    }
    FsFindClose(handle);
    Require(i == rows.size());
    return rows;
}

void CheckExports(const std::string& a, const std::string& b, const std::string& path) {
    static const Plugin plugin;
    ::setenv("SEEDCRAFT_FUZZ_ROOT", plugin.templates.c_str(), 1);
    ::setenv("SEEDCRAFT_FUZZ_A", a.c_str(), 1);
    ::setenv("SEEDCRAFT_FUZZ_B", b.c_str(), 1);
    for (const Row& row : ListBoth()) {
        RequireLongestWholeStart(row.ansi, row.wide, kMaxPath - 1);
    }

    // A path that is no link entry leaves the caller's buffer as it was.
    std::vector<char> buffer(kMaxPath + 8, static_cast<char>(kFill));
    // The host's buffer holds at most 259 bytes and a terminator.
    const std::size_t length = std::min<std::size_t>(path.size(), kMaxPath - 1);
    std::memcpy(buffer.data(), path.data(), length);
    buffer[length] = '\0';
    const std::vector<char> before = buffer;
    const int result = FsExecuteFile(nullptr, buffer.data(), "open");
    if (result != FS_EXEC_SYMLINK) Require(buffer == before);

    // The link entry writes the templates folder back, here whatever the
    // input made of it: terminated within 260 bytes, well-formed, nothing
    // written after the terminator.
    ::setenv("SEEDCRAFT_FUZZ_ROOT", path.c_str(), 1);
    std::vector<char> link(kMaxPath + 8, static_cast<char>(kFill));
    const char name[] = {static_cast<char>(kVirtualSeparator), 'T', 'e', 'm', 'p', 'l', 'a', 't', 'e', 's', 0};
    std::memcpy(link.data(), name, sizeof name);
    Require(FsExecuteFile(nullptr, link.data(), "open") == FS_EXEC_SYMLINK);
    const auto* end = static_cast<const char*>(std::memchr(link.data(), 0, kMaxPath));
    Require(end != nullptr);
    const std::size_t count = static_cast<std::size_t>(end - link.data());
    Require(reference::DecodeStrict(std::string_view(link.data(), count)).has_value());
    for (std::size_t k = std::max(count, sizeof name) + 1; k < link.size(); ++k) {
        Require(static_cast<unsigned char>(link[k]) == kFill);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t room = data[0] | (data[1] & 1) << 8;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

    CheckWideToAnsi(reference::Units(std::string(bytes)), room);
    CheckAnsiToWide(bytes);

    // Up to the first NUL: the first variable's value; then the second's;
    // then a virtual path.
    std::vector<std::string> parts(3);
    std::size_t part = 0;
    for (const char c : bytes) {
        if (c == '\0' && part + 1 < parts.size()) {
            ++part;
        } else if (c != '\0') {
            parts[part].push_back(c);
        }
    }
    CheckExports(parts[0], parts[1], parts[2]);
    return 0;
}
