// To be completed with the variables services.
#include "platform/platform.h"

namespace platform {

LocalTime LocalTimeNow() { return {}; }
std::uint64_t UtcNowFileTime() { return 0; }
std::u16string FormatDateName(const LocalTime&, DateName) { return {}; }

}  // namespace platform
