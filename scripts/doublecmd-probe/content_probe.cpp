// A stand-in for the plug-in that writes down which content-field functions a
// file manager calls, and with what, before answering. It passes every call
// of the plug-in's own interface on to the real plug-in (Seedcraft.wfx beside
// it, under the name Seedcraft.real.wfx) and answers the content calls with three made-up fields, so that the
// file manager has reason to ask for values. Built and run by
// scripts/doublecmd-probe.sh; never shipped.
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "abi/exports.h"

namespace {

// Calls split into two groups. The file-system and extension exports go through PASS, which asks
// Real for the symbol and RealPlugin for the library, loaded at the first such call and kept from
// then on. The content-field exports never reach that library: they are answered from kFields,
// kTypes and Value. Both groups report through Log, and this mutex keeps lines from concurrent
// calls apart. It is held only inside Log, so a forwarded call may re-enter the host, or this
// library, without deadlock.
std::mutex logLock;

// Appends one line, or does nothing when the variable is unset or the file cannot be opened. The
// file is opened and closed for each line, so what was logged before a crash in a forwarded call
// is already written out.
void Log(const char* format, ...) {
    const char* path = std::getenv("SEEDCRAFT_PROBE_LOG");
    if (path == nullptr) return;
    std::lock_guard<std::mutex> lock(logLock);
    FILE* file = std::fopen(path, "a");
    if (file == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(file, format, args);
    va_end(args);
    std::fputc('\n', file);
    std::fclose(file);
}

// Keeps one output character for each input unit, with '?' for anything from 0x80 up, so the
// length Value sees is the number of units. Null gives an empty string.
std::string Narrow(const HostWideChar* text) {
    std::string out;
    for (; text != nullptr && *text != 0; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
    return out;
}

// The static initialiser runs once, even with several threads calling, and a failed load is
// remembered rather than retried. Log may be called from inside it only because Log never comes
// back here.
void* RealPlugin() {
    static void* real = [] {
        Dl_info info{};
        dladdr(reinterpret_cast<void*>(&RealPlugin), &info);
        std::string path = info.dli_fname != nullptr ? info.dli_fname : "";
        // Asking dladdr about this function gives the path of the library holding it, so
        // /p/Seedcraft.wfx leads to /p/Seedcraft.real.wfx. Without a slash, rfind gives npos, npos
        // + 1 wraps to 0 and the bare file name remains.
        path = path.substr(0, path.rfind('/') + 1) + "Seedcraft.real.wfx";
        // RTLD_LOCAL keeps the real plug-in's exports, which have the same names as those here,
        // out of the global symbol scope; they are reached through the handle.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) Log("cannot load %s: %s", path.c_str(), dlerror());
        return handle;
    }();
    return real;
}

// dlsym knows nothing of types, so F must be the exact function type; a wrong one would still
// compile.
template <typename F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RealPlugin(), name));
}

// Indexed in step with kTypes and the branches of Value. A further field also needs the upper
// bound of 2 raised in Value and in FsContentGetSupportedField.
const char* const kFields[] = {"Order", "Name on disk", "Expanded"};
// Numeric 32-bit, wide string, boolean; 0 ends the list.
const int kTypes[] = {1, 11, 6};

int Value(const std::string& name, int field, void* value, int maxLen) {
    if (field < 0 || field > 2) return -1;
    if (field == 0) {
        *static_cast<int*>(value) = static_cast<int>(name.size());
    } else if (field == 1) {
        // In UTF-16 units, with one letter beyond ASCII (e acute) to see how it shows.
        const std::u16string text = u"disk\u00E9:" + std::u16string(name.begin(), name.end());
        // maxLen counts bytes, so it is halved, and one unit is kept for the terminator. With
        // maxLen 20 there is room for 10 units: 9 are copied and out[9] is the zero.
        auto* out = static_cast<char16_t*>(value);
        std::size_t i = 0;
        for (; i < text.size() && i + 1 < static_cast<std::size_t>(maxLen) / 2; ++i) out[i] = text[i];
        out[i] = 0;
    } else if (name.find("Seedling") != std::string::npos) {
        // Returned in place of a type, with the value buffer left untouched.
        return -3;  // empty
    } else {
        *static_cast<int*>(value) = 1;
    }
    // The type returned tells the caller how to read what was written to the buffer.
    return kTypes[field];
}

}  // namespace

// Takes both the type and the symbol string from one name, so they cannot disagree: PASS(FsInit,
// ...) calls Real<decltype(&FsInit)>("FsInit"). The name must be spelled as exported.
#define PASS(name, ...) Real<decltype(&name)>(#name)(__VA_ARGS__)

SC_EXPORT int SC_CALL FsInit(int nr, ProgressProc p, UnusedCallback l, UnusedCallback r) { Log("FsInit"); return PASS(FsInit, nr, p, l, r); }
SC_EXPORT int SC_CALL FsInitW(int nr, ProgressProcW p, UnusedCallback l, UnusedCallback r) { Log("FsInitW"); return PASS(FsInitW, nr, p, l, r); }
SC_EXPORT void SC_CALL FsGetDefRootName(char* n, int m) { Log("FsGetDefRootName"); PASS(FsGetDefRootName, n, m); }
SC_EXPORT void SC_CALL FsSetDefaultParams(DefaultParams* p) { Log("FsSetDefaultParams"); PASS(FsSetDefaultParams, p); }
SC_EXPORT HostHandle SC_CALL FsFindFirstW(const HostWideChar* p, FindDataW* d) { Log("FsFindFirstW %s", Narrow(p).c_str()); return PASS(FsFindFirstW, p, d); }
// Forwarded without a log line, like closing a search and fetching icons, so their absence from
// the log does not mean they were not called.
SC_EXPORT int SC_CALL FsFindNextW(HostHandle h, FindDataW* d) { return PASS(FsFindNextW, h, d); }
SC_EXPORT int SC_CALL FsFindClose(HostHandle h) { return PASS(FsFindClose, h); }
SC_EXPORT HostHandle SC_CALL FsFindFirst(const char* p, FindDataA* d) { Log("FsFindFirst %s", p); return PASS(FsFindFirst, p, d); }
SC_EXPORT int SC_CALL FsFindNext(HostHandle h, FindDataA* d) { return PASS(FsFindNext, h, d); }
SC_EXPORT int SC_CALL FsGetFileW(const HostWideChar* r, const HostWideChar* l, int f, RemoteInfo* i) { Log("FsGetFileW"); return PASS(FsGetFileW, r, l, f, i); }
SC_EXPORT int SC_CALL FsGetFile(const char* r, const char* l, int f, RemoteInfo* i) { Log("FsGetFile"); return PASS(FsGetFile, r, l, f, i); }
SC_EXPORT int SC_CALL FsExecuteFileW(HostWindow w, HostWideChar* r, const HostWideChar* v) { Log("FsExecuteFileW"); return PASS(FsExecuteFileW, w, r, v); }
SC_EXPORT int SC_CALL FsExecuteFile(HostWindow w, char* r, const char* v) { Log("FsExecuteFile"); return PASS(FsExecuteFile, w, r, v); }
SC_EXPORT int SC_CALL FsExtractCustomIconW(const HostWideChar* r, int f, HostIcon* i) { return PASS(FsExtractCustomIconW, r, f, i); }
SC_EXPORT int SC_CALL FsExtractCustomIcon(const char* r, int f, HostIcon* i) { return PASS(FsExtractCustomIcon, r, f, i); }
SC_EXPORT void ExtensionInitialize(HostStartupInfo* s) { Log("ExtensionInitialize"); PASS(ExtensionInitialize, s); }
SC_EXPORT void ExtensionFinalize(void* r) { Log("ExtensionFinalize"); PASS(ExtensionFinalize, r); }

// ---- The content-field functions, answered here -------------------------------

SC_EXPORT int SC_CALL FsContentGetSupportedField(int field, char* name, char* units, int maxLen) {
    Log("FsContentGetSupportedField %d maxlen=%d", field, maxLen);
    // Fields 0 to 2 exist; asking for 3 gives the 0 that ends the list.
    if (field < 0 || field > 2) return 0;
    std::snprintf(name, static_cast<std::size_t>(maxLen), "%s", kFields[field]);
    units[0] = 0;
    return kTypes[field];
}
// The name is taken as bytes here but as UTF-16 units in the wide variant, so a UTF-8 e acute adds
// 2 to field 0 here and 1 there. Field 1 is written as UTF-16 in both.
SC_EXPORT int FsContentGetValue(char* file, int field, int unit, void* value, int maxLen, int flags) {
    Log("FsContentGetValue %s field=%d unit=%d maxlen=%d flags=%d", file, field, unit, maxLen, flags);
    return Value(file, field, value, maxLen);
}
SC_EXPORT int SC_CALL FsContentGetValueW(const HostWideChar* file, int field, int unit, void* value, int maxLen, int flags) {
    Log("FsContentGetValueW %s field=%d unit=%d maxlen=%d flags=%d", Narrow(file).c_str(), field, unit, maxLen, flags);
    return Value(Narrow(file), field, value, maxLen);
}
// Logging is enough: Value finishes within the call that asked, so no work is left running to
// stop.
SC_EXPORT void FsContentStopGetValue(char* file) { Log("FsContentStopGetValue %s", file); }
SC_EXPORT void FsContentStopGetValueW(HostWideChar* file) { Log("FsContentStopGetValueW %s", Narrow(file).c_str()); }
SC_EXPORT int FsContentGetDefaultSortOrder(int field) { Log("FsContentGetDefaultSortOrder %d", field); return 1; }
SC_EXPORT int FsContentGetSupportedFieldFlags(int field) { Log("FsContentGetSupportedFieldFlags %d", field); return 0; }
SC_EXPORT void FsContentPluginUnloading() { Log("FsContentPluginUnloading"); }
// Refuses every field with -1 and changes nothing.
SC_EXPORT int FsContentSetValue(char* file, int field, int unit, int type, void*, int flags) {
    Log("FsContentSetValue %s %d %d %d %d", file, field, unit, type, flags);
    return -1;
}
SC_EXPORT int FsContentSetValueW(HostWideChar* file, int field, int unit, int type, void*, int flags) {
    Log("FsContentSetValueW %s %d %d %d %d", Narrow(file).c_str(), field, unit, type, flags);
    return -1;
}
// Returns 0 without writing to the four buffers, so the caller must not read a view from them.
SC_EXPORT int FsContentGetDefaultView(char*, char*, char*, char*, int maxLen) {
    Log("FsContentGetDefaultView maxlen=%d", maxLen);
    return 0;
}
SC_EXPORT int FsContentGetDefaultViewW(HostWideChar*, HostWideChar*, HostWideChar*, HostWideChar*, int maxLen) {
    Log("FsContentGetDefaultViewW maxlen=%d", maxLen);
    return 0;
}
SC_EXPORT void FsContentSetDefaultParams(void*) { Log("FsContentSetDefaultParams"); }
