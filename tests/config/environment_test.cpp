// Environment reading and %NAME% expansion, the same rules on every platform.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/scoped_env.h"

using namespace seedcraft;

namespace {

std::string Printable(std::u16string_view text) { return platform::WideToUtf8(text); }

// SetUp defines one variable and removes another, so the cases do not depend on what the test
// process inherited.
class Environment : public testing::Test {
protected:
    test::ScopedEnv env_;
    void SetUp() override {
        env_.Set("SEEDCRAFT_A", "alpha beta");
        env_.Set("SEEDCRAFT_UNSET", nullptr);
    }
};

TEST_F(Environment, VariablesAreFoundIgnoringAsciiCase) {
    struct Case {
        std::u16string name;
        std::optional<std::u16string> value;
    };
    // The length 13 covers the 11 letters of SEEDCRAFT_A, the NUL and the X. Such a name must not
    // be cut at the NUL and found as SEEDCRAFT_A, nor may one with "=" match.
    const std::vector<Case> cases = {
        {u"SEEDCRAFT_A", u"alpha beta"},
        {u"seedcraft_a", u"alpha beta"},
        {u"Seedcraft_A", u"alpha beta"},
        {u"SEEDCRAFT_UNSET", std::nullopt},
        {u"", std::nullopt},
        {std::u16string(u"SEEDCRAFT_A\0X", 13), std::nullopt},
        {u"SEEDCRAFT_A=", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ReadEnvironmentVariable(c.name), c.value) << Printable(c.name);
    }
}

// 5000 characters show that the value is not cut to some smaller fixed buffer.
TEST_F(Environment, LongValuesAreReadWhole) {
    const std::string value(5000, 'v');
    env_.Set("SEEDCRAFT_LONG", value.c_str());
    EXPECT_EQ(platform::ReadEnvironmentVariable(u"SEEDCRAFT_LONG"), std::u16string(5000, u'v'));
}

TEST_F(Environment, ExpansionReplacesDefinedReferencesOnly) {
    struct Case {
        std::u16string text;
        std::u16string expected;
    };
    // An undefined reference keeps its percent signs, and "%%" is not folded into one. In the last
    // case 28 is 1 for the x, 13 for the reference, 1 for the NUL and 13 for the reference after
    // it, which must not appear in the result.
    const std::vector<Case> cases = {
        {u"%SEEDCRAFT_A%", u"alpha beta"},
        {u"<%seedcraft_a%>", u"<alpha beta>"},
        {u"%SEEDCRAFT_A%%SEEDCRAFT_A%", u"alpha betaalpha beta"},
        {u"%SEEDCRAFT_UNSET%\\x", u"%SEEDCRAFT_UNSET%\\x"},
        {u"100%", u"100%"},
        {u"%", u"%"},
        {u"%%", u"%%"},
        {u"a%%b", u"a%%b"},
        {u"no references", u"no references"},
        {u"", u""},
        // The text ends at a NUL, as a C string would.
        {std::u16string(u"x%SEEDCRAFT_A%\0%SEEDCRAFT_A%", 28), u"xalpha beta"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ExpandEnvironmentReferences(c.text, 4096), c.expected) << Printable(c.text);
    }
}

// The limit of 4096 includes the terminator: 4090 + 5 = 4095 characters just fit, while 4090 + 6 =
// 4096 do not. The two cases of plain x show the same limit for text without references.
TEST_F(Environment, ExpansionFailsWhenTheResultAndItsTerminatorExceedTheLimit) {
    env_.Set("SEEDCRAFT_LONG", std::string(4090, 'v').c_str());
    struct Case {
        std::u16string text;
        // Zero can stand for failure because no case here expects an empty result.
        std::size_t expandedLength;  // 0: the expansion fails
    };
    for (const Case& c : {Case{u"%SEEDCRAFT_LONG%", 4090}, Case{u"%SEEDCRAFT_LONG%12345", 4095},
                          Case{u"%SEEDCRAFT_LONG%123456", 0}, Case{u"%SEEDCRAFT_LONG%%SEEDCRAFT_LONG%", 0},
                          Case{std::u16string(4095, u'x'), 4095}, Case{std::u16string(4096, u'x'), 0}}) {
        const std::optional<std::u16string> got = platform::ExpandEnvironmentReferences(c.text, 4096);
        if (c.expandedLength == 0) {
            EXPECT_EQ(got, std::nullopt) << c.text.size();
        } else {
            // ASSERT leaves the test at this point, so the empty optional is not dereferenced
            // below.
            ASSERT_TRUE(got.has_value()) << c.text.size();
            EXPECT_EQ(got->size(), c.expandedLength);
        }
    }
}

TEST_F(Environment, FallbackConfigRoot) {
#ifdef _WIN32
    EXPECT_EQ(platform::FallbackUserConfigRoot(), std::nullopt);
#else
    env_.Set("HOME", "/home/someone");
    struct Case {
        const char* xdg;
        std::optional<std::u16string> root;
    };
    // Only the absolute path is taken. Unset, empty and relative values all lead to .config under
    // HOME, and with HOME gone as well there is no root.
    for (const Case& c : {Case{"/x/config", u"/x/config"}, Case{nullptr, u"/home/someone/.config"},
                          Case{"", u"/home/someone/.config"}, Case{"rel", u"/home/someone/.config"}}) {
        env_.Set("XDG_CONFIG_HOME", c.xdg);
        EXPECT_EQ(platform::FallbackUserConfigRoot(), c.root) << (c.xdg ? c.xdg : "(unset)");
    }
    env_.Set("XDG_CONFIG_HOME", nullptr);
    env_.Set("HOME", nullptr);
    EXPECT_EQ(platform::FallbackUserConfigRoot(), std::nullopt);
#endif
}

// Templates written on Windows say %USERNAME%; natively that is the login name
// unless the environment sets USERNAME itself.
TEST_F(Environment, UserNameNatively) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows sets USERNAME itself";
#else
    // The block holds NAME=value entries separated by NULs. Searching with a NUL on both sides
    // matches a whole entry, so USERNAME=ann is not found inside USERNAME=anna.
    const auto blockHas = [](std::u16string_view variable) {
        const std::optional<std::u16string> block = platform::EnvironmentBlock();
        return block && block->find(u'\0' + std::u16string(variable) + u'\0') != std::u16string::npos;
    };
    // USERNAME has to be removed first, or its own value would win over the login name taken from
    // USER.
    env_.Set("USERNAME", nullptr);
    env_.Set("USER", "ann");
    EXPECT_EQ(platform::ReadEnvironmentVariable(u"USERNAME"), u"ann");
    EXPECT_EQ(platform::ReadEnvironmentVariable(u"username"), u"ann");
    EXPECT_TRUE(blockHas(u"USERNAME=ann"));
    EXPECT_EQ(platform::ExpandEnvironmentReferences(u"%USERNAME%\\x"), u"ann\\x");

    // With USER gone as well, LOGNAME supplies the name.
    env_.Set("USER", nullptr);
    env_.Set("LOGNAME", "bob");
    EXPECT_EQ(platform::ReadEnvironmentVariable(u"USERNAME"), u"bob");

    // Set, it is taken as it is, once.
    env_.Set("USERNAME", "carol");
    EXPECT_EQ(platform::ReadEnvironmentVariable(u"USERNAME"), u"carol");
    EXPECT_TRUE(blockHas(u"USERNAME=carol"));
    // LOGNAME is still bob here, so this shows that the block gets no second, derived entry beside
    // the real one.
    EXPECT_FALSE(blockHas(u"USERNAME=bob"));
#endif
}

}  // namespace
