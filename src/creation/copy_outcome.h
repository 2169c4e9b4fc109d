// How a copy out of the virtual folder ended, in the creation code's own terms.
#pragma once

namespace seedcraft {

enum class CopyOutcome {
    Done,              // the target was written and its times set
    TargetExists,      // a file or folder of that name exists and overwriting was not asked for
    TemplateNotFound,  // no template behind the entry, or it cannot be opened
    ReadFailed,        // the template could not be read
    WriteFailed,       // the target could not be made or written
    Aborted,           // the user asked to stop
    NotSupported,      // the entry is not one that can be copied (the link entry)
    // The content path only: the template is not UTF-8 text. Nothing was
    // made, and the template is copied byte for byte instead.
    NotUtf8,
};

}  // namespace seedcraft
