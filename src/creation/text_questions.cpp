#include "creation/text_questions.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "creation/content_variables.h"

namespace seedcraft {

namespace {

bool IsSign(char c) { return IsQuestionMark(c); }

// Whether the bytes from the file's position hold a "%" and a question's sign
// right after it: "%?" in UTF-8, and in either UTF-16 byte order a zero byte
// between ("%" 00 "?"). A text without one asks nothing and need not go
// through the engine, which costs as much as the copy itself; a failed read
// says yes, so that the engine meets the failure.
bool MayAskSomething(platform::File& source) {
    constexpr std::size_t kBlock = 65536;
    // What a block's last two bytes may still begin leads the next one.
    constexpr std::size_t kLead = 2;
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kLead + kBlock);
    std::size_t kept = 0;
    for (;;) {
        std::size_t got = 0;
        if (!source.Read(buffer.get() + kept, kBlock, got)) return true;
        if (got == 0) return false;
        const char* const end = buffer.get() + kept + got;
        for (const char* at = buffer.get(); at < end; ++at) {
            at = static_cast<const char*>(std::memchr(at, '%', static_cast<std::size_t>(end - at)));
            if (at == nullptr) break;
            const std::size_t after = static_cast<std::size_t>(end - at) - 1;
            if (after >= 1 && IsSign(at[1])) return true;
            if (after >= 2 && at[1] == '\0' && IsSign(at[2])) return true;
        }
        kept = std::min(kLead, kept + got);
        std::memmove(buffer.get(), end - kept, kept);
    }
}

}  // namespace

std::vector<Question> QuestionsOfText(const std::u16string& templatePath, const std::u16string& parentFolderName,
                                      const SnapshotRef& snapshot, bool utf16, OfferedDefaults defaults) {
    platform::File source = platform::File::OpenRead(templatePath, platform::File::Share::Read);
    if (!source.IsOpen()) return {};
    if (!MayAskSomething(source) || !source.Seek(0)) return {};
    TextSurvey survey;
    const TextEncoding encoding = EncodingOf(source, utf16);
    if (!SurveyTemplateText(source, source.Size().value_or(0), encoding, parentFolderName, snapshot, survey, defaults)
             .done()) {
        return {};
    }
    return survey.questions;
}

void ReadTextQuestions(EntryDescription& entry) {
    if (entry.kind != EntryKind::Template || entry.folder || !entry.expandContents) return;
    entry.textQuestions = QuestionsOfText(entry.templatePath, entry.parentFolderName, SnapshotOf(entry),
                                          entry.settings.ReplaceUtf16ContentVariables, OfferedDefaults::AsWritten);
}

}  // namespace seedcraft
