// Linked into a test-only build of the plug-in, never into the one that
// ships: the plug-in's own operator new counts down to one allocation that
// fails, armed through one extra export. Under Windows the C++ runtime is
// linked into the DLL, so this is the operator new of everything inside it;
// natively the library binds its calls to these definitions (-Bsymbolic),
// while code inside the shared C++ runtime keeps the process's own.
#include <atomic>
#include <cstdlib>
#include <new>
#include <system_error>

#include "abi/records.h"

namespace {

// Allocations still to succeed before the failing one; 0 when none is armed.
std::atomic<long> remaining{0};
std::atomic<int> failureKind{0};
std::atomic<bool> reached{false};

// True for the one allocation that is to fail.
bool ThisOneFails() {
    long left = remaining.load();
    while (left > 0) {
        if (remaining.compare_exchange_weak(left, left - 1)) {
            if (left != 1) return false;
            reached.store(true);
            return true;
        }
    }
    return false;
}

[[noreturn]] void Fail() {
    // Kind 1 stands for the other thing the plug-in's calls can throw: a lock
    // that cannot be had.
    if (failureKind.load() == 1) throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    throw std::bad_alloc();
}

void* Allocate(std::size_t size) {
    if (ThisOneFails()) Fail();
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) throw std::bad_alloc();
    return block;
}

void* AllocateOrNull(std::size_t size) noexcept {
    if (ThisOneFails()) return nullptr;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return AllocateOrNull(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

// Arms the countdown: the `allocation`-th allocation from now fails (kind 0:
// std::bad_alloc, or a null from the nothrow forms; kind 1: std::system_error).
// 0 disarms. Returns 1 when the fault armed before was reached, else 0.
SC_EXPORT int SC_CALL SeedcraftArmAllocationFault(long allocation, int kind) {
    const bool wasReached = reached.exchange(false);
    failureKind.store(kind);
    remaining.store(allocation > 0 ? allocation : 0);
    return wasReached ? 1 : 0;
}
