// Listings of a folder whose template names hold "$ss" and "$fff", so that
// listings keep recording new virtual paths in the registry, which is never
// emptied: how much heap each newly recorded path costs, and whether the
// snapshots of listings taken while the environment stayed the same share one
// environment map. Shared by the soak test and the benchmark program.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "abi/exports.h"
#include "support/virtual_path.h"
#include "tree/path_registry.h"
#include "variables/snapshot.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own count (its header is not always installed).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

namespace seedcraft::soak {

// Bytes the heap has handed out and not taken back; nothing where the
// platform cannot say.
inline std::optional<std::uint64_t> HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    return mallinfo2().uordblks;
#else
    return std::nullopt;
#endif
}

struct Result {
    long listings = 0;
    double seconds = 0;
    std::uint64_t newPaths = 0;
    std::optional<std::uint64_t> heapGrowth;  // bytes
    bool snapshotsDiffer = false;             // the first and the last listing's
    bool environmentShared = false;           // ... and their one environment map
    long environmentOwners = 0;
    std::size_t environmentVariables = 0;
    std::uint64_t environmentBytes = 0;  // what one unshared copy would take, roughly
    bool listedEveryTime = true;
};

constexpr int kVariableTemplates = 10;
constexpr int kPlainTemplates = 10;
// "$ss$fff N.txt" shows as five digits, second and millisecond, then " N.txt".
constexpr int kInstants = 60 * 1000;

class Soak {
public:
    // `folder` is made and filled here; the caller removes it.
    explicit Soak(const std::filesystem::path& folder) : seen_(kVariableTemplates, std::vector<bool>(kInstants)) {
        namespace fs = std::filesystem;
        const fs::path templates = folder / "Templates";
        fs::create_directories(templates);
        fs::create_directories(folder / "user" / "QUORLAN");
        std::ofstream(folder / "user" / "QUORLAN" / "Seedcraft.ini")
            << "[Templates]\nTemplatesPath=" << templates.string() << "\n";
        for (int i = 0; i < kVariableTemplates; ++i) std::ofstream(templates / ("$ss$fff " + std::to_string(i) + ".txt"));
        for (int i = 0; i < kPlainTemplates; ++i) std::ofstream(templates / ("Plain " + std::to_string(i) + ".txt"));
    }

    // Set APPDATA to folder / "user" before calling.
    Result Run(long listings) {
        Result result;
        result.listings = listings;
        // The first listing builds what every later one reuses (the
        // environment map, the registry's first nodes); growth counts after it.
        result.listedEveryTime = List() == kVariableTemplates + kPlainTemplates;
        const SnapshotRef first = LookupSnapshot(test::VPath(u"/Plain 0.txt"));
        const std::uint64_t pathsBefore = newPaths_;
        const std::optional<std::uint64_t> before = HeapInUse();
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < listings; ++i) {
            if (List() != kVariableTemplates + kPlainTemplates) result.listedEveryTime = false;
        }
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::optional<std::uint64_t> after = HeapInUse();
        if (before && after) result.heapGrowth = *after - *before;
        result.newPaths = newPaths_ - pathsBefore;

        const SnapshotRef last = LookupSnapshot(test::VPath(u"/Plain 0.txt"));
        if (first && last) {
            result.snapshotsDiffer = first != last;
            result.environmentShared = first->environment == last->environment;
            result.environmentOwners = last->environment.use_count();
            result.environmentVariables = last->environment->size();
            for (const auto& [name, value] : *last->environment) {
                result.environmentBytes += 64 + 2 * (name.capacity() + value.capacity());
            }
        }
        return result;
    }

private:
    // One listing of the root through the find exports; the rows it handed
    // out. New virtual paths are counted by the instant in their names.
    int List() {
        abi::FindDataW record;
        const abi::HostHandle handle =
            abi::FsFindFirstW(reinterpret_cast<const abi::HostWideChar*>(test::VPath(u"/").c_str()), &record);
        if (handle == abi::kInvalidHostHandle) return 0;
        int rows = 0;
        do {
            ++rows;
            const char16_t* name = abi::WideName(record);
            int instant = 0, digits = 0;
            while (digits < 5 && name[digits] >= u'0' && name[digits] <= u'9') {
                instant = instant * 10 + (name[digits++] - u'0');
            }
            const int which = name[6] - u'0';
            if (digits == 5 && name[5] == u' ' && which >= 0 && which < kVariableTemplates && instant < kInstants &&
                !seen_[which][instant]) {
                seen_[which][instant] = true;
                ++newPaths_;
            }
        } while (abi::FsFindNextW(handle, &record) != 0);
        abi::FsFindClose(handle);
        return rows;
    }

    std::vector<std::vector<bool>> seen_;
    std::uint64_t newPaths_ = 0;
};

}  // namespace seedcraft::soak
