// The verbs served on an entry: "open" and "properties"; and what the user
// types on the host's command line while the plug-in's folder is shown,
// which the host hands over as "quote" and the line.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "tree/virtual_path.h"

namespace seedcraft {

enum class VerbOutcome {
    ShowInformation,  // "properties": the text is shown to the user, who closes it
    HostOpens,        // "open" on anything but the link entry: the host opens it itself
    OpenFolder,       // "open" on the link entry, "cd" to a folder on disk: the host goes to the folder in the text
    Declined,         // a command line the plug-in has nothing to do with: nothing happens, and nothing is said
    NotServed,        // any other verb
};

struct VerbResult {
    VerbOutcome outcome = VerbOutcome::NotServed;
    // What to show, or the folder to go to.
    std::u16string text;
};

// `entry`: the virtual path as the host gave it. Verbs are compared with
// ASCII letters folded and nothing else. `module`: the loaded plug-in,
// beside which the settings may lie.
VerbResult RunVerb(std::u16string_view verb, const std::u16string& entry, platform::ModuleHandle module);

// The most characters of a folder the host can be sent to.
inline constexpr std::size_t kLongestHostFolder = kHostPathUnits - 1;

// The caption of the "properties" box.
inline constexpr char16_t kInformationCaption[] = u"Seedcraft";

}  // namespace seedcraft
