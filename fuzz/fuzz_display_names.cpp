// One listing's names: template names from the input through the display
// name, the numbering that makes names unique, and the cut to the host's
// record. Each name must be the first free one, unique within the listing
// ignoring ASCII case, cut to at most 259 units without splitting a pair,
// and the same on every run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tree/display_names.h"
#include "variables/snapshot.h"

using namespace seedcraft;

namespace {

using namespace std::string_view_literals;

constexpr std::size_t kRecordUnits = 259;
constexpr std::size_t kMostNames = 64;

void Require(bool condition) {
    if (!condition) std::abort();
}

// Values long enough to push a name past the record's room, with pairs that
// the cut may meet.
const VariableResolver& Resolver() {
    static const VariableResolver resolver = [] {
        auto snapshot = std::make_shared<Snapshot>();
        snapshot->localTime = {2024, 3, 2, 5, 14, 7, 9, 42};
        std::u16string block(u"USERNAME=ann\0EMPTY=\0SLASHY=a/b:c\0DOTS=. .\0"sv);
        block += u"LONG=" + std::u16string(200, u'L');
        block.push_back(u'\0');
        block += u"PAIRS=";
        for (int i = 0; i < 70; ++i) block += u"\U0001F600";
        block.push_back(u'\0');
        block.push_back(u'\0');
        snapshot->environment = std::make_shared<const EnvironmentMap>(ParseEnvironmentBlock(block));
        return MakeVariableResolver(snapshot);
    }();
    return resolver;
}

std::u16string Folded(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return folded;
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

struct Template {
    std::u16string name;
    bool folder;
};

std::vector<std::u16string> NamesOf(const std::vector<Template>& templates, bool hide, bool replace,
                                    std::u16string_view parent) {
    const Moment time{{2024, 3, 2, 5, 14, 7, 9, 42}, 133541176290420000ull};
    UsedNameSet used;
    std::vector<std::u16string> names;
    for (const Template& t : templates) {
        const std::u16string shown = MakeDisplayName(t.name, replace, hide, time, parent, Resolver());
        names.push_back(MakeUniqueName(shown, t.folder, used));
    }
    return names;
}

// `name` is `shown` itself, or its stem, " (N)" and its extension with N at
// least 2 written without leading zeros; returns N (1 for the name itself).
unsigned long long NumberIn(const std::u16string& name, const std::u16string& shown, bool folder) {
    if (name == shown) return 1;
    std::size_t split = shown.size();
    if (!folder && shown.rfind(u'.') != std::u16string::npos) split = shown.rfind(u'.');
    const std::u16string stem = shown.substr(0, split), extension = shown.substr(split);
    Require(name.size() > stem.size() + extension.size() + 3);
    Require(name.compare(0, stem.size(), stem) == 0);
    Require(name.compare(name.size() - extension.size(), extension.size(), extension) == 0);
    const std::u16string middle = name.substr(stem.size(), name.size() - stem.size() - extension.size());
    Require(middle.substr(0, 2) == u" (" && middle.back() == u')');
    const std::u16string digits = middle.substr(2, middle.size() - 3);
    Require(!digits.empty() && digits.size() < 19 && digits[0] != u'0');
    unsigned long long n = 0;
    for (const char16_t d : digits) {
        Require(d >= u'0' && d <= u'9');
        n = n * 10 + (d - u'0');
    }
    Require(n >= 2);
    return n;
}

std::u16string Numbered(const std::u16string& shown, bool folder, unsigned long long n) {
    std::size_t split = shown.size();
    if (!folder && shown.rfind(u'.') != std::u16string::npos) split = shown.rfind(u'.');
    const std::string digits = std::to_string(n);
    return shown.substr(0, split) + u" (" + std::u16string(digits.begin(), digits.end()) + u")" +
           shown.substr(split);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool hide = (data[0] & 1) != 0, replace = (data[0] & 2) != 0;
    const std::u16string_view parent = (data[0] & 4) != 0 ? u"Par/ent:$YYYY%LONG%"sv : u""sv;
    ++data;
    --size;

    // Template names are separated by a NUL unit; a name that starts with
    // U+0001 is a folder's.
    std::vector<Template> templates(1);
    for (std::size_t i = 0; i + 1 < size && templates.size() <= kMostNames; i += 2) {
        const char16_t unit = static_cast<char16_t>(data[i] | data[i + 1] << 8);
        if (unit == 0) {
            templates.push_back({});
        } else if (templates.back().name.empty() && !templates.back().folder && unit == 1) {
            templates.back().folder = true;
        } else {
            templates.back().name.push_back(unit);
        }
    }

    const std::vector<std::u16string> names = NamesOf(templates, hide, replace, parent);
    Require(names == NamesOf(templates, hide, replace, parent));

    const Moment time{{2024, 3, 2, 5, 14, 7, 9, 42}, 133541176290420000ull};
    std::set<std::u16string> taken, takenShort;
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const Template& t = templates[i];
        const std::u16string shown = MakeDisplayName(t.name, replace, hide, time, parent, Resolver());
        Require(shown == MakeDisplayName(t.name, replace, hide, time, parent, Resolver()));
        Require(!shown.empty() || t.name.empty());
        if (shown != t.name) Require(shown.front() != u' ' && shown.back() != u' ' && shown.back() != u'.');

        // The first name free in the listing so far.
        const std::u16string& name = names[i];
        const unsigned long long n = NumberIn(name, shown, t.folder);
        if (n == 1) {
            Require(taken.count(Folded(shown)) == 0);
        } else {
            Require(taken.count(Folded(shown)) != 0);
            for (unsigned long long k = 2; k < n; ++k) Require(taken.count(Folded(Numbered(shown, t.folder, k))) != 0);
        }
        Require(taken.insert(Folded(name)).second);

        // What the host's record gets: whole up to 259 units, else the most
        // that fits without half a pair. Names that fit stay unique.
        const std::u16string_view cut = CutForRecord(name);
        Require(cut.size() <= kRecordUnits);
        Require(std::u16string_view(name).substr(0, cut.size()) == cut);
        if (name.size() <= kRecordUnits) {
            Require(cut.size() == name.size());
            Require(takenShort.insert(Folded(name)).second);
        } else if (cut.size() < kRecordUnits) {
            Require(cut.size() == kRecordUnits - 1 && IsHigh(name[kRecordUnits - 1]) && IsLow(name[kRecordUnits]));
        } else {
            Require(!(IsHigh(name[kRecordUnits - 1]) && IsLow(name[kRecordUnits])));
        }
    }
    return 0;
}
