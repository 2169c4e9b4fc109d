/*
 * Calls the two init exports in turn and reads the shared plug-in state after each one: an init
 * replaces the plug-in number and its own kind of callback, and the other kind stays as it was.
 */
#include <gtest/gtest.h>

#include "abi/exports.h"
#include "abi/plugin_state.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

int SC_CALL AnsiProgress(int, char*, char*, int) { return 0; }
int SC_CALL WideProgress(int, HostWideChar*, HostWideChar*, int) { return 0; }

TEST(InitCalls, EachInitKeepsTheOtherCallback) {
    PluginState& state = GetPluginState();
    EXPECT_EQ(FsInit(7, &AnsiProgress, nullptr, nullptr), 0);
    EXPECT_EQ(FsInitW(9, &WideProgress, nullptr, nullptr), 0);
    EXPECT_EQ(state.pluginNumber.load(), 9);
    EXPECT_EQ(state.ansiProgress.load(), &AnsiProgress);
    EXPECT_EQ(state.wideProgress.load(), &WideProgress);

    // A null callback is stored like any other.
    EXPECT_EQ(FsInit(3, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(state.pluginNumber.load(), 3);
    EXPECT_EQ(state.ansiProgress.load(), nullptr);
    EXPECT_EQ(state.wideProgress.load(), &WideProgress);
}

}  // namespace
