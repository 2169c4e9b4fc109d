#include "creation/text_questions.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "creation/content_variables.h"

namespace seedcraft {

namespace {

// Whether the text from the file's position may ask something: one without
// a question's sign asks nothing and need not go through the engine, which
// costs as much as the copy itself. A failed read says yes, so that the
// engine meets the failure.
bool MayAskSomething(platform::File& source) {
    constexpr std::size_t kBlock = 65536;
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kQuestionSignOverlap + kBlock);
    std::size_t kept = 0;
    for (;;) {
        std::size_t got = 0;
        if (!source.Read(buffer.get() + kept, kBlock, got)) return true;
        if (got == 0) return false;
        if (HoldsQuestionSign(std::string_view(buffer.get(), kept + got))) return true;
        const std::size_t held = kept + got;
        kept = std::min(kQuestionSignOverlap, held);
        std::memmove(buffer.get(), buffer.get() + held - kept, kept);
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
