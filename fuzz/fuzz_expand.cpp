// Arbitrary UTF-16 (lone surrogates included) through the expansion engine:
// it must not crash, the same input must always give the same output (with
// the snapshot's resolver and with one that is only called), and a
// text without a date form's opener "$[" must expand exactly as under the
// rules before date forms, in names and in contents, with questions taking
// their defaults or answered.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "reference_expansion.h"
#include "variables/expand.h"
#include "variables/snapshot.h"

using namespace seedcraft;

namespace {

using namespace std::string_view_literals;

const VariableResolver& Resolver() {
    static const VariableResolver resolver = [] {
        auto snapshot = std::make_shared<Snapshot>();
        snapshot->localTime = {2024, 3, 2, 5, 14, 7, 9, 42};
        snapshot->environment = std::make_shared<const EnvironmentMap>(ParseEnvironmentBlock(
            u"USERNAME=ann\0A=a/b:c\0EMPTY=\0LOOP=%LOOP%\0FORM=$[YYYY]\0TOKENS=$YYYY$PARENT_FOLDER_NAME\0\0"sv));
        return MakeVariableResolver(snapshot);
    }();
    return resolver;
}

// Answers that look like variables and forms, and one label left as written.
bool Answer(const Question& question, std::u16string& value) {
    if (question.label == u"x") return false;
    value = u"$[YYYY]%A%$YYYY" + question.label;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the time (a real one or not), the parent
    // folder name and who answers questions.
    const std::uint8_t flags = data[0];
    const auto year = static_cast<std::uint16_t>(1601 + data[1] * 113);
    const platform::LocalTime time =
        (flags & 2) != 0 ? platform::LocalTime{static_cast<std::uint16_t>(year % 10000), 2, 4, 29, 23, 59, 59, 999}
                         : platform::LocalTime{year, static_cast<std::uint16_t>(flags % 14), 3,
                                               static_cast<std::uint16_t>((flags >> 4) * 3), 23, 59, 59, 999};
    const Moment moment{time, static_cast<std::uint64_t>(data[1]) * 1234567890123457ull};
    const std::u16string_view parent = (flags & 1) != 0 ? u"Par/ent:$[YYYY]$YYYY%A%"sv : u""sv;
    const QuestionResolver questions = (flags & 4) != 0 ? QuestionResolver(Answer) : QuestionResolver();
    data += 2;
    size -= 2;

    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * sizeof(char16_t));

    // A resolver the engine can only call answers as the snapshot's own,
    // which it looks names up in itself.
    const VariableResolver called = [](const std::u16string& name, std::u16string& value) {
        return Resolver()(name, value);
    };
    for (const bool fileNameSafe : {false, true}) {
        const std::u16string once = ExpandVariables(text, moment, parent, Resolver(), fileNameSafe, questions);
        const std::u16string twice = ExpandVariables(text, moment, parent, Resolver(), fileNameSafe, questions);
        if (once != twice) std::abort();
        if (once != ExpandVariables(text, moment, parent, called, fileNameSafe, questions)) std::abort();
        const std::u16string empty = ExpandVariables(text, moment, parent, VariableResolver{}, fileNameSafe);
        if (empty != ExpandVariables(text, moment, parent, VariableResolver{}, fileNameSafe)) std::abort();
    }
    const std::u16string safe = SanitizeForFileName(text);
    if (safe.size() != text.size()) std::abort();

    // Without a form's opener ("$[" becomes "${"), nothing the engine did
    // before date forms has changed.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'$' && text[i + 1] == u'[') text[i + 1] = u'{';
    }
    for (const bool fileNameSafe : {false, true}) {
        if (ExpandVariables(text, moment, parent, Resolver(), fileNameSafe, questions) !=
            test::ExpandAsBeforeDateForms(text, time, parent, Resolver(), fileNameSafe, questions)) {
            std::abort();
        }
    }
    return 0;
}
