// The environment maps of snapshots, shared while the environment stays the same.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "variables/snapshot.h"

namespace seedcraft {

// The map of `block`: the one handed out last time when the block is
// byte-identical to the last one seen, a new one otherwise; an empty map
// when there is no block. Safe to call from several threads.
std::shared_ptr<const EnvironmentMap> SharedEnvironmentMap(std::optional<std::u16string> block);

}  // namespace seedcraft
