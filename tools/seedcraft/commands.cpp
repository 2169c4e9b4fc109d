#include "commands.h"

#include <array>
#include <filesystem>
#include <system_error>

#include "console.h"
#include "entry_path.h"
#include "exit_status.h"
#include "listing.h"
#include "platform/program.h"
#include "progress_bar.h"

namespace seedcraft {
namespace {

// Deeper than any real templates tree; stops a folder link that loops.
constexpr int kMaxListDepth = 64;

std::string Utf8(const std::u16string& text) { return ToUtf8(text); }

int ReportMissing(const std::u16string& path, const char* what) {
    Err("seedcraft: " + Utf8(path) + ": no such " + what + " in the virtual folder\n");
    return kExitNotFound;
}

int ReportFolderState(FolderState state, const std::u16string& path) {
    switch (state) {
        case FolderState::Missing: return ReportMissing(path, "folder");
        case FolderState::NotAFolder:
            Err("seedcraft: " + Utf8(path) + " is a file, not a folder\n");
            return kExitNotFound;
        case FolderState::RootUnreadable:
            Err("seedcraft: the templates folder is missing or cannot be read; 'seedcraft info " + Utf8(kRoot) +
                "' shows which folder the plug-in looks for\n");
            return kExitNotFound;
        case FolderState::Listed: break;
    }
    return kExitSuccess;
}

// Prints the folder's heading and rows, then each sub-folder's, depth first.
int ListTree(const PluginExports& plugin, const std::u16string& path, const std::vector<Row>& rows, int depth) {
    Out(Utf8(path) + ":\n" + FormatRows(rows));
    int status = kExitSuccess;
    for (const Row& row : rows) {
        if (!row.IsFolder()) continue;
        const std::u16string child = ChildOf(path, row.name);
        Out(std::string_view("\n"));
        if (depth + 1 >= kMaxListDepth) {
            Err("seedcraft: " + Utf8(child) + ": nested too deep; not listed\n");
            continue;
        }
        std::optional<std::vector<Row>> childRows = ListRows(plugin, child);
        if (!childRows) {
            status = ReportMissing(child, "folder");
            continue;
        }
        const int childStatus = ListTree(plugin, child, *childRows, depth + 1);
        if (childStatus != kExitSuccess) status = childStatus;
    }
    return status;
}

// The host's path buffer: MAX_PATH characters the plug-in may overwrite.
using PathBuffer = std::array<HostWideChar, kMaxPath>;

PathBuffer ToBuffer(const std::u16string& text) {
    PathBuffer buffer{};
    for (std::size_t i = 0; i < text.size() && i + 1 < buffer.size(); ++i) {
        buffer[i] = static_cast<HostWideChar>(text[i]);
    }
    return buffer;
}

std::u16string FromBuffer(const PathBuffer& buffer) {
    std::u16string text;
    for (HostWideChar c : buffer) {
        if (c == 0) break;
        text += static_cast<char16_t>(c);
    }
    return text;
}

const HostWideChar* Wide(const std::u16string& text) { return reinterpret_cast<const HostWideChar*>(text.c_str()); }

bool EndsWithSeparator(const std::u16string& text) {
    return !text.empty() && (text.back() == u'/' || text.back() == platform::kPathSeparator);
}

}  // namespace

int RunList(const PluginExports& plugin, const Invocation& invocation) {
    const std::u16string path = VirtualPathFromUser(invocation.entry.value_or(u""));
    const Folder folder = ReadFolder(plugin, path);
    if (folder.state != FolderState::Listed) return ReportFolderState(folder.state, path);
    if (!invocation.recursive) {
        Out(FormatRows(folder.rows));
        return kExitSuccess;
    }
    return ListTree(plugin, path, folder.rows, 0);
}

CopyOutcome DescribeCopyResult(int result, const std::u16string& entry, const std::u16string& target) {
    const std::string e = Utf8(entry), t = Utf8(target);
    switch (result) {
        case FS_FILE_OK: return {kExitSuccess, "Created " + t + "\n"};
        case FS_FILE_EXISTS:
            return {kExitExists, "seedcraft: " + t + " already exists; use --overwrite to replace it\n"};
        case FS_FILE_NOTFOUND:
            return {kExitNotFound, "seedcraft: " + e + ": not found (no such entry, or its template is gone)\n"};
        case FS_FILE_READERROR:
            return {kExitReadError, "seedcraft: " + e + ": read error: the template could not be read\n"};
        case FS_FILE_WRITEERROR:
            return {kExitWriteError, "seedcraft: " + t + ": write error: the file could not be created or written\n"};
        case FS_FILE_USERABORT:
            return {kExitAborted, "seedcraft: aborted; no partial file is left at " + t + "\n"};
        case FS_FILE_NOTSUPPORTED:
            return {kExitNotSupported, "seedcraft: " + e +
                                           ": not supported: this is the link to the templates folder, "
                                           "not a template ('seedcraft open' shows where it leads)\n"};
        default: break;
    }
    return {kExitRefused, "seedcraft: " + e + ": the plug-in gave the unknown answer " + std::to_string(result) + "\n"};
}

std::u16string ChooseTargetPath(const std::u16string* typedTarget, const std::u16string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path;
    if (typedTarget == nullptr) {
        path = fs::current_path(error) / platform::ToFsPath(name);
    } else {
        path = platform::ToFsPath(*typedTarget);
        if (EndsWithSeparator(*typedTarget) || fs::is_directory(path, error)) path /= platform::ToFsPath(name);
    }
    fs::path full = fs::absolute(path, error);
    if (error) full = path;
    return platform::FromFsPath(full.lexically_normal().make_preferred());
}

int RunNew(const PluginExports& plugin, const Invocation& invocation) {
    std::u16string path = VirtualPathFromUser(*invocation.entry);
    if (IsRoot(path)) {
        Err("seedcraft: " + Utf8(kRoot) + " is the root folder; new creates files, one entry at a time\n");
        return kExitNotSupported;
    }
    // Browse first, as a file manager has before the user copies an entry:
    // the plug-in then knows the entry, and the folder test needs the row.
    std::u16string name = NameOf(path);
    if (const std::optional<Row> entry = FindEntry(plugin, path)) {
        if (entry->IsFolder()) {
            Err("seedcraft: " + Utf8(path) +
                " is a folder; new creates files, one entry at a time ('seedcraft list' shows its entries)\n");
            return kExitNotSupported;
        }
        name = entry->name;
        path = ChildOf(ParentOf(path), name);
    }
    const std::u16string target = ChooseTargetPath(invocation.target ? &*invocation.target : nullptr, name);
    int result;
    {
        ProgressBar bar(name);
        platform::InterruptGuard interrupt;
        result = plugin.getFileW(Wide(path), Wide(target), invocation.overwrite ? FS_COPYFLAGS_OVERWRITE : 0, nullptr);
    }
    const CopyOutcome outcome = DescribeCopyResult(result, path, target);
    if (outcome.status == kExitSuccess) Out(outcome.line);
    else Err(outcome.line);
    return outcome.status;
}

int RunInfo(const PluginExports& plugin, const Invocation& invocation) {
    const std::u16string path = VirtualPathFromUser(*invocation.entry);
    const bool exists = IsRoot(path) || FindEntry(plugin, path).has_value();
    PathBuffer buffer = ToBuffer(path);
    const int result = plugin.executeFileW(nullptr, buffer.data(), reinterpret_cast<const HostWideChar*>(u"properties"));
    if (result != FS_EXEC_OK) {
        Err("seedcraft: " + Utf8(path) + ": the plug-in refused the properties command (answer " +
            std::to_string(result) + ")\n");
        return kExitRefused;
    }
    if (!exists) return ReportMissing(path, "entry");
    return kExitSuccess;
}

int RunOpen(const PluginExports& plugin, const Invocation& invocation) {
    const std::u16string path = VirtualPathFromUser(*invocation.entry);
    // Listing the entry's folder is what lets the plug-in know its link entry.
    if (!IsRoot(path) && !FindEntry(plugin, path)) return ReportMissing(path, "entry");
    PathBuffer buffer = ToBuffer(path);
    const int result = plugin.executeFileW(nullptr, buffer.data(), reinterpret_cast<const HostWideChar*>(u"open"));
    if (result == FS_EXEC_SYMLINK) {
        Out(FromBuffer(buffer) + u"\n");
        return kExitSuccess;
    }
    if (result == FS_EXEC_YOURSELF) {
        Out(Utf8(path) + ": not a link; a file manager opens this entry itself\n");
        return kExitSuccess;
    }
    Err("seedcraft: " + Utf8(path) + ": the plug-in refused the open command (answer " + std::to_string(result) +
        ")\n");
    return kExitRefused;
}

}  // namespace seedcraft
