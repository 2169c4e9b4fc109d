// `new` for a folder entry: the tool does what a file manager's folder copy
// does. It lists the virtual folder and its sub-folders with the find calls,
// creates each folder itself under the name the listing shows, and has every
// file written by the plug-in's own copy. What a stopped or failed run had
// created is removed again, as far as it is still what the run created.
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "commands.h"
#include "console.h"
#include "diagnosis.h"
#include "entry_facts.h"
#include "entry_path.h"
#include "exit_status.h"
#include "folder_walk.h"
#include "listing.h"
#include "new_name.h"
#include "platform/program.h"
#include "progress_bar.h"
#include "template_lint.h"

namespace seedcraft {

using namespace abi;

namespace {

namespace fs = std::filesystem;

// One folder or file of the tree, in the order it is created: a folder
// before what it holds.
struct Step {
    std::u16string virtualPath;
    std::u16string target;
    int depth = 0;  // 0 for the folder the user named
    bool folder = false;
    // Asks the plug-in for the questions of its text when an answer depends on them.
    std::function<std::vector<TemplateQuestion>()> textQuestions;
    std::uint64_t size = 0;
};

// Something this run put on the disk, as it was when it was made.
struct Made {
    std::u16string path;
    bool folder = false;
    std::uint64_t lastWrite = 0;
    std::uintmax_t size = 0;
};

int Fail(const Diagnosis& diagnosis) {
    Err("seedcraft: " + diagnosis.why + "\n");
    return diagnosis.status;
}

fs::file_status StatusOf(const std::u16string& path) {
    std::error_code error;
    return fs::symlink_status(platform::ToFsPath(path), error);
}

// The steps below `virtualPath`, depth first, their names' questions
// answered; false when a folder cannot be listed (`failedAt` names it) or the
// input ended before a question was answered (`answers` tells which). A
// folder reached again through a link is not made again: it would hold
// itself without end.
bool PlanBelow(const PluginExports& plugin, const Step& folder, AnswerPlan& answers, VisitedFolders& visited,
               std::vector<Step>& steps, std::u16string& failedAt) {
    const std::optional<std::vector<Row>> rows = ListRows(plugin, folder.virtualPath);
    if (!rows) {
        failedAt = folder.virtualPath;
        return false;
    }
    std::vector<std::u16string> folders;
    for (const Row& row : *rows) {
        if (row.IsFolder()) folders.push_back(ChildVirtualPath(folder.virtualPath, row.name));
    }
    visited.Meet(folders);
    for (const Row& row : *rows) {
        Step step;
        step.virtualPath = ChildVirtualPath(folder.virtualPath, row.name);
        if (row.IsFolder()) {
            if (folder.depth + 1 >= kMaxWalkDepth) {
                Err("seedcraft: note: " + Quoted(step.virtualPath) + " is nested too deep; not created\n");
                continue;
            }
            if (const std::optional<std::u16string> earlier = visited.Enter(step.virtualPath)) {
                Err("seedcraft: note: " + LinkBack(step.virtualPath, *earlier) + "; not created\n");
                continue;
            }
        }
        const std::optional<EntryFacts> facts = DescribeEntry(plugin, step.virtualPath);
        const std::optional<std::u16string> name = NameForNew(facts ? &*facts : nullptr, step.virtualPath, row.name, answers);
        step.textQuestions = TextQuestionsOf(plugin, step.virtualPath);
        if (!name) return false;
        if (facts && facts->templateSource) AddLabels(answers.asked, FindQuestions(BaseName(*facts->templateSource)));
        // Every question of the tree comes before the first folder is made;
        // without a terminal the texts are read only to find answers missing.
        if (!row.IsFolder() && (answers.interactive || !answers.keepUnanswered) &&
            !AnswerAhead(answers, step.textQuestions(), *name)) {
            return false;
        }
        step.target = folder.target + platform::kPathSeparator + *name;
        step.depth = folder.depth + 1;
        step.folder = row.IsFolder();
        step.size = row.size;
        steps.push_back(step);
        if (step.folder && !PlanBelow(plugin, step, answers, visited, steps, failedAt)) return false;
    }
    return true;
}

std::optional<Diagnosis> CheckFolderTarget(const std::u16string& target, bool overwrite) {
    const std::u16string parent = platform::FromFsPath(platform::ToFsPath(target).parent_path());
    std::error_code error;
    const fs::file_status parentStatus = fs::status(platform::ToFsPath(parent), error);
    if (!fs::exists(parentStatus)) return Diagnosis{kExitWriteError, "the folder " + Quoted(parent) + " does not exist"};
    if (!fs::is_directory(parentStatus)) return Diagnosis{kExitWriteError, Quoted(parent) + " is a file, not a folder"};
    const fs::file_status status = StatusOf(target);
    if (fs::exists(status) && !overwrite) {
        return Diagnosis{kExitExists, ToUtf8(target) + " already exists; use --overwrite to write into it"};
    }
    if (fs::exists(status) && !fs::is_directory(status)) {
        return Diagnosis{kExitWriteError, Quoted(target) + " is a file, not a folder"};
    }
    return std::nullopt;
}

std::string Separator() { return ToUtf8(std::u16string(1, platform::kPathSeparator)); }

// The tree as it would be created, one line per folder or file, indented by
// its depth; "(replaces a file)" where --overwrite would replace one.
int Preview(const std::vector<Step>& steps) {
    std::string text;
    for (const Step& step : steps) {
        const bool existing = StatusOf(step.target).type() != fs::file_type::not_found;
        if (step.depth == 0) {
            text += "Would create " + ToUtf8(step.target) + Separator() + (existing ? " (exists; written into)" : "") + "\n";
            continue;
        }
        text += std::string(static_cast<std::size_t>(step.depth) * 2, ' ') + ToUtf8(platform::FileNameOf(step.target));
        if (step.folder) text += Separator();
        if (!step.folder && existing) text += " (replaces a file)";
        text += "\n";
    }
    Out(text);
    return kExitSuccess;
}

// Removes what this run made, last first, each only while it is still what
// was made (a folder only while empty); returns what had to stay.
std::vector<std::u16string> Undo(const std::vector<Made>& made) {
    std::vector<std::u16string> left;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        const platform::FileFacts facts = platform::DescribeFile(it->path, platform::LinkCount::NotWanted);
        std::error_code error;
        bool removed = false;
        if (it->folder) {
            removed = facts.kind == platform::FileKind::Directory && fs::remove(platform::ToFsPath(it->path), error);
        } else if (facts.kind == platform::FileKind::Regular && facts.lastWrite == it->lastWrite &&
                   fs::file_size(platform::ToFsPath(it->path), error) == it->size && !error) {
            removed = platform::RemoveFile(it->path);
        }
        if (!removed && facts.kind != platform::FileKind::Missing) left.push_back(it->path);
    }
    return left;
}

// What is left after a stop or a failure, for the user.
std::string Remains(const std::vector<std::u16string>& left, int replaced) {
    std::string text;
    if (!left.empty()) {
        text += "; kept, as they changed after it made them: ";
        for (std::size_t i = 0; i < left.size(); ++i) text += (i == 0 ? "" : ", ") + Quoted(left[i]);
    }
    if (replaced > 0) {
        text += "; " + std::to_string(replaced) + (replaced == 1 ? " file it replaced stays" : " files it replaced stay") +
                " replaced";
    }
    return text;
}

}  // namespace

int RunNewFolder(const PluginExports& plugin, const Invocation& invocation, const LocatedEntry& entry,
                 AnswerPlan& answers) {
    Step top;
    top.virtualPath = entry.virtualPath;
    const std::u16string* typedTarget = invocation.target ? &*invocation.target : nullptr;
    std::u16string name = entry.row.name;
    if (TargetTakesName(typedTarget)) {
        const std::optional<EntryFacts> facts = DescribeEntry(plugin, entry.virtualPath);
        const std::optional<std::u16string> filled = NameForNew(facts ? &*facts : nullptr, entry.virtualPath, name, answers);
        if (!filled) return ReportQuestions(answers).value_or(kExitAborted);
        name = *filled;
    }
    top.target = ChooseTargetPath(typedTarget, name);
    top.folder = true;
    if (const std::optional<Diagnosis> blocked = CheckFolderTarget(top.target, invocation.overwrite)) {
        return Fail(*blocked);
    }

    std::vector<Step> steps{top};
    std::u16string failedAt;
    VisitedFolders visited(plugin);
    visited.Enter(top.virtualPath);
    if (!PlanBelow(plugin, top, answers, visited, steps, failedAt)) {
        if (answers.stopped()) return ReportQuestions(answers).value_or(kExitAborted);
        return Fail({kExitReadError, "cannot list the folder " + Quoted(failedAt) + " of the templates"});
    }
    if (answers.stopped()) return ReportQuestions(answers).value_or(kExitAborted);
    if (invocation.dryRun) {
        ReportQuestions(answers);
        return Preview(steps);
    }

    // The bar's share of each file follows its template's size; an empty
    // file still counts for one.
    std::uint64_t total = 0;
    for (const Step& step : steps) total += step.folder ? 0 : step.size + 1;

    std::vector<Made> made;
    int replaced = 0;
    PluginAnswer copied;
    int& result = copied.result;
    const Step* failed = nullptr;
    std::optional<Diagnosis> folderFailure;
    {
        ProgressBar bar(name);
        std::uint64_t done = 0;
        for (const Step& step : steps) {
            if (step.folder) {
                std::error_code error;
                if (fs::create_directory(platform::ToFsPath(step.target), error)) {
                    made.push_back({step.target, true, 0, 0});
                    continue;
                }
                if (!error && fs::is_directory(StatusOf(step.target))) continue;  // there already, with --overwrite
                folderFailure = fs::exists(StatusOf(step.target))
                                    ? Diagnosis{kExitWriteError, Quoted(step.target) + " is a file, not a folder"}
                                    : Diagnosis{kExitWriteError, "cannot create the folder " + Quoted(step.target) +
                                                                     " (" + Reason(error) + ")"};
                break;
            }
            // Between two files, so that a stop leaves no half-made file either.
            if (platform::InterruptRequested()) {
                result = FS_FILE_USERABORT;
                break;
            }
            const bool existed = platform::FileAttributes(step.target) != platform::kInvalidAttributes;
            // Tells a default that is empty from none, for a question nobody answers.
            answers.textQuestions = step.textQuestions;
            answers.known.reset();
            bar.Span(static_cast<int>(done * 100 / total), static_cast<int>((done + step.size + 1) * 100 / total));
            done += step.size + 1;
            // Read before the bar's next drawing can change the last error.
            copied = AnswerOf(plugin.getFileW(reinterpret_cast<const HostWideChar*>(step.virtualPath.c_str()),
                                              reinterpret_cast<const HostWideChar*>(step.target.c_str()),
                                              invocation.overwrite ? FS_COPYFLAGS_OVERWRITE : 0, nullptr));
            if (result != FS_FILE_OK) {
                failed = &step;
                break;
            }
            if (existed) {
                ++replaced;
                continue;
            }
            std::error_code error;
            made.push_back({step.target, false,
                            platform::DescribeFile(step.target, platform::LinkCount::NotWanted).lastWrite,
                            fs::file_size(platform::ToFsPath(step.target), error)});
        }
    }

    if (result == FS_FILE_OK && !folderFailure) {
        ReportQuestions(answers);
        Out("Created " + ToUtf8(top.target) + "\n");
        return kExitSuccess;
    }
    int status;
    if (result == FS_FILE_USERABORT) {
        std::string line = answers.unanswered
                               ? "seedcraft: the input ended before " + Quoted(*answers.unanswered) + " was answered"
                           : answers.interrupted        ? "seedcraft: stopped by Ctrl+C at a question"
                           : !answers.missing.empty()   ? "seedcraft: an answer is missing"
                                                        : "seedcraft: stopped by Ctrl+C";
        const std::vector<std::u16string> left = Undo(made);
        const bool topMade = !made.empty() && made.front().path == top.target;
        if (topMade && left.empty()) line += "; no folder was created";
        else if (made.empty() && replaced == 0) line += "; nothing in " + ToUtf8(top.target) + " was changed";
        else if (left.empty()) line += "; what it created in " + ToUtf8(top.target) + " is removed";
        Err(line + Remains(left, replaced) + "\n");
        return answers.missing.empty() ? kExitAborted : kExitUsage;
    }
    // The cause is told while the files are as the failure left them.
    status = folderFailure ? Fail(*folderFailure) : ReportNewFailure(plugin, failed->virtualPath, failed->target, copied);
    const std::vector<std::u16string> left = Undo(made);
    if (!left.empty() || replaced > 0) Err("seedcraft: note: what it created is removed" + Remains(left, replaced) + "\n");
    return status;
}

}  // namespace seedcraft
