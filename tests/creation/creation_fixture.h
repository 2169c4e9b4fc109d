// Shared by the creation tests: a folder to copy in, a progress recorder,
// and a snapshot made to order.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "creation/copy_outcome.h"
#include "creation/copy_progress.h"
#include "creation/create_from_template.h"
#include "platform/platform.h"
#include "support/snapshot_builder.h"
#include "support/temp_dir.h"
#include "variables/snapshot.h"

namespace seedcraft::creation_test {

using platform::FileTimes;

// What the copy reported; `abortWhen` decides the answer.
struct ProgressLog {
    std::vector<int> percents;
    std::function<bool(int percent)> abortWhen;
};

class CopyTest : public ::testing::Test {
protected:
    // Reports into `progress`.
    CopyProgress Reports() {
        return CopyProgress([this](int percent) {
            progress.percents.push_back(percent);
            return progress.abortWhen && progress.abortWhen(percent);
        });
    }
    // The copy as the plug-in makes it: the content path when the job asks
    // for it and it does not decline, else the byte copy.
    CopyOutcome Create(const CopyJob& job) {
        CopyProgress reports = Reports();
        return CreateFromTemplate(job, reports).outcome;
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

}  // namespace seedcraft::creation_test
