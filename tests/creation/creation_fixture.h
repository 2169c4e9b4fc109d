// Shared by the creation tests: a folder to copy in, a progress recorder
// wired into the plug-in state, and a snapshot made to order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "abi/plugin_state.h"
#include "abi/result_codes.h"
#include "platform/platform.h"
#include "support/snapshot_builder.h"
#include "support/temp_dir.h"
#include "variables/snapshot.h"

namespace creation_test {

using platform::FileTimes;

// What the wide progress callback saw; `abortWhen` decides its answer.
struct ProgressLog {
    std::vector<int> percents;
    std::u16string source;
    std::u16string target;
    std::function<bool(int percent)> abortWhen;
};

inline ProgressLog*& ActiveLog() {
    static ProgressLog* log = nullptr;
    return log;
}

inline int SC_CALL RecordProgress(int, HostWideChar* source, HostWideChar* target, int percent) {
    ProgressLog* log = ActiveLog();
    if (log == nullptr) return 0;
    log->percents.push_back(percent);
    log->source = AsChar16(source);
    log->target = AsChar16(target);
    return log->abortWhen && log->abortWhen(percent) ? 1 : 0;
}

class CopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ActiveLog() = &progress;
        GetPluginState().wideProgress.store(&RecordProgress);
        GetPluginState().ansiProgress.store(nullptr);
    }
    void TearDown() override {
        GetPluginState().wideProgress.store(nullptr);
        GetPluginState().ansiProgress.store(nullptr);
        ActiveLog() = nullptr;
    }

    std::u16string Path(const std::filesystem::path& relative) const { return test::ToU16(dir / relative); }
    std::u16string Write(const std::filesystem::path& relative, std::string_view bytes) const {
        return test::ToU16(dir.Write(relative, bytes));
    }
    std::string Read(const std::filesystem::path& relative) const { return test::ReadFileBytes(dir / relative); }
    bool Exists(const std::filesystem::path& relative) const { return std::filesystem::exists(dir / relative); }

    // Names in a folder of the test directory; shows temporary files left behind.
    std::vector<std::string> Listing(const std::filesystem::path& relative = {}) const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir / relative)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempDir dir;
    ProgressLog progress;
};

// The moment the creation tests' snapshots were taken: 2022-06-18 04:26:40 UTC.
inline constexpr std::uint64_t kSnapshotNow = 133000000000000000ull;

// Times far from now, so that a file that kept its own times shows it.
inline FileTimes OldTimes() {
    // 2001-02-03 04:05:06 UTC, write one hour later than access.
    return FileTimes{126256071060000000ull, 126256071060000000ull, 126256107060000000ull};
}

}  // namespace creation_test
