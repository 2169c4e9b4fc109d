// seedcraft init: sets a user up in one step. Writes the per-user
// Seedcraft.ini with TemplatesPath at the user's own templates folder, makes
// that folder, copies in the sample templates beside the plug-in where the
// user has no file of that name (or, when asked, lists the samples folder as
// a further template folder, so that they stay where they are), and says how to add the plug-in to the file
// manager.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

#include "commands.h"
#include "config/settings_loader.h"
#include "console.h"
#include "diagnosis.h"
#include "exit_status.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "user_setup.h"

namespace seedcraft {
namespace {

namespace fs = std::filesystem;

std::u16string Join(std::u16string folder, std::u16string_view name) {
    folder += platform::kPathSeparator;
    folder += name;
    return folder;
}

std::optional<std::string> ReadWhole(const fs::path& path) {
    // Only a file: a FIFO would keep the read waiting for a writer.
    std::error_code notAFile;
    if (!fs::is_regular_file(path, notAFile)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// The user's own templates folder: on Windows in Documents; natively the
// desktop's templates folder (user-dirs.dirs), which file managers already
// offer for new documents, else ~/Templates.
std::optional<std::u16string> UserTemplatesFolder() {
    if (platform::kWindows) {
        const std::optional<std::u16string> profile = platform::ReadEnvironmentVariable(u"USERPROFILE");
        if (!profile || profile->empty()) return std::nullopt;
        return Join(Join(*profile, u"Documents"), u"Templates");
    }
    const std::optional<std::u16string> home = platform::ReadEnvironmentVariable(u"HOME");
    if (!home || home->empty()) return std::nullopt;
    if (const std::optional<std::u16string> config = platform::FallbackUserConfigRoot()) {
        if (const std::optional<std::string> dirs = ReadWhole(platform::ToFsPath(Join(*config, u"user-dirs.dirs")))) {
            if (std::optional<std::u16string> folder = TemplatesDirFromUserDirs(*dirs, *home)) return folder;
        }
    }
    return Join(*home, u"Templates");
}

// The sample files below `samples`, relative, in name order; a folder of the
// user's that stands where a sample file would go is the same as a file.
struct CopyPlan {
    std::vector<fs::path> copy;
    std::vector<fs::path> leave;
};

void PlanCopies(const fs::path& samples, const fs::path& target, const fs::path& relative, CopyPlan& plan) {
    std::error_code error;
    std::vector<fs::directory_entry> entries;
    for (fs::directory_iterator it(samples / relative, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(*it);
    }
    std::sort(entries.begin(), entries.end());
    for (const fs::directory_entry& entry : entries) {
        const fs::path inner = relative / entry.path().filename();
        const fs::file_status there = fs::symlink_status(target / inner, error);
        const bool isFolder = entry.is_directory(error);
        if (isFolder && fs::is_directory(there)) {
            PlanCopies(samples, target, inner, plan);
        } else if (fs::exists(there)) {
            plan.leave.push_back(inner);
        } else if (isFolder) {
            // A new folder: everything in it is copied.
            PlanCopies(samples, target, inner, plan);
        } else {
            plan.copy.push_back(inner);
        }
    }
}

std::string Listed(const std::vector<fs::path>& paths) {
    std::string text;
    for (const fs::path& path : paths) text += "  " + ToUtf8(platform::FromFsPath(path)) + "\n";
    return text;
}

std::string Plural(std::size_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// How the user adds the plug-in to the file manager, for this plug-in file.
std::string HowToRegister(const std::u16string& pluginFile) {
    if (platform::kWindows) {
        return "To add Seedcraft to the file manager, add a file-system plug-in in its plug-in\n"
               "settings and choose\n  " +
               ToUtf8(pluginFile) + "\n";
    }
    std::string file = ToUtf8(pluginFile);
    if (file.find(' ') != std::string::npos) file = "\"" + file + "\"";
    std::string text =
        "To add Seedcraft to Double Commander, type this on its command line, press\n"
        "Enter and confirm with OK:\n"
        "  cm_AddPlugin file=" +
        file + "\n";
    // Unpacked from an archive (not where a package or Double Commander itself
    // keeps plug-ins), it may as well come from the archive itself.
    const bool installed = file.rfind("/usr/", 0) == 0 || file.find("/doublecmd/plugins/") != std::string::npos;
    if (!installed) {
        text += "Or, in Double Commander 1.1 or later, install the plug-in archive into its own\n"
                "folder (quit Double Commander first when it holds an older Seedcraft):\n"
                "  cm_AddPlugin <path of Seedcraft-" SEEDCRAFT_VERSION "-linux-x86_64.zip>\n";
    }
    return text + "Then open Seedcraft under the virtual file systems (the // button).\n";
}

}  // namespace

int RunInit(const PluginExports& plugin, const Invocation& invocation) {
    const bool dryRun = invocation.dryRun;
    // Where the plug-in looks first for its settings.
    const std::optional<std::u16string> iniPath = PerUserConfigFile();
    const std::optional<std::u16string> folder = UserTemplatesFolder();
    if (!iniPath || !folder) {
        Err(platform::kWindows ? "seedcraft: init needs APPDATA and USERPROFILE to find your folders\n"
                               : "seedcraft: init needs HOME to find your folders\n");
        return kExitWriteError;
    }
    std::error_code error;
    const fs::path ini = platform::ToFsPath(*iniPath);
    const bool iniExists = fs::exists(fs::symlink_status(ini, error));
    if (iniExists && !invocation.force) {
        Err("seedcraft: " + Quoted(*iniPath) +
            " exists and is left as it is; 'seedcraft init --force' replaces it ('--dry-run' shows with what)\n");
        return kExitExists;
    }

    // The plug-in finds its samples through its real path, and so does init.
    fs::path pluginFile = fs::canonical(platform::ToFsPath(plugin.path), error);
    if (error) pluginFile = platform::ToFsPath(plugin.path);
    const fs::path samples = pluginFile.parent_path() / "Templates";
    // The settings beside the plug-in as the plug-in itself would read them there.
    std::optional<std::string> sampleIni = ReadWhole(pluginFile.parent_path() / "Seedcraft.ini");
    if (!sampleIni) sampleIni = ReadWhole(pluginFile.parent_path() / platform::ToFsPath(kShippedConfigFileName));
    // A sample saved as UTF-16 is not rewritten; the key alone does.
    const bool usable = sampleIni && sampleIni->find('\0') == std::string::npos;
    std::string text = WithTemplatesPath(usable ? *sampleIni : std::string(), ToUtf8(*folder));

    const fs::path target = platform::ToFsPath(*folder);
    const bool folderExists = fs::is_directory(target, error);
    if (!folderExists && fs::exists(fs::symlink_status(target, error))) {
        Err("seedcraft: " + Quoted(*folder) + " is there but is not a folder\n");
        return kExitWriteError;
    }
    CopyPlan plan;
    std::error_code unused;
    const bool sameFolder = folderExists && fs::equivalent(samples, target, unused);
    const bool asFolder = invocation.samplesAsFolder;
    // Listing the user's own folder a second time would only shadow it.
    const bool listSamples = asFolder && !sameFolder && fs::is_directory(samples, unused);
    const std::u16string samplesPath = platform::FromFsPath(samples);
    if (listSamples) text = WithMoreTemplatesFolder(text, "Samples", ToUtf8(samplesPath));
    if (!sameFolder && !asFolder) PlanCopies(samples, target, {}, plan);

    std::string report;
    if (dryRun) {
        report += std::string("seedcraft init --dry-run: nothing is changed.\n\n") + "Would " +
                  (iniExists ? "replace " : "write ") + Quoted(*iniPath) + " with:\n\n" + text + "\n";
    }
    report += std::string(folderExists ? "Templates folder: " : dryRun ? "Templates folder (would be created): "
                                                                        : "Templates folder (created): ") +
              Quoted(*folder) + "\n";
    if (!plan.copy.empty()) {
        report += (dryRun ? "Would copy " : "Copied ") + Plural(plan.copy.size(), "sample template", "sample templates") +
                  " into it:\n" + Listed(plan.copy);
    }
    if (!plan.leave.empty()) {
        report += (dryRun ? "Would leave " : "Left ") + Plural(plan.leave.size(), "file", "files") +
                  " of yours as " + (plan.leave.size() == 1 ? "it is" : "they are") +
                  " (a sample has the same name):\n" + Listed(plan.leave);
    }
    if (listSamples) {
        report += std::string(dryRun ? "Would list " : "Listed ") +
                  "the sample templates as the folder Samples in [MoreTemplates], where they stay: " +
                  Quoted(samplesPath) + "\n";
    } else if (asFolder && !sameFolder) {
        report += "No sample templates to list: " + Quoted(samplesPath) + " is missing.\n";
    }
    if (plan.copy.empty() && plan.leave.empty() && !sameFolder && !asFolder) {
        report += "No sample templates to copy: " + Quoted(platform::FromFsPath(samples)) + " is empty or missing.\n";
    }
    if (dryRun) {
        Out(report);
        return kExitSuccess;
    }

    if (!folderExists && (fs::create_directories(target, error), error)) {
        Err("seedcraft: cannot create the templates folder " + Quoted(*folder) + ": " + Reason(error) + "\n");
        return kExitWriteError;
    }
    for (const fs::path& relative : plan.copy) {
        fs::create_directories((target / relative).parent_path(), error);
        // Never over a file: one that appeared since the plan stays.
        if (!error) fs::copy_file(samples / relative, target / relative, fs::copy_options::none, error);
        if (error) {
            Err("seedcraft: cannot copy " + Quoted(platform::FromFsPath(relative)) + " into " + Quoted(*folder) + ": " +
                Reason(error) + "\n");
            return kExitWriteError;
        }
    }
    fs::create_directories(ini.parent_path(), error);
    {
        std::ofstream out(ini, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (error || !out) {
            Err("seedcraft: cannot write " + Quoted(*iniPath) + (error ? ": " + Reason(error) : std::string()) + "\n");
            return kExitWriteError;
        }
    }
    Out((iniExists ? "Replaced " : "Wrote ") + Quoted(*iniPath) + "\n" + report +
        "\n" + HowToRegister(platform::FromFsPath(pluginFile)));
    return kExitSuccess;
}

}  // namespace seedcraft
