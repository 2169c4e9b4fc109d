// What listings handed out, so later calls can find the template behind a
// display name. Process-wide, only grows, one mutex held per single lookup or
// update and never across anything else.
#pragma once

#include <string>
#include <string_view>

#include "variables/snapshot.h"

namespace seedcraft {

std::u16string LookupTemplatePath(const std::u16string& virtualPath);
SnapshotRef LookupSnapshot(const std::u16string& virtualPath);
bool IsLinkEntry(const std::u16string& virtualPath);
void RecordEntry(std::u16string_view virtualPath, std::u16string_view templatePath, SnapshotRef snapshot);
void RecordLinkEntry(std::u16string virtualPath);

}  // namespace seedcraft
