#include "platform/common/plain_natural_order.h"
#include "platform/text.h"
#include "platform/win32/windows_includes.h"

// After <windows.h>, whose types it uses.
#include <shlwapi.h>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace seedcraft::platform {
namespace {

// Locales whose default sort puts ASCII letters in alphabetical order one
// by one (no pair of letters sorts as one, as "ch" does in Czech). Only
// under these may the plain order stand in for the system's.
bool SortsAsciiPlainly(LCID locale) {
    if (SORTIDFROMLCID(locale) != SORT_DEFAULT) return false;
    switch (PRIMARYLANGID(LANGIDFROMLCID(locale))) {
        case LANG_ENGLISH:
        case LANG_GERMAN:
        case LANG_FRENCH:
        case LANG_ITALIAN:
        case LANG_PORTUGUESE:
        case LANG_POLISH:
        case LANG_RUSSIAN:
        case LANG_UKRAINIAN:
        case LANG_GREEK:
        case LANG_JAPANESE:
        case LANG_CHINESE:
        case LANG_KOREAN:
            return true;
        default:
            return false;
    }
}

int SystemOrder(std::u16string_view a, std::u16string_view b) {
    // Names from a folder fit in MAX_PATH: on the stack, a sort of thousands
    // of rows makes no allocation per comparison.
    constexpr std::size_t kRoom = MAX_PATH;
    if (a.size() < kRoom && b.size() < kRoom) {
        wchar_t left[kRoom];
        wchar_t right[kRoom];
        std::memcpy(left, a.data(), a.size() * sizeof(wchar_t));
        std::memcpy(right, b.data(), b.size() * sizeof(wchar_t));
        left[a.size()] = L'\0';
        right[b.size()] = L'\0';
        return StrCmpLogicalW(left, right);
    }
    return StrCmpLogicalW(win32::Terminated(a).c_str(), win32::Terminated(b).c_str());
}

bool SortsAsciiPlainlyHere() { return SortsAsciiPlainly(GetThreadLocale()) && SortsAsciiPlainly(GetUserDefaultLCID()); }

int CompareLogicalIn(bool plainHere, std::u16string_view a, std::u16string_view b) {
    if (plainHere) {
        if (const std::optional<int> order = PlainNaturalOrder(a, b)) return *order;
    }
    return SystemOrder(a, b);
}

}  // namespace

// A sort compares each name with many others, and the system's comparison
// costs a microsecond under some Windows layers: the names that leave no
// doubt are ordered here, the rest by the system.
int CompareLogical(std::u16string_view a, std::u16string_view b) {
    return CompareLogicalIn(SortsAsciiPlainlyHere(), a, b);
}

// The locales are asked once for the whole sort.
std::vector<std::size_t> LogicalOrder(const std::vector<std::u16string_view>& names) {
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const bool plainHere = SortsAsciiPlainlyHere();
    std::stable_sort(order.begin(), order.end(), [&names, plainHere](std::size_t a, std::size_t b) {
        return CompareLogicalIn(plainHere, names[a], names[b]) < 0;
    });
    return order;
}

}  // namespace seedcraft::platform
