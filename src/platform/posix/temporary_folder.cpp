/*
 * Decides by comparing text whether a path lies under the temporary folder, trying the folder's
 * given name and then its resolved one.
 */
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace seedcraft::platform {
namespace {

bool Below(const std::string& path, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder == "/") return path.size() > 1 && path[0] == '/';
    // The '/' required after the prefix keeps /tmpfile from passing as below /tmp; the length test
    // excludes /tmp and /tmp/ themselves.
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

}  // namespace

bool IsBelowTemporaryFolder(std::u16string_view path) {
    const char* variable = std::getenv("TMPDIR");
    const std::string folder = variable != nullptr && *variable == '/' ? variable : "/tmp";
    const std::string target = WideToUtf8(path);
    if (Below(target, folder)) return true;
    // A host may name the folder by where its links lead.
    char resolved[PATH_MAX];
    return ::realpath(folder.c_str(), resolved) != nullptr && Below(target, resolved);
}

}  // namespace seedcraft::platform
