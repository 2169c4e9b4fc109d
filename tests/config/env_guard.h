// Environment variables a test changes, put back as they were when it ends.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "support/temp_dir.h"

namespace test {

class EnvGuard {
public:
    explicit EnvGuard(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            // Stays empty for a variable that was not set, which the destructor must tell from one
            // set to an empty text: the first is passed on as null, the second as "".
            std::optional<std::string> value;
            const std::u16string wide(name, name + std::char_traits<char>::length(name));
            if (auto current = platform::ReadEnvironmentVariable(wide)) value = platform::WideToUtf8(*current);
            saved_.emplace_back(name, std::move(value));
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) SetEnv(name, value ? value->c_str() : nullptr);
    }

private:
    // Holds the name pointers as given, so the names must outlive the guard, as string literals
    // do.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace test
