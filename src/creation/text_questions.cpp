/*
 * Surveys a template's text for the questions it puts and stores them in the entry's description.
 * A file that cannot be opened or surveyed gives an empty list, not an error.
 */
#include "creation/text_questions.h"

#include "creation/content_variables.h"

namespace seedcraft {

std::vector<Question> QuestionsOfText(const std::u16string& templatePath, const std::u16string& parentFolderName,
                                      const SnapshotRef& snapshot, bool utf16, OfferedDefaults defaults) {
    platform::File source = platform::File::OpenRead(templatePath, platform::File::Share::Read);
    if (!source.IsOpen()) return {};
    TextSurvey survey;
    const TextEncoding encoding = EncodingOf(source, utf16);
    if (!SurveyTemplateText(source, source.Size().value_or(0), encoding, parentFolderName, snapshot, survey, defaults,
                            SurveyFor::Questions)
             .done()) {
        // What the survey gathered before it failed is dropped with it, so a caller gets the whole
        // list or an empty one.
        return {};
    }
    return survey.questions;
}

void ReadTextQuestions(EntryDescription& entry) {
    // Links, folders and files copied byte for byte keep the list they came with, and their
    // contents are not opened.
    if (entry.kind != EntryKind::Template || entry.folder || !entry.expandContents) return;
    entry.textQuestions = QuestionsOfText(entry.templatePath, entry.parentFolderName, SnapshotOf(entry),
                                          entry.settings.ReplaceUtf16ContentVariables, OfferedDefaults::AsWritten);
}

}  // namespace seedcraft
