// The plain natural order: what it decides and what it leaves to the system,
// and under Windows, CompareLogical against StrCmpLogicalW on every pair of a
// corpus made to find where the two could part.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/plain_natural_order.h"
#include "platform/platform.h"

#ifdef _WIN32
#include <windows.h>

#include <shlwapi.h>
#endif

using namespace seedcraft;

namespace {

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

struct Case {
    std::u16string a;
    std::u16string b;
    std::optional<int> order;
};

const Case kCases[] = {
    {u"Note 9.txt", u"Note 10.txt", -1},
    {u"note 10.txt", u"Note 9.txt", 1},
    {u"Item 12 b", u"Item 12 a", 1},
    {u"a", u"B", -1},
    {u"Zeta", u"alpha", 1},
    {u"2 Plan", u"Plan", -1},
    {u"Plan", u"Plan 2", std::nullopt},  // a space follows: it may be passed over
    {u"Plan", u"Plans", -1},
    {u"Plan", u"Plan2", -1},
    {u"Plan.txt", u"Plan.txt", 0},
    {u"Plan_1 (2).txt", u"Plan_1 (3).txt", -1},
    {u"123456789", u"987654321", -1},
    {u"", u"a", -1},
    {u"", u"", 0},
    // Left to the system.
    {u"Plan.txt", u"plan.txt", std::nullopt},    // equal but for case
    {u"File 007", u"File 7", std::nullopt},      // leading zeros
    {u"File 0", u"File 00", std::nullopt},
    {u"1234567890", u"1234567891", std::nullopt},  // long numbers
    {u"a-c", u"ab", std::nullopt},               // hyphens are passed over in words
    {u"Note.txt", u"Notes.txt", std::nullopt},   // a dot against a letter
    {u"a1", u"a.", std::nullopt},                // a digit against a dot
    {u"\u00e9t\u00e9", u"ete", std::nullopt},    // accents
    {u"\u00c6sop", u"Aesop", std::nullopt},      // ligatures
    {u"\uff11", u"2", std::nullopt},             // digits beyond ASCII
    {u"a\u00e9", u"ab", std::nullopt},
};

TEST(PlainNaturalOrder, DecidesOnlyWhereTheNamesLeaveNoDoubt) {
    for (const Case& c : kCases) {
        EXPECT_EQ(platform::PlainNaturalOrder(c.a, c.b), c.order) << Narrow(c.a) << " | " << Narrow(c.b);
        const std::optional<int> reversed = c.order ? std::optional<int>(-*c.order) : std::nullopt;
        EXPECT_EQ(platform::PlainNaturalOrder(c.b, c.a), reversed) << Narrow(c.b) << " | " << Narrow(c.a);
    }
}

#ifndef _WIN32
// The native order: ASCII case ignored, digit runs by value, ties broken by
// the code units so that the order is total.
TEST(NaturalOrder, NativelyDigitsByValueCaseIgnoredTiesByUnits) {
    const Case cases[] = {
        {u"Template 9.txt", u"Template 10.txt", -1},
        {u"10", u"1a", 1},  // a run is compared whole, not digit by digit
        {u"1a", u"10", -1},
        {u"x12y", u"x12z", -1},
        {u"x12y", u"X12Y", 1},  // equal but for case: the code units decide
        {u"File 007", u"File 7", -1},
        {u"File 7", u"File 007", 1},
        {u"a", u"B", -1},
        {u"same", u"same", 0},
        {u"99999999999999999999", u"100000000000000000000", -1},
        {u"abc", u"abcd", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CompareLogical(c.a, c.b), *c.order) << Narrow(c.a) << " | " << Narrow(c.b);
        EXPECT_EQ(platform::CompareLogical(c.b, c.a), -*c.order) << Narrow(c.b) << " | " << Narrow(c.a);
    }
}
#endif

// Names as folders hold them, and the characters where orders part: digits
// with leading zeros and past 32 bits, punctuation that Windows passes over
// or weighs, case, accents, ligatures, other scripts, digits of other scripts.
std::vector<std::u16string> Corpus() {
    const std::vector<std::u16string> stems = {
        u"",      u"a",     u"A",      u"b",      u"Z",      u"ab",        u"aB",      u"Note",    u"note",
        u"Notes", u"Plan",  u"plan",   u"Report", u"Item",   u"item",      u"ch",      u"ci",      u"ll",
        u"aa",    u"i",     u"I",      u"y",      u"z",      u"x",         u"\u00e9",  u"e",       u"E",
        u"\u00c9", u"\u00e6", u"ae",   u"\u00c6", u"ss",     u"\u00df",    u"\u0153",  u"oe",      u"\u0131",
        u"\u0130", u"\u00f1", u"n",    u"\u0416", u"\u0436", u"\u03b1",    u"\u05d0",  u"\u4e00",  u"\u3042",
        u"\uff21", u"\ufb01", u"fi",   u"-",      u"'",      u" ",         u".",       u"_",       u"(",
        u")",     u",",     u"&",      u"+",      u"=",      u"#",         u"@",       u"!",       u"~",
        u"$",     u"%",     u"[",      u"^",      u"`",      u"{",         u"\u00a0",  u"\u2013",  u"a-b",
        u"a'b",   u"a b",   u"a.b",    u"a_b",    u"a(b)",   u"co-op",     u"coop",    u"co op",
        u"Report $YYYY-$MM-$DD ",      u"%USERNAME% notes ",  u"a$b",     u"a%b",     u"a\\b",   u"a/b",
        u"a;b",   u"a[b]",  u"a{b}",   u"a^b",    u"a`b",    u"a|b",       u"a<b",     u"a>b",     u"a\"b",
    };
    const std::vector<std::u16string> numbers = {
        u"",    u"0",     u"00",     u"007",    u"7",         u"1",          u"2",           u"9",
        u"10",  u"11",    u"99",     u"100",    u"0100",      u"123456789",  u"999999999",   u"1000000000",
        u"2147483647",    u"2147483648",         u"4294967295", u"4294967296", u"99999999999999999999",
        u"\u0661", u"\uff11", u"\u00b2",
    };
    const std::vector<std::u16string> tails = {u"", u".txt", u".TXT", u" (2).txt", u"a", u"b", u"-1", u" 2", u"2"};
    std::vector<std::u16string> corpus;
    for (const std::u16string& stem : stems) {
        for (const std::u16string& number : numbers) {
            for (const std::u16string& tail : tails) {
                // Every stem with every number, and every tail with a few of them.
                if (!tail.empty() && number.size() > 2) continue;
                corpus.push_back(stem + number + tail);
                if (!number.empty()) corpus.push_back(number + u" " + stem + tail);
            }
        }
    }
    return corpus;
}

// A listing sorts through LogicalOrder, which natively compares keys made
// once per name: it must give the order a sort by CompareLogical gives,
// names that compare equal kept as they came.
TEST(NaturalOrder, LogicalOrderSortsAsCompareLogical) {
    std::vector<std::u16string> names = Corpus();
    // Repeats, names equal but for case, and the order a folder gives (none).
    for (std::size_t i = 0; i < names.size(); i += 97) names.push_back(names[i]);
    names.push_back(u"NOTE 7.TXT");
    names.push_back(u"note 7.txt");
    names.push_back(u"Note 007.txt");
    for (std::size_t i = names.size(); i > 1; --i) std::swap(names[i - 1], names[(i * 7919u) % i]);

    std::vector<std::size_t> expected(names.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(), [&names](std::size_t a, std::size_t b) {
        return platform::CompareLogical(names[a], names[b]) < 0;
    });
    const std::vector<std::u16string_view> views(names.begin(), names.end());
    const std::vector<std::size_t> got = platform::LogicalOrder(views);
    ASSERT_EQ(got.size(), expected.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < got.size(); ++i) {
        if (got[i] != expected[i] && ++differ <= 10) {
            ADD_FAILURE() << "at " << i << ": " << Narrow(names[got[i]]) << " where " << Narrow(names[expected[i]]);
        }
    }
    EXPECT_TRUE(platform::LogicalOrder({}).empty());
}

#ifdef _WIN32
int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

TEST(NaturalOrder, CompareLogicalIsStrCmpLogicalWOnEveryPair) {
    const std::vector<std::u16string> corpus = Corpus();
    std::size_t decided = 0, pairs = 0, mismatches = 0;
    // Each name against its neighbours (which share its stem) and against
    // names spread over the whole corpus.
    const std::size_t n = corpus.size();
    const auto compare = [&](const std::u16string& a, const std::u16string& b) {
        const int system = Sign(StrCmpLogicalW(reinterpret_cast<const wchar_t*>(a.c_str()),
                                               reinterpret_cast<const wchar_t*>(b.c_str())));
        ++pairs;
        if (const std::optional<int> plain = platform::PlainNaturalOrder(a, b)) {
            ++decided;
            if (*plain != system && ++mismatches <= 20) {
                ADD_FAILURE() << "plain " << *plain << ", system " << system << ": " << Narrow(a) << " | " << Narrow(b);
            }
        }
        if (Sign(platform::CompareLogical(a, b)) != system && ++mismatches <= 20) {
            ADD_FAILURE() << "CompareLogical against system " << system << ": " << Narrow(a) << " | " << Narrow(b);
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 1; k <= 12 && i + k < n; ++k) compare(corpus[i], corpus[i + k]);
        for (std::size_t k = 0; k < 60; ++k) compare(corpus[i], corpus[(i * 7919 + k * 104729) % n]);
    }
    EXPECT_EQ(mismatches, 0u) << "of " << decided << " pairs decided without the system";
    // The plain order must carry most of an ordinary listing, or it saves nothing.
    EXPECT_GT(decided * 4, pairs) << decided << " of " << pairs << " pairs decided without the system";
    std::printf("natural order: %zu of %zu pairs decided without the system\n", decided, pairs);
}

#endif

}  // namespace
