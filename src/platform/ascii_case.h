// The one name comparison of the system: ASCII letters A-Z equal a-z, every
// other UTF-16 code unit compares by its value, a prefix sorts first. No
// locale-dependent folding anywhere, so results never depend on the machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <string>
#include <string_view>

namespace seedcraft::platform {

constexpr char16_t FoldAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

constexpr int CompareAsciiNoCase(std::u16string_view a, std::u16string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = FoldAscii(a[i]);
        const char16_t y = FoldAscii(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

constexpr bool EqualsAsciiNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    if (a.empty()) return true;
    // Keys found again are mostly spelt alike: those need no folding.
    if (!std::is_constant_evaluated() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0) return true;
    return CompareAsciiNoCase(a, b) == 0;
}

// The same verdict on UTF-8 bytes as on their UTF-16 forms: no byte but A-Z folds.
constexpr bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(static_cast<unsigned char>(a[i])) != FoldAscii(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

// Ordering for std::map / std::set keys.
struct AsciiNoCaseLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return CompareAsciiNoCase(a, b) < 0; }
};

// Hashing for std::unordered_map / std::unordered_set keys under the same
// equality. A listing hashes every name, and the registry every virtual path
// of it, so the folded units go in four at a time, and a final mix carries
// the last ones into the low bits that pick the bucket.
struct AsciiNoCaseHash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view key) const {
        std::uint64_t hash = 14695981039346656037ull ^ key.size();
        std::size_t i = 0;
        for (; i + 4 <= key.size(); i += 4) {
            const std::uint64_t word = std::uint64_t{FoldAscii(key[i])} | std::uint64_t{FoldAscii(key[i + 1])} << 16 |
                                       std::uint64_t{FoldAscii(key[i + 2])} << 32 |
                                       std::uint64_t{FoldAscii(key[i + 3])} << 48;
            hash = (hash ^ word) * 1099511628211ull;
            hash ^= hash >> 29;
        }
        for (; i < key.size(); ++i) hash = (hash ^ FoldAscii(key[i])) * 1099511628211ull;
        hash ^= hash >> 32;
        hash *= 0xbf58476d1ce4e5b9ull;
        hash ^= hash >> 29;
        return static_cast<std::size_t>(hash);
    }
};
struct AsciiNoCaseEqual {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return EqualsAsciiNoCase(a, b); }
};

}  // namespace seedcraft::platform
