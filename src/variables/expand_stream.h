// The variable scanner over text that arrives in pieces, UTF-8 bytes or
// UTF-16 units: the contents of a file of any size go through with memory
// that does not grow with it. Its output is, unit for unit, the encoding of
// what ExpandVariables (with fileNameSafe false) gives for the decoded text,
// but for an answer in UTF-8 text that holds bytes that are not UTF-8
// (platform::HoldsStrayBytes): those go out as the bytes they stand for.
#pragma once

#include <cstddef>
#include <cstring>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "variables/common_signs.h"
#include "variables/questions.h"
#include "variables/snapshot.h"
#include "variables/tokens.h"

namespace seedcraft {

// `Unit`: char for UTF-8 text, char16_t for UTF-16 text in the machine's
// own byte order. Sizes and offsets below count units.
template <typename Unit>
class BasicStreamingExpander {
public:
    using Text = std::basic_string<Unit>;
    using View = std::basic_string_view<Unit>;
    // Takes the output, in pieces of up to the output buffer's size as a rule;
    // false when it could not be written.
    using Sink = std::function<bool(View units)>;
    // Whether the text holds a "%" at this byte offset or later. Asked only
    // when a "%" opens a name too long for any variable that has not closed
    // within the bytes at hand: the whole-text rule is that such a name runs
    // to the next "%" if there is one, and that the "%" is a plain character
    // otherwise.
    using PercentAhead = std::function<bool(std::uint64_t offset)>;

    static constexpr std::size_t kOutputBuffer = 262144;
    static constexpr std::size_t kSmallestOutputBuffer = 4096;

    // `longestName`: no name of more units resolves (LongestVariableNameBytes
    // or LongestVariableNameUnits for a resolver made from a snapshot). The resolver is asked once per
    // name: it must answer a name the same way throughout the text, as one
    // made from a snapshot does. `outputBuffer`: the units gathered before
    // they go to the sink (at least kSmallestOutputBuffer), which a small
    // text needs no more of than its own size. `questions` is asked at every
    // question the text holds, as the whole-text engine asks it, with the
    // default as `defaults` says.
    BasicStreamingExpander(const Moment& moment, std::u16string_view parentFolderName, VariableResolver resolver,
                           std::size_t longestName, PercentAhead percentAhead, Sink sink,
                           std::size_t outputBuffer = kOutputBuffer, QuestionResolver questions = {},
                           OfferedDefaults defaults = OfferedDefaults::Expanded);
    BasicStreamingExpander(const BasicStreamingExpander&) = delete;
    BasicStreamingExpander& operator=(const BasicStreamingExpander&) = delete;

    // The next piece of the text. UTF-8 must be well-formed as a whole
    // (pieces may cut a character anywhere); UTF-16 may hold lone surrogates,
    // which go through as they are. False once a write has failed.
    bool Feed(View units);
    // The end of the text: what was held back for lack of lookahead goes out.
    // False when a write failed.
    bool Finish();

private:
    enum class Mode { Text, InLongName };

    // A value the text may insert many times, made ready once: its units in
    // the text's encoding, unless, in UTF-8, it starts with the low or ends
    // with the high half of a surrogate pair, which may pair up with a
    // neighbouring value; then its UTF-16 text.
    static constexpr std::size_t kShort = BlockValue<Unit>::kUnits;
    struct Insertion {
        bool asBytes = true;
        Text bytes;
        std::u16string text;
        // Most values are a few units: those also kept here, to go out with one store.
        BlockValue<Unit> block;
    };
    static Insertion Prepare(std::u16string value);

    // A "%" name met before, with what it resolved to.
    struct KnownName {
        Text name;
        bool resolved = false;
        Insertion value;
    };

    std::size_t Scan(const Unit* data, std::size_t size, std::uint64_t offset, bool final);
    std::size_t CopyText(const Unit* data, std::size_t size);
    std::size_t ScanCommon(const Unit* data, std::size_t size);
    const KnownName& Resolve(View name);
    // The "%" reference of `inner` (between the two "%") when it is a
    // question: true with the answer emitted or the question written out.
    bool AnswerQuestion(View inner);
    const Insertion& TokenValue(std::size_t index);
    std::size_t DateForm(View form);

    // Most pieces are a word between two variables or a value: short, with
    // room in the buffer and no surrogate held. Those are copied here.
    void EmitBytes(const Unit* data, std::size_t size) {
        if (size <= kShort && heldSurrogate_ == 0 && outSize_ - used_ >= kShort) {
            Unit* to = out_.get() + used_;
            constexpr std::size_t kHalf = kShort / 2, kQuarter = kShort / 4;
            if (size >= kHalf) {
                std::memcpy(to, data, 8);
                std::memcpy(to + size - kHalf, data + size - kHalf, 8);
            } else if (size >= kQuarter) {
                std::memcpy(to, data, 4);
                std::memcpy(to + size - kQuarter, data + size - kQuarter, 4);
            } else {
                for (std::size_t i = 0; i < size; ++i) to[i] = data[i];
            }
            used_ += size;
            return;
        }
        EmitAnyBytes(data, size);
    }
    void EmitAnyBytes(const Unit* data, std::size_t size);
    void Emit(const Insertion& value) {
        if (value.block.ready && heldSurrogate_ == 0 && outSize_ - used_ >= kShort) {
            std::memcpy(out_.get() + used_, value.block.units, sizeof value.block.units);
            used_ += value.block.size;
            return;
        }
        if (value.asBytes) {
            EmitBytes(value.bytes.data(), value.bytes.size());
        } else {
            EmitValue(value.text);
        }
    }
    void EmitValue(std::u16string_view value);
    void EncodeValue(std::u16string_view value);
    void EmitHeldSurrogate();
    Unit* Room(std::size_t size);
    void Flush();

    Moment moment_;
    Insertion parentFolderName_;
    // As given, for a question's default, which the whole-text engine expands;
    // empty where there is no parent folder's name.
    std::u16string parentFolderText_;
    VariableResolver resolver_;
    QuestionResolver questions_;
    OfferedDefaults defaults_;
    std::size_t longestName_;
    // How many bytes of the next piece decide what the held bytes start.
    std::size_t lookahead_;
    PercentAhead percentAhead_;
    Sink sink_;

    Mode mode_ = Mode::Text;
    // The unscanned end of the last piece: a "$" or "%" that needs more text.
    Text held_;
    // Units fed so far.
    std::uint64_t fed_ = 0;
    // UTF-8 only: a high surrogate that ended an inserted value: the next
    // value may start with its low half, and the two then encode as one
    // character, as they would in the whole expanded text.
    char16_t heldSurrogate_ = 0;
    // The values of the "$" tokens, by their place in the table, made when
    // first needed.
    std::optional<Insertion> tokens_[kDollarTokenCount];
    // What a date form shows; its memory kept from one form to the next.
    std::u16string formOutput_;
    // The names met most recently; a text uses few, and uses them often.
    std::vector<KnownName> names_;
    std::size_t nextName_ = 0;
    // What ScanCommonSigns inserts by itself: the tokens made, the parent
    // folder's name, and the name resolved last (a text usually names the
    // same few again and again).
    CommonValues<Unit> ready_;

    std::size_t outSize_;
    // Runs at least this long go to the sink straight from the text.
    std::size_t directWrite_;
    std::unique_ptr<Unit[]> out_;
    std::size_t used_ = 0;
    bool failed_ = false;
};

extern template class BasicStreamingExpander<char>;
extern template class BasicStreamingExpander<char16_t>;

using StreamingExpander = BasicStreamingExpander<char>;
using Utf16StreamingExpander = BasicStreamingExpander<char16_t>;

}  // namespace seedcraft
