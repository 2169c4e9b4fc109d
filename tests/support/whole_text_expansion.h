// The content path's reference: a template's bytes turned into the new file's
// bytes the way a whole-text engine does it, the byte-order mark set aside,
// the rest decoded, expanded and encoded in one piece each.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "variables/expand.h"
#include "variables/snapshot.h"

namespace seedcraft::test {

// Nothing when the bytes are not UTF-8.
inline std::optional<std::string> ExpandWholeText(std::string_view bytes, const SnapshotRef& snapshot,
                                                  std::u16string_view parentFolderName,
                                                  const QuestionResolver& questions = {}) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    const bool mark = bytes.substr(0, kMark.size()) == kMark;
    if (mark) bytes.remove_prefix(kMark.size());
    const std::optional<std::u16string> text = platform::Utf8ToWideStrict(bytes);
    if (!text) return std::nullopt;
    const std::u16string expanded =
        ExpandVariables(*text, MomentOf(*snapshot), parentFolderName, MakeVariableResolver(snapshot), false, questions);
    return std::string(mark ? kMark : std::string_view()) + platform::WideToUtf8(expanded);
}

}  // namespace seedcraft::test
