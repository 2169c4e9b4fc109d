// The plug-in timed the way a host drives it, side by side with what the
// platform does on its own with the same files, in one run:
//   - a listing of 10,000 templates through FsFindFirstW/FsFindNextW against
//     the bare enumeration of the same folder (FindFirstFileW/FindNextFileW on
//     Windows, readdir with statx natively), and of 10,000 that all display
//     the same name;
//   - resolving a recorded virtual path, and an unrecorded one three levels
//     deep against the bare enumeration of the three folders it lists;
//   - FsGetFileW of a 256 MiB template against the platform's own copy
//     (CopyFileW on Windows, cp natively);
//   - the content path on a 64 MiB and on a 4 KiB UTF-8 template against the
//     plain copy of the same bytes (the 4 KiB one replacing a file and into
//     new files), its peak extra memory on 64 MiB and on
//     1 GiB, and the floors that bound it: the first touch of fresh memory, a
//     whole-file read and write, a read and write through one 256 KiB buffer;
//   - a 4 KiB file put in another's place with the flushes of a replacing
//     copy (the file before, the folder after) against the same without;
//   - ExpandVariables throughput and one LoadSettings.
// The same source is built natively (loading Seedcraft.so) and for Windows
// (loading Seedcraft.wfx64 through LoadLibraryW, run under Wine). It prints
// one "name value" line per figure; scripts/bench.sh sets the two runs side
// by side. Files go to a fresh folder below the one given (default: the
// system's temporary folder) and are removed at the end.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "abi/exports.h"
#include "bench_texts.h"
#include "config/settings.h"
#include "config/settings_loader.h"
#include "platform/platform.h"
#include "support/plugin_loader.h"
#include "support/virtual_path.h"
#include "tree/listing.h"
#include "variables/expand.h"
#include "variables/snapshot.h"
#include "tree/virtual_path.h"

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

// Virtual paths as the host spells them here, made once outside the timings.
const std::u16string kRoot = test::VPath(u"/");
const std::u16string kLetterTxt = test::VPath(u"/letter.txt");
const std::u16string kLetterBin = test::VPath(u"/letter.bin");
const std::u16string kLetter16Txt = test::VPath(u"/letter16.txt");
const std::u16string kLetter16Bin = test::VPath(u"/letter16.bin");
const std::u16string kBigBin = test::VPath(u"/big.bin");
const std::u16string kNoteTxt = test::VPath(u"/note.txt");
const std::u16string kNoteBin = test::VPath(u"/note.bin");

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kListingTemplates = 10000;
constexpr std::size_t kPlainSize = 256u << 20;
constexpr std::size_t kContentSize = 64u << 20;
constexpr std::size_t kHugeContentSize = std::size_t{1} << 30;
constexpr std::size_t kNoteSize = 4096;
constexpr int kNoteCopies = 200;
constexpr double kMiB = 1024.0 * 1024.0;
constexpr std::size_t kChunk = 262144;  // the plain copy's chunk

// ---- Measuring -------------------------------------------------------------

template <typename F>
double Milliseconds(F&& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 != 0 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// Times each side once a round, after a warm-up round that is not kept, and
// returns each side's times. Alternating, the sides take turns at going first
// (the order reverses every other round), so none always meets the write-back
// of another; otherwise they keep their order.
enum class Order { Fixed, Alternating };

std::vector<std::vector<double>> TimedRounds(int rounds, Order order,
                                             const std::vector<std::function<double()>>& sides) {
    std::vector<std::vector<double>> times(sides.size());
    for (int round = -1; round < rounds; ++round) {
        std::vector<double> now(sides.size());
        const bool reversed = order == Order::Alternating && round % 2 != 0;
        for (std::size_t i = 0; i < sides.size(); ++i) {
            const std::size_t side = reversed ? sides.size() - 1 - i : i;
            now[side] = sides[side]();
        }
        if (round < 0) continue;
        for (std::size_t side = 0; side < sides.size(); ++side) times[side].push_back(now[side]);
    }
    return times;
}

void Report(const char* name, double value) {
    std::printf("%s %.4g\n", name, value);
    std::fflush(stdout);
}

void Note(const char* text) {
    std::fprintf(stderr, "host_timings: %s\n", text);
    std::fflush(stderr);
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "host_timings: FAILED: %s\n", what.c_str());
    std::exit(1);
}

// ---- The platform on its own ---------------------------------------------

void SetVariable(const char* name, const fs::path& value) {
#ifdef _WIN32
    SetEnvironmentVariableW(fs::path(name).wstring().c_str(), value.wstring().c_str());
#else
    setenv(name, value.string().c_str(), 1);
#endif
}

// A plug-in library loaded as a host loads it, with its exports.
class Plugin {
public:
    explicit Plugin(const fs::path& file) : library_(file) {
        if (!library_.ok()) Fail("cannot load " + file.string());
        findFirst = Get<decltype(&FsFindFirstW)>("FsFindFirstW");
        findNext = Get<decltype(&FsFindNextW)>("FsFindNextW");
        findClose = Get<decltype(&FsFindClose)>("FsFindClose");
        getFile = Get<decltype(&FsGetFileW)>("FsGetFileW");
        Get<decltype(&FsInitW)>("FsInitW")(1, &GoOn, nullptr, nullptr);
    }

    // Rows handed out for one listing of `folder`; 0 when it failed.
    std::size_t List(const std::u16string& folder) const {
        FindDataW record;
        const HostHandle handle = findFirst(reinterpret_cast<const HostWideChar*>(folder.c_str()), &record);
        if (handle == kInvalidHostHandle) return 0;
        std::size_t rows = 1;
        while (findNext(handle, &record) != 0) ++rows;
        findClose(handle);
        return rows;
    }

    // A host asks without `overwrite` first, and with it once the user agrees.
    int Copy(const std::u16string& entry, const fs::path& target, bool overwrite = true) const {
        const std::u16string local = target.u16string();
        return getFile(reinterpret_cast<const HostWideChar*>(entry.c_str()),
                       reinterpret_cast<const HostWideChar*>(local.c_str()), overwrite ? FS_COPYFLAGS_OVERWRITE : 0,
                       nullptr);
    }

private:
    static int SC_CALL GoOn(int, HostWideChar*, HostWideChar*, int) { return 0; }

    template <typename F>
    F Get(const char* name) const {
        void* symbol = library_.Symbol(name);
        if (symbol == nullptr) Fail(std::string("no export ") + name);
        return reinterpret_cast<F>(symbol);
    }

    test::LoadedPlugin library_;
    decltype(&FsFindFirstW) findFirst = nullptr;
    decltype(&FsFindNextW) findNext = nullptr;
    decltype(&FsFindClose) findClose = nullptr;
    decltype(&FsGetFileW) getFile = nullptr;
};

// Names with attributes, size and times, as a file manager reads a folder.
std::size_t BareEnumeration(const fs::path& folder) {
    std::size_t count = 0;
#ifdef _WIN32
    WIN32_FIND_DATAW data;
    const HANDLE handle = FindFirstFileW((folder / L"*").wstring().c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    do ++count;
    while (FindNextFileW(handle, &data));
    FindClose(handle);
#else
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return 0;
    while (const dirent* entry = readdir(dir)) {
        struct statx sx{};
        if (statx(dirfd(dir), entry->d_name, 0, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) ++count;
    }
    closedir(dir);
#endif
    return count;
}

#ifndef _WIN32
// Starts `program` (looked up on PATH unless it holds a slash) with `args`,
// no shell between, and waits for it; true when it exited with status 0.
bool RunAndWait(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

// The platform's own whole-file copy.
bool PlatformCopy(const fs::path& from, const fs::path& to) {
#ifdef _WIN32
    return CopyFileW(from.wstring().c_str(), to.wstring().c_str(), TRUE) != 0;
#else
    return RunAndWait("cp", {from.string(), to.string()});
#endif
}

// Memory in use now, and the most the process ever had in use.
std::uint64_t ResidentBytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.WorkingSetSize;
#else
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
#endif
}

std::uint64_t PeakResidentBytes() {
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
#else
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoull(line.substr(6)) * 1024u;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024u;
#endif
}

// ---- Files to work on ------------------------------------------------------

class Scratch {
public:
    explicit Scratch(const fs::path& parent) {
        const auto stamp = Clock::now().time_since_epoch().count();
        root_ = parent / ("seedcraft-timings-" + std::to_string(stamp));
        fs::create_directories(root_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() {
        std::error_code error;
        fs::remove_all(root_, error);
    }
    fs::path operator/(const char* child) const { return root_ / child; }

private:
    fs::path root_;
};

void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) Fail("cannot write " + path.string());
}

// Bytes made by `fill` one mebibyte at a time, so no large buffer is held.
void WriteGenerated(const fs::path& path, std::size_t size, const std::function<void(std::string&)>& fill) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string block;
    for (std::size_t done = 0; done < size;) {
        fill(block);
        const std::size_t take = std::min(block.size(), size - done);
        out.write(block.data(), static_cast<std::streamsize>(take));
        done += take;
    }
    if (!out) Fail("cannot write " + path.string());
}

void WriteRandomBytes(const fs::path& path, std::size_t size) {
    std::uint64_t x = 0x9E3779B97F4A7C15ull;
    WriteGenerated(path, size, [&x](std::string& block) {
        block.resize(1 << 20);
        for (char& c : block) {
            x ^= x << 13;
            x ^= x >> 7;
            x ^= x << 17;
            c = static_cast<char>(x);
        }
    });
}

void WriteLetter(const fs::path& path, std::size_t size) {
    bool first = true;
    WriteGenerated(path, size, [&first](std::string& block) {
        block = first ? "\xEF\xBB\xBF" : "";
        first = false;
        while (block.size() < (1u << 20)) block += bench::LetterLine();
    });
    // Cut at its size, the letter may end inside a character, and a template
    // that is not UTF-8 is only copied: the cut character becomes spaces.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    const std::streamoff tail = std::min<std::streamoff>(static_cast<std::streamoff>(size), 4);
    char last[4] = {};
    file.seekg(-tail, std::ios::end);
    file.read(last, tail);
    for (std::streamoff i = tail; i-- > 0;) {
        const auto byte = static_cast<unsigned char>(last[i]);
        if (byte < 0x80) break;
        if (byte >= 0xC0) {
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
            if (static_cast<std::size_t>(tail - i) < length) {
                file.seekp(i - tail, std::ios::end);
                file.write("    ", tail - i);
            }
            break;
        }
    }
    if (!file) Fail("cannot end " + path.string() + " on a character");
}

// The same letter in UTF-16 (little-endian, with its mark), `size` bytes.
void WriteUtf16Letter(const fs::path& path, std::size_t size) {
    const std::u16string line = platform::Utf8ToWideLenient(bench::LetterLine());
    std::string lineBytes;
    for (const char16_t unit : line) {
        lineBytes += static_cast<char>(unit & 0xFF);
        lineBytes += static_cast<char>(unit >> 8);
    }
    bool first = true;
    WriteGenerated(path, size & ~std::size_t{1}, [&](std::string& block) {
        block = first ? "\xFF\xFE" : "";
        first = false;
        while (block.size() < (1u << 20)) block += lineBytes;
    });
}

// A private installation: the plug-in copied into `folder`, which holds its
// Seedcraft.ini and Templates beside it.
std::unique_ptr<Plugin> Install(const fs::path& folder, const std::string& ini) {
    fs::create_directories(folder / "Templates");
    WriteFile(folder / "Seedcraft.ini", ini);
    const fs::path plugin = folder / test::BuiltPluginPath().filename();
    fs::copy_file(test::BuiltPluginPath(), plugin, fs::copy_options::overwrite_existing);
    return std::make_unique<Plugin>(plugin);
}

void Remove(const fs::path& path) {
    std::error_code error;
    fs::remove(path, error);
}

// ---- Peak memory ------------------------------------------------------------

// A process's peak memory is never lowered, so a copy whose peak is wanted
// runs in a fresh run of this program (PeakOfOneCopy). It loads the
// installed plug-in, makes one small content copy first, so that the code
// paths and the allocator are warm and what the copy needs again is already
// in use, and reports how far the copy of the entry took its memory above
// what was in use just before it.
constexpr const char* kPeakMode = "--peak-of-one-copy";

int PeakOfOneCopy(char** argv);

double PeakExtraInFreshProcess(const fs::path& plugin, const char* warmUp, const char* entry, const fs::path& out) {
    const fs::path result = out / "peak-result.txt";
    Remove(result);
    const std::vector<std::string> args = {kPeakMode, plugin.string(), warmUp, entry, (out / "peak.txt").string(),
                                           result.string()};
#ifdef _WIN32
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\"";
    for (const std::string& arg : args) line += L" \"" + fs::path(arg).wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        Fail("cannot start the peak-memory run");
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
#else
    // Its status says nothing the result file does not.
    RunAndWait("/proc/self/exe", args);
#endif
    std::ifstream in(result);
    double bytes = -1;
    if (!(in >> bytes) || bytes < 0) Fail("the peak-memory run reported nothing");
    Remove(result);
    return bytes;
}

// ---- The measurements ------------------------------------------------------

// An installation whose .txt templates take the content path, in its own
// folder below the scratch folder; copies go to the shared "out".
struct CopyInstallation {
    std::unique_ptr<Plugin> plugin;
    fs::path templates;
    fs::path out;
};

CopyInstallation InstallForCopies(const Scratch& scratch, const char* name, bool utf16 = false) {
    CopyInstallation made;
    made.plugin = Install(scratch / name, std::string("[FileContents]\nReplaceContentVariables=txt\n") +
                                              (utf16 ? "ReplaceUtf16ContentVariables=on\n" : ""));
    made.templates = scratch / name / "Templates";
    made.out = scratch / "out";
    fs::create_directories(made.out);
    return made;
}

void ContentPathAndCopies(const Scratch& scratch, int rounds) {
    Note("writing the copy templates");
    const CopyInstallation copy = InstallForCopies(scratch, "copy");
    const Plugin* plugin = copy.plugin.get();
    const fs::path folder = scratch / "copy";
    const fs::path& templates = copy.templates;
    const fs::path& out = copy.out;
    WriteRandomBytes(templates / "big.bin", kPlainSize);
    WriteLetter(templates / "letter.txt", kContentSize);
    fs::copy_file(templates / "letter.txt", templates / "letter.bin");
    WriteLetter(templates / "note.txt", kNoteSize);
    if (plugin->List(kRoot) != 4) Fail("the copy folder does not list");

    Note("content path: peak memory on 64 MiB and on 1 GiB");
    const fs::path installed = folder / test::BuiltPluginPath().filename();
    const double peak = PeakExtraInFreshProcess(installed, "/note.txt", "/letter.txt", out);
    Report("content_peak_mib", peak / kMiB);
    Report("content_peak_x", peak / kContentSize);
    WriteLetter(templates / "huge.txt", kHugeContentSize);
    const double hugePeak = PeakExtraInFreshProcess(installed, "/note.txt", "/huge.txt", out);
    Remove(templates / "huge.txt");
    Report("content_huge_peak_mib", hugePeak / kMiB);
    Report("content_huge_peak_x", hugePeak / kHugeContentSize);

    // UTF-16 templates, in an installation of their own that reads them so.
    const CopyInstallation copy16 = InstallForCopies(scratch, "copy16", true);
    WriteUtf16Letter(copy16.templates / "letter16.txt", kContentSize);
    fs::copy_file(copy16.templates / "letter16.txt", copy16.templates / "letter16.bin");
    WriteUtf16Letter(copy16.templates / "note.txt", kNoteSize);
    if (copy16.plugin->List(kRoot) != 3) Fail("the UTF-16 copy folder does not list");
    const fs::path installed16 = scratch / "copy16" / test::BuiltPluginPath().filename();
    Report("content_utf16_peak_mib", PeakExtraInFreshProcess(installed16, "/note.txt", "/letter16.txt", out) / kMiB);
    WriteUtf16Letter(copy16.templates / "huge16.txt", kHugeContentSize);
    Report("content_utf16_huge_peak_mib",
           PeakExtraInFreshProcess(installed16, "/note.txt", "/huge16.txt", out) / kMiB);
    Remove(copy16.templates / "huge16.txt");

    Note("plain copy of 256 MiB against the platform's copy");
    double start = 0;
#ifndef _WIN32
    // What starting cp costs, from copying an empty file.
    WriteFile(out / "empty", "");
    std::vector<double> starts;
    for (int i = 0; i < 5; ++i) {
        Remove(out / "empty-copy");
        starts.push_back(Milliseconds([&] { PlatformCopy(out / "empty", out / "empty-copy"); }));
    }
    start = Median(starts);
#endif
    const auto ourCopy = [&] {
        Remove(out / "ours.bin");
        int result = 0;
        const double ms = Milliseconds([&] { result = plugin->Copy(kBigBin, out / "ours.bin"); });
        if (result != FS_FILE_OK) Fail("plain copy");
        return ms;
    };
    const auto platformCopy = [&] {
        Remove(out / "theirs.bin");
        bool copied = false;
        const double ms = Milliseconds([&] { copied = PlatformCopy(templates / "big.bin", out / "theirs.bin"); });
        if (!copied) Fail("platform copy");
        return ms;
    };
    const auto copies = TimedRounds(rounds, Order::Alternating, {ourCopy, platformCopy});
    Remove(out / "ours.bin");
    Remove(out / "theirs.bin");
    const double oursMs = Median(copies[0]), theirsMs = Median(copies[1]);
    Report("copy_ours_ms", oursMs);
    Report("copy_platform_ms", theirsMs);
    Report("copy_platform_start_ms", start);
    Report("copy_speed_vs_platform", (theirsMs - start) / oursMs);

    Note("content path on 64 MiB against the plain copy");
    // One copy of `entry` to `target` through the plug-in `by`, timed.
    const auto timedCopy = [&out](const Plugin* by, const std::u16string& entry, const char* target) {
        return [by, &out, &entry, target] {
            Remove(out / target);
            int result = 0;
            const double ms = Milliseconds([&] { result = by->Copy(entry, out / target); });
            if (result != FS_FILE_OK) Fail(std::string("copy to ") + target);
            return ms;
        };
    };
    const auto contentAndPlain = TimedRounds(rounds, Order::Alternating,
                                             {timedCopy(plugin, kLetterTxt, "content.txt"),
                                              timedCopy(plugin, kLetterBin, "plain.bin")});
    Remove(out / "content.txt");
    Remove(out / "plain.bin");
    const double contentMs = Median(contentAndPlain[0]), plainMs = Median(contentAndPlain[1]);
    Report("content_ms", contentMs);
    Report("content_plain_ms", plainMs);
    Report("content_vs_plain", contentMs / plainMs);

    Note("content path on a 64 MiB UTF-16 template against the plain copy");
    const Plugin* plugin16 = copy16.plugin.get();
    const auto utf16AndPlain = TimedRounds(rounds, Order::Alternating,
                                           {timedCopy(plugin16, kLetter16Txt, "content16.txt"),
                                            timedCopy(plugin16, kLetter16Bin, "plain16.bin")});
    Remove(out / "content16.txt");
    Remove(out / "plain16.bin");
    Report("content_utf16_ms", Median(utf16AndPlain[0]));
    Report("content_utf16_plain_ms", Median(utf16AndPlain[1]));
    Report("content_utf16_vs_plain", Median(utf16AndPlain[0]) / Median(utf16AndPlain[1]));

    // The floors of any path that holds the whole text in memory: fresh
    // memory costs its first touch, and the bytes cross into the process and
    // back out, where the plain copy may leave them in the kernel.
    Note("content path floors");
    std::vector<double> touch, readWrite, chunked;
    for (int round = 0; round < rounds; ++round) {
        touch.push_back(Milliseconds([&] {
            const std::unique_ptr<char[]> block(new char[kContentSize]);
            std::memset(block.get(), round + 1, kContentSize);
            if (block[kContentSize / 2] != static_cast<char>(round + 1)) Fail("memory");
        }));
        Remove(out / "floor.bin");
        readWrite.push_back(Milliseconds([&] {
            platform::File source = platform::File::OpenRead((templates / "letter.txt").u16string(),
                                                             platform::File::Share::Read);
            const std::unique_ptr<char[]> bytes(new char[kContentSize]);
            std::size_t got = 0;
            if (!source.Read(bytes.get(), kContentSize, got) || got != kContentSize) Fail("floor read");
            platform::File target = platform::File::CreateNew((out / "floor.bin").u16string());
            if (!target.Write(bytes.get(), got)) Fail("floor write");
        }));
        Remove(out / "floor.bin");
        // What even a content path that streamed through one small buffer would pay.
        chunked.push_back(Milliseconds([&] {
            platform::File source = platform::File::OpenRead((templates / "letter.txt").u16string(),
                                                             platform::File::Share::Read);
            platform::File target = platform::File::CreateNew((out / "floor.bin").u16string());
            const std::unique_ptr<char[]> buffer(new char[kChunk]);
            for (;;) {
                std::size_t got = 0;
                if (!source.Read(buffer.get(), kChunk, got)) Fail("chunked read");
                if (got == 0) break;
                if (!target.Write(buffer.get(), got)) Fail("chunked write");
            }
        }));
        Remove(out / "floor.bin");
    }
    Report("fresh_memory_ms_per_mib", Median(touch) / (kContentSize / kMiB));
    Report("whole_read_write_ms", Median(readWrite));
    Report("whole_read_write_vs_plain", Median(readWrite) / plainMs);
    Report("chunked_read_write_ms", Median(chunked));
    Report("chunked_read_write_vs_plain", Median(chunked) / plainMs);
}

// Per-call times of the 4 KiB content entry and its plain twin, in turn:
// each call replacing the one file of its kind in `folder`, or making a new
// one (those go before the next round, outside the timing).
void NoteCopies(const Plugin& plugin, int rounds, const fs::path& folder, bool newFiles, const std::string& key) {
    const auto copies = [&](const std::u16string& entry, const char* extension) {
        return [&plugin, &folder, &entry, extension, newFiles] {
            if (newFiles) {
                fs::remove_all(folder);
                fs::create_directories(folder);
            }
            return Milliseconds([&] {
                       for (int i = 0; i < kNoteCopies; ++i) {
                           const std::string name = newFiles ? "note " + std::to_string(i) : "note";
                           if (plugin.Copy(entry, folder / (name + extension), !newFiles) != FS_FILE_OK) {
                               Fail("4 KiB copy");
                           }
                       }
                   }) *
                   1000 / kNoteCopies;
        };
    };
    const auto times = TimedRounds(rounds, Order::Alternating, {copies(kNoteTxt, ".txt"), copies(kNoteBin, ".bin")});
    if (newFiles) {
        fs::remove_all(folder);
    } else {
        Remove(folder / "note.txt");
        Remove(folder / "note.bin");
    }
    Report((key + "content_us").c_str(), Median(times[0]));
    Report((key + "plain_us").c_str(), Median(times[1]));
    Report((key + "content_vs_plain").c_str(), Median(times[0]) / Median(times[1]));
}

// A typical template, where each call's own work (settings, resolution, the
// temporary file and its move, the buffers) weighs more than the bytes.
void SmallContentCopies(const Scratch& scratch, int rounds) {
    const CopyInstallation copy = InstallForCopies(scratch, "note");
    const Plugin* plugin = copy.plugin.get();
    const fs::path& templates = copy.templates;
    const fs::path& out = copy.out;
    WriteLetter(templates / "note.txt", kNoteSize);
    fs::copy_file(templates / "note.txt", templates / "note.bin");
    if (plugin->List(kRoot) != 2) Fail("the note folder does not list");

    Note("content path on 4 KiB against the plain copy, per call");
    NoteCopies(*plugin, rounds, out, false, "note_");
    // The usual case: each copy makes a file that did not exist.
    Note("content path on 4 KiB into new files against the plain copy, per call");
    NoteCopies(*plugin, rounds, out / "new", true, "new_note_");
}

// What a replacing copy's durability costs by itself: 4 KiB written to a new
// file and put in another's place, with the file flushed before the swap and
// the folder after it, as the plug-in does, and without either flush.
void DurableReplace(const Scratch& scratch, int rounds) {
    Note("4 KiB put in another file's place, flushed and not, per call");
    const fs::path folder = scratch / "durable";
    fs::create_directories(folder);
    const std::string bytes(kNoteSize, 'n');
    WriteFile(folder / "note.txt", bytes);
    const std::u16string target = platform::FromFsPath(folder / "note.txt");
    const std::u16string staged = platform::FromFsPath(folder / "note.txt.staged");
    const std::u16string backup = platform::FromFsPath(folder / "note.txt.backup");
    const auto replaces = [&](bool durable) {
        return [&, durable] {
            return Milliseconds([&] {
                       for (int i = 0; i < kNoteCopies; ++i) {
                           platform::File file = platform::File::CreateNew(staged);
                           if (!file.Write(bytes.data(), bytes.size()) || (durable && !file.Flush()) || !file.Close()) {
                               Fail("4 KiB write");
                           }
                           if (platform::PlaceFile(staged, target, true, backup) != platform::FileError::None) {
                               Fail("4 KiB replace");
                           }
                           if (durable && !platform::FlushFolderOf(target)) Fail("folder flush");
                       }
                   }) *
                   1000 / kNoteCopies;
        };
    };
    const auto times = TimedRounds(rounds, Order::Alternating, {replaces(true), replaces(false)});
    fs::remove_all(folder);
    Report("durable_replace_us", Median(times[0]));
    Report("undurable_replace_us", Median(times[1]));
    Report("durable_replace_vs_not", Median(times[0]) / Median(times[1]));
}

void Listing(const Scratch& scratch, int rounds) {
    Note("writing 10,000 templates");
    const fs::path folder = scratch / "list";
    const std::string ini = "[Templates]\nShowLinkToTemplatesDir=Templates\nUseTimestampsToIndicateOrdering=";
    const std::unique_ptr<Plugin> plugin = Install(folder, ini + "0\n");
    const fs::path templates = folder / "Templates";
    for (int i = 0; i < kListingTemplates; ++i) WriteFile(templates / bench::ListingTemplateName(i), "x");

    Note("listing 10,000 templates against the bare enumeration");
    // "." and ".." on both platforms.
    const auto bareListing = [](const fs::path& where) {
        return [where] {
            std::size_t count = 0;
            const double ms = Milliseconds([&] { count = BareEnumeration(where); });
            if (count != kListingTemplates + 2) Fail("bare enumeration saw " + std::to_string(count));
            return ms;
        };
    };
    // A listing through the plug-in that hands out `rows`, with `config` in force.
    const auto ourListing = [](const Plugin& through, const fs::path& iniPath, const std::string& config,
                               std::size_t rows) {
        return [&through, iniPath, config, rows] {
            if (!config.empty()) WriteFile(iniPath, config);
            std::size_t count = 0;
            const double ms = Milliseconds([&] { count = through.List(kRoot); });
            if (count != rows) Fail("listing handed out " + std::to_string(count));
            return ms;
        };
    };
    const fs::path iniPath = folder / "Seedcraft.ini";
    const auto listings =
        TimedRounds(rounds, Order::Fixed,
                    {bareListing(templates), ourListing(*plugin, iniPath, ini + "0\n", kListingTemplates + 1),
                     ourListing(*plugin, iniPath, ini + "1\n", kListingTemplates + 1)});
    const double bareMs = Median(listings[0]);
    Report("listing_bare_ms", bareMs);
    Report("listing_ms", Median(listings[1]));
    Report("listing_vs_bare", Median(listings[1]) / bareMs);
    Report("listing_ordered_ms", Median(listings[2]));
    Report("listing_ordered_vs_bare", Median(listings[2]) / bareMs);

    // "1 Note.txt", "2 Note.txt", ...: with the digits hidden every one shows
    // as "Note.txt" and is numbered " (2)", " (3)", ...
    Note("listing 10,000 templates of one display name against the bare enumeration");
    const fs::path same = scratch / "same";
    const std::unique_ptr<Plugin> samePlugin = Install(same, "[Templates]\n");
    for (int i = 0; i < kListingTemplates; ++i) WriteFile(same / "Templates" / bench::SameNameTemplateName(i), "x");
    const auto sameListings = TimedRounds(
        rounds, Order::Fixed, {bareListing(same / "Templates"), ourListing(*samePlugin, {}, "", kListingTemplates)});
    Report("listing_same_bare_ms", Median(sameListings[0]));
    Report("listing_same_ms", Median(sameListings[1]));
    Report("listing_same_vs_bare", Median(sameListings[1]) / Median(sameListings[0]));

    // Resolution is internal, so it is timed through the linked code, with a
    // registry that already holds this folder's 10,000 entries.
    Note("resolving recorded and unrecorded paths");
    Settings settings;
    settings.TemplatesPath = templates.u16string();
    std::vector<ListingRow> rows;
    if (!ListFolder(kRoot, settings, rows)) Fail("linked listing");

    // Trees of three levels with five entries each; every tree has its own
    // names, so no resolution finds another's levels recorded.
    constexpr int kTrees = 100;
    struct Tree {
        fs::path root;
        std::u16string path;
    };
    std::vector<Tree> trees;
    for (int t = 0; t < kTrees; ++t) {
        const std::string n = std::to_string(t);
        const fs::path root = scratch / "trees" / n;
        const fs::path one = root / ("Level1 " + n);
        const fs::path two = one / ("Level2 " + n);
        WriteFile(two / ("file " + n + ".txt"), "x");
        for (int k = 0; k < 4; ++k) {
            const std::string other = "other " + std::to_string(k) + " $DD " + n + ".txt";
            WriteFile(root / other, "x");
            WriteFile(one / other, "x");
            WriteFile(two / other, "x");
        }
        std::u16string path;
        for (const std::string& level : {"Level1 " + n, "Level2 " + n, "file " + n + ".txt"}) {
            path.push_back(kVirtualSeparator);
            path.append(fs::path(level).u16string());
        }
        trees.push_back({root, path});
    }
    std::vector<double> unrecorded, bareThree;
    for (int t = 0; t < kTrees; ++t) {
        settings.TemplatesPath = trees[t].root.u16string();
        const std::string n = std::to_string(t);
        const auto runBare = [&] {
            bareThree.push_back(Milliseconds([&] {
                BareEnumeration(trees[t].root);
                BareEnumeration(trees[t].root / ("Level1 " + n));
                BareEnumeration(trees[t].root / ("Level1 " + n) / ("Level2 " + n));
            }));
        };
        std::u16string found;
        const auto runOurs = [&] {
            unrecorded.push_back(Milliseconds([&] { found = ResolveTemplatePath(trees[t].path, settings); }));
        };
        if (t % 2 == 0) {
            runBare();
            runOurs();
        } else {
            runOurs();
            runBare();
        }
        if (found.empty()) Fail("unrecorded path did not resolve");
    }
    constexpr int kLookups = 200;
    const double recorded = Milliseconds([&] {
        for (int round = 0; round < kLookups; ++round) {
            for (const Tree& tree : trees) {
                if (ResolveTemplatePath(tree.path, settings).empty()) Fail("recorded path did not resolve");
            }
        }
    });
    Report("resolve_recorded_us", recorded * 1000 / (kLookups * kTrees));
    Report("resolve_unrecorded_us", Median(unrecorded) * 1000);
    Report("resolve_bare_three_us", Median(bareThree) * 1000);
    Report("resolve_unrecorded_vs_bare", Median(unrecorded) / Median(bareThree));
}

void ExpandAndSettings(const Scratch& scratch, int rounds) {
    Note("ExpandVariables and LoadSettings");
    auto snapshot = std::make_shared<Snapshot>();
    snapshot->localTime = platform::LocalTime{2024, 3, 2, 5, 14, 7, 9, 42};
    snapshot->environment = std::make_shared<const EnvironmentMap>(
        EnvironmentMap{{u"USERNAME", u"ann"}, {u"HOME", u"/home/ann"}, {u"PATH", u"/usr/bin:/bin"}});
    const VariableResolver resolver = MakeVariableResolver(snapshot);
    // 64 KiB of text, small enough that the allocator reuses the output's
    // memory: this is the engine's own speed, not that of fresh memory.
    const std::u16string text = bench::Repeat(bench::kSparseText, 32u << 10);
    constexpr int kExpansions = 200;
    const auto expandAll = [&] {
        std::size_t size = 0;
        const double total = Milliseconds([&] {
            for (int i = 0; i < kExpansions; ++i) {
                size += ExpandVariables(text, MomentOf(*snapshot), u"Invoices", resolver, false).size();
            }
        });
        if (size == 0) Fail("expansion");
        return total / kExpansions;
    };
    const double ms = Median(TimedRounds(rounds, Order::Fixed, {expandAll})[0]);
    Report("expand_mib_per_s", static_cast<double>(text.size() * sizeof(char16_t)) / kMiB / (ms / 1000));
    Report("expand_gb_per_s", static_cast<double>(text.size() * sizeof(char16_t)) / 1e9 / (ms / 1000));
    Report("expand_ns_per_char", ms * 1e6 / static_cast<double>(text.size()));

    // The natural order behind UseTimestampsToIndicateOrdering (StrCmpLogicalW
    // on Windows): the sort of the listing folder's 10,000 names as the
    // listing does it, and what one comparison costs.
    std::vector<std::u16string> names;
    for (int i = 0; i < kListingTemplates; ++i) names.push_back(fs::path(bench::ListingTemplateName(i)).u16string());
    // The same shuffle every round, so every sort makes the same comparisons.
    long comparisons = 0;
    const auto sortAll = [&] {
        std::vector<std::u16string> shuffled = names;
        // The order a directory gives is no order at all on some file systems.
        for (std::size_t i = shuffled.size(); i > 1; --i) std::swap(shuffled[i - 1], shuffled[(i * 7919u) % i]);
        comparisons = 0;
        // Counted apart, by the same sort over the same order: natively the
        // listing compares keys made once per name, not the names.
        std::vector<std::u16string> counted = shuffled;
        std::stable_sort(counted.begin(), counted.end(), [&comparisons](const auto& a, const auto& b) {
            ++comparisons;
            return platform::CompareLogical(a, b) < 0;
        });
        return Milliseconds([&] {
            const std::vector<std::u16string_view> views(shuffled.begin(), shuffled.end());
            if (platform::LogicalOrder(views).size() != shuffled.size()) Fail("natural order lost names");
        });
    };
    const double sortMs = Median(TimedRounds(rounds, Order::Fixed, {sortAll})[0]);
    Report("natural_sort_ms", sortMs);
    Report("compare_logical_ns", sortMs * 1e6 / static_cast<double>(comparisons));

    const fs::path user = scratch / "settings-user";
    WriteFile(user / "QUORLAN" / "Seedcraft.ini", bench::TypicalIni());
    fs::create_directories(scratch / "settings-plugin");
    const std::u16string pluginFolder = (scratch / "settings-plugin").u16string();
    SetVariable("APPDATA", user);
    constexpr int kLoads = 2000;
    const auto loadAll = [&] {
        return Milliseconds([&] {
                   for (int i = 0; i < kLoads; ++i) {
                       if (!LoadSettingsFor(pluginFolder).ConfigFileExists) Fail("settings file not found");
                   }
               }) *
               1000 / kLoads;
    };
    Report("load_settings_us", Median(TimedRounds(rounds, Order::Fixed, {loadAll})[0]));
    SetVariable("APPDATA", scratch / "appdata");
}

int PeakOfOneCopy(char** argv) {
    const Plugin plugin(argv[2]);
    const fs::path target = argv[5];
    const auto copy = [&](const char* entry) {
        if (plugin.Copy(test::VPath(fs::path(entry).u16string()), target) != FS_FILE_OK) Fail(std::string("copy of ") + entry);
        Remove(target);
    };
    copy(argv[3]);
    const std::uint64_t before = ResidentBytes();
    copy(argv[4]);
    const std::uint64_t peak = PeakResidentBytes();
    std::ofstream(argv[6]) << (peak > before ? peak - before : 0) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 7 && std::string(argv[1]) == kPeakMode) return PeakOfOneCopy(argv);
    const fs::path parent = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const Scratch scratch(parent);
    // A per-user folder without a Seedcraft.ini, so the machine's own
    // configuration never leaks in; the installations bring their own.
    fs::create_directories(scratch / "appdata");
    SetVariable("APPDATA", scratch / "appdata");
    SetVariable("USERNAME", "bench");
#ifdef _WIN32
    Report("platform_windows", 1);
#else
    Report("platform_windows", 0);
#endif
    // A third argument times one part only, for quick turns and profiles:
    // "small" (the 4 KiB copies and the durable replace), "content" (the
    // 64 MiB content path) or "listing".
    const std::string only = argc > 3 ? argv[3] : "";
    if (only.empty() || only == "content") ContentPathAndCopies(scratch, rounds);
    if (only.empty() || only == "small") SmallContentCopies(scratch, rounds);
    if (only.empty() || only == "small") DurableReplace(scratch, rounds);
    if (only.empty() || only == "listing") Listing(scratch, rounds);
    if (only.empty() || only == "expand") ExpandAndSettings(scratch, rounds);
    return 0;
}
