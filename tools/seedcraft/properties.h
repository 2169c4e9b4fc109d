// What the plug-in's "properties" command tells about an entry: the template
// behind it, the configuration file in force and every setting in effect. The
// tool learns the configuration only this way, as a user would.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace seedcraft {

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
};

// Nothing when the text is not laid out as the plug-in lays it out.
std::optional<Properties> ParseProperties(const std::u16string& text);

// Whether a file of this display name gets its text expanded.
bool ExpandsContents(const Properties& properties, const std::u16string& displayName);

}  // namespace seedcraft
