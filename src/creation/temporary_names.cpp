/*
 * Builds the names of the temporary files and recognises them again. TemporaryName joins the
 * target or its folder with a marker, twelve hex digits and an ending; TemporaryNameOfKind swaps
 * the ending, and IsTemporaryName takes a name apart from its end. Both markers have the same
 * length, as have both endings, and the last two functions count on that.
 */
#include <atomic>
#include <cstdint>

#include "creation/temporary_files.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {

constexpr std::u16string_view kMarker = u".seedcraft-";
constexpr std::u16string_view kShortMarker = u"~seedcraft-";
constexpr std::size_t kDigits = 12;

// Unique enough to make collisions rare; the exclusive create settles the rest.
std::uint64_t NextRandom() {
    // Shared by all threads and moved on by each call, so calls within one clock tick still start
    // from different values.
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
    // Filled from the right with the low 48 bits, the rest dropped: 0x1F gives "00000000001f".
    for (std::size_t i = kDigits; i > 0; --i, value >>= 4) text[i - 1] = kHex[value & 0xF];
    return text;
}

std::u16string_view Ending(TemporaryKind kind) { return kind == TemporaryKind::NewFile ? u".tmp" : u".bak"; }

bool IsHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }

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
    return path.substr(0, path.size() - ending.size()) + std::u16string(ending);
}

bool IsTemporaryName(std::u16string_view name, TemporaryKind kind) {
    const std::u16string_view ending = Ending(kind);
    const std::size_t tail = kMarker.size() + kDigits + ending.size();
    // At least 27 characters (11, 12 and 4); the length is tested first, since the subtractions
    // here and below would wrap on a shorter name.
    if (name.size() < tail || name.substr(name.size() - ending.size()) != ending) return false;
    const std::u16string_view digits = name.substr(name.size() - ending.size() - kDigits, kDigits);
    for (const char16_t c : digits) {
        if (!IsHexDigit(c)) return false;
    }
    const std::u16string_view head = name.substr(0, name.size() - tail);
    const std::u16string_view marker = name.substr(head.size(), kMarker.size());
    // A name of exactly 27 characters must carry the short marker, a longer one the other.
    return (marker == kMarker && !head.empty()) || (marker == kShortMarker && head.empty());
}

}  // namespace seedcraft
