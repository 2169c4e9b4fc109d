// Text in and out of the tool: the system's text is UTF-16 inside, UTF-8 on
// the terminal, and the file system's own form for paths.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace seedcraft {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

std::filesystem::path ToFsPath(std::u16string_view text);
std::u16string FromFsPath(const std::filesystem::path& path);

// Standard output and standard error, as UTF-8.
void Out(std::u16string_view text);
void Out(std::string_view text);
void Err(std::u16string_view text);
void Err(std::string_view text);

bool StderrIsTerminal();

// Readies the console of the Windows build for UTF-8; nothing natively.
void PrepareConsole();

}  // namespace seedcraft
