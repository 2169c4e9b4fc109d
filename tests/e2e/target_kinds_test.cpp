// What a copy through FsGetFileW leaves at its target, for every kind of
// thing that may be there: the result with the reason left as the last error,
// the contents seen through every name, links, the file's identity
// (permissions, owner, attributes) and its times. The command-line host's
// `new` must leave the same, and say the same reason: it has the plug-in write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/last_error.h"
#include "platform/platform.h"
#include "support/sandbox.h"
#include "support/tool_process.h"
#include "support/virtual_path.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/xattr.h>
#include <unistd.h>
#endif

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;
using platform::FileTimes;

const HostWideChar* W(const std::u16string& s) { return reinterpret_cast<const HostWideChar*>(s.c_str()); }

std::function<void()>* atStart = nullptr;

int SC_CALL Progress(int, HostWideChar*, HostWideChar*, int percent) {
    if (percent == 0 && atStart != nullptr && *atStart) (*atStart)();
    return 0;
}

// Far apart and far from now, so that each shows where it came from.
constexpr FileTimes kTemplateTimes{126256071060000000ull, 126571431060000000ull, 126886791060000000ull};
constexpr FileTimes kOldTimes{128000000000000000ull, 128100000000000000ull, 128200000000000000ull};

void SetTimes(const fs::path& path, const FileTimes& times) {
#ifdef _WIN32
    const HANDLE h = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << path;
    const auto ft = [](std::uint64_t v) { return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)}; };
    const FILETIME c = ft(times.creation), a = ft(times.lastAccess), w = ft(times.lastWrite);
    SetFileTime(h, &c, &a, &w);
    CloseHandle(h);
#else
    const auto ts = [](std::uint64_t v) {
        const std::uint64_t unix100ns = v - 116444736000000000ull;
        return timespec{static_cast<time_t>(unix100ns / 10000000), static_cast<long>(unix100ns % 10000000 * 100)};
    };
    const timespec both[2] = {ts(times.lastAccess), ts(times.lastWrite)};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), both, 0), 0) << path;
#endif
}

FileTimes TimesOf(const fs::path& path) { return platform::GetFileTimes(test::ToU16(path)).value_or(FileTimes{}); }

// Linux file systems keep a birth time that no call can set, natively and
// under Wine; Windows sets creation times like the others.
bool CreationTimesCanBeSet(const test::TempDir& dir) {
    const fs::path probe = dir.Write("probe", "");
    SetTimes(probe, kOldTimes);
    const bool settable = TimesOf(probe).creation == kOldTimes.creation;
    fs::remove(probe);
    return settable;
}

// What makes a file the user's besides its contents and times.
struct Identity {
    std::uint32_t mode = 0;  // natively the permission bits, under Windows the attributes
    std::uint32_t owner = 0, group = 0;
    std::string label;  // natively an extended attribute (the POSIX ACL is checked alike)
    std::string acl;
    bool operator==(const Identity&) const = default;
};

void PrintTo(const Identity& identity, std::ostream* out) {
    *out << "mode/attributes " << std::oct << identity.mode << std::dec << ", owner " << identity.owner << ":"
         << identity.group << ", label \"" << identity.label << "\", ACL of " << identity.acl.size() << " bytes";
}

#ifndef _WIN32
std::string Xattr(const fs::path& path, const char* name) {
    char value[256];
    const ssize_t n = getxattr(path.c_str(), name, value, sizeof value);
    return n < 0 ? std::string() : std::string(value, static_cast<std::size_t>(n));
}

// An access ACL granting user 4321 reading besides the owner's rw- and
// the group's r--, in the kernel's extended-attribute form.
std::string SampleAcl() {
    std::string acl;
    const auto put32 = [&acl](std::uint32_t v) { acl.append(reinterpret_cast<const char*>(&v), 4); };
    const auto entry = [&](std::uint16_t tag, std::uint16_t perm, std::uint32_t id) {
        acl.append(reinterpret_cast<const char*>(&tag), 2);
        acl.append(reinterpret_cast<const char*>(&perm), 2);
        put32(id);
    };
    put32(2);
    entry(0x01, 6, 0xFFFFFFFF);  // owner
    entry(0x02, 4, 4321);        // user 4321
    entry(0x04, 4, 0xFFFFFFFF);  // owning group
    entry(0x10, 4, 0xFFFFFFFF);  // mask
    entry(0x20, 0, 0xFFFFFFFF);  // others
    return acl;
}
#endif

Identity IdentityOf(const fs::path& path) {
    Identity identity;
#ifdef _WIN32
    identity.mode = GetFileAttributesW(path.c_str()) & ~FILE_ATTRIBUTE_ARCHIVE & ~FILE_ATTRIBUTE_NORMAL;
#else
    struct stat st{};
    stat(path.c_str(), &st);
    identity.mode = st.st_mode & 07777;
    identity.owner = st.st_uid;
    identity.group = st.st_gid;
    identity.label = Xattr(path, "user.seedcraft.label");
    identity.acl = Xattr(path, "system.posix_acl_access");
#endif
    return identity;
}

// Gives an existing file an identity of its own, as far as this machine lets
// it; returns what it could give.
Identity MakeDistinct(const fs::path& path) {
#ifdef _WIN32
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
#else
    chmod(path.c_str(), 0640);
    if (geteuid() == 0) (void)!chown(path.c_str(), 4321, 4322);
    setxattr(path.c_str(), "user.seedcraft.label", "mine", 4, 0);
    const std::string acl = SampleAcl();
    setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0);
#endif
    return IdentityOf(path);
}

void MakeReadOnly(const fs::path& path) {
#ifdef _WIN32
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY);
#else
    chmod(path.c_str(), 0444);
#endif
}

std::uint32_t LinkCount(const fs::path& path) {
#ifdef _WIN32
    // The C++ library under MinGW always answers 1.
    const HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return info.nNumberOfLinks;
#else
    return static_cast<std::uint32_t>(fs::hard_link_count(path));
#endif
}

bool MadeSymbolicLink(const fs::path& text, const fs::path& link) {
    std::error_code error;
    fs::create_symlink(text, link, error);
    return !error && fs::is_symlink(link);
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The tool's exit status for each answer of FsGetFileW.
int ExitStatusOf(int result) {
    switch (result) {
        case FS_FILE_OK: return 0;
        case FS_FILE_EXISTS: return 4;
        case FS_FILE_NOTFOUND: return 1;
        case FS_FILE_READERROR: return 5;
        case FS_FILE_WRITEERROR: return 6;
        case FS_FILE_USERABORT: return 7;
        default: return 8;
    }
}

// What a write to a read-only file or a device meets: EACCES natively,
// ERROR_ACCESS_DENIED under Windows, which the tool says alike.
#ifdef _WIN32
constexpr std::uint32_t kAccessDenied = 5;
#else
constexpr std::uint32_t kAccessDenied = 13;
#endif
constexpr const char* kPermissionDenied = "(permission denied)";
// What the file functions refuse a FIFO or a device with natively, where no
// open of one is tried (there are none to be made under Windows).
#ifdef _WIN32
constexpr std::uint32_t kNotAFile = 0;
#else
constexpr std::uint32_t kNotAFile = ENXIO;
#endif
constexpr const char* kNotAFileSaid = "(not a regular file but a FIFO, socket or device)";
// Set before each copy, so that only the plug-in can have left what is read.
constexpr std::uint32_t kJunk = 12345;

constexpr const char* kNew = "#!/bin/sh\necho new\n";
constexpr const char* kOld = "old contents";

class TargetKinds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(box.plugin().ok());
        box.plugin().initW()(1, &Progress, nullptr, nullptr);
        script = box.AddTemplate("script.sh", kNew);
#ifndef _WIN32
        previousUmask = umask(022);
        chmod(script.c_str(), 0755);
#endif
        ASSERT_EQ(test::ListNames(box.plugin(), test::VPath(u"/")).size(), 1u);
        newFile = FreshIdentity();
    }
    void TearDown() override {
        atStart = nullptr;
#ifndef _WIN32
        umask(previousUmask);
#endif
    }

    // What a new file made from the template is: natively the template's
    // permission bits less the umask, under Windows no attribute of note.
    Identity FreshIdentity() {
        const fs::path probe = box.dir() / "fresh" / "probe.sh";
        fs::create_directories(probe.parent_path());
        EXPECT_EQ(Copy(probe, 0), FS_FILE_OK);
        Identity identity = IdentityOf(probe);
#ifndef _WIN32
        EXPECT_EQ(identity.mode, 0755u);
#endif
        fs::remove_all(probe.parent_path());
        return identity;
    }

    int Copy(const fs::path& target, int flags) {
        // Each copy reads the template, which may move its access time.
        SetTimes(script, kTemplateTimes);
        platform::SetLastErrorCode(kJunk);
        return box.plugin().getFileW()(W(test::VPath(u"/script.sh")), W(test::ToU16(target)), flags, nullptr);
    }

    // `seedcraft new` of the same entry, with the same installation and
    // environment: its exit status, and what it said.
    test::ToolRun New(const fs::path& target, int flags) {
        SetTimes(script, kTemplateTimes);
        const fs::path plugin = box.pluginDir() / test::BuiltPluginPath().filename();
        std::vector<std::u16string> args = {u"--plugin", test::ToU16(plugin), u"new", u"script.sh", test::ToU16(target)};
        if ((flags & FS_COPYFLAGS_OVERWRITE) != 0) args.push_back(u"--overwrite");
        return test::RunTool(args, box.dir().path());
    }

    test::Sandbox box;
    fs::path script;
    Identity newFile;
#ifndef _WIN32
    mode_t previousUmask = 0;
#endif
};

TEST_F(TargetKinds, EachKeepsWhatTheDirectWriteKept) {
    const bool creationSettable = CreationTimesCanBeSet(box.dir());
    if (!creationSettable) std::printf("[ note ] creation times cannot be set here; they are not compared\n");

    // What one case leaves in place before the copy.
    struct Layout {
        fs::path target;                  // the name the host writes to
        fs::path file;                    // the file behind it
        std::vector<fs::path> names;      // every name of that file
        std::vector<fs::path> folders;    // where no temporary file may stay
        std::optional<fs::path> linkText; // the target is a symbolic link with this text
        std::optional<Identity> old;      // the file that was there, as made
    };
    struct Case {
        const char* name;
        int flags;
        int expected;
        bool replaced;  // the new contents are in place; otherwise the old file is untouched
        std::function<std::optional<Layout>(const fs::path& out)> prepare;  // nothing: impossible here
        std::function<void(const Layout&)> atStart;                          // at the first progress report
        std::uint32_t lastError = 0;  // what a failed copy leaves as the last error
        const char* told = nullptr;   // what the tool then says of it
    };
    const auto oldFile = [](const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << kOld;
        const Identity identity = MakeDistinct(path);
        SetTimes(path, kOldTimes);
        return identity;
    };
    const auto plain = [](const fs::path& target) {
        return Layout{target, target, {target}, {target.parent_path()}, std::nullopt, std::nullopt};
    };
    // Natively a FIFO or a device node at the target; its contents are not
    // read, as reading a FIFO waits for a writer. Nothing where it cannot be
    // made (Windows, or a device without root).
    const auto special = [](const fs::path& target, bool device) -> std::optional<Layout> {
#ifdef _WIN32
        (void)target;
        (void)device;
        return std::nullopt;
#else
        const int made = device ? mknod(target.c_str(), S_IFCHR | 0640, makedev(1, 3)) : mkfifo(target.c_str(), 0640);
        if (made != 0) return std::nullopt;
        SetTimes(target, kOldTimes);
        return Layout{target, target, {}, {target.parent_path()}, std::nullopt, IdentityOf(target)};
#endif
    };
    // A folder of 240 characters and a target of 259: the longest that plain
    // Windows paths allow.
    const auto longFolder = [this](const fs::path& out) {
        const std::size_t room = 240 - test::ToU16(out / "").size();
        return fs::create_directories(out / std::string(room, 'f')), out / std::string(room, 'f');
    };
    const auto longTarget = [](const fs::path& folder) {
        return folder / (std::string(259 - test::ToU16(folder / "").size() - 3, 'n') + ".sh");
    };

    const Case cases[] = {
        {"new name", 0, FS_FILE_OK, true, [&](const fs::path& out) { return std::optional(plain(out / "new.sh")); }},
        {"existing file, overwrite", FS_COPYFLAGS_OVERWRITE, FS_FILE_OK, true,
         [&](const fs::path& out) {
             Layout layout = plain(out / "old.sh");
             layout.old = oldFile(layout.file);
             return std::optional(layout);
         }},
        {"existing file, no overwrite", 0, FS_FILE_EXISTS, false,
         [&](const fs::path& out) {
             Layout layout = plain(out / "old.sh");
             layout.old = oldFile(layout.file);
             return std::optional(layout);
         }},
        {"symbolic link to a file elsewhere", FS_COPYFLAGS_OVERWRITE, FS_FILE_OK, true,
         [&](const fs::path& out) -> std::optional<Layout> {
             const fs::path real = out / "elsewhere" / "real.sh";
             Layout layout{out / "here" / "link.sh", real, {out / "here" / "link.sh", real},
                           {out / "here", out / "elsewhere"}, fs::path("..") / "elsewhere" / "real.sh",
                           oldFile(real)};
             fs::create_directories(out / "here");
             if (!MadeSymbolicLink(*layout.linkText, layout.target)) return std::nullopt;
             return layout;
         }},
        {"symbolic link to a missing file", FS_COPYFLAGS_OVERWRITE, FS_FILE_OK, true,
         [&](const fs::path& out) -> std::optional<Layout> {
             const fs::path real = out / "elsewhere" / "real.sh";
             fs::create_directories(out / "here");
             fs::create_directories(out / "elsewhere");
             Layout layout{out / "here" / "link.sh", real, {out / "here" / "link.sh", real},
                           {out / "here", out / "elsewhere"}, fs::path("..") / "elsewhere" / "real.sh",
                           std::nullopt};
             if (!MadeSymbolicLink(*layout.linkText, layout.target)) return std::nullopt;
             return layout;
         }},
        {"hard link", FS_COPYFLAGS_OVERWRITE, FS_FILE_OK, true,
         [&](const fs::path& out) {
             Layout layout = plain(out / "one.sh");
             layout.old = oldFile(layout.file);
             layout.names.push_back(out / "two.sh");
             fs::create_hard_link(layout.file, out / "two.sh");
             return std::optional(layout);
         }},
        {"read-only file", FS_COPYFLAGS_OVERWRITE, FS_FILE_WRITEERROR, false,
         [&](const fs::path& out) {
             Layout layout = plain(out / "locked.sh");
             oldFile(layout.file);
             MakeReadOnly(layout.file);
             SetTimes(layout.file, kOldTimes);
             layout.old = IdentityOf(layout.file);
             return std::optional(layout);
         },
         {}, kAccessDenied, kPermissionDenied},
        {"FIFO", FS_COPYFLAGS_OVERWRITE, FS_FILE_WRITEERROR, false,
         [&](const fs::path& out) { return special(out / "fifo.sh", false); }, {}, kNotAFile, kNotAFileSaid},
        {"device", FS_COPYFLAGS_OVERWRITE, FS_FILE_WRITEERROR, false,
         [&](const fs::path& out) { return special(out / "device.sh", true); }, {}, kNotAFile, kNotAFileSaid},
        // Nothing can be made beside it, so it is written in place. Root may
        // write to any folder: there the case cannot be made.
        {"writable file in a folder the user cannot write", FS_COPYFLAGS_OVERWRITE, FS_FILE_OK, true,
         [&](const fs::path& out) -> std::optional<Layout> {
#ifdef _WIN32
             (void)out;
             return std::nullopt;
#else
             if (geteuid() == 0) return std::nullopt;
             Layout layout = plain(out / "shut" / "mine.sh");
             layout.old = oldFile(layout.file);
             fs::permissions(layout.file.parent_path(),
                             fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                             fs::perm_options::remove);
             return std::optional(layout);
#endif
         }},
        {"file deleted just before", FS_COPYFLAGS_OVERWRITE, FS_FILE_OK, true,
         [&](const fs::path& out) {
             Layout layout = plain(out / "gone.sh");
             oldFile(layout.file);
             return std::optional(layout);
         },
         [](const Layout& layout) { fs::remove(layout.file); }},
        // Natively an ordinary character, even at the end of a name.
        {"new name ending in a backslash", 0, FS_FILE_OK, true,
         [&](const fs::path& out) -> std::optional<Layout> {
#ifdef _WIN32
             (void)out;
             return std::nullopt;
#else
             return plain(out / "odd\\");
#endif
         }},
        {"new name in a 240-character folder", 0, FS_FILE_OK, true,
         [&](const fs::path& out) { return std::optional(plain(longTarget(longFolder(out)))); }},
        {"existing file in a 240-character folder, overwrite", FS_COPYFLAGS_OVERWRITE, FS_FILE_OK, true,
         [&](const fs::path& out) {
             Layout layout = plain(longTarget(longFolder(out)));
             layout.old = oldFile(layout.file);
             return std::optional(layout);
         }},
    };

    int number = 0;
    for (const Case& c : cases) {
        for (const bool byTool : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (byTool ? ", by seedcraft new" : ", by FsGetFileW"));
            const fs::path out = box.dir() / ("case" + std::to_string(number++));
            fs::create_directories(out);
            const std::optional<Layout> layout = c.prepare(out);
            if (!layout) {
                if (!byTool) std::printf("[ note ] %s: cannot be made here (this platform, or run as root)\n", c.name);
                continue;
            }
            // Else the identity checks below could not tell the two apart.
            if (layout->old) {
                EXPECT_NE(*layout->old, newFile);
            }
            if (byTool) {
                // The tool's progress cannot be reached from here: what goes at
                // the start of the copy goes just before the tool starts.
                if (c.atStart) c.atStart(*layout);
                const test::ToolRun run = New(layout->target, c.flags);
                EXPECT_EQ(run.status, ExitStatusOf(c.expected)) << run.output;
                if (c.told != nullptr) {
                    EXPECT_NE(run.output.find(c.told), std::string::npos) << run.output;
                }
            } else {
                std::function<void()> start = [&] {
                    if (c.atStart) c.atStart(*layout);
                };
                atStart = &start;
                const int result = Copy(layout->target, c.flags);
                const std::uint32_t lastError = platform::GetLastErrorCode();
                atStart = nullptr;
                EXPECT_EQ(result, c.expected);
                if (result != FS_FILE_OK) {
                    EXPECT_EQ(lastError, c.lastError);
                }
            }

            // Times first: reading the contents may move the access time.
            const FileTimes times = TimesOf(layout->file);
            const FileTimes& expectedTimes = c.replaced ? kTemplateTimes : kOldTimes;
            EXPECT_EQ(times.lastWrite, expectedTimes.lastWrite);
            EXPECT_EQ(times.lastAccess, expectedTimes.lastAccess);
            if (creationSettable) {
                EXPECT_EQ(times.creation, expectedTimes.creation);
            }

            EXPECT_EQ(IdentityOf(layout->file), layout->old ? *layout->old : newFile);
            for (const fs::path& name : layout->names) {
                EXPECT_EQ(test::ReadFileBytes(name), c.replaced ? kNew : kOld) << name;
            }
            if (layout->names.size() > 1 && !layout->linkText) {
                EXPECT_EQ(LinkCount(layout->file), 2u);
            }
            if (layout->linkText) {
                if (fs::is_symlink(layout->target)) {
                    EXPECT_EQ(fs::read_symlink(layout->target), *layout->linkText);
                } else {
                    ADD_FAILURE() << "the link became a plain file";
                }
            }
            for (const fs::path& folder : layout->folders) {
                for (const std::string& name : Names(folder)) {
                    EXPECT_EQ(name.find("seedcraft-"), std::string::npos) << "left in " << folder << ": " << name;
                }
                // So that the test's folder can go.
                fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
            }
        }
    }
}

}  // namespace
