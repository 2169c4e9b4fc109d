// `check`: a lint of the configuration and the templates folder. It reads
// and changes nothing. It learns what the plug-in makes of them from the
// listing and the plug-in's description of each entry; where it reads
// the files itself, to say where a problem is and why, it reads them with
// the plug-in's own rules, so that it never tells of a plug-in that is not.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>

#include "commands.h"
#include "config/ini_document.h"
#include "console.h"
#include "diagnosis.h"
#include "entry_facts.h"
#include "entry_path.h"
#include "exit_status.h"
#include "folder_walk.h"
#include "ini_lint.h"
#include "leftover_report.h"
#include "platform/program.h"
#include "template_lint.h"
#include "template_questions.h"

namespace seedcraft {
namespace {

namespace fs = std::filesystem;

class Checker {
public:
    Checker(const PluginExports& plugin, const EntryFacts& root)
        : plugin_(plugin),
          root_(root),
          snapshot_(CaptureSnapshot()),
          resolver_(MakeVariableResolver(snapshot_)),
          visited_(plugin) {}

    void Configuration() {
        if (!root_.configExists) {
            Note("configuration file: none; looked for " + Quoted(UserConfigCandidate()) + " and " +
                 Quoted(root_.configFile) + ", so every setting has its default");
            return;
        }
        const std::u16string& file = root_.configFile;
        Note("configuration file: " + ToUtf8(file));
        if (root_.configUnreadable) {
            Problem({file, 0, "cannot be read (" + Reason(root_.configReadError) +
                                  "): the plug-in lists the templates with the default settings and makes no file "
                                  "from them until it can be read"});
            return;
        }
        std::error_code error;
        const fs::path path = platform::ToFsPath(file);
        if (fs::is_directory(path, error)) {
            Problem({file, 0, "is a folder: the plug-in reads it as empty, so every setting has its default"});
            return;
        }
        const std::uintmax_t size = fs::file_size(path, error);
        if (!error && size > IniDocument::kMaxFileBytes) {
            Problem({file, 0, std::to_string(size) + " bytes is more than the 1 MiB the plug-in reads: it is skipped, "
                              "so every setting has its default"});
            return;
        }
        // The plug-in read it, so it is a file; only a file is read here too.
        if (!fs::is_regular_file(path, error)) return;
        std::ifstream in(path, std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (!in && !in.eof()) {
            Problem({file, 0, "cannot be read: the plug-in skips it, so every setting has its default"});
            return;
        }
        lint_ = LintIni(bytes);
        for (Finding finding : lint_.findings) {
            finding.file = file;
            Problem(std::move(finding));
        }
    }

    // False when the templates folder cannot be read at all.
    bool TemplatesFolder() {
        const std::u16string& folder = root_.templatesPath;
        std::error_code error;
        const fs::file_status status = fs::status(platform::ToFsPath(folder), error);
        std::string why;
        if (!fs::exists(status)) why = "does not exist";
        else if (!fs::is_directory(status)) why = "is a file, not a folder";
        if (why.empty()) {
            Note("templates folder: " + ToUtf8(folder));
            return true;
        }
        // A line above 0 means that the file itself sets TemplatesPath, so the finding points
        // there; otherwise it is the default folder that is reported.
        if (root_.configExists && lint_.templatesPathLine > 0) {
            Problem({root_.configFile, lint_.templatesPathLine,
                     "TemplatesPath names " + Quoted(folder) + ", which " + why});
        } else {
            Problem({folder, 0, "the templates folder (the default, beside the plug-in) " + why});
        }
        return false;
    }

    // The further folders in their order; false when none of them can be read.
    bool MoreFolders() {
        bool any = false;
        for (const FolderLine& folder : root_.moreTemplates) {
            // Whether a further folder can be used is the plug-in's own answer, not tested again
            // here.
            if (folder.problem.empty()) {
                Note("templates folder " + ToUtf8(folder.label) + ": " + ToUtf8(folder.path));
                any = true;
                continue;
            }
            // Stays 0 when the lint saw no such label. The loop does not stop at a match, so of
            // several lines with one label the last is reported.
            int line = 0;
            for (const auto& [label, number] : lint_.folderLines) {
                if (label == folder.label) line = number;
            }
            Problem({root_.configFile, line,
                     "[MoreTemplates] " + Quoted(folder.label) + " names " + Quoted(folder.path) +
                         ", which shows nothing: " + ToUtf8(folder.problem)});
        }
        return any;
    }

    void Templates(const std::u16string& virtualFolder, int depth) {
        if (depth == 0) visited_.Enter(virtualFolder);
        const std::optional<std::vector<Row>> rows = ListRows(plugin_, virtualFolder);
        if (!rows) {
            Problem({DiskPathOf(virtualFolder), 0, "the folder cannot be listed"});
            return;
        }
        std::vector<Row> sorted = *rows;
        std::stable_sort(sorted.begin(), sorted.end(), [](const Row& a, const Row& b) {
            if (a.IsFolder() != b.IsFolder()) return a.IsFolder();
            return platform::CompareLogical(a.name, b.name) < 0;
        });
        std::vector<ListedTemplate> listed;
        // Beside each listed template: whether its text is expanded, and what it asks.
        std::vector<std::pair<bool, std::vector<TemplateQuestion>>> copies;
        std::vector<const Row*> untraced;
        for (const Row& row : sorted) {
            const std::u16string child = ChildVirtualPath(virtualFolder, row.name);
            const std::optional<EntryFacts> properties = DescribeEntry(plugin_, child, kDescribeQuestions);
            if (properties && properties->kind == EntryFacts::Kind::Link) {
                linkShown_ = true;
                continue;
            }
            if (!properties || !properties->templateSource) {
                untraced.push_back(&row);
                continue;
            }
            listed.push_back({*properties->templateSource, row.name, row.IsFolder()});
            copies.emplace_back(properties->expandsContents, properties->questions);
            for (const FolderLine& hidden : properties->shadows) {
                shadowed_.push_back(ToUtf8(hidden.path) + " (" + ToUtf8(hidden.label) + "): shadowed by " +
                                    ToUtf8(*properties->templateSource) + " (" +
                                    (properties->fromFolder && !properties->fromFolder->empty()
                                         ? ToUtf8(*properties->fromFolder)
                                         : std::string("TemplatesPath")) +
                                    ")");
            }
        }
        // An entry whose path is too long for the host's buffer cannot be asked
        // about; when one file of the folder is left over, that file is behind it.
        const std::vector<std::u16string> leftOver =
            untraced.empty() ? std::vector<std::u16string>() : UnlistedFiles(virtualFolder, listed);
        for (const Row* row : untraced) {
            const bool known = untraced.size() == 1 && leftOver.size() == 1;
            listed.push_back({known ? leftOver.front() : DiskPathOf(virtualFolder), row->name, row->IsFolder()});
            copies.emplace_back(false, std::vector<TemplateQuestion>());
        }
        // The names as the plug-in makes them in this folder, with this moment's clock and environment.
        const NameRules rules{root_.replaceFilenameVariables, root_.hideStartingDigits, resolver_,
                              MomentOf(*snapshot_), IsVirtualRoot(virtualFolder) ? u"" : LastComponent(virtualFolder)};
        const std::u16string diskFolder = DiskPathOf(virtualFolder);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            const ListedTemplate& entry = listed[i];
            const auto& [contents, questions] = copies[i];
            ++templates_;
            for (Finding& finding : LintName(entry, rules)) Problem(std::move(finding));
            // An entry whose file is not known cannot be tried.
            if (entry.path != diskFolder) {
                for (Finding& finding : LintReadable(entry)) Problem(std::move(finding));
            }
            if (contents) {
                for (Finding& finding : LintContent(entry.path, root_.replaceUtf16ContentVariables)) Problem(std::move(finding));
            }
            if (!questions.empty()) questions_.push_back(ToUtf8(entry.path) + ": asks " + DescribeQuestions(questions));
        }
        for (Finding& finding : LintCollisions(listed, rules)) Problem(std::move(finding));
        Leftovers(diskFolder);
        std::vector<std::u16string> folders;
        for (const Row& row : sorted) {
            if (row.IsFolder()) folders.push_back(ChildVirtualPath(virtualFolder, row.name));
        }
        visited_.Meet(folders);
        for (const Row& row : sorted) {
            if (!row.IsFolder()) continue;
            const std::u16string child = ChildVirtualPath(virtualFolder, row.name);
            if (depth + 1 >= kMaxWalkDepth) {
                Problem({DiskPathOf(child), 0, "nested too deep; not checked"});
                continue;
            }
            if (const std::optional<std::u16string> earlier = visited_.Enter(child)) {
                Problem({DiskPathOf(child), 0, LinkBackProblem(child, *earlier)});
                continue;
            }
            Templates(child, depth + 1);
        }
    }

    // What interrupted copies left in `folder`, each folder once.
    void Leftovers(const std::u16string& folder) {
        std::error_code error;
        const fs::path canonical = fs::weakly_canonical(platform::ToFsPath(folder), error);
        if (!lookedFor_.insert(error ? platform::ToFsPath(folder) : canonical).second) return;
        for (Finding& finding : ReportLeftovers(folder)) Problem(std::move(finding));
    }

    void Link() {
        // Nothing to say when no link was asked for or when Templates met it. Called before
        // Templates, this would report a link that is merely not seen yet.
        if (root_.linkName.empty() || linkShown_) return;
        Problem({root_.configFile, lint_.linkLine,
                 "no link entry appears for ShowLinkToTemplatesDir: after variables its name is empty or holds one "
                 "of \\ / : * ? \" < > | or a control character"});
    }

    // With `quiet` the exit status is the whole answer. Otherwise the information comes first and
    // the problems last, next to their count.
    int Finish(bool quiet) const {
        if (quiet) return problems_.empty() ? kExitSuccess : kExitProblems;
        std::string out;
        for (const std::string& note : notes_) out += note + "\n";
        for (const std::string& line : questions_) out += line + "\n";
        for (const std::string& line : shadowed_) out += line + "\n";
        if (templates_ > 0) out += std::to_string(templates_) + " templates checked\n";
        for (const Finding& finding : problems_) out += FormatFinding(finding);
        out += problems_.empty() ? std::string("no problems\n")
                                 : std::to_string(problems_.size()) + (problems_.size() == 1 ? " problem\n" : " problems\n");
        Out(out);
        return problems_.empty() ? kExitSuccess : kExitProblems;
    }

private:
    void Note(std::string text) { notes_.push_back(std::move(text)); }
    // Problems alone decide the exit status; notes, questions and shadowed templates leave it at
    // success.
    void Problem(Finding finding) { problems_.push_back(std::move(finding)); }

    // The files and folders of a virtual folder's disk folder that no listed entry comes from.
    std::vector<std::u16string> UnlistedFiles(const std::u16string& virtualFolder,
                                              const std::vector<ListedTemplate>& listed) {
        std::vector<std::u16string> left;
        std::error_code error;
        // increment(error) is used because ++ would throw. An error ends the loop, and what was
        // gathered until then is returned.
        for (fs::directory_iterator it(platform::ToFsPath(DiskPathOf(virtualFolder)), error), end; !error && it != end;
             it.increment(error)) {
            const std::u16string path = platform::FromFsPath(it->path());
            // Paths are compared as exact text, so a file counts as seen only if the plug-in
            // spells its path as the iterator does.
            const bool seen = std::any_of(listed.begin(), listed.end(),
                                          [&](const ListedTemplate& entry) { return entry.path == path; });
            if (!seen) left.push_back(path);
        }
        return left;
    }

    std::u16string DiskPathOf(const std::u16string& virtualFolder) {
        if (IsVirtualRoot(virtualFolder)) return root_.templatesPath;
        const std::optional<EntryFacts> facts = DescribeEntry(plugin_, virtualFolder);
        return facts && facts->templateSource ? *facts->templateSource : virtualFolder;
    }

    const PluginExports& plugin_;
    const EntryFacts& root_;
    const SnapshotRef snapshot_;
    const VariableResolver resolver_;
    IniLint lint_;
    std::vector<std::string> notes_;
    // What each template asks when a file is made from it.
    std::vector<std::string> questions_;
    // Templates of later folders that an earlier folder's entry of the same
    // name hides: what the user set up, so information, not problems.
    std::vector<std::string> shadowed_;
    Findings problems_;
    VisitedFolders visited_;
    std::set<fs::path> lookedFor_;
    int templates_ = 0;
    bool linkShown_ = false;
};

}  // namespace

int RunCheck(const PluginExports& plugin, const Invocation& invocation) {
    const std::optional<EntryFacts> root = DescribeEntry(plugin, VirtualPathFromUser(u""), kDescribeProperties);
    if (!root) {
        Err(std::string_view("seedcraft: check cannot read the plug-in's description of its root, so it cannot tell "
                             "which configuration and templates are in force\n"));
        return kExitRefused;
    }
    Checker checker(plugin, *root);
    checker.Configuration();
    // The templates folder missing leaves the further folders' templates listed.
    const bool main = checker.TemplatesFolder();
    const bool more = checker.MoreFolders();
    if (main || more) {
        checker.Templates(VirtualPathFromUser(u""), 0);
        checker.Link();
    }
    // Where `new` puts files by default.
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (!error) checker.Leftovers(platform::FromFsPath(here));
    return checker.Finish(invocation.quiet);
}

}  // namespace seedcraft
