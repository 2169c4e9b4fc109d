// Where the entries of a view over several template folders come from.
#pragma once

#include <string>
#include <vector>

namespace seedcraft {

// One folder of templates as the user named it; the label is empty for
// TemplatesPath itself.
struct SourceFolder {
    std::u16string label;
    std::u16string path;
};

struct MergedSources {
    // The template shown first; for a folder, the folders of the same name
    // from later template folders follow it, merged into its listing.
    std::vector<SourceFolder> backing;
    // The entries of the same name in later template folders that the view
    // hides: every one but the folders merged into a folder.
    std::vector<SourceFolder> shadowed;
};

}  // namespace seedcraft
