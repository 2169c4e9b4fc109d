// Arbitrary bytes through the content path's two halves, each against its
// whole-text reference: the UTF-8 check in pieces must give the verdict of
// the whole text, and for text that is UTF-8 the streaming expansion must
// give exactly the bytes of the whole-text expansion, however it is cut.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "creation/utf8_checker.h"
#include "platform/platform.h"
#include "variables/expand_stream.h"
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
    return 0;
}
