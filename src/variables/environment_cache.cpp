#include "variables/environment_cache.h"

#include <mutex>
#include <utility>

namespace seedcraft {

namespace {

// The registry keeps a snapshot for every entry a listing handed out, so
// parsing the environment into a fresh map at each capture would pile up
// copies of it. The last block seen and its map are kept here; a capture
// that finds the same bytes again takes the same map.
struct EnvironmentCache {
    std::mutex mutex;
    std::u16string block;
    std::shared_ptr<const EnvironmentMap> map;
};

EnvironmentCache& Cache() {
    static EnvironmentCache cache;
    return cache;
}

std::shared_ptr<const EnvironmentMap> EmptyEnvironment() {
    static const auto empty = std::make_shared<const EnvironmentMap>();
    return empty;
}

}  // namespace

std::shared_ptr<const EnvironmentMap> SharedEnvironmentMap(std::optional<std::u16string> block) {
    if (!block) return EmptyEnvironment();
    EnvironmentCache& cache = Cache();
    {
        std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.map && cache.block == *block) return cache.map;
    }
    // Parsed outside the lock: a changed environment costs only its caller.
    auto map = std::make_shared<const EnvironmentMap>(ParseEnvironmentBlock(*block));
    std::lock_guard<std::mutex> lock(cache.mutex);
    cache.block = std::move(*block);
    cache.map = map;
    return map;
}

}  // namespace seedcraft
