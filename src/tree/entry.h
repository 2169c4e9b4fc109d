// Everything known about one entry of the virtual folder, found in one place
// for every call that starts from a host's path: the copy, the stream, the
// columns, the icons, the verbs and the command-line host's questions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "platform/platform.h"
#include "tree/merged_sources.h"
#include "tree/order_number.h"
#include "variables/questions.h"
#include "variables/snapshot.h"

namespace seedcraft {

enum class EntryKind {
    Root,      // the virtual folder itself, which shows TemplatesPath
    Template,  // a file or folder of a templates folder
    Link,      // the link to the templates folder
    Untraced,  // no template behind the path: never listed, or gone from its folder
};

// Whether a copy of the entry gets the variables in its text expanded, and why.
enum class ContentsRule {
    Listed,       // a file whose extension ReplaceContentVariables lists (if its text is UTF-8)
    NotListed,    // a file whose extension is not listed
    NoExtension,  // a file whose name has no dot
    Folder,       // a folder has no text of its own
    NoTemplate,   // the link entry or an untraced path
};

struct EntryDescription {
    // As NormalizeVirtualPath spells it.
    std::u16string virtualPath;
    EntryKind kind = EntryKind::Untraced;
    // The settings in force for this call; ConfigFilePath and
    // ConfigFileExists say which file they came from.
    Settings settings;
    // TemplatesPath for the root; empty for the link and an untraced path.
    std::u16string templatePath;
    bool folder = false;
    // With [MoreTemplates]: the folder it comes from first, the folders of
    // the same name merged into it and the entries it hides. Empty otherwise.
    MergedSources sources;
    bool expandContents = false;
    ContentsRule contents = ContentsRule::NoTemplate;
    // The display name of the folder that holds the entry; empty at the top.
    std::u16string parentFolderName;
    // Its place in the author's order, as the listing that showed it gave it.
    AuthorsPlace order;
    // The snapshot of the listing that showed the entry; null where none did.
    SnapshotRef snapshot;
    // What a copy asks: the questions of the name on disk, and those of the
    // text, which only ReadTextQuestions (creation/text_questions.h) reads,
    // each list with the first default written for each label.
    std::vector<Question> nameQuestions;
    std::vector<Question> textQuestions;
};

// `hostPath`: the virtual path as the host spells it (null or empty: the root).
EntryDescription ResolveEntry(const char16_t* hostPath, Settings settings);
// With the settings read afresh for the plug-in loaded as `module`.
EntryDescription ResolveEntry(const char16_t* hostPath, platform::ModuleHandle module);

// Every question a copy asks, the name's first, each label once.
std::vector<Question> AllQuestions(const EntryDescription& entry);

// The listing's snapshot, or one taken now for an entry no listing showed.
SnapshotRef SnapshotOf(const EntryDescription& entry);

// The label of the templates folder an entry comes from: "TemplatesPath"
// for that folder itself, which has no label of its own.
std::u16string OriginLabel(const SourceFolder& folder);

}  // namespace seedcraft
