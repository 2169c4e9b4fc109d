#include "new_name.h"

#include "entry_path.h"
#include "template_lint.h"
#include "tree/display_names.h"
#include "variables/snapshot.h"

namespace seedcraft {

std::optional<std::u16string> NameForNew(const EntryFacts* facts, const std::u16string& virtualPath,
                                         const std::u16string& shownName, AnswerPlan& plan) {
    if (facts == nullptr || !facts->templateSource || !facts->replaceFilenameVariables) return shownName;
    const std::u16string templateName = BaseName(*facts->templateSource);
    if (FindQuestions(templateName).empty()) return shownName;

    // The rest of the name is made as the listing made it: the same rules,
    // the same environment, the folder's name as it is shown.
    const SnapshotRef snapshot = CaptureSnapshot();
    const std::u16string parent = ParentVirtualPath(virtualPath);
    const QuestionResolver answer = [&](const Question& question, std::u16string& value) {
        // After an ended input or Ctrl+C every further question would end the same way.
        return !plan.unanswered && !plan.interrupted && AnswerInName(plan, question, shownName, value);
    };
    std::u16string name =
        MakeDisplayName(templateName, true, facts->hideStartingDigits, MomentOf(*snapshot),
                        IsVirtualRoot(parent) ? u"" : LastComponent(parent), MakeVariableResolver(snapshot), answer);
    if (plan.unanswered || plan.interrupted) return std::nullopt;
    return name;
}

}  // namespace seedcraft
