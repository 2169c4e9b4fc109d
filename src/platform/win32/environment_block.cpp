#include <memory>

#include "platform/environment.h"
#include "platform/text.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {
namespace {

struct FreeEnvironmentBlock {
    void operator()(wchar_t* block) const { ::FreeEnvironmentStringsW(block); }
};

}  // namespace

std::optional<std::u16string> EnvironmentBlock() {
    const std::unique_ptr<wchar_t, FreeEnvironmentBlock> block(::GetEnvironmentStringsW());
    if (!block) return std::nullopt;
    // Strings up to the empty one that ends the block, whose NUL is kept.
    const wchar_t* end = block.get();
    while (*end != L'\0') end += wcslen(end) + 1;
    return win32::FromWide(block.get(), static_cast<std::size_t>(end - block.get()) + 1);
}

}  // namespace seedcraft::platform
