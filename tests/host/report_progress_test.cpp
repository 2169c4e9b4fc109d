// The progress callbacks as the host handed them over.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "abi/plugin_state.h"
#include "host/report_progress.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

// What one callback was last given. The host's callback type has no context argument, so the
// callbacks below record into globals of this type.
struct Seen {
    int calls = 0;
    int pluginNumber = 0;
    std::string source, target;
    // Starts true and can only be turned false, so one stray byte in either buffer marks the whole
    // test until SetUp resets it.
    bool restZero = true;
    // -1 is no percentage a call here passes, so a callback that never ran can't look like a
    // report of 0.
    int percent = -1;
};
Seen ansiSeen, wideSeen;

int SC_CALL AnsiProgress(int pluginNr, char* source, char* target, int percent) {
    ++ansiSeen.calls;
    ansiSeen.pluginNumber = pluginNr;
    ansiSeen.source = source;
    ansiSeen.target = target;
    ansiSeen.percent = percent;
    // Both buffers are 520 bytes, zero after the text.
    for (std::size_t i = std::strlen(source); i < 520; ++i) ansiSeen.restZero &= source[i] == 0;
    // The scan starts at the terminator itself: for "short" it reads bytes 5 to 519.
    for (std::size_t i = std::strlen(target); i < 520; ++i) ansiSeen.restZero &= target[i] == 0;
    // 99 makes this callback answer nonzero, which ReportProgress must turn into true; other
    // percentages go on.
    return percent == 99 ? 1 : 0;
}

int SC_CALL WideProgress(int pluginNr, HostWideChar*, HostWideChar*, int percent) {
    ++wideSeen.calls;
    wideSeen.pluginNumber = pluginNr;
    wideSeen.percent = percent;
    // Answers 7 rather than 1, so the test also covers a nonzero answer other than 1.
    return percent == 98 ? 7 : 0;
}

class Progress : public ::testing::Test {
protected:
    void SetUp() override {
        ansiSeen = Seen{};
        wideSeen = Seen{};
        GetPluginState().pluginNumber.store(42);
    }
    // The plug-in state outlives a test, so a callback left here would still be called by the next
    // test that reports progress.
    void TearDown() override {
        GetPluginState().ansiProgress.store(nullptr);
        GetPluginState().wideProgress.store(nullptr);
        GetPluginState().pluginNumber.store(0);
    }
};

TEST_F(Progress, WithoutCallbacksGoesOn) { EXPECT_FALSE(ReportProgress(u"\\a", u"b", 50)); }

TEST_F(Progress, WideCallbackIsPreferred) {
    GetPluginState().ansiProgress.store(&AnsiProgress);
    GetPluginState().wideProgress.store(&WideProgress);
    EXPECT_FALSE(ReportProgress(u"\\a", u"b", 50));
    EXPECT_TRUE(ReportProgress(u"\\a", u"b", 98));
    EXPECT_EQ(wideSeen.calls, 2);
    EXPECT_EQ(wideSeen.pluginNumber, 42);
    EXPECT_EQ(ansiSeen.calls, 0);
}

TEST_F(Progress, AnsiCallbackGetsNamesCutToTheirBuffers) {
    GetPluginState().ansiProgress.store(&AnsiProgress);
    EXPECT_FALSE(ReportProgress(u"\\Notes.txt", u"short", 10));
    EXPECT_EQ(ansiSeen.source, "\\Notes.txt");
    EXPECT_EQ(ansiSeen.target, "short");
    EXPECT_EQ(ansiSeen.pluginNumber, 42);
    EXPECT_EQ(ansiSeen.percent, 10);
    EXPECT_TRUE(ansiSeen.restZero);

    // 600 characters: what fits in 519 bytes, then the terminator.
    EXPECT_TRUE(ReportProgress(std::u16string(600, u'x'), u"t", 99));
    // 519 characters fill bytes 0 to 518, which leaves byte 519, the last, for the zero that
    // restZero checks.
    EXPECT_EQ(ansiSeen.source, std::string(519, 'x'));
    EXPECT_TRUE(ansiSeen.restZero);
}

}  // namespace
