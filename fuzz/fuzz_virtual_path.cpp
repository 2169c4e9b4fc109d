// Virtual paths over a small templates folder built from the input. The tree
// is made twice, under two top folders: one is listed level by level, and
// every row must resolve to its own template; then each path of the other is
// resolved cold, from the deepest up, which lists its levels on the way, and
// must find the twin of what the first gave. Any path of the input resolves
// to nothing or to a path inside the templates folder, and normalising is
// idempotent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

#include "abi/result_codes.h"
#include "config/settings.h"
#include "platform/platform.h"
#include "without_leak_scan.h"
#include "tree/listing.h"
#include "tree/virtual_path.h"

using namespace seedcraft;

namespace {

namespace fs = std::filesystem;

constexpr char16_t kSep = kVirtualSeparator;
constexpr std::size_t kMostEntries = 24;

void Require(bool condition) {
    if (!condition) std::abort();
}

std::u16string Wide(const std::string& utf8) { return platform::Utf8ToWideLenient(utf8); }

// Pieces of names: ones that collide once digits are hidden or case is
// ignored, variables (none that changes within a second), a numbered name,
// text outside ASCII.
constexpr const char* kPieces[] = {"a", "B", "b", "0", "1", " ", ".", "%", "$", "(2)", "x", "\xC3\xA9",
                                   "\xF0\x9F\x98\x80", "USERNAME", "YYYY", "PARENT_FOLDER_NAME", "-", "A"};

struct Entry {
    std::string relative;  // below the top folder, '/'-separated, on disk
    bool folder;
};

// What the input asks for: a flags byte, then entries as (kind, parent,
// length, pieces...), then the bytes of a virtual path.
struct Plan {
    Settings settings;
    std::vector<Entry> entries;
    std::string path;
    bool pathBelowTop = false;
};

Plan ReadPlan(const std::uint8_t* data, std::size_t size) {
    Plan plan;
    std::size_t at = 0;
    const auto next = [&]() -> unsigned { return at < size ? data[at++] : 0; };
    const unsigned flags = next();
    plan.settings.HideStartingDigits = (flags & 1) != 0;
    plan.settings.ReplaceFilenameVariables = (flags & 2) != 0;
    plan.settings.UseTimestampsToIndicateOrdering = (flags & 4) != 0;
    plan.settings.ShowLinkToTemplatesDir = (flags & 8) != 0 ? u"Templates" : u"";
    plan.pathBelowTop = (flags & 16) != 0;
    const unsigned count = next() % (kMostEntries + 1);
    std::vector<std::string> folders{""};
    for (unsigned i = 0; i < count && at < size; ++i) {
        const unsigned kind = next();
        const std::string& parent = folders[next() % folders.size()];
        const unsigned length = 1 + next() % 6;
        std::string name;
        for (unsigned k = 0; k < length; ++k) name += kPieces[next() % std::size(kPieces)];
        if (name == "." || name == "..") continue;
        const std::string relative = parent.empty() ? name : parent + "/" + name;
        const bool folder = (kind & 1) != 0;
        plan.entries.push_back({relative, folder});
        if (folder) folders.push_back(relative);
    }
    if (at < size) plan.path.assign(reinterpret_cast<const char*>(data) + at, size - at);
    return plan;
}

// Makes the entries below `top`; an entry whose name is already taken on disk
// is left out.
void Build(const fs::path& top, const std::vector<Entry>& entries) {
    fs::create_directories(top);
    for (const Entry& entry : entries) {
        const fs::path path = top / entry.relative;
        std::error_code error;
        if (fs::symlink_status(path, error).type() != fs::file_type::not_found) continue;
        if (!fs::is_directory(path.parent_path(), error)) continue;
        if (entry.folder) {
            fs::create_directory(path, error);
        } else {
            std::ofstream(path) << "x";
        }
    }
}

std::u16string Folded(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return folded;
}

bool IsInside(const std::u16string& path, const std::u16string& folder) {
    if (path == folder) return true;
    if (path.size() <= folder.size() + 1 || path.compare(0, folder.size(), folder) != 0 ||
        path[folder.size()] != platform::kPathSeparator) {
        return false;
    }
    // Only names from the folder's own entries: no step back out.
    for (std::size_t start = folder.size() + 1; start <= path.size();) {
        std::size_t end = path.find(platform::kPathSeparator, start);
        if (end == std::u16string::npos) end = path.size();
        const std::u16string_view part = std::u16string_view(path).substr(start, end - start);
        if (part.empty() || part == u"." || part == u"..") return false;
        start = end + 1;
    }
    return true;
}

// Lists `folder` and everything below it; each row's virtual path (below
// `virtualTop`) and template path (below `diskTop`) go to `found`, in the
// order of the walk, parents before children.
void Walk(const std::u16string& virtualPath, const std::u16string& virtualTop, const std::u16string& diskTop,
          const Settings& settings, std::vector<std::pair<std::u16string, std::u16string>>& found) {
    std::vector<ListingRow> rows;
    Require(ListFolder(virtualPath, settings, rows));
    std::set<std::u16string> names;
    for (const ListingRow& row : rows) {
        const std::u16string& name = row.name;
        Require(!name.empty() && name.find(kSep) == std::u16string::npos);
        Require(names.insert(Folded(name)).second);
        const std::u16string child = ChildVirtualPath(virtualPath, name);
        if (row.templatePath.empty()) continue;  // the link
        Require(IsInside(row.templatePath, diskTop));
        Require(ResolveTemplatePath(child, settings) == row.templatePath);
        found.emplace_back(child.substr(virtualTop.size()), row.templatePath.substr(diskTop.size()));
        if ((row.attributes & platform::kAttributeDirectory) != 0) Walk(child, virtualTop, diskTop, settings, found);
    }
}

void CheckPathOperations(const std::u16string& hostPath) {
    const std::u16string path = NormalizeVirtualPath(hostPath.c_str());
    Require(!path.empty());
    Require(NormalizeVirtualPath(path.c_str()) == path);
    Require(path == kVirtualRoot || path.back() != kSep);
    Require(IsVirtualRoot(path) || std::u16string_view(hostPath.c_str()).substr(0, path.size()) == path);
    const std::u16string parent = ParentVirtualPath(path), last = LastComponent(path);
    Require(last.find(kSep) == std::u16string::npos);
    if (path.front() == kSep && path.find(std::u16string(2, kSep)) == std::u16string::npos && !IsVirtualRoot(path)) {
        Require(ChildVirtualPath(parent, last) == path);
        Require(parent.size() < path.size());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One templates folder for the process, emptied for each input; the tops
    // are named afresh each time, as the registry never forgets a path.
    static const fs::path root = [] {
        fs::path made = fs::temp_directory_path() / ("seedcraft-fuzz-vpath-" + std::to_string(::getpid()));
        fs::remove_all(made);
        fs::create_directories(made / "templates");
        return made;
    }();
    static unsigned long long run = 0;
    ++run;

    Plan plan = ReadPlan(data, size);
    const fs::path templates = root / "templates";
    for (const fs::directory_entry& old : fs::directory_iterator(templates)) fs::remove_all(old.path());
    const std::string first = "run" + std::to_string(run) + "a", second = "run" + std::to_string(run) + "b";
    // One level further down, so that a name made of its parent's name is
    // the same in both trees.
    Build(templates / first / "t", plan.entries);
    Build(templates / second / "t", plan.entries);
    Settings& settings = plan.settings;
    settings.TemplatesPath = Wide(templates.string());

    const std::u16string diskFirst = settings.TemplatesPath + platform::kPathSeparator + Wide(first);
    const std::u16string diskSecond = settings.TemplatesPath + platform::kPathSeparator + Wide(second);
    const std::u16string virtualFirst = kSep + Wide(first), virtualSecond = kSep + Wide(second);
    std::vector<std::pair<std::u16string, std::u16string>> found;
    Walk(virtualFirst, virtualFirst, diskFirst, settings, found);
    Require(!found.empty());

    for (auto row = found.rbegin(); row != found.rend(); ++row) {
        Require(ResolveTemplatePath(virtualSecond + row->first, settings) == diskSecond + row->second);
    }

    std::u16string hostPath = Wide(plan.path);
    if (plan.pathBelowTop) hostPath = virtualFirst + kSep + u"t" + kSep + hostPath;
    CheckPathOperations(hostPath);
    const std::u16string resolved = ResolveTemplatePath(NormalizeVirtualPath(hostPath.c_str()), settings);
    Require(resolved.empty() || IsInside(resolved, settings.TemplatesPath));
    return 0;
}
