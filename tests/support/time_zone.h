// Runs a test under a chosen time zone and puts the previous one back.
#pragma once

#include <optional>

#include "support/scoped_env.h"

namespace seedcraft::test {

class TimeZone {
public:
    explicit TimeZone(const char* zone);
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    ~TimeZone();

private:
    std::optional<ScopedEnv> tz_;
};

}  // namespace seedcraft::test
