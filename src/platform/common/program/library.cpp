// Library's ownership on every platform: one owner unloads the module.
#include <utility>

#include "platform/program.h"

namespace seedcraft::platform {

Library::Library(Library&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        if (module_ != nullptr) Unload(module_);
        module_ = std::exchange(other.module_, nullptr);
    }
    return *this;
}

Library::~Library() {
    if (module_ != nullptr) Unload(module_);
}

}  // namespace seedcraft::platform
