#include "creation/content_variables.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "creation/chunk_size.h"
#include "creation/copy_loop.h"
#include "creation/read_ahead.h"
#include "creation/staged_target.h"
#include "creation/utf16_checker.h"
#include "creation/utf8_checker.h"
#include "platform/common/byte_scan.h"
#include "platform/common/utf16.h"
#include "variables/expand_stream.h"
#include "variables/questions.h"

namespace seedcraft {

namespace {

QuestionResolver ResolverOf(CopyAnswers* answers) {
    return answers != nullptr ? answers->Resolver() : QuestionResolver();
}

// The most the "%" lookahead reads at a time: the question is rare and
// usually answered within a few bytes.
constexpr std::size_t kLookaheadBlock = 65536;

// Answers the expander's rare question whether a "%" lies ahead by reading on
// in the open template, from where the question points, without moving the
// position the chunks are read from. Offsets count the text's units.
class PercentLookahead {
public:
    // `block`: how much is read at a time. `utf16`: the text is UTF-16, in
    // `bigEndian` order.
    PercentLookahead(platform::File& source, std::size_t block, bool utf16 = false, bool bigEndian = false)
        : source_(source), block_(block & ~std::size_t{1}), utf16_(utf16), bigEndian_(bigEndian) {}

    bool From(std::uint64_t offset) {
        if (percentAt_ && *percentAt_ >= offset) return true;
        if (noneFrom_ && *noneFrom_ <= offset) return false;
        // Units, so that a UTF-16 text is searched as units; read as bytes.
        if (!buffer_) buffer_ = std::make_unique_for_overwrite<char16_t[]>(block_ / 2);
        const std::uint64_t width = utf16_ ? 2 : 1;
        for (std::uint64_t at = offset * width;;) {
            std::size_t got = 0;
            if (!source_.ReadAt(at, reinterpret_cast<char*>(buffer_.get()), block_, got)) {
                failed_ = true;
                return false;
            }
            if (got < width) break;
            if (const std::optional<std::size_t> found = FindIn(got)) {
                percentAt_ = (at + *found) / width;
                return true;
            }
            at += got / width * width;
        }
        noneFrom_ = offset;
        return false;
    }

    // A read failed: an answer was a guess.
    bool failed() const { return failed_; }

private:
    std::optional<std::size_t> FindIn(std::size_t got) const {
        if (!utf16_) {
            const char* bytes = reinterpret_cast<const char*>(buffer_.get());
            const void* found = std::memchr(bytes, '%', got);
            if (found == nullptr) return std::nullopt;
            return static_cast<std::size_t>(static_cast<const char*>(found) - bytes);
        }
        // Reads start at a unit, so the buffer's units are the text's, in its order.
        const char16_t percent = platform::utf16::NeedsSwap(bigEndian_) ? char16_t(0x2500) : u'%';
        const std::size_t units = got / 2;
        const std::size_t found = byte_scan::Find16(buffer_.get(), 0, units, percent);
        if (found == units) return std::nullopt;
        return found * 2;
    }

    platform::File& source_;
    std::size_t block_;
    bool utf16_;
    bool bigEndian_;
    std::unique_ptr<char16_t[]> buffer_;
    std::optional<std::uint64_t> percentAt_;
    std::optional<std::uint64_t> noneFrom_;
    bool failed_ = false;
};

// The user cancelled a question: nothing is to be made.
bool Cancelled(const CopyAnswers* answers) { return answers != nullptr && answers->cancelled(); }

// How a chunk's expansion ended, checked in the order that tells why: the
// write, a cancelled question, then the "%" lookahead's reads.
CopyResult AfterFeed(bool fed, const CopyAnswers* answers, const PercentLookahead& lookahead) {
    if (!fed) return FailedCall(CopyOutcome::WriteFailed);
    if (Cancelled(answers)) return CopyOutcome::Aborted;
    if (lookahead.failed()) return FailedCall(CopyOutcome::ReadFailed);
    return CopyOutcome::Done;
}

// The same for the text's end.
CopyResult AfterFinish(bool finished, const CopyAnswers* answers) {
    if (!finished) return FailedCall(CopyOutcome::WriteFailed);
    if (Cancelled(answers)) return CopyOutcome::Aborted;
    return CopyOutcome::Done;
}

// The content path's work on each chunk: checked as UTF-8 and expanded into
// `write`, the "%" lookahead reading on in the same template.
class TextExpansion {
public:
    // `questions` answers the text's questions (none: each takes its default);
    // `answers`, when they come from there, tells when the user cancelled one.
    TextExpansion(platform::File& source, std::size_t room, const std::u16string& parentFolderName,
                  const SnapshotRef& snapshot, QuestionResolver questions, const CopyAnswers* answers,
                  StreamingExpander::Sink write, OfferedDefaults defaults = OfferedDefaults::Expanded)
        : source_(source),
          answers_(answers),
          lookahead_(source, std::min(room, kLookaheadBlock)),
          expander_(
              MomentOf(*snapshot), parentFolderName, MakeVariableResolver(snapshot),
              LongestVariableNameBytes(*snapshot->environment),
              [this](std::uint64_t offset) { return lookahead_.From(offset); }, std::move(write), room,
              std::move(questions), defaults) {}

    // True when the template is read through buffers of its own: a large one
    // ahead on a thread; false when it is read into the caller's as it is expanded.
    bool OwnBuffersFor(std::uint64_t size, std::size_t room) {
        if (!ReadAhead::kUsed || size < ReadAhead::kFromSize) return false;
        readAhead_.emplace(source_, room);
        if (readAhead_->Running()) return true;
        readAhead_.reset();
        return false;
    }

    // `buffer` is not used when the template is read ahead.
    CopyResult Pass(char* buffer, std::size_t bufferSize, std::size_t& got) {
        std::string_view chunk;
        if (readAhead_) {
            const ReadAhead::Chunk next = readAhead_->Next();
            // The reason comes from the reading thread beside the outcome.
            if (next.outcome == CopyOutcome::ReadFailed) {
                return {CopyOutcome::ReadFailed, platform::FileErrorFromSystem(next.systemCode)};
            }
            if (next.outcome != CopyOutcome::Done) return next.outcome;
            chunk = next.bytes;
        } else {
            if (!source_.Read(buffer, bufferSize, got)) return FailedCall(CopyOutcome::ReadFailed);
            chunk = std::string_view(buffer, got);
            if (!chunk.empty() && !checker_.Feed(chunk)) return CopyOutcome::NotUtf8;
        }
        got = chunk.size();
        if (got == 0) return CopyOutcome::Done;
        const bool fed = expander_.Feed(chunk);
        return AfterFeed(fed, answers_, lookahead_);
    }

    CopyResult Finish() {
        // Read ahead, the end was checked with the last chunk.
        if (!readAhead_ && !checker_.Finish()) return CopyOutcome::NotUtf8;
        const bool finished = expander_.Finish();
        return AfterFinish(finished, answers_);
    }

private:
    platform::File& source_;
    const CopyAnswers* answers_;
    PercentLookahead lookahead_;
    StreamingExpander expander_;
    Utf8Checker checker_;
    // Last: its thread is stopped before the members it reads with go.
    std::optional<ReadAhead> readAhead_;
};

// The same for a UTF-16 text: its bytes read into units, put in the
// machine's order, checked and expanded, and the expansion written back in
// the text's own order. It reads through buffers of its own.
class Utf16Expansion {
public:
    Utf16Expansion(platform::File& source, std::size_t room, bool bigEndian, const std::u16string& parentFolderName,
                   const SnapshotRef& snapshot, QuestionResolver questions, const CopyAnswers* answers,
                   const ByteSink& write, OfferedDefaults defaults = OfferedDefaults::Expanded)
        : source_(source),
          answers_(answers),
          swap_(platform::utf16::NeedsSwap(bigEndian)),
          write_(write),
          unitRoom_(room / 2),
          units_(std::make_unique_for_overwrite<char16_t[]>(unitRoom_)),
          lookahead_(source, std::min(room, kLookaheadBlock), true, bigEndian),
          expander_(
              MomentOf(*snapshot), parentFolderName, MakeVariableResolver(snapshot),
              LongestVariableNameUnits(*snapshot->environment),
              [this](std::uint64_t offset) { return lookahead_.From(offset); },
              [this](std::u16string_view units) { return WriteUnits(units); }, unitRoom_, std::move(questions),
              defaults) {}

    // Reads through buffers of its own.
    bool OwnBuffersFor(std::uint64_t, std::size_t) { return true; }

    CopyResult Pass(char*, std::size_t, std::size_t& got) {
        char* bytes = reinterpret_cast<char*>(units_.get());
        // A unit cut by the last read starts this one.
        const std::size_t start = oddByteHeld_ ? 1 : 0;
        if (oddByteHeld_) bytes[0] = oddByte_;
        if (!source_.Read(bytes + start, unitRoom_ * 2 - start, got)) return FailedCall(CopyOutcome::ReadFailed);
        if (got == 0) return CopyOutcome::Done;
        const std::size_t total = start + got;
        oddByteHeld_ = total % 2 != 0;
        if (oddByteHeld_) oddByte_ = bytes[total - 1];
        const std::size_t count = total / 2;
        if (swap_) platform::utf16::SwapBytes(units_.get(), count);
        const std::u16string_view chunk(units_.get(), count);
        if (!checker_.Feed(chunk)) return CopyOutcome::NotUtf8;
        const bool fed = expander_.Feed(chunk);
        return AfterFeed(fed, answers_, lookahead_);
    }

    CopyResult Finish() {
        // An odd byte at the end is half a unit: no UTF-16 text ends so.
        if (oddByteHeld_ || !checker_.Finish()) return CopyOutcome::NotUtf8;
        const bool finished = expander_.Finish();
        return AfterFinish(finished, answers_);
    }

private:
    static constexpr std::size_t kSwapRoom = 32768;

    bool WriteUnits(std::u16string_view units) {
        if (!swap_) return write_(std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * 2));
        if (!swapped_) swapped_ = std::make_unique_for_overwrite<char16_t[]>(kSwapRoom);
        while (!units.empty()) {
            const std::size_t take = std::min(units.size(), kSwapRoom);
            std::memcpy(swapped_.get(), units.data(), take * 2);
            platform::utf16::SwapBytes(swapped_.get(), take);
            if (!write_(std::string_view(reinterpret_cast<const char*>(swapped_.get()), take * 2))) return false;
            units.remove_prefix(take);
        }
        return true;
    }

    platform::File& source_;
    const CopyAnswers* answers_;
    bool swap_;
    const ByteSink& write_;
    std::size_t unitRoom_;
    std::unique_ptr<char16_t[]> units_;
    std::unique_ptr<char16_t[]> swapped_;
    bool oddByteHeld_ = false;
    char oddByte_ = 0;
    Utf16Checker checker_;
    PercentLookahead lookahead_;
    Utf16StreamingExpander expander_;
};

}  // namespace

TextEncoding EncodingOf(platform::File& source, bool utf16) {
    if (!utf16) return TextEncoding::Utf8;
    char start[kEncodingProbe];
    std::size_t got = 0;
    if (!source.ReadAt(0, start, sizeof start, got)) return TextEncoding::Utf8;
    return DetectTextEncoding(std::string_view(start, got), true);
}

namespace {

// Either expansion as a copy's work on each chunk.
template <typename Expansion>
ChunkTransform TransformOf(Expansion& expansion) {
    return {[&expansion](char* buffer, std::size_t bufferSize, std::size_t& got) {
                return expansion.Pass(buffer, bufferSize, got);
            },
            [&expansion] { return expansion.Finish(); }};
}

// Either expansion read through to the end of its text, with nothing staged.
template <typename Expansion>
CopyResult ExpandToEnd(Expansion& expansion, std::uint64_t size, std::size_t room) {
    const bool ownBuffers = expansion.OwnBuffersFor(size, room);
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(ownBuffers ? 0 : room);
    for (;;) {
        std::size_t got = 0;
        const CopyResult passed = expansion.Pass(buffer.get(), room, got);
        if (!passed.done()) return passed;
        if (got == 0) return expansion.Finish();
    }
}

CopyResult ExpandText(platform::File& source, std::uint64_t size, TextEncoding encoding,
                      const std::u16string& parentFolderName, const SnapshotRef& snapshot, const ByteSink& write,
                      QuestionResolver questions, const CopyAnswers* answers,
                      OfferedDefaults defaults = OfferedDefaults::Expanded) {
    const std::size_t room = CopyBufferFor(size);
    if (IsUtf16(encoding)) {
        Utf16Expansion expansion(source, room, encoding == TextEncoding::Utf16BigEndian, parentFolderName, snapshot,
                                 std::move(questions), answers, write, defaults);
        return ExpandToEnd(expansion, size, room);
    }
    TextExpansion expansion(source, room, parentFolderName, snapshot, std::move(questions), answers, write, defaults);
    return ExpandToEnd(expansion, size, room);
}

}  // namespace

// One pass: the template is checked as UTF-8 while it is expanded into
// the temporary file, which goes when an ill-formed sequence turns up, so the
// template is read once, and progress follows the bytes read.
CopyResult CopyWithContentVariables(platform::File& source, const CopyJob& job, CopyProgress& progress) {
    const std::uint64_t size = source.Size().value_or(0);
    const TextEncoding encoding = EncodingOf(source, job.expandUtf16);
    StagedTarget target(job.targetPath, &source);
    if (!target.IsOpen()) return {CopyOutcome::WriteFailed, target.failure()};
    // Buffers the size of a small template, not of a chunk.
    const std::size_t room = CopyBufferFor(size);
    const ByteSink write = [&target](std::string_view bytes) { return target.file().Write(bytes.data(), bytes.size()); };
    const auto copy = [&](auto& expansion) {
        const bool ownBuffers = expansion.OwnBuffersFor(size, room);
        return CopyInChunks(source, size, target, ownBuffers ? 0 : room, TransformOf(expansion), job.times,
                            job.overwrite, progress);
    };
    if (IsUtf16(encoding)) {
        Utf16Expansion expansion(source, room, encoding == TextEncoding::Utf16BigEndian, job.parentFolderName,
                                 job.snapshot, ResolverOf(job.answers), job.answers, write);
        return copy(expansion);
    }
    TextExpansion expansion(source, room, job.parentFolderName, job.snapshot, ResolverOf(job.answers), job.answers,
                            write);
    return copy(expansion);
}

CopyResult ExpandTemplateText(platform::File& source, std::uint64_t size, TextEncoding encoding,
                               const std::u16string& parentFolderName, const SnapshotRef& snapshot,
                               const ByteSink& write, CopyAnswers* answers) {
    return ExpandText(source, size, encoding, parentFolderName, snapshot, write, ResolverOf(answers), answers);
}

namespace {

// What one read of a text tells without the engine, which costs as much as
// a copy: whether it is well formed, by the engine's own checkers (when
// `checked`), until a question's sign turns up, from which only the engine
// can tell what it asks.
enum class TextLook { WellFormed, IllFormed, MayAsk };

CopyResult LookThrough(platform::File& source, std::uint64_t size, TextEncoding encoding, bool checked,
                       TextLook& look) {
    const bool utf16 = IsUtf16(encoding);
    Utf8Checker utf8;
    Utf16Checker units(encoding == TextEncoding::Utf16BigEndian);
    const std::size_t block = std::min(CopyBufferFor(size), kLookaheadBlock);
    // Each read lands behind the last bytes of the one before, so that a sign
    // cut from its "%" is still seen; the checkers take only the new bytes.
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kQuestionSignOverlap + block);
    std::size_t kept = 0;
    for (;;) {
        std::size_t got = 0;
        if (!source.Read(buffer.get() + kept, block, got)) return FailedCall(CopyOutcome::ReadFailed);
        if (got == 0) break;
        const std::string_view read(buffer.get() + kept, got);
        if (checked && !(utf16 ? units.FeedBytes(read) : utf8.Feed(read))) {
            look = TextLook::IllFormed;
            return CopyOutcome::Done;
        }
        const std::size_t held = kept + got;
        if (HoldsQuestionSign(std::string_view(buffer.get(), held))) {
            look = TextLook::MayAsk;
            return CopyOutcome::Done;
        }
        kept = std::min(kQuestionSignOverlap, held);
        std::memmove(buffer.get(), buffer.get() + held - kept, kept);
    }
    look = checked && (utf16 ? units.Finish() : utf8.Finish()) ? TextLook::WellFormed : TextLook::IllFormed;
    return CopyOutcome::Done;
}

}  // namespace

CopyResult SurveyTemplateText(platform::File& source, std::uint64_t size, TextEncoding encoding,
                              const std::u16string& parentFolderName, const SnapshotRef& snapshot,
                              TextSurvey& survey, OfferedDefaults defaults, SurveyFor purpose) {
    survey = TextSurvey{};
    TextLook look = TextLook::MayAsk;
    const bool checked = purpose == SurveyFor::TextAndQuestions;
    if (const CopyResult read = LookThrough(source, size, encoding, checked, look); !read.done()) return read;
    if (!source.Seek(0)) return FailedCall(CopyOutcome::ReadFailed);
    if (look != TextLook::MayAsk) {
        survey.text = look == TextLook::WellFormed;
        return CopyOutcome::Done;
    }
    // The engine itself meets the questions, so the list is exactly what the
    // copy will ask, in its order; each is left as written meanwhile.
    const QuestionResolver record = [&survey](const Question& question, std::u16string&) {
        AddQuestionOnce(survey.questions, question);
        return false;
    };
    const CopyResult read = ExpandText(
        source, size, encoding, parentFolderName, snapshot, [](std::string_view) { return true; }, record, nullptr,
        defaults);
    if (read.outcome == CopyOutcome::NotUtf8) {
        survey.questions.clear();
    } else if (!read.done()) {
        return read;
    } else {
        survey.text = true;
    }
    if (!source.Seek(0)) return FailedCall(CopyOutcome::ReadFailed);
    return CopyOutcome::Done;
}

}  // namespace seedcraft
