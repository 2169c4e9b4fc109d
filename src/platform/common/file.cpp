// What File is on every platform: a handle that one owner closes. Close()
// and the handle's meaning belong to each platform; -1 is "none" on both.
#include "platform/files.h"

namespace seedcraft::platform {

File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

File::~File() { Close(); }

bool File::IsOpen() const { return handle_ != -1; }

}  // namespace seedcraft::platform
