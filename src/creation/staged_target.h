// The new file under a temporary name beside its target, moved into place
// only when it is complete.
#pragma once

#include <string>

#include "platform/platform.h"

class StagedTarget {
public:
    // Creates the temporary file in the target's folder; IsOpen() tells
    // whether that worked.
    explicit StagedTarget(const std::u16string& targetPath);
    StagedTarget(const StagedTarget&) = delete;
    StagedTarget& operator=(const StagedTarget&) = delete;
    // Removes the temporary file unless it was moved into place.
    ~StagedTarget();

    bool IsOpen() const { return file_.IsOpen(); }
    platform::File& file() { return file_; }

    // Closes the file and moves it over the target: FS_FILE_OK, FS_FILE_EXISTS
    // when the target exists and `overwrite` is clear, FS_FILE_WRITEERROR when
    // the move fails otherwise.
    // The temporary file is gone afterwards either way.
    int Commit(bool overwrite);

private:
    std::u16string target_;
    std::u16string temporary_;
    platform::File file_;
    bool done_ = false;
};
