/*
 * Keeps one state object for the whole module, built on the first call.
 */
#include "abi/plugin_state.h"

namespace seedcraft::abi {

PluginState& GetPluginState() {
    static PluginState state;
    return state;
}

}  // namespace seedcraft::abi
