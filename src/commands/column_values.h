// The extra columns a file manager may show beside the entries: the order
// number and the name on disk, which the shown name hides, and whether a copy
// of the entry gets the variables in its text expanded.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace seedcraft {

enum class Column { Order, NameOnDisk, Expanded };

struct ColumnValue {
    enum class Kind {
        Empty,    // nothing to show: no number, a folder, the root or the link entry
        Missing,  // no template behind the entry
        Number,   // `number`: the order
        Text,     // `text`: the name on disk
        Flag,     // `number`: 1 or 0
    };
    Kind kind = Kind::Empty;
    std::int32_t number = 0;
    std::u16string text;
};

// `entry`: the virtual path as the host gave it. `module`: the loaded plug-in,
// beside which the settings may lie.
ColumnValue ColumnValueFor(const std::u16string& entry, Column column, platform::ModuleHandle module);

}  // namespace seedcraft
