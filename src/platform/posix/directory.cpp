// To be completed with the folder listing.
#include "platform/platform.h"

namespace platform {

EnumerateResult EnumerateDirectory(std::u16string_view, const std::function<void(const DirEntry&)>&) {
    return EnumerateResult::Failed;
}
int CompareLogical(std::u16string_view a, std::u16string_view b) { return a.compare(b); }

}  // namespace platform
