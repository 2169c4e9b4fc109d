// The plug-in's second export of its own: everything it knows about one
// entry, as fields, for the command-line host, which would otherwise have to
// read the "properties" box meant for people. Laid out once for both
// platforms and both widths; every offset is checked below.
#pragma once

#include <cstddef>
#include <cstdint>

#include "abi/records.h"

namespace seedcraft::abi {

// A record's version: a reader takes any record of its own version or a later
// one whose size covers the fields it knows; later versions only append.
inline constexpr std::uint32_t kEntryRecordVersion = 2;

// Text the record points into: UTF-16 units, not terminated, valid while the
// callback that received the record runs.
struct RecordText {
    const HostWideChar* units;
    std::uint32_t length;
    std::uint32_t reserved;
};

// A run of items the record points to, valid as long as its texts.
template <typename Item>
struct RecordList {
    const Item* items;
    std::uint32_t count;
    std::uint32_t reserved;
};

// A templates folder, or an entry of one.
struct RecordFolder {
    RecordText label;    // empty for TemplatesPath itself
    RecordText path;
    RecordText problem;  // a [MoreTemplates] folder: why it shows nothing; empty when it can be read
};

struct RecordQuestion {
    RecordText label;
    RecordText defaultValue;
    std::uint32_t hasDefault;  // 1 when the question offers one, which may be empty
    std::uint32_t mark;        // the unit that opens it, '?' or '@' (0 from an older plug-in: '?')
};

// kind
inline constexpr std::uint32_t kEntryRoot = 0;
inline constexpr std::uint32_t kEntryTemplate = 1;
inline constexpr std::uint32_t kEntryLink = 2;
inline constexpr std::uint32_t kEntryUntraced = 3;  // no template behind the path

// contentsRule: why the text of a copy is or is not expanded
inline constexpr std::uint32_t kContentsListed = 0;
inline constexpr std::uint32_t kContentsNotListed = 1;
inline constexpr std::uint32_t kContentsNoExtension = 2;
inline constexpr std::uint32_t kContentsFolder = 3;
inline constexpr std::uint32_t kContentsNoTemplate = 4;

// flags (bits)
inline constexpr std::uint32_t kEntryIsFolder = 0x1;
inline constexpr std::uint32_t kEntryExpandsContents = 0x2;
inline constexpr std::uint32_t kConfigFileExists = 0x4;
inline constexpr std::uint32_t kReplaceFilenameVariables = 0x8;
inline constexpr std::uint32_t kHideStartingDigits = 0x10;
inline constexpr std::uint32_t kSetTimestampsToCurrentTime = 0x20;
inline constexpr std::uint32_t kUseTimestampsToIndicateOrdering = 0x40;
// Version 2: the settings file is there but could not be read; the settings
// given are the defaults, and no file is made.
inline constexpr std::uint32_t kConfigFileUnreadable = 0x80;
// Version 2 too: ReplaceUtf16ContentVariables.
inline constexpr std::uint32_t kReplaceUtf16ContentVariables = 0x100;

struct EntryRecord {
    std::uint32_t size;  // of the record as the plug-in laid it out
    std::uint32_t version;
    std::uint32_t kind;
    std::uint32_t contentsRule;
    std::uint32_t flags;
    std::uint32_t reserved;
    RecordText virtualPath;       // as the plug-in spells it
    RecordText templatePath;      // TemplatesPath for the root; empty for the link and an untraced path
    RecordText parentFolderName;  // the shown name of the folder holding the entry; empty at the root
    RecordText configFile;        // the settings file in force, or the one that would be
    RecordText templatesPath;     // where the link leads, too
    RecordText linkName;          // ShowLinkToTemplatesDir; empty for none
    // The "properties" box's text for the entry, made from this same
    // description; empty unless asked for (kDescribeProperties).
    RecordText propertiesText;
    RecordList<RecordText> contentExtensions;  // ReplaceContentVariables, ".md" ...
    // [MoreTemplates] in order; problems filled in only with kDescribeProperties.
    RecordList<RecordFolder> moreTemplates;
    // With [MoreTemplates]: the folder the entry comes from first, then those
    // merged into it (a folder); and the entries of later folders it hides.
    RecordList<RecordFolder> backing;
    RecordList<RecordFolder> shadowed;
    // What a copy asks, filled in only with kDescribeQuestions: the
    // questions of the name on disk, and of the text when it is expanded.
    RecordList<RecordQuestion> nameQuestions;
    RecordList<RecordQuestion> textQuestions;
    // Version 2. With kConfigFileUnreadable: the system's code for why the
    // settings file could not be read (errno natively, a Windows error code
    // under Windows); 0 otherwise, or where the system gave none.
    std::uint32_t configReadError;
    std::uint32_t reserved2;
};

// What to read besides the settings and the registry (both take time).
inline constexpr int kDescribeQuestions = 0x1;   // the template's name and text
inline constexpr int kDescribeProperties = 0x2;  // the box's text, and each further folder looked at

// Receives the description of one entry; what it points to is freed when it returns.
using DescribeEntryProc = void(SC_CALL*)(void* context, const EntryRecord* record);

static_assert(sizeof(RecordText) == sizeof(void*) + 8);
static_assert(sizeof(RecordList<RecordText>) == sizeof(void*) + 8);
static_assert(offsetof(RecordFolder, path) == sizeof(RecordText));
static_assert(offsetof(RecordQuestion, hasDefault) == 2 * sizeof(RecordText));
static_assert(offsetof(EntryRecord, virtualPath) == 24);
static_assert(offsetof(EntryRecord, propertiesText) == 24 + 6 * sizeof(RecordText));
static_assert(offsetof(EntryRecord, contentExtensions) == 24 + 7 * sizeof(RecordText));
static_assert(offsetof(EntryRecord, nameQuestions) == 24 + 7 * sizeof(RecordText) + 4 * sizeof(RecordList<RecordText>));
static_assert(offsetof(EntryRecord, textQuestions) == 24 + 7 * sizeof(RecordText) + 5 * sizeof(RecordList<RecordText>));
static_assert(offsetof(EntryRecord, configReadError) == 24 + 7 * sizeof(RecordText) + 6 * sizeof(RecordList<RecordText>));
static_assert(sizeof(EntryRecord) == 32 + 7 * sizeof(RecordText) + 6 * sizeof(RecordList<RecordText>));

}  // namespace seedcraft::abi
