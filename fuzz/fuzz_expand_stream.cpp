// Arbitrary bytes through the content path's two halves, each against its
// whole-text reference: the UTF-8 check in pieces must give the verdict of
// the whole text, and for text that is UTF-8 the streaming expansion must
// give exactly the bytes of the whole-text expansion, however it is cut. The
// same bytes read as UTF-16 units go through the engine over units, which
// must give the units of the whole-text expansion, and through the UTF-16
// check, as units and as bytes in either order, which must find what a
// look for lone surrogates finds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include <cstring>

#include "creation/utf16_checker.h"
#include "creation/utf8_checker.h"
#include "platform/common/utf16.h"
#include "platform/platform.h"
#include "variables/expand_stream.h"
#include "variables/expand.h"
#include "whole_text_expansion.h"

using namespace seedcraft;

namespace {

using namespace std::string_view_literals;

// Short names and a long one, values with halves of surrogate pairs, values
// that look like variables.
const SnapshotRef& Environment() {
    static const SnapshotRef snapshot = [] {
        auto made = std::make_shared<Snapshot>();
        made->localTime = {2024, 3, 2, 5, 14, 7, 9, 42};
        made->utcNow = 133541176290420000ull;
        std::u16string block(
            u"USERNAME=ann\0A=a/b:c\0EMPTY=\0LOOP=%LOOP%\0TOKENS=$YYYY$PARENT_FOLDER_NAME\0"
            u"HI=\xD83D\0LO=\xDE00\0\u00c9T\u00c9=\u20AC\0"sv);
        block += std::u16string(40, u'N') + u"=long";
        block.push_back(u'\0');
        block.push_back(u'\0');
        made->environment = std::make_shared<const EnvironmentMap>(ParseEnvironmentBlock(block));
        return made;
    }();
    return snapshot;
}

// Answers that join or split surrogate pairs with their neighbours and that
// look like variables; one label left as written.
bool Answer(const Question& question, std::u16string& value) {
    if (question.label == u"x") return false;
    if (question.label == u"HI") {
        value = u"\xD83D";
    } else if (question.label == u"LO") {
        value = u"\xDE00";
    } else {
        value = u"%A%$YYYY" + question.label;
        // A unit that natively stands for a typed byte goes out as that byte,
        // where the whole-text engine's UTF-8 has its three: not compared here.
        for (char16_t& c : value) {
            if (platform::HoldsStrayBytes(std::u16string_view(&c, 1))) c = u'?';
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose how the text is cut, the parent folder name,
    // the output buffer (a small template's, or a chunk) and who answers questions.
    const unsigned cutting = data[0];
    const std::u16string_view parent = (data[1] & 1) != 0 ? u"Par/ent:$YYYY%A%\xD83D"sv : u""sv;
    const std::size_t outputBuffer =
        (data[1] & 2) != 0 ? StreamingExpander::kSmallestOutputBuffer : StreamingExpander::kOutputBuffer;
    const QuestionResolver questions = (data[1] & 4) != 0 ? QuestionResolver(Answer) : QuestionResolver();
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::uint32_t state = cutting * 2654435761u + 1;
    const auto nextSize = [&state, cutting] {
        state = state * 1664525u + 1013904223u;
        // One byte at a time for some inputs; otherwise sizes around the lookahead.
        return (cutting & 3) == 0 ? std::size_t{1} : std::size_t{1} + (state >> 16) % 64;
    };

    const std::optional<std::string> whole = test::ExpandWholeText(text, Environment(), parent, questions);

    Utf8Checker checker;
    bool wellFormed = true;
    std::string streamed;
    const std::size_t longest = LongestVariableNameBytes(*Environment()->environment);
    StreamingExpander expander(
        MomentOf(*Environment()), parent, MakeVariableResolver(Environment()), longest,
        [text](std::uint64_t offset) { return offset < text.size() && text.find('%', offset) != text.npos; },
        [&streamed](std::string_view bytes) {
            streamed.append(bytes);
            return true;
        },
        outputBuffer, questions);
    for (std::size_t at = 0; at < text.size();) {
        const std::string_view piece = text.substr(at, std::min(nextSize(), text.size() - at));
        wellFormed = checker.Feed(piece) && wellFormed;
        expander.Feed(piece);
        at += piece.size();
    }
    wellFormed = checker.Finish() && wellFormed;
    expander.Finish();

    if (wellFormed != whole.has_value()) std::abort();
    if (whole && streamed != *whole) std::abort();

    std::u16string units(text.size() / 2, u'\0');
    std::memcpy(units.data(), text.data(), units.size() * 2);
    const std::u16string wholeUnits =
        ExpandVariables(units, MomentOf(*Environment()), parent, MakeVariableResolver(Environment()), false, questions);
    std::u16string streamedUnits;
    Utf16StreamingExpander unitExpander(
        MomentOf(*Environment()), parent, MakeVariableResolver(Environment()),
        LongestVariableNameUnits(*Environment()->environment),
        [&units](std::uint64_t offset) { return offset < units.size() && units.find(u'%', offset) != units.npos; },
        [&streamedUnits](std::u16string_view piece) {
            streamedUnits.append(piece);
            return true;
        },
        outputBuffer, questions);
    Utf16Checker unitChecker;
    Utf16Checker byteChecker(true);
    bool unitsGood = true, bytesGood = true;
    for (std::size_t at = 0; at < units.size();) {
        const std::size_t take = std::min(nextSize(), units.size() - at);
        const std::u16string_view piece = std::u16string_view(units).substr(at, take);
        unitsGood = unitChecker.Feed(piece) && unitsGood;
        unitExpander.Feed(piece);
        // The bytes of the same units, swapped, as a big-endian file has them.
        std::u16string swapped(piece);
        platform::utf16::SwapBytes(swapped.data(), swapped.size());
        bytesGood = byteChecker.FeedBytes(std::string_view(reinterpret_cast<const char*>(swapped.data()), 2 * take)) &&
                    bytesGood;
        at += take;
    }
    unitExpander.Finish();
    unitsGood = unitChecker.Finish() && unitsGood;
    bytesGood = byteChecker.Finish() && bytesGood;
    const bool paired = platform::utf16::FirstLoneSurrogate(units) == units.size() &&
                        (units.empty() || !platform::IsHighSurrogate(units.back()));
    if (streamedUnits != wholeUnits) std::abort();
    if (unitsGood != paired || bytesGood != paired) std::abort();
    return 0;
}
