// Puts a function of the test's own in place of one that a loaded module
// imports, so that a test sees exactly what the module hands to the system.
#pragma once

#ifdef _WIN32

namespace seedcraft::test {

// While it lives, calls that `module` makes to `function` of `dll` go to
// `replacement`; original() is where they went before, null when `module`
// does not import it.
class ImportHook {
public:
    ImportHook(void* module, const char* dll, const char* function, void* replacement);
    ImportHook(const ImportHook&) = delete;
    ImportHook& operator=(const ImportHook&) = delete;
    ~ImportHook();

    void* original() const { return original_; }

private:
    void** slot_ = nullptr;
    void* original_ = nullptr;
};

// The module that holds `address` (an export's, say).
void* ModuleOf(const void* address);

}  // namespace seedcraft::test

#endif
