#include "support/time_zone.h"

#include <ctime>

namespace seedcraft::test {
namespace {

// The C library reads TZ only when told to.
void ApplyZone() {
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
}

}  // namespace

TimeZone::TimeZone(const char* zone) {
    tz_.emplace("TZ", zone);
    ApplyZone();
}

TimeZone::~TimeZone() {
    tz_.reset();
    ApplyZone();
}

}  // namespace seedcraft::test
