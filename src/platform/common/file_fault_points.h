// Where the file functions meet the system. Every call that opens, reads,
// writes, flushes, renames, removes, truncates, reserves, locks, closes or
// lists is one point. In the shipped build a point is nothing at all and the
// system is called directly. A test-only build of the plug-in, compiled with
// SEEDCRAFT_FILE_FAULTS, asks a countdown linked in beside it whether this
// call is the one to fail, and how, so that every path that undoes a copy can
// be driven on purpose instead of by chance.
#pragma once

#include <cstdint>

namespace seedcraft::platform {

// The countdown's export names these by number: append only.
enum class FileCall : std::uint8_t {
    Open,         // open, create
    Read,         // read, pread; ReadFile
    Write,        // write; WriteFile
    KernelCopy,   // copy_file_range (natively only)
    Flush,        // fsync of a file; FlushFileBuffers
    FlushFolder,  // opening a folder and flushing it, one step, so that names reach the disk
    Rename,       // rename, renameat2, link; MoveFileExW, ReplaceFileW, a rename by handle
    Remove,       // unlink; DeleteFileW, a removal by handle
    Truncate,     // ftruncate; SetEndOfFile
    Reserve,      // fallocate; the allocation size by handle
    Lock,         // flock (natively only: a Windows handle locks by its sharing)
    Close,        // close; CloseHandle
    Enumerate,    // opendir, readdir; FindFirstFileW, FindNextFileW
};

struct FileFault {
    enum class Effect : std::uint8_t {
        None,
        Fail,        // the call fails with `code`, having done nothing
        ShortWrite,  // a write takes only part of what it was given
    };
    Effect effect = Effect::None;
    std::uint32_t code = 0;  // errno natively, a Windows error code under Windows
};

#ifdef SEEDCRAFT_FILE_FAULTS
// What the call about to be made is to do. `handle`: the descriptor or
// handle it works on; -1 for a call by path.
FileFault FileFaultAt(FileCall call, std::intptr_t handle = -1);
#else
constexpr FileFault FileFaultAt(FileCall, std::intptr_t = -1) { return {}; }
#endif

}  // namespace seedcraft::platform
