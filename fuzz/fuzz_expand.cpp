// Arbitrary UTF-16 (lone surrogates included) through the expansion engine:
// it must not crash, and the same input must always give the same output.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "variables/expand.h"
#include "variables/snapshot.h"

using namespace seedcraft;

namespace {

using namespace std::string_view_literals;

// The resolver is built once per process, so every input meets the same environment and a result
// cannot depend on earlier runs.
const VariableResolver& Resolver() {
    static const VariableResolver resolver = [] {
        auto snapshot = std::make_shared<Snapshot>();
        snapshot->localTime = {2024, 3, 2, 5, 14, 7, 9, 42};
        // The sv suffix keeps the embedded NULs, which a plain pointer would stop at; the doubled
        // NUL ends the block. The values cover separators, an empty value, a self-reference and
        // text that looks like tokens.
        snapshot->environment = std::make_shared<const EnvironmentMap>(ParseEnvironmentBlock(
            u"USERNAME=ann\0A=a/b:c\0EMPTY=\0LOOP=%LOOP%\0TOKENS=$YYYY$PARENT_FOLDER_NAME\0\0"sv));
        return MakeVariableResolver(snapshot);
    }();
    return resolver;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the time and the parent folder name.
    const std::uint8_t flags = data[0];
    // Ranges from 1601 to 30416 (1601 + 255 * 113), which fits 16 bits.
    const auto year = static_cast<std::uint16_t>(1601 + data[1] * 113);
    // Month runs 0 to 13 and day 0 to 45, so impossible dates are tried too: flags 0x2F gives
    // month 5, day 6 and, being odd, the parent name.
    const auto month = static_cast<std::uint16_t>(flags % 14);
    const auto day = static_cast<std::uint16_t>((flags >> 4) * 3);
    platform::LocalTime time{year, month, 3, day, 23, 59, 59, 999};
    const std::u16string_view parent = (flags & 1) != 0 ? u"Par/ent:$YYYY%A%"sv : u""sv;
    data += 2;
    size -= 2;

    // An odd last byte is dropped; copying avoids reading misaligned units from data.
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(char16_t));

    for (const bool fileNameSafe : {false, true}) {
        const std::u16string once = ExpandVariables(text, time, parent, Resolver(), fileNameSafe);
        const std::u16string twice = ExpandVariables(text, time, parent, Resolver(), fileNameSafe);
        if (once != twice) std::abort();
        const std::u16string empty = ExpandVariables(text, time, parent, VariableResolver{}, fileNameSafe);
        if (empty != ExpandVariables(text, time, parent, VariableResolver{}, fileNameSafe)) std::abort();
    }
    const std::u16string safe = SanitizeForFileName(text);
    // Sanitizing must keep the length in units, even for lone surrogates.
    if (safe.size() != text.size()) std::abort();
    return 0;
}
