// What keeps a walk down the virtual folder (list -R, check, new of a folder)
// finite: a folder reached again through a link is not entered again, and
// no walk goes deeper than any real templates tree.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "plugin_library.h"

namespace seedcraft {

// Deeper than any real templates tree.
inline constexpr int kMaxWalkDepth = 64;

class VisitedFolders {
public:
    explicit VisitedFolders(const PluginExports& plugin) : plugin_(plugin) {}

    // The folders of one listing, looked at before any of them is entered:
    // a folder that is one of its own, and no link, is the one to enter,
    // even when a link to it comes first deeper down.
    void Meet(const std::vector<std::u16string>& virtualPaths);

    // Nothing when the folder at `virtualPath` is to be entered: the first
    // time in this walk, or the folder it was met as (it counts as entered
    // from now on); otherwise the virtual path of the same folder entered or
    // met before, which this one is a link back to.
    std::optional<std::u16string> Enter(const std::u16string& virtualPath);

private:
    struct Seen {
        std::optional<platform::FileIdentity> identity;
        bool link = false;
    };
    Seen Look(const std::u16string& virtualPath);

    const PluginExports& plugin_;
    std::map<platform::FileIdentity, std::u16string> entered_;
    std::map<std::u16string, Seen> looked_;
};

// "'<path>' is a link back to '<earlier>'": what a walk says of a folder it
// does not enter again.
std::string LinkBack(const std::u16string& virtualPath, const std::u16string& earlier);

// The same as check reports it of the folder's template, with what follows
// when the link leads to a folder that holds it.
std::string LinkBackProblem(const std::u16string& virtualPath, const std::u16string& earlier);

}  // namespace seedcraft
