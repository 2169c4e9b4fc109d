/*
 * Turns a failure, or an obstacle found before a write, into an exit status and a sentence for the
 * user. The tests run from the most certain to the least: a reason the system already gave, then
 * what the file status shows, then a trial on the disk such as creating a probe file or reading
 * one byte, and last a general sentence. The template side first asks the plug-in through
 * DescribeEntry which files are involved, while the target side looks at the file system alone.
 * Looks and trials see the disk as it is during the diagnosis, not as it was when the operation
 * failed.
 */
#include "diagnosis.h"

#include <filesystem>
#include <system_error>

#include "config/settings_loader.h"
#include "console.h"
#include "entry_facts.h"
#include "entry_path.h"
#include "exit_status.h"
#include "platform/file_name_chars.h"
#include "platform/program.h"
#include "template_lint.h"

namespace seedcraft {

using namespace abi;

namespace {

namespace fs = std::filesystem;

// The error code selects the overload that does not throw, and its value is dropped. Callers see a
// failed look only as the kind of the status: fs::exists is false for `none` just as for
// `not_found`.
fs::file_status StatusOf(const std::u16string& path) {
    std::error_code error;
    return fs::status(platform::ToFsPath(path), error);
}

// Works on the text of the path alone. A path without a separator gives an empty folder, which
// does not exist for StatusOf, so targets have to arrive with their folder in them.
std::u16string FolderOf(const std::u16string& path) {
    return platform::FromFsPath(platform::ToFsPath(path).parent_path());
}

// What keeps a new file out of `folder`, trying it with a file of our own.
std::optional<std::string> CannotCreateIn(const std::u16string& folder) {
    const std::u16string probe = folder + platform::kPathSeparator + u".seedcraft-probe.tmp";
    platform::FileError error = platform::FileError::None;
    platform::File file = platform::File::CreateNew(probe, &error);
    // The trial worked, so nothing is reported. The file is closed before it is removed because
    // Windows can refuse to delete a file that is still open.
    if (file.IsOpen()) {
        file.Close();
        platform::RemoveFile(probe);
        return std::nullopt;
    }
    // A file that already has the probe's name says nothing against creating others, so it counts
    // as no obstacle. It was not made by this call and is left in place.
    if (error == platform::FileError::AlreadyExists) return std::nullopt;
    return Reason(error);
}

// Where the templates folder setting comes from, for a message.
std::string SourceOfTemplatesPath(const EntryFacts& properties, const std::u16string& defaultFolder) {
    const bool isDefault = properties.templatesPath == defaultFolder;
    if (properties.configExists) {
        if (isDefault) return "the default, as " + Quoted(properties.configFile) + " sets no TemplatesPath";
        return "TemplatesPath in " + Quoted(properties.configFile);
    }
    return "the default, as no Seedcraft.ini was found; looked for " + Quoted(UserConfigCandidate()) + " and " +
           Quoted(properties.configFile);
}

// Only adds the unit, so callers must pass a number already counted that way: UTF-16 units under
// Windows, bytes natively.
std::string Length(std::size_t length) {
    return std::to_string(length) + (platform::kWindows ? " characters" : " bytes");
}

// Which limit `target` runs into: a name in it (the first too long), or the
// path as a whole; with `refused`, the system said it is too long where
// neither limit is passed (a file system of its own limits).
std::optional<Diagnosis> PathTooLong(const std::u16string& target, bool refused) {
    std::size_t start = 0;
    // The loop runs one step past the last character so that the final name, which no separator
    // ends, is measured too. For "a/bc" it stops at 1 for "a" and at 4 for "bc". Two separators in
    // a row give an empty name, which passes.
    for (std::size_t i = 0; i <= target.size(); ++i) {
        if (i < target.size() && !platform::IsPathSeparator(target[i])) continue;
        const std::u16string name = target.substr(start, i - start);
        start = i + 1;
        const std::size_t length = FileNameLength(name);
        if (length <= kLongestFileName) continue;
        const bool last = i == target.size();
        return Diagnosis{kExitWriteError, "the name " + Quoted(ShortenedInMiddle(name)) + (last ? "" : " in the path") +
                                              " is too long for the file system: " + Length(length) +
                                              ", where a name holds at most " + std::to_string(kLongestFileName)};
    }
    // The native limit counts bytes, so the text is converted before it is measured: "é" is one
    // UTF-16 unit but two bytes in UTF-8. Names were checked first, so a path that is too long
    // because of one name is reported by that name.
    const std::size_t pathLength = platform::kWindows ? target.size() : platform::TypedTextToBytes(target).size();
    const std::size_t limit = platform::kWindows ? platform::kLongestWindowsPath : platform::kLongestNativePath;
    if (pathLength > limit) {
        return Diagnosis{kExitWriteError, "the path " + Quoted(ShortenedInMiddle(target, 100)) + " is too long: " +
                                              Length(pathLength) + ", where " +
                                              (platform::kWindows ? "Windows takes" : "the system takes") +
                                              " at most " + std::to_string(limit)};
    }
    // Both counts are within their limits here. Without a refusal by the system, length is not the
    // cause and the caller goes on looking; with one, the message shows the last name and its
    // length.
    if (!refused) return std::nullopt;
    return Diagnosis{kExitWriteError, "the file system refused the name " +
                                          Quoted(ShortenedInMiddle(BaseName(target))) + " as too long (" +
                                          Length(FileNameLength(BaseName(target))) + ")"};
}

}  // namespace

std::string Reason(platform::FileError error) {
    // The system's text is preferred because it is more exact than the kind. The sentences below
    // serve errors that carry a kind but no code.
    if (error.systemCode != 0) return ToUtf8(platform::SystemErrorText(error.systemCode));
    switch (error.kind) {
        case platform::FileError::AccessDenied: return "permission denied";
        case platform::FileError::NotFound:
        case platform::FileError::PathNotFound: return "it is gone";
        case platform::FileError::NoSpace: return "the disk is full";
        default: return "the system refused";
    }
}

std::string Reason(const std::error_code& error) {
    // The library reports errno natively, and the system's own codes under Windows.
    const bool systemCode = error.category() == std::system_category() ||
                            (!platform::kWindows && error.category() == std::generic_category());
    if (systemCode) return ToUtf8(platform::SystemErrorText(static_cast<std::uint32_t>(error.value())));
    std::string text = error.message();
    // Lowers a leading capital so that the text fits inside a sentence, unless a second capital
    // follows: "Is a directory" becomes "is a directory", while "EOF found" stays as it is.
    if (text.size() > 1 && text[0] >= 'A' && text[0] <= 'Z' && !(text[1] >= 'A' && text[1] <= 'Z')) text[0] += 'a' - 'A';
    return text;
}

std::optional<std::string> SpecialFileKind(const std::u16string& path) {
    std::error_code error;
    // The path's own kind, links followed, as the plug-in opens it; looking
    // opens nothing.
    const fs::file_status status = fs::status(platform::ToFsPath(path), error);
    // A path that cannot be looked at has no special kind to report. Callers find out by their own
    // checks whether it is missing or unreadable.
    if (error) return std::nullopt;
    switch (status.type()) {
        case fs::file_type::fifo: return "a FIFO (named pipe)";
        case fs::file_type::socket: return "a socket";
        case fs::file_type::block:
        case fs::file_type::character: return "a device";
        default: return std::nullopt;
    }
}

std::u16string UserConfigCandidate() {
    // For messages only: without a per-user folder the result is a remark in parentheses, not a
    // path that could be opened.
    return PerUserConfigFile().value_or(u"(no per-user folder: neither APPDATA nor HOME is set)");
}

Diagnosis DiagnoseTemplatesFolder(const PluginExports& plugin) {
    const std::optional<EntryFacts> properties = DescribeEntry(plugin, VirtualPathFromUser(u""));
    // Without a description of the root even the folder's path is unknown, so the message can only
    // point to the command that shows it.
    if (!properties) {
        return {kExitNotFound, "the templates folder is missing or cannot be read; 'seedcraft info /' shows which "
                               "folder the plug-in looks for"};
    }
    const std::u16string& folder = properties->templatesPath;
    const std::u16string defaultFolder = DefaultTemplatesPath(FolderOf(plugin.path));
    const fs::file_status status = StatusOf(folder);
    std::string why = "the templates folder " + Quoted(folder);
    if (!fs::exists(status)) {
        why += " does not exist (" + SourceOfTemplatesPath(*properties, defaultFolder) + ")";
        // The hint on how to start is given only when no settings file exists. With one, the
        // source named in the parentheses already tells the user where to look.
        if (!properties->configExists) {
            why += ".\nTo start, put your templates in that folder, or write the folder that holds them as "
                   "TemplatesPath under [Templates] in " + Quoted(UserConfigCandidate());
        }
    } else if (!fs::is_directory(status)) {
        why += " is a file, not a folder (" + SourceOfTemplatesPath(*properties, defaultFolder) + ")";
    } else {
        why += " cannot be read";
        platform::FileError error;
        // The folder exists, so it is listed once more just to get the reason. The callback
        // ignores the entries, since only the outcome counts. If the listing works this time, the
        // message stands without a reason.
        const platform::EnumerateResult listed = platform::EnumerateDirectory(
            folder, [](const platform::DirEntry&) {}, &error);
        if (listed == platform::EnumerateResult::Failed && error.kind != platform::FileError::None) {
            why += " (" + Reason(error) + ")";
        }
    }
    return {kExitNotFound, why};
}

std::optional<Diagnosis> CheckTarget(const std::u16string& target, bool overwrite) {
    const std::u16string folder = FolderOf(target);
    const fs::file_status folderStatus = StatusOf(folder);
    if (!fs::exists(folderStatus)) return Diagnosis{kExitWriteError, "the folder " + Quoted(folder) + " does not exist"};
    if (!fs::is_directory(folderStatus)) {
        return Diagnosis{kExitWriteError, Quoted(folder) + " is a file, not a folder"};
    }
    const fs::file_status status = StatusOf(target);
    // Tested before `overwrite` is considered, so a folder at the target blocks the copy even when
    // replacing is allowed.
    if (fs::is_directory(status)) return Diagnosis{kExitWriteError, Quoted(target) + " is a folder"};
    if (fs::exists(status) && !overwrite) {
        return Diagnosis{kExitExists, ToUtf8(target) + " already exists; use --overwrite to replace it"};
    }
    return std::nullopt;
}

Diagnosis DiagnoseTargetFailure(const std::u16string& target, platform::FileError cause) {
    // The system said why the write failed: that is the message, not a guess
    // made afterwards from what the folder looks like now.
    if (cause.systemCode != 0 && cause != platform::FileError::NameTooLong) {
        return {kExitWriteError, "cannot write " + Quoted(target) + " (" + Reason(cause) + ")"};
    }
    // Passing true for `overwrite` keeps a file already at the target from being named as the
    // cause. What remains are a missing folder, a file in the folder's place and a folder at the
    // target.
    if (std::optional<Diagnosis> blocked = CheckTarget(target, true)) return *blocked;
    if (std::optional<Diagnosis> tooLong = PathTooLong(target, cause == platform::FileError::NameTooLong)) {
        return *tooLong;
    }
    // Reached only when the cause carries no system code; with one, the message above has already
    // given the system's wording.
    if (cause == platform::FileError::NoSpace) {
        return {kExitWriteError, "no space left for " + Quoted(target) + ": the disk is full"};
    }
    const std::u16string folder = FolderOf(target);
    // The probe needs an existing folder, which CheckTarget has established above. This step
    // writes to the disk, so it comes after the checks that only look.
    if (const std::optional<std::string> reason = CannotCreateIn(folder)) {
        return {kExitWriteError, "cannot create files in the folder " + Quoted(folder) + " (" + *reason + ")"};
    }
    std::error_code error;
    const fs::space_info space = fs::space(platform::ToFsPath(folder), error);
    // An empty probe file can often be created on a full disk, so a successful trial does not rule
    // out missing space and the free space is asked for separately.
    if (!error && space.available == 0) {
        return {kExitWriteError, "no space left for " + Quoted(target) + ": the disk is full"};
    }
    return {kExitWriteError, ToUtf8(target) + ": write error: the file could not be created or written"};
}

Diagnosis DiagnoseTemplateFailure(const PluginExports& plugin, const std::u16string& virtualPath, int result,
                                  platform::FileError cause) {
    const std::string entry = Quoted(virtualPath);
    // The fallback when nothing better is known: it words the plug-in's own result, a read error
    // for FS_FILE_READERROR and "not found" for anything else. It serves both an entry that cannot
    // be described and a template that passes every check below.
    const auto asReported = [&]() -> Diagnosis {
        if (result == FS_FILE_READERROR) return {kExitReadError, entry + ": read error: the template could not be read"};
        return {kExitNotFound, entry + ": not found (no such entry, or its template is gone)"};
    };
    const std::optional<EntryFacts> properties = DescribeEntry(plugin, virtualPath);
    if (!properties) return asReported();
    if (result == FS_FILE_READERROR && properties->configUnreadable) {
        return {kExitReadError, "cannot read the settings file " + Quoted(properties->configFile) + " (" +
                                    Reason(properties->configReadError) + "); no file is made until it can be read"};
    }
    // DescribeEntry leaves the source unset for an entry it cannot trace to a template, and also
    // for the link entry.
    if (!properties->templateSource) return {kExitNotFound, entry + ": its template is gone"};
    const std::u16string& source = *properties->templateSource;
    // Has to come before the file is opened further down, since opening a FIFO that has no writer
    // can wait without end.
    if (const std::optional<std::string> kind = SpecialFileKind(source)) {
        return {kExitReadError, "the template " + Quoted(source) + " is " + *kind + ", not a file: no file can be made from it"};
    }
    // A "gone" cause is not reported straight away: the look below confirms it and names the entry
    // as well. If the template is there again, the trial read decides.
    const bool gone = cause == platform::FileError::NotFound || cause == platform::FileError::PathNotFound;
    if (cause.systemCode != 0 && !gone) {
        return {kExitReadError, "cannot read the template " + Quoted(source) + " (" + Reason(cause) + ")"};
    }
    if (!fs::exists(StatusOf(source))) {
        return {kExitNotFound, "the template " + Quoted(source) + " of " + entry + " is gone"};
    }
    platform::FileError error = platform::FileError::None;
    platform::File file = platform::File::OpenRead(source, platform::File::Share::ReadWrite, &error);
    if (!file.IsOpen()) {
        return {kExitReadError, "cannot read the template " + Quoted(source) + " (" + Reason(error) + ")"};
    }
    char byte = 0;
    std::size_t got = 0;
    // A file can open and still fail to read, so one byte is tried. Only the success of the call
    // counts, not how many bytes came.
    if (!file.Read(&byte, 1, got)) {
        // A failed read leaves its reason as the thread's last error.
        const platform::FileError error = platform::FileErrorFromSystem(platform::GetLastErrorCode());
        // Without a code, Reason would say only "the system refused", so a sentence about reading
        // takes its place.
        return {kExitReadError, "cannot read the template " + Quoted(source) + " (" +
                                    (error.systemCode != 0 ? Reason(error) : "the system reports a read error") + ")"};
    }
    return asReported();
}

}  // namespace seedcraft
