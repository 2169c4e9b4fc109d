// What a later copy does with the files that copies which never finished
// (the process died) left beside their targets.
#pragma once

#include <string>

#include "creation/leftover_names.h"

namespace seedcraft {

// Leftovers in the target's folder: new files, and journals. A new file goes
// only when it is certainly ours: named as TemporaryName names new files, a
// plain file with one name, owned by this user, and not written for longer
// than any copy could still be running. A journal whose writer is gone puts
// its old contents back into its file (RestoreUnfinishedWrite). A folder is
// read at most once in ten minutes.
void RemoveStaleLeftovers(const std::u16string& targetPath);

}  // namespace seedcraft
