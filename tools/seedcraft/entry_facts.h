// What the plug-in knows about one entry, as it hands it over through its
// private export: the template behind it, the settings in force and what a
// copy of it asks and does. The tool learns the configuration only this way,
// from the same description the "properties" box is made from.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "plugin_library.h"
#include "variables/questions.h"

namespace seedcraft {

// A further template folder, or an entry of one.
struct FolderLine {
    std::u16string label;    // empty for TemplatesPath
    std::u16string path;
    std::u16string problem;  // why a [MoreTemplates] folder shows nothing; empty when it can be read
};

struct EntryFacts {
    enum class Kind { Root, Template, Link, Untraced };
    Kind kind = Kind::Untraced;
    std::u16string virtualPath;
    // The template, or TemplatesPath for the root; nothing for the link and
    // an entry with no template behind it.
    std::optional<std::u16string> templateSource;
    bool folder = false;
    // A copy of it gets the variables in its text expanded (when it is UTF-8).
    bool expandsContents = false;
    std::u16string configFile;
    bool configExists = false;
    // The file is there but could not be read, and why (the system's code):
    // the settings below are the defaults, and the plug-in makes no file.
    bool configUnreadable = false;
    platform::FileError configReadError;
    std::u16string templatesPath;
    bool replaceFilenameVariables = true;
    bool hideStartingDigits = true;
    bool replaceUtf16ContentVariables = false;
    std::vector<std::u16string> contentExtensions;  // ".md", ...
    std::u16string linkName;                        // empty for none
    // Only with [MoreTemplates]: the label of the folder the entry comes
    // from, empty for TemplatesPath; the entries of later folders it hides;
    // every further folder in order (their problems with kDescribeProperties).
    std::optional<std::u16string> fromFolder;
    std::vector<FolderLine> shadows;
    std::vector<FolderLine> moreTemplates;
    // With kDescribeProperties: the box's text.
    std::u16string propertiesText;
    // With kDescribeQuestions: what a copy asks, those of the name on disk,
    // those of the text when it is expanded, and all of them once each.
    std::vector<Question> nameQuestions;
    std::vector<Question> textQuestions;
    std::vector<Question> questions;
};

// What DescribeEntry reads besides the settings: the questions, the box's text.
using abi::kDescribeProperties;
using abi::kDescribeQuestions;

// Nothing when the plug-in refused or handed over a record the tool cannot read.
std::optional<EntryFacts> DescribeEntry(const PluginExports& plugin, const std::u16string& virtualPath,
                                        int detail = 0);

// The questions of the entry's text, asked of the plug-in when called:
// reading the template is put off until an answer depends on it.
std::function<std::vector<Question>()> TextQuestionsOf(const PluginExports& plugin, std::u16string virtualPath);

// Where the link entry leads; nothing for any other entry.
std::optional<std::u16string> LinkTarget(const PluginExports& plugin, const std::u16string& virtualPath);

}  // namespace seedcraft
