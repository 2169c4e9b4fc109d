// What the plug-in's "properties" command tells about an entry: the template
// behind it, the configuration file in force and every setting in effect. The
// tool learns the configuration only this way, as a user would.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace seedcraft {

// A further template folder as the properties name it.
struct FolderLine {
    std::u16string label;
    std::u16string path;
    std::u16string problem;  // why it shows nothing; empty when it can be read
};

struct Properties {
    std::u16string text;  // as the plug-in wrote it
    std::u16string virtualName;
    std::optional<std::u16string> templateSource;  // nothing for "(not found)"
    std::u16string configFile;
    bool configExists = false;
    std::u16string templatesPath;
    bool replaceFilenameVariables = true;
    bool hideStartingDigits = true;
    std::vector<std::u16string> contentExtensions;  // ".md", ...
    std::u16string linkName;                        // empty for none
    bool setTimestampsToCurrentTime = false;
    bool useTimestampsToIndicateOrdering = false;
    // Only with [MoreTemplates]: the label of the folder the entry comes from,
    // empty for TemplatesPath; the entries of later folders it hides; every
    // further folder in order.
    std::optional<std::u16string> fromFolder;
    std::vector<FolderLine> shadows;
    std::vector<FolderLine> moreTemplates;
};

// Nothing when the text is not laid out as the plug-in lays it out.
std::optional<Properties> ParseProperties(const std::u16string& text);

// Whether a file of this display name gets its text expanded.
bool ExpandsContents(const Properties& properties, const std::u16string& displayName);

}  // namespace seedcraft
