// `new`: creates a file from an entry, into a file, onto standard output, or
// only as a preview. The plug-in always writes a scratch file of the tool's;
// the tool then moves it into place, prints it or shows it, so that Ctrl+C
// before the move leaves every file as it was whatever the copy itself does.
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "commands.h"
#include "console.h"
#include "diagnosis.h"
#include "entry_lookup.h"
#include "entry_path.h"
#include "exit_status.h"
#include "platform/common/utf8.h"
#include "platform/program.h"
#include "plugin_calls.h"
#include "progress_bar.h"
#include "template_questions.h"

namespace seedcraft {
namespace {

namespace fs = std::filesystem;

enum class Destination { File, StandardOutput, Preview };

int Fail(const Diagnosis& diagnosis) {
    Err("seedcraft: " + diagnosis.why + "\n");
    return diagnosis.status;
}

std::u16string RandomTag() {
    std::random_device device;
    std::u16string tag;
    for (unsigned value = device(), i = 0; i < 8; ++i, value >>= 4) tag += u"0123456789abcdef"[value & 15];
    return tag;
}

// The file the plug-in writes; removed when this ends unless it was moved away.
class ScratchFile {
public:
    explicit ScratchFile(std::u16string path) : path_(std::move(path)) {}
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    ~ScratchFile() {
        if (!moved_) platform::RemoveFile(path_);
    }
    const std::u16string& path() const { return path_; }
    void Moved() { moved_ = true; }

private:
    std::u16string path_;
    bool moved_ = false;
};

// A private folder under the system's temporary folder, for output that is
// not to stay on disk.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code error;
        const fs::path base = fs::temp_directory_path(error);
        for (int attempt = 0; attempt < 16 && !error; ++attempt) {
            const fs::path candidate = base / platform::ToFsPath(u"seedcraft-" + RandomTag());
            if (fs::create_directory(candidate, error) && !error) {
                path_ = candidate;
                return;
            }
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() {
        std::error_code error;
        if (!path_.empty()) fs::remove_all(path_, error);
    }
    bool ok() const { return !path_.empty(); }
    std::u16string File(const char16_t* name) const { return platform::FromFsPath(path_ / platform::ToFsPath(name)); }

private:
    fs::path path_;
};

std::string ReadAll(const std::u16string& path) {
    std::ifstream in(platform::ToFsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool CopyToStandardOutput(const std::u16string& path) {
    std::ifstream in(platform::ToFsPath(path), std::ios::binary);
    std::vector<char> chunk(1 << 16);
    platform::UseBinaryStdout();
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        if (got == 0) break;
        if (platform::InterruptRequested()) return false;
        Out(std::string_view(chunk.data(), got));
    }
    return true;
}

bool IsUtf8Text(std::string_view bytes) {
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return bytes.find('\0') == std::string_view::npos && platform::utf8::StrictDecodedLength(bytes).has_value();
}

void PrintPreview(const PluginExports& plugin, const std::u16string& virtualPath, const std::u16string& target,
                  const std::u16string& scratch) {
    const std::optional<Properties> properties = PropertiesOf(plugin, virtualPath);
    const std::string bytes = ReadAll(scratch);
    std::string text = "Would create " + ToUtf8(target) + "\nfrom ";
    text += properties && properties->templateSource ? "the template " + Quoted(*properties->templateSource)
                                                     : std::string("its template");
    const bool listed = properties && ExpandsContents(*properties, NameOf(virtualPath));
    const bool isText = IsUtf8Text(bytes);
    if (isText) {
        text += listed ? ", with its variables expanded:\n" : ", copied byte for byte:\n";
        text += bytes;
        if (!bytes.empty() && bytes.back() != '\n') text += "\n";
    } else {
        text += ", copied byte for byte (" + std::to_string(bytes.size()) + " bytes)";
        if (listed) text += ": its type is in ReplaceContentVariables, but it is not UTF-8 text";
        text += "\n";
    }
    Out(text);
}

int Interrupted(Destination destination, const std::u16string& target, bool targetExisted) {
    std::string line = "seedcraft: stopped by Ctrl+C";
    if (destination == Destination::File) {
        line += targetExisted ? "; " + ToUtf8(target) + " is left as it was" : "; no file was created";
    }
    Err(line + "\n");
    return kExitAborted;
}

}  // namespace

int RunNew(const PluginExports& plugin, const Invocation& invocation) {
    const Lookup lookup = LocateEntry(plugin, *invocation.entry);
    if (!lookup.entry) return ReportLookupFailure(plugin, lookup);
    const LocatedEntry& entry = *lookup.entry;
    for (const std::string& note : entry.notes) Err("seedcraft: note: " + note + "\n");
    const std::string shown = Quoted(entry.virtualPath);
    if (entry.isRoot) {
        Err("seedcraft: " + shown + " is the root folder; new creates files, one entry at a time\n");
        return kExitNotSupported;
    }
    if (entry.row.IsFolder()) {
        Err("seedcraft: " + shown +
            " is a folder; new creates files, one entry at a time ('seedcraft list' shows its entries)\n");
        return kExitNotSupported;
    }
    if (LinkTarget(plugin, entry.virtualPath)) {
        Err("seedcraft: " + shown +
            " is the link to the templates folder, not a template ('seedcraft open' shows where it leads)\n");
        return kExitNotSupported;
    }

    const std::u16string& name = entry.row.name;
    const Destination destination = invocation.target == std::optional<std::u16string>(u"-") ? Destination::StandardOutput
                                    : invocation.dryRun                                   ? Destination::Preview
                                                                                          : Destination::File;
    std::u16string target;
    bool targetExisted = false;
    if (destination != Destination::StandardOutput) {
        target = ChooseTargetPath(invocation.target ? &*invocation.target : nullptr, name);
        if (const std::optional<Diagnosis> blocked = CheckTarget(target, invocation.overwrite)) return Fail(*blocked);
        std::error_code error;
        targetExisted = fs::exists(platform::ToFsPath(target), error);
    }

    ScratchFolder scratchFolder;
    std::u16string scratchPath;
    if (destination == Destination::File) {
        const std::u16string folder = platform::FromFsPath(platform::ToFsPath(target).parent_path());
        scratchPath = folder + platform::kPathSeparator + u".seedcraft-" + RandomTag() + u".tmp";
    } else {
        if (!scratchFolder.ok()) {
            Err(std::string_view("seedcraft: cannot make a scratch folder in the system's temporary folder\n"));
            return kExitWriteError;
        }
        scratchPath = scratchFolder.File(u"new");
    }
    ScratchFile scratch(scratchPath);

    AnswerPlan answers{invocation.answers, platform::StdinIsTerminal(), {}, {}};
    if (const std::optional<Properties> properties = PropertiesOf(plugin, entry.virtualPath)) {
        if (properties->templateSource) answers.known = QuestionsOfFile(*properties->templateSource);
    }
    platform::InterruptGuard interrupt;
    int result;
    {
        const AnswersInUse answering(answers);
        // Every file made here is asked for, never a preview, wherever it goes.
        const TemporaryFolderElsewhere elsewhere(scratchPath + u".none");
        ProgressBar bar(name);
        const std::u16string& source = entry.virtualPath;
        result = plugin.getFileW(reinterpret_cast<const HostWideChar*>(source.c_str()),
                                 reinterpret_cast<const HostWideChar*>(scratch.path().c_str()), 0, nullptr);
    }
    for (const std::u16string& label : answers.leftAsWritten) {
        Err("seedcraft: note: nobody to ask " + Quoted(label) + ", so it is left as written; answer it with --set " +
            ToUtf8(label) + "=VALUE\n");
    }
    if (result == FS_FILE_USERABORT && answers.unanswered) {
        Err("seedcraft: the input ended before " + Quoted(*answers.unanswered) + " was answered; no file was created\n");
        return kExitAborted;
    }
    if (result == FS_FILE_USERABORT || (result == FS_FILE_OK && platform::InterruptRequested())) {
        return Interrupted(destination, target, targetExisted);
    }
    switch (result) {
        case FS_FILE_OK: break;
        case FS_FILE_NOTFOUND:
        case FS_FILE_READERROR: return Fail(DiagnoseTemplateFailure(plugin, entry.virtualPath, result));
        case FS_FILE_NOTSUPPORTED:
            return Fail({kExitNotSupported, shown + ": the plug-in does not create files from this entry"});
        case FS_FILE_EXISTS:
        case FS_FILE_WRITEERROR:
            if (destination == Destination::File) return Fail(DiagnoseTargetFailure(target, platform::FileError::None));
            return Fail({kExitWriteError, "cannot write a scratch file in the system's temporary folder"});
        default:
            return Fail({kExitRefused, shown + ": the plug-in gave the unknown answer " + std::to_string(result)});
    }

    if (destination == Destination::StandardOutput) {
        if (!CopyToStandardOutput(scratch.path())) return Interrupted(destination, target, targetExisted);
        return kExitSuccess;
    }
    if (destination == Destination::Preview) {
        PrintPreview(plugin, entry.virtualPath, target, scratch.path());
        return kExitSuccess;
    }
    platform::FileError moved;
    {
        const platform::InterruptsHeld held;
        if (platform::InterruptRequested()) return Interrupted(destination, target, targetExisted);
        // The replaced file waits under a free name of ours while Windows swaps the two.
        const std::u16string backup = platform::FromFsPath(platform::ToFsPath(target).parent_path()) +
                                      platform::kPathSeparator + u".seedcraft-" + RandomTag() + u".bak";
        moved = platform::PlaceFile(scratch.path(), target, invocation.overwrite, backup);
        if (moved == platform::FileError::None) scratch.Moved();
    }
    if (moved == platform::FileError::AlreadyExists && !invocation.overwrite) {
        return Fail({kExitExists, ToUtf8(target) + " already exists; use --overwrite to replace it"});
    }
    if (moved != platform::FileError::None) return Fail(DiagnoseTargetFailure(target, moved));
    Out("Created " + ToUtf8(target) + "\n");
    return kExitSuccess;
}

}  // namespace seedcraft
