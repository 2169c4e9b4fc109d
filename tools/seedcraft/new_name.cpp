#include "new_name.h"

#include "entry_path.h"
#include "plugin_calls.h"
#include "template_lint.h"
#include "tree/display_names.h"
#include "variables/snapshot.h"

namespace seedcraft {

std::optional<std::u16string> NameForNew(const PluginExports& plugin, const std::u16string& virtualPath,
                                         const std::u16string& shownName, AnswerPlan& plan,
                                         std::u16string* templatePath) {
    const std::optional<Properties> properties = PropertiesOf(plugin, virtualPath);
    if (templatePath != nullptr && properties && properties->templateSource)
        *templatePath = *properties->templateSource;
    if (!properties || !properties->templateSource || !properties->replaceFilenameVariables) return shownName;
    const std::u16string templateName = BaseName(*properties->templateSource);
    if (FindQuestions(templateName).empty()) return shownName;

    // The rest of the name is made as the listing made it: the same rules,
    // the same environment, the folder's name as it is shown.
    const SnapshotRef snapshot = CaptureSnapshot();
    const std::u16string parent = ParentOf(virtualPath);
    const QuestionResolver answer = [&plan](const Question& question, std::u16string& value) {
        // After an ended input every further question would end the same way.
        return !plan.unanswered && AnswerInName(plan, question, value);
    };
    std::u16string name =
        MakeDisplayName(templateName, true, properties->hideStartingDigits, MomentOf(*snapshot),
                        IsRoot(parent) ? u"" : NameOf(parent), MakeVariableResolver(snapshot), answer);
    if (plan.unanswered) return std::nullopt;
    return name;
}

}  // namespace seedcraft
