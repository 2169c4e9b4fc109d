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
#include "creation/utf8_checker.h"
#include "variables/expand_stream.h"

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
// position the chunks are read from.
class PercentLookahead {
public:
    // `block`: how much is read at a time.
    PercentLookahead(platform::File& source, std::size_t block) : source_(source), block_(block) {}

    bool From(std::uint64_t offset) {
        if (percentAt_ && *percentAt_ >= offset) return true;
        if (noneFrom_ && *noneFrom_ <= offset) return false;
        if (!buffer_) buffer_ = std::make_unique_for_overwrite<char[]>(block_);
        for (std::uint64_t at = offset;;) {
            std::size_t got = 0;
            if (!source_.ReadAt(at, buffer_.get(), block_, got)) {
                failed_ = true;
                return false;
            }
            if (got == 0) break;
            if (const void* found = std::memchr(buffer_.get(), '%', got)) {
                percentAt_ = at + static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.get());
                return true;
            }
            at += got;
        }
        noneFrom_ = offset;
        return false;
    }

    // A read failed: an answer was a guess.
    bool failed() const { return failed_; }

private:
    platform::File& source_;
    std::size_t block_;
    std::unique_ptr<char[]> buffer_;
    std::optional<std::uint64_t> percentAt_;
    std::optional<std::uint64_t> noneFrom_;
    bool failed_ = false;
};

// The content path's work on each chunk: checked as UTF-8 and expanded into
// `write`, the "%" lookahead reading on in the same template.
class TextExpansion {
public:
    // `questions` answers the text's questions (none: each takes its default);
    // `answers`, when they come from there, tells when the user cancelled one.
    TextExpansion(platform::File& source, std::size_t room, const std::u16string& parentFolderName,
                  const SnapshotRef& snapshot, QuestionResolver questions, const CopyAnswers* answers,
                  StreamingExpander::Sink write)
        : source_(source),
          answers_(answers),
          lookahead_(source, std::min(room, kLookaheadBlock)),
          expander_(
              MomentOf(*snapshot), parentFolderName, MakeVariableResolver(snapshot),
              LongestVariableNameBytes(*snapshot->environment),
              [this](std::uint64_t offset) { return lookahead_.From(offset); }, std::move(write), room,
              std::move(questions)) {}

    // Reads a large template ahead on a thread of its own; false when it is
    // read as it is expanded.
    bool ReadAheadFrom(std::uint64_t size, std::size_t room) {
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
        if (!expander_.Feed(chunk)) return FailedCall(CopyOutcome::WriteFailed);
        if (Cancelled()) return CopyOutcome::Aborted;
        if (lookahead_.failed()) return FailedCall(CopyOutcome::ReadFailed);
        return CopyOutcome::Done;
    }

    CopyResult Finish() {
        // Read ahead, the end was checked with the last chunk.
        if (!readAhead_ && !checker_.Finish()) return CopyOutcome::NotUtf8;
        if (!expander_.Finish()) return FailedCall(CopyOutcome::WriteFailed);
        if (Cancelled()) return CopyOutcome::Aborted;
        return CopyOutcome::Done;
    }

private:
    // The user cancelled a question: nothing is to be made.
    bool Cancelled() const { return answers_ != nullptr && answers_->cancelled(); }

    platform::File& source_;
    const CopyAnswers* answers_;
    PercentLookahead lookahead_;
    StreamingExpander expander_;
    Utf8Checker checker_;
    // Last: its thread is stopped before the members it reads with go.
    std::optional<ReadAhead> readAhead_;
};

}  // namespace

// One pass: the template is checked as UTF-8 while it is expanded into the
// temporary file, which goes when an ill-formed sequence turns up, so the
// template is read once, and progress follows the bytes read.
CopyResult CopyWithContentVariables(platform::File& source, const CopyJob& job, CopyProgress& progress) {
    const std::uint64_t size = source.Size().value_or(0);
    StagedTarget target(job.targetPath, &source);
    if (!target.IsOpen()) return {CopyOutcome::WriteFailed, target.failure()};
    // Buffers the size of a small template, not of a chunk.
    const std::size_t room = CopyBufferFor(size);
    TextExpansion expansion(source, room, job.parentFolderName, job.snapshot, ResolverOf(job.answers), job.answers,
                            [&target](std::string_view bytes) { return target.file().Write(bytes.data(), bytes.size()); });
    const bool readAhead = expansion.ReadAheadFrom(size, room);
    const ChunkTransform expand{
        [&expansion](char* buffer, std::size_t bufferSize, std::size_t& got) {
            return expansion.Pass(buffer, bufferSize, got);
        },
        [&expansion] { return expansion.Finish(); }};
    return CopyInChunks(source, size, target, readAhead ? 0 : room, expand, job.times, job.overwrite, progress);
}

namespace {

CopyResult ExpandText(platform::File& source, std::uint64_t size, const std::u16string& parentFolderName,
                      const SnapshotRef& snapshot, const std::function<bool(std::string_view)>& write,
                      QuestionResolver questions, const CopyAnswers* answers) {
    const std::size_t room = CopyBufferFor(size);
    TextExpansion expansion(source, room, parentFolderName, snapshot, std::move(questions), answers, write);
    const bool readAhead = expansion.ReadAheadFrom(size, room);
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(readAhead ? 0 : room);
    for (;;) {
        std::size_t got = 0;
        const CopyResult passed = expansion.Pass(buffer.get(), room, got);
        if (!passed.done()) return passed;
        if (got == 0) return expansion.Finish();
    }
}

}  // namespace

CopyResult ExpandTemplateText(platform::File& source, std::uint64_t size, const std::u16string& parentFolderName,
                               const SnapshotRef& snapshot, const std::function<bool(std::string_view)>& write,
                               CopyAnswers* answers) {
    return ExpandText(source, size, parentFolderName, snapshot, write, ResolverOf(answers), answers);
}

CopyResult SurveyTemplateText(platform::File& source, std::uint64_t size, const std::u16string& parentFolderName,
                              const SnapshotRef& snapshot, TextSurvey& survey) {
    survey = TextSurvey{};
    // The engine itself meets the questions, so the list is exactly what the
    // copy will ask, in its order; each is left as written meanwhile.
    const QuestionResolver record = [&survey](const Question& question, std::u16string&) {
        const bool seen = std::any_of(survey.questions.begin(), survey.questions.end(),
                                      [&](const Question& known) { return SameLabel(known.label, question.label); });
        if (!seen) survey.questions.push_back(question);
        return false;
    };
    const CopyResult read = ExpandText(
        source, size, parentFolderName, snapshot, [](std::string_view) { return true; }, record, nullptr);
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
