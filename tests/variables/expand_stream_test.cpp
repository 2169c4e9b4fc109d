// The engine over byte streams against the one over whole texts: for every
// text and every way of cutting it into pieces, the same bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "support/whole_text_expansion.h"
#include "variables/expand_stream.h"

using namespace seedcraft;

namespace {

const std::string kMark = "\xEF\xBB\xBF";
const std::u16string kLongName(300, u'L');

// Beside the usual names: one longer than any lookahead of the scanner, a
// non-ASCII one, halves of a surrogate pair that join only when they meet,
// and a value larger than the output buffer with a pair across its pieces.
SnapshotRef Environment() {
    std::u16string big(65535, u'\u00e9');
    big += u"\U0001F600 and more";
    std::u16string block(test::kBlock.substr(0, test::kBlock.size() - 1));
    for (const std::u16string& entry :
         {kLongName + u"=long", std::u16string(u"\u00c9T\u00c9=summer"), std::u16string(u"HI=\xD83D"),
          std::u16string(u"LO=\xDE00"), std::u16string(u"PAIR=\xD83D\xDE00"), std::u16string(u"EURO=\u20AC"),
          u"BIG=" + big}) {
        block += entry;
        block.push_back(u'\0');
    }
    block.push_back(u'\0');
    return test::SnapshotBuilder().EnvironmentBlock(block).Build();
}

struct Streamed {
    std::string output;
    std::size_t largestWrite = 0;
};

// Fed in pieces of the given sizes, taken in turn.
Streamed ExpandInPieces(std::string_view bytes, const std::vector<std::size_t>& sizes, const SnapshotRef& snapshot,
                        std::u16string_view parent, std::size_t outputBuffer = StreamingExpander::kOutputBuffer,
                        const QuestionResolver& questions = {}) {
    Streamed result;
    StreamingExpander expander(
        MomentOf(*snapshot), parent, MakeVariableResolver(snapshot), LongestVariableNameBytes(*snapshot->environment),
        [bytes](std::uint64_t offset) { return offset < bytes.size() && bytes.find('%', offset) != bytes.npos; },
        [&result](std::string_view piece) {
            result.output.append(piece);
            result.largestWrite = std::max(result.largestWrite, piece.size());
            return true;
        },
        outputBuffer, questions);
    for (std::size_t at = 0, turn = 0; at < bytes.size(); ++turn) {
        const std::size_t size = std::min(sizes[turn % sizes.size()], bytes.size() - at);
        EXPECT_TRUE(expander.Feed(bytes.substr(at, size)));
        at += size;
    }
    EXPECT_TRUE(expander.Finish());
    return result;
}

// Where two outputs part, with a little of each around it; outputs can be
// too long to print whole.
std::string Difference(const std::string& got, const std::string& expected) {
    const auto [a, b] = std::mismatch(got.begin(), got.end(), expected.begin(), expected.end());
    const std::size_t at = static_cast<std::size_t>(a - got.begin());
    const std::size_t from = at < 20 ? 0 : at - 20;
    return "sizes " + std::to_string(got.size()) + " and " + std::to_string(expected.size()) + ", first difference at " +
           std::to_string(at) + ": got \"" + got.substr(from, 40) + "\", expected \"" + expected.substr(from, 40) +
           "\"";
}

const std::vector<std::vector<std::size_t>> kPieceSizes = {
    {1}, {2}, {3}, {7}, {18}, {19}, {20}, {64}, {301}, {302}, {303}, {1, 300, 2, 17}, {1539}, {1540}, {1541},
    {262144}};

class ExpandStream : public ::testing::Test {
protected:
    void ExpectSameAsWhole(const std::string& text, std::u16string_view parent = u"Invoices",
                           const QuestionResolver& questions = {}) {
        const std::optional<std::string> whole = test::ExpandWholeText(text, snapshot, parent, questions);
        ASSERT_TRUE(whole) << "not UTF-8: " << text;
        for (const std::vector<std::size_t>& sizes : kPieceSizes) {
            const std::string got =
                ExpandInPieces(text, sizes, snapshot, parent, StreamingExpander::kOutputBuffer, questions).output;
            if (got != *whole) {
                ADD_FAILURE() << "pieces of " << sizes[0] << " (" << sizes.size() << " sizes) for \""
                              << text.substr(0, 80) << "\": " << Difference(got, *whole);
            }
        }
    }

    SnapshotRef snapshot = Environment();
};

TEST_F(ExpandStream, SameBytesAsTheWholeText) {
    const std::string longName = platform::WideToUtf8(kLongName);
    const std::string tooLong(400, 'n');
    const std::string cases[] = {
        "",
        "plain text without any sign",
        "$YYYY-$MM-$DD $hh:$mm:$ss.$fff $ff $f $YY$M$D $Y $h $m $s",
        "$MMMM $MMM $DDDD $DDD $YYYYMMDD $MMMMM $hhh $Date $mail $sum",
        "$yyyy $HH $d $$YYYY $ at the end $",
        "$PARENT_FOLDER_NAME $PARENT_FOLDER_NAMES $parent_folder_name $PARENT_FOLDER_NAM",
        "%USERNAME% %username% %NOSUCHVAR% 100% 50% off 50%% %%USERNAME% %A%B% %",
        "%Empty%|%Slashy%|%Dollar%|%Percent%",
        kMark,
        kMark + "%USERNAME%",
        kMark + kMark + "a mark inside stays",
        "Gr\xC3\xBC\xC3\x9F" "e\r\n\xE2\x82\xAC %USERNAME%\r\n\xF0\x9F\x98\x80$YYYY\r\n",
        "%\xC3\x89T\xC3\x89% %\xC3\xA9t\xC3\xA9% %EURO%%EURO%",
        // Halves of a pair meet only when nothing but empty values lies between.
        "%HI%%LO% %HI%%Empty%%LO% %HI%x%LO% %LO%%HI% %PAIR%%LO% %HI%%PAIR% %HI%%HI%%LO% %HI%",
        "%HI%$YYYY %HI%%NOSUCHVAR% %HI%$PARENT_FOLDER_NAME %HI%",
        "[%BIG%][%BIG%]",
        "%" + longName + "% %" + longName + "x% %" + longName.substr(1) + "%",
        // Names too long for any variable: up to the next "%" when there is
        // one, else the "%" is a plain character and the rest is text.
        "%" + tooLong + "%USERNAME% $YYYY",
        "%" + tooLong + "$YYYY%USERNAME%",
        "%" + tooLong + " $YYYY %USERNAME",
        "%" + tooLong + " $YYYY",
        "50% " + tooLong + " 100% " + tooLong + " %USERNAME% " + tooLong + " %",
        "%" + tooLong + "\xE2\x82\xAC%%USERNAME%",
        "Due $[YYYY-MM-DD +7d] at $[II:mm AM UTC] $[MMMM DDDD -1M] $[GGGG-'W'WW-E]",
        "$[YYYY\xE5\xB9\xB4M\xE6\x9C\x88] $[1+2] $[%USERNAME%] $[$YYYY] $[YYYY +7x] $[YYYY\r\n] $[",
        "%HI%$[YYYY]%LO% %HI%$[YYYY +1y]x $[" + std::string(61, 'Y') + "] $[YYYY" + std::string(58, ' ') + "]",
    };
    for (const std::string& text : cases) ExpectSameAsWhole(text);
    // More names than the engine keeps in mind, some of them over and over.
    std::string many;
    for (int i = 0; i < 40; ++i) many += "%N" + std::to_string(i) + "% %USERNAME% %a% %EURO% ";
    ExpectSameAsWhole(many + many);
    ExpectSameAsWhole("$PARENT_FOLDER_NAME at the root, $PARENT_FOLDER_NA", u"");
    ExpectSameAsWhole("$PARENT_FOLDER_NAME$YYYY", u"\xDE00odd\xD83D");
}

// A date form is decided wherever a piece ends: before its "$", inside it,
// between its "]" and what follows.
TEST_F(ExpandStream, DateFormsCutAnywhere) {
    const std::string euro = "\xE2\x82\xAC";
    const auto Repeat = [](const std::string& piece, std::size_t times) {
        std::string repeated;
        for (std::size_t i = 0; i < times; ++i) repeated += piece;
        return repeated;
    };
    const std::string euros = Repeat(euro, 3);
    const std::string texts[] = {
        "a$[YYYY-MM-DD +7d]b",
        "$[DD.MM.YYYY hh:mm UTC -1M]$[E]",
        "x $['" + euros + "' YYYY " + euros + "] y",
        // The longest form, 64 units of which most take three bytes, and one unit more.
        "$[YYYY '" + Repeat(euro, 55) + "']",
        "$[YYYY '" + Repeat(euro, 56) + "']",
        "$[YYYY +7x] $[YYYY %USERNAME%] $[YYYY",
    };
    for (const std::string& text : texts) {
        const std::optional<std::string> whole = test::ExpandWholeText(text, snapshot, u"Invoices");
        ASSERT_TRUE(whole) << text;
        for (std::size_t cut = 1; cut < text.size(); ++cut) {
            const std::string got = ExpandInPieces(text, {cut, text.size()}, snapshot, u"Invoices").output;
            EXPECT_EQ(got, *whole) << "cut at " << cut << " of \"" << text << "\"";
        }
        ExpectSameAsWhole(text);
    }
}

// Questions read the same in pieces, answered and not; the longest one
// needs more lookahead than any variable name.
TEST_F(ExpandStream, QuestionsAsTheWholeTextReadsThem) {
    const std::string longest = "%?" + std::string(kLongestQuestion - 3, 'q') + "=x%";
    const std::string tooLong = "%?" + std::string(kLongestQuestion - 2, 'q') + "=x%";
    // A pair that ends exactly at the limit, and one that crosses it.
    const std::string pairAtLimit = "%?" + std::string(kLongestQuestion - 3, 'q') + "\xF0\x9F\x98\x80%";
    const std::string pairPastLimit = "%?" + std::string(kLongestQuestion - 2, 'q') + "\xF0\x9F\x98\x80%";
    std::string euros = "%?";
    for (std::size_t i = 0; i + 2 < kLongestQuestion; ++i) euros += "\xE2\x82\xAC";
    const std::string cases[] = {
        "%?Client% %?Client=ACME% [%?Client=%] %?a=b=c% %?% %?=x% %?Client",
        "%USERNAME%%?Client=x%$YYYY %%?A=1% 50% %?A=1% %?A=$YYYY%USERNAME%",
        "%?\xC3\x89T\xC3\x89=\xE2\x82\xAC% %?HI=\xF0\x9F\x98\x80%%?LO%",
        longest + " " + tooLong + " " + longest,
        pairAtLimit + pairPastLimit + pairAtLimit,
        euros + "%" + euros + "\xE2\x82\xAC%",
        "%?" + std::string(3000, 'q') + " and no closing sign $YYYY",
        "%?" + std::string(3000, 'q') + "% %USERNAME%",
        "%@Client% %@Client=ACME% %@% %@=x% %@" + std::string(kLongestQuestion - 3, 'q') + "=x% %@Client",
        "%@" + std::string(3000, 'q') + " and no closing sign $YYYY",
    };
    // Answers with halves of surrogate pairs that join their neighbours, and
    // with signs that must not be read again.
    const QuestionResolver answer = [](const Question& question, std::u16string& value) {
        if (question.label == u"Skip") return false;
        if (question.label == u"HI") value = u"\xD83D";
        else if (question.label == u"LO") value = u"\xDE00";
        else value = u"<" + question.label.substr(0, 3) + u"%USERNAME%$YYYY>";
        return true;
    };
    for (const std::string& text : cases) {
        ExpectSameAsWhole(text);
        ExpectSameAsWhole(text, u"Invoices", answer);
        ExpectSameAsWhole(text, u"Invoices", AnswerWithDefaultsOrLabels);
    }
    EXPECT_EQ(ExpandInPieces("%HI%%?LO%", {1}, snapshot, u"", StreamingExpander::kOutputBuffer, answer).output,
              "\xF0\x9F\x98\x80");
}

// Every sign at every offset of a piece boundary, with names of every
// length up to and past the longest variable.
TEST_F(ExpandStream, RandomTextsInRandomPieces) {
    const std::string longName = platform::WideToUtf8(kLongName);
    const std::vector<std::string> fragments = {
        "$", "%", "%%", "YYYY", "YY", "MMMM", "D", "hh", "fff", "PARENT_FOLDER_NAME", "PARENT_", "USERNAME",
        "username", "a", "HI", "LO", "Empty", "BIG", longName, longName.substr(0, 150), std::string(350, 'x'),
        "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\r\n", " ", kMark, "\xC3\x89T\xC3\x89", "?",
        "=", "%?Client", "%?A=b", std::string(1600, 'q'), "$[", "]", "YYYY-MM-DD", " +7d", "-1M", " UTC", "'",
        "II:mm AM", "\n"};
    std::mt19937 random(20240305);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = std::uniform_int_distribution<int>(0, 40)(random);
        for (int i = 0; i < count; ++i) {
            text += fragments[std::uniform_int_distribution<std::size_t>(0, fragments.size() - 1)(random)];
        }
        std::vector<std::size_t> sizes;
        for (int i = 0; i < 5; ++i) {
            sizes.push_back(random() % 4 == 0 ? 1 : std::uniform_int_distribution<std::size_t>(1, 400)(random));
        }
        const std::u16string parent = random() % 3 == 0 ? u"" : u"Invoices";
        const std::optional<std::string> whole = test::ExpandWholeText(text, snapshot, parent);
        ASSERT_TRUE(whole);
        const std::string got = ExpandInPieces(text, sizes, snapshot, parent).output;
        ASSERT_EQ(got == *whole, true) << "round " << round << ": " << Difference(got, *whole);
    }
}

TEST_F(ExpandStream, WritesThroughItsBufferAndPassesLongRunsStraightOn) {
    const std::string text = std::string(600000, 'a') + "%USERNAME%" + std::string(10, 'b');
    const std::string sparse = [] {
        std::string letter;
        while (letter.size() < 600000) letter += "Dear %USERNAME%, on $DD.$MM.$YYYY\r\n";
        return letter;
    }();
    for (const std::string* input : {&text, &sparse}) {
        const Streamed got = ExpandInPieces(*input, {65536}, snapshot, u"");
        EXPECT_EQ(got.output, *test::ExpandWholeText(*input, snapshot, u""));
        EXPECT_LE(got.largestWrite, StreamingExpander::kOutputBuffer);
    }
}

TEST_F(ExpandStream, ASmallOutputBufferGivesTheSameBytes) {
    // Values and plain runs longer than the buffer, a pair at its edges, and
    // a request below the smallest buffer, which gets the smallest.
    const std::string mixed = "%BIG%|" + std::string(70000, 'a') + "%PAIR%%HI%%LO%" + std::string(5000, 'b') +
                              "$YYYY %USERNAME%\r\n" + std::string(4094, 'c') + "%EURO%";
    const std::string sparse = [] {
        std::string letter;
        while (letter.size() < 20000) letter += "Dear %USERNAME%, on $DD.$MM.$YYYY \xE2\x82\xAC\r\n";
        return letter;
    }();
    for (const std::string* input : {&mixed, &sparse}) {
        const std::string expected = *test::ExpandWholeText(*input, snapshot, u"");
        for (const std::size_t buffer : {std::size_t{1}, StreamingExpander::kSmallestOutputBuffer, std::size_t{4097}}) {
            for (const std::vector<std::size_t>& sizes : kPieceSizes) {
                const Streamed got = ExpandInPieces(*input, sizes, snapshot, u"", buffer);
                ASSERT_EQ(got.output == expected, true) << "buffer " << buffer << ": " << Difference(got.output, expected);
            }
        }
    }
}

TEST_F(ExpandStream, AFailedWriteStopsIt) {
    int writes = 0;
    StreamingExpander expander(
        MomentOf(*snapshot), u"", MakeVariableResolver(snapshot), 8, [](std::uint64_t) { return false; },
        [&writes](std::string_view) { return ++writes < 2; });
    const std::string piece(200000, 'x');
    EXPECT_TRUE(expander.Feed(piece));
    EXPECT_FALSE(expander.Feed(piece));
    EXPECT_FALSE(expander.Feed(piece));
    EXPECT_FALSE(expander.Finish());
    EXPECT_EQ(writes, 2);
}

TEST(LongestVariableNameBytes, CountsUtf8Bytes) {
    EXPECT_EQ(LongestVariableNameBytes({}), 0u);
    EXPECT_EQ(LongestVariableNameBytes({{u"PATH", u"x"}, {u"\u00c9T\u00c9", u"y"}, {u"\U0001F600", u"z"}}), 5u);
}

}  // namespace
