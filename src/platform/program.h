// Operating-system services of the programs that load the plug-in as a host
// does: the command-line host, the tests and the benchmarks. They are built
// into a library of their own and never into the plug-in, whose imports stay
// the few it needs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace seedcraft::platform {

// ---- Loading a library ---------------------------------------------------

// A shared library loaded by its file name (LoadLibraryW on Windows, dlopen
// natively), unloaded by the destructor.
class Library {
public:
    Library() = default;
    Library(Library&& other) noexcept;
    Library& operator=(Library&& other) noexcept;
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    ~Library();

    // Not loaded when the file cannot be loaded; then `error`, when given,
    // says why in the system's words.
    static Library Load(const std::filesystem::path& file, std::string* error = nullptr);

    bool IsLoaded() const { return module_ != nullptr; }
    // The export of that name; null when there is none.
    void* Symbol(const char* name) const;

private:
    // Unloads a module this class loaded (FreeLibrary, dlclose).
    static void Unload(void* module);

    void* module_ = nullptr;
};

// The running program's own file; empty when it cannot be had.
std::filesystem::path ProgramFilePath();

// ---- Paths of the standard library -----------------------------------------

// Text of the system (UTF-16) as a std::filesystem path and back: wide
// characters on Windows, UTF-8 natively (a lone surrogate becomes U+FFFD).
std::filesystem::path ToFsPath(std::u16string_view text);
std::u16string FromFsPath(const std::filesystem::path& path);

// ---- Console -------------------------------------------------------------

bool StderrIsTerminal();
bool StdoutIsTerminal();
bool StdinIsTerminal();

// How a read of one line of standard input ended.
enum class InputEnd {
    Line,         // a line, without its line end (a last one may lack it)
    Ended,        // the input ended before a line began
    Interrupted,  // Ctrl+C, under an InterruptGuard: the user wants to stop
};
struct InputLine {
    InputEnd end = InputEnd::Ended;
    std::u16string text;
};

// One line of standard input. While it waits, a Ctrl+C taken by an
// InterruptGuard ends the wait at once. The text keeps the bytes typed, as
// TypedTextToWide takes them.
InputLine ReadInputLine();

// Text the user typed or a script handed over, as bytes, to UTF-16: natively
// as a name holds them (a byte that is not UTF-8 stays that byte,
// NameBytesToWide); on Windows, where typed text arrives as UTF-16 and files
// hold UTF-8, ill-formed bytes become U+FFFD.
std::u16string TypedTextToWide(std::string_view bytes);

// A write to a pipe whose reader has gone fails with its error instead of
// ending the program (SIGPIPE natively; nothing to do on Windows), so that the
// program can end as it sees fit.
void KeepRunningOnClosedPipe();

// Whether `code` (errno natively, GetLastError under Windows) says that the
// reader of a pipe has gone.
bool IsClosedPipe(std::uint32_t code);

// Sets one environment variable of this process, or clears it (nothing).
void SetProcessEnvironment(std::u16string_view name, const std::optional<std::u16string>& value);

// Readies the Windows console for UTF-8 output; nothing natively.
void UseUtf8Console();

// Standard output passes bytes unchanged (Windows would turn LF into CR LF).
void UseBinaryStdout();

// While one lives, Ctrl+C only sets InterruptRequested(), so that the work
// under way stops at its next step and cleans up; the program then ends as
// it sees fit. The second Ctrl+C too, as a user presses it again when the
// first seems slow; a third ends the program at once, as Ctrl+C normally
// does, for work that has stopped answering.
class InterruptGuard {
public:
    InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
    ~InterruptGuard();
};

bool InterruptRequested();

// ---- Time ----------------------------------------------------------------

// The time of a find record (100 ns since 1601) as a host shows it, in local
// wall-clock time; nothing when the system cannot show it. Windows records
// hold UTC, converted here; native ones hold local wall-clock time already
// (FindRecordTime), shown as it stands.
std::optional<LocalTime> ShownTimeOf(std::uint64_t recordTime);

}  // namespace seedcraft::platform
