/*
 * Looks up a typed entry to print the plug-in's description of it or its link target, and works
 * out where a new file goes. Both commands start with LocateEntry, leave a failed lookup's message
 * and status to ReportLookupFailure, and pass the virtual path found on to the plug-in. The target
 * helpers only compute paths and create nothing.
 */
#include "commands.h"

#include <filesystem>
#include <system_error>

#include "console.h"
#include "diagnosis.h"
#include "entry_facts.h"
#include "entry_path.h"
#include "exit_status.h"
#include "platform/program.h"
#include "template_questions.h"

namespace seedcraft {

using namespace abi;

namespace {

bool EndsWithSeparator(const std::u16string& text) { return !text.empty() && platform::IsPathSeparator(text.back()); }

}  // namespace

int ReportLookupFailure(const PluginExports& plugin, const Lookup& lookup) {
    // An unreadable root is diagnosed afresh, and that diagnosis also supplies the exit status.
    if (lookup.failure == LookupFailure::RootUnreadable) {
        const Diagnosis diagnosis = DiagnoseTemplatesFolder(plugin);
        Err("seedcraft: " + diagnosis.why + "\n");
        return diagnosis.status;
    }
    Err("seedcraft: " + lookup.why + "\n");
    return kExitNotFound;
}

// A trailing separator counts even when no such folder exists; a path that cannot be queried
// counts as a file name, because is_directory then returns false.
bool TargetTakesName(const std::u16string* typedTarget) {
    std::error_code error;
    return typedTarget == nullptr || EndsWithSeparator(*typedTarget) ||
           std::filesystem::is_directory(platform::ToFsPath(*typedTarget), error);
}

std::u16string ChooseTargetPath(const std::u16string* typedTarget, const std::u16string& name) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path path;
    if (typedTarget == nullptr) {
        path = fs::current_path(error) / platform::ToFsPath(name);
    } else {
        path = platform::ToFsPath(*typedTarget);
        if (TargetTakesName(typedTarget)) path /= platform::ToFsPath(name);
    }
    // Normalising works on the text alone, so the file need not exist: from /w/p, "../x/./b.txt"
    // gives /w/x/b.txt.
    fs::path full = fs::absolute(path, error);
    if (error) full = path;
    return platform::FromFsPath(full.lexically_normal().make_preferred());
}

int RunInfo(const PluginExports& plugin, const Invocation& invocation) {
    // `entry` must be set by now, as it is dereferenced without a test.
    const Lookup lookup = LocateEntry(plugin, *invocation.entry);
    if (!lookup.entry) return ReportLookupFailure(plugin, lookup);
    // Notes go to standard error, so standard output holds just the description.
    for (const std::string& note : lookup.entry->notes) Err("seedcraft: note: " + note + "\n");
    const std::u16string& path = lookup.entry->virtualPath;
    const std::optional<EntryFacts> facts = DescribeEntry(plugin, path, kDescribeProperties | kDescribeQuestions);
    if (!facts) {
        Err("seedcraft: '" + ToUtf8(path) + "': the plug-in did not describe the entry\n");
        return kExitRefused;
    }
    // The box's text tells the questions too.
    Out(facts->propertiesText + u"\n");
    return kExitSuccess;
}

int RunOpen(const PluginExports& plugin, const Invocation& invocation) {
    // Looking the entry up lists its folder, which is what lets the plug-in know its link entry.
    const Lookup lookup = LocateEntry(plugin, *invocation.entry);
    if (!lookup.entry) return ReportLookupFailure(plugin, lookup);
    const std::u16string& path = lookup.entry->virtualPath;
    if (const std::optional<std::u16string> target = LinkTarget(plugin, path)) {
        Out(*target + u"\n");
        return kExitSuccess;
    }
    // An entry that is no link is still an answer, hence the success status.
    Out(ToUtf8(path) + ": not a link; a file manager opens this entry itself\n");
    return kExitSuccess;
}

}  // namespace seedcraft
