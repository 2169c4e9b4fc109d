/*
 * Builds the names of the files a copy keeps beside its target, and recognises them again from the
 * name alone. Temporary names get fresh digits on each call, while a journal's name depends only
 * on the target, so a later copy arrives at the same one. The recognisers take a name apart by the
 * lengths of the markers, digits and endings that the builders put together, so a change on one
 * side needs the same change on the other.
 */
#include "creation/leftover_names.h"

#include <atomic>
#include <cstdint>

#include "platform/common/utf8.h"
#include "platform/file_name_chars.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {

constexpr std::u16string_view kMarker = u".seedcraft-";
// IsTemporaryName measures both forms with kMarker's length, so the two markers must stay equally
// long (11 characters each).
constexpr std::u16string_view kShortMarker = u"~seedcraft-";
constexpr std::size_t kDigits = 12;
constexpr std::u16string_view kJournalEnding = u".seedcraft-journal.bak";

// Unique enough to make collisions rare; the exclusive create settles the rest.
std::uint64_t NextRandom() {
    static std::atomic<std::uint64_t> sequence{0};
    std::uint64_t x = platform::UtcNowFileTime() ^ reinterpret_cast<std::uintptr_t>(&sequence) ^
                      sequence.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed);
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

std::u16string Hex(std::uint64_t value) {
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string text(kDigits, u'0');
    // Fills from the right, four bits a digit, so twelve digits carry the low 48 bits and the
    // upper 16 are dropped.
    for (std::size_t i = kDigits; i > 0; --i, value >>= 4) text[i - 1] = kHex[value & 0xF];
    return text;
}

std::u16string_view Ending(TemporaryKind kind) { return kind == TemporaryKind::NewFile ? u".tmp" : u".bak"; }

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }

bool AllHexDigits(std::u16string_view digits) {
    for (const char16_t c : digits) {
        if (!IsHexDigit(c)) return false;
    }
    return true;
}

// A name's length as the file system counts it.
std::size_t NameLength(std::u16string_view name) {
    return platform::kWindows ? name.size() : platform::utf8::EncodedLength(name);
}

// The same digits for the same name every time (64-bit FNV-1a).
std::uint64_t NameHash(std::u16string_view name) {
    // The result ends up in file names on disk: with another hash, a journal left by an earlier
    // run would no longer be found.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const char16_t unit : name) {
        hash ^= unit;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

std::u16string TemporaryName(const std::u16string& target, TemporaryKind kind, bool shortName) {
    std::u16string name;
    if (shortName) {
        std::size_t folder = target.size();
        while (folder > 0 && !platform::IsPathSeparator(target[folder - 1])) --folder;
        name = target.substr(0, folder);
        name += kShortMarker;
    } else {
        name = target;
        name += kMarker;
    }
    name += Hex(NextRandom());
    name += Ending(kind);
    return name;
}

std::u16string TemporaryNameOfKind(const std::u16string& path, TemporaryKind kind) {
    const std::u16string_view ending = Ending(kind);
    // Cuts off as many characters as the new ending has, which works because both endings are four
    // long.
    return path.substr(0, path.size() - ending.size()) + std::u16string(ending);
}

bool IsTemporaryName(std::u16string_view name, TemporaryKind kind) {
    const std::u16string_view ending = Ending(kind);
    const std::size_t tail = kMarker.size() + kDigits + ending.size();
    if (name.size() < tail || name.substr(name.size() - ending.size()) != ending) return false;
    if (!AllHexDigits(name.substr(name.size() - ending.size() - kDigits, kDigits))) return false;
    const std::u16string_view head = name.substr(0, name.size() - tail);
    const std::u16string_view marker = name.substr(head.size(), kMarker.size());
    // The long form needs a target name before its marker; the short one must start the name.
    return (marker == kMarker && !head.empty()) || (marker == kShortMarker && head.empty());
}

std::u16string JournalPathOf(const std::u16string& target) {
    std::size_t folder = target.size();
    while (folder > 0 && !platform::IsPathSeparator(target[folder - 1])) --folder;
    const std::u16string_view name = std::u16string_view(target).substr(folder);
    // The ending is ASCII, so its size is the same in UTF-16 units and in UTF-8 bytes.
    if (NameLength(name) + kJournalEnding.size() <= platform::kLongestFileName) return target + std::u16string(kJournalEnding);
    std::u16string path = target.substr(0, folder);
    path += kShortMarker;
    path += Hex(NameHash(name));
    path += Ending(TemporaryKind::OldContents);
    return path;
}

std::optional<std::u16string> JournaledName(std::u16string_view name) {
    // A name that is the ending alone has no file name in front of it and gives nothing.
    if (name.size() <= kJournalEnding.size() || name.substr(name.size() - kJournalEnding.size()) != kJournalEnding) {
        return std::nullopt;
    }
    return std::u16string(name.substr(0, name.size() - kJournalEnding.size()));
}

bool IsJournalName(std::u16string_view name) {
    if (JournaledName(name)) return true;
    const std::u16string_view ending = Ending(TemporaryKind::OldContents);
    // The short form holds only a hash, and a short OldContents name looks the same, so a match
    // here is not proof of a journal.
    return name.size() == kShortMarker.size() + kDigits + ending.size() && name.substr(0, kShortMarker.size()) == kShortMarker &&
           AllHexDigits(name.substr(kShortMarker.size(), kDigits)) && name.substr(name.size() - ending.size()) == ending;
}

}  // namespace seedcraft
