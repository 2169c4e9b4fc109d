/*
 * Redirects one imported function of a loaded module by overwriting its slot in the import address
 * table, and writes the old pointer back on destruction. The constructor walks the module's PE
 * headers to find the slot; when there is none, the hook does nothing. Calls from other modules,
 * or through pointers fetched with GetProcAddress, are not redirected.
 */
#include "support/import_hook.h"

#ifdef _WIN32

#include <windows.h>

#include <cstring>

namespace seedcraft::test {
namespace {

// The table may lie in read-only pages, so the page is opened for this one write and then gets its
// earlier protection back.
void Store(void** slot, void* value) {
    DWORD previous = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, previous, &previous);
}

// The module's import address table entry for `function` of `dll`.
void** FindSlot(void* module, const char* dll, const char* function) {
    auto* base = static_cast<unsigned char*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0) return nullptr;
    for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); entry->Name != 0;
         ++entry) {
        if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), dll) != 0) continue;
        // The loader fills FirstThunk with addresses, so the names come from the parallel
        // OriginalFirstThunk: entry n of one belongs to entry n of the other.
        const DWORD namesAt = entry->OriginalFirstThunk != 0 ? entry->OriginalFirstThunk : entry->FirstThunk;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + namesAt);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            // An import by ordinal has no name to compare; both pointers still advance together.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                return reinterpret_cast<void**>(&slots->u1.Function);
            }
        }
    }
    return nullptr;
}

}  // namespace

ImportHook::ImportHook(void* module, const char* dll, const char* function, void* replacement)
    : slot_(FindSlot(module, dll, function)) {
    if (slot_ == nullptr) return;
    original_ = *slot_;
    Store(slot_, replacement);
}

ImportHook::~ImportHook() {
    // Hooks on the same slot must end in reverse order, or the later one would put the earlier
    // one's replacement back.
    if (slot_ != nullptr) Store(slot_, original_);
}

void* ModuleOf(const void* address) {
    HMODULE module = nullptr;
    // The reference count stays as it was: the caller owes no FreeLibrary, and the handle does not
    // keep the module loaded.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       static_cast<LPCWSTR>(address), &module);
    return module;
}

}  // namespace seedcraft::test

#endif
