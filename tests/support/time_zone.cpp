#include "support/time_zone.h"

#include <cstdlib>
#include <ctime>

#include "support/temp_dir.h"

namespace test {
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
    if (const char* current = std::getenv("TZ")) saved_ = current;
    SetEnv("TZ", zone);
    ApplyZone();
}

TimeZone::~TimeZone() {
    SetEnv("TZ", saved_ ? saved_->c_str() : nullptr);
    ApplyZone();
}

}  // namespace test
