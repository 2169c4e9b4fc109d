// From a template's name on disk to the name the user sees.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/ascii_case.h"
#include "variables/questions.h"
#include "variables/snapshot.h"

namespace seedcraft {

// The names one listing has handed out. They live as long as the listing and
// are never removed, so they come from one arena released with it instead of
// an allocation and a free per name.
struct UsedNameSet {
    UsedNameSet() = default;
    UsedNameSet(const UsedNameSet&) = delete;
    UsedNameSet& operator=(const UsedNameSet&) = delete;

    // True when `name` was not taken yet (and is now).
    bool Insert(std::u16string_view name) {
        if (names.find(name) != names.end()) return false;
        names.emplace(name);
        return true;
    }

    std::pmr::monotonic_buffer_resource arena;
    // Equal when they differ only in ASCII case; hashed, since a listing
    // adds every row's name.
    std::pmr::unordered_set<std::pmr::u16string, platform::AsciiNoCaseHash, platform::AsciiNoCaseEqual> names{&arena};

    // A display name and where it splits into stem and extension: the names
    // numbered " (N)" from it. Equal when they differ only in ASCII case,
    // since their numbered names then collide too.
    struct NumberedFrom {
        std::u16string_view name;
        std::size_t split;
    };
    using NumberedKey = std::pair<std::pmr::u16string, std::size_t>;
    struct NumberedFromHash {
        using is_transparent = void;
        std::size_t operator()(const NumberedFrom& key) const {
            return platform::AsciiNoCaseHash{}(key.name) ^ key.split;
        }
        std::size_t operator()(const NumberedKey& key) const { return (*this)(NumberedFrom{key.first, key.second}); }
    };
    struct NumberedFromEqual {
        using is_transparent = void;
        static NumberedFrom View(const NumberedFrom& key) { return key; }
        static NumberedFrom View(const NumberedKey& key) { return {key.first, key.second}; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            const NumberedFrom x = View(a), y = View(b);
            return x.split == y.split && platform::EqualsAsciiNoCase(x.name, y.name);
        }
    };
    // The last number given to each: every smaller one is taken for good,
    // since names are never removed, so the next search starts after it.
    std::pmr::unordered_map<NumberedKey, unsigned long long, NumberedFromHash, NumberedFromEqual> lastNumber{&arena};

    // The display name numbered last, spelt as it was, and its entry in
    // lastNumber: templates shown under one name come one after another.
    std::u16string lastNumberedName;
    bool lastNumberedFolder = false;
    std::size_t lastNumberedSplit = 0;
    unsigned long long* lastNumberedCount = nullptr;
};

std::u16string MakeDisplayName(std::u16string_view templateName, bool replaceFilenameVariables, bool hideStartingDigits,
                               const Moment& moment, std::u16string_view parentFolderName,
                               const VariableResolver& resolver);
// The same name with its questions answered by `questions` instead, as a host
// that asks them before it names the file would have it.
std::u16string MakeDisplayName(std::u16string_view templateName, bool replaceFilenameVariables, bool hideStartingDigits,
                               const Moment& moment, std::u16string_view parentFolderName,
                               const VariableResolver& resolver, const QuestionResolver& questions);

std::u16string MakeUniqueName(std::u16string displayName, bool isFolder, UsedNameSet& usedNames);

// The host's name field holds 259 units; a surrogate pair that would straddle
// the cut goes whole, so the host never sees half a character.
std::u16string_view CutForRecord(std::u16string_view name);

}  // namespace seedcraft
