// The process environment, read with the Windows rules: variable names match
// ignoring ASCII case, and %NAME% expansion follows ExpandEnvironmentStringsW.
#include "platform/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/text.h"

extern char** environ;

namespace seedcraft::platform {
namespace {

// Who is logged in, for templates written with the Windows name USERNAME.
std::optional<std::u16string> LoginName() {
    for (const char* name : {"USER", "LOGNAME"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return Utf8ToWideLenient(value);
    }
    // The reentrant form: listings read the environment from many threads at once.
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_name != nullptr) {
        return Utf8ToWideLenient(found->pw_name);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::u16string> ReadEnvironmentVariable(std::u16string_view name) {
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    const std::string narrow = WideToUtf8(name);
    if (narrow.find('=') != std::string::npos) return std::nullopt;
    if (const char* value = std::getenv(narrow.c_str())) return Utf8ToWideLenient(value);
    // Windows does not tell "Path" from "PATH"; neither do we.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text(*entry);
        const std::size_t equals = text.find('=');
        if (equals != std::string_view::npos && EqualsAsciiNoCase(text.substr(0, equals), std::string_view(narrow))) {
            return Utf8ToWideLenient(text.substr(equals + 1));
        }
    }
    if (EqualsAsciiNoCase(name, u"USERNAME")) return LoginName();
    return std::nullopt;
}

std::optional<std::u16string> ExpandEnvironmentReferences(std::u16string_view text, std::size_t limit) {
    // The Windows call takes a NUL-terminated string.
    text = text.substr(0, text.find(u'\0'));
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != u'%') {
            const std::size_t next = text.find(u'%', i);
            const std::size_t end = next == std::u16string_view::npos ? text.size() : next;
            out.append(text.substr(i, end - i));
            i = end;
        } else {
            const std::size_t close = text.find(u'%', i + 1);
            if (close == std::u16string_view::npos) {
                // An unclosed reference is plain text.
                out.append(text.substr(i));
                i = text.size();
            } else {
                // A reference to an undefined variable is kept whole, closing
                // percent sign included, and scanning goes on after it.
                const std::optional<std::u16string> value = ReadEnvironmentVariable(text.substr(i + 1, close - i - 1));
                if (value) {
                    out += *value;
                } else {
                    out.append(text.substr(i, close - i + 1));
                }
                i = close + 1;
            }
        }
        // Values can be long; stop as soon as the result cannot fit.
        if (out.size() >= limit) return std::nullopt;
    }
    return out;
}

std::u16string ExpandHomeFolder(std::u16string text) {
    if (text.empty() || text[0] != u'~' || (text.size() > 1 && text[1] != u'/')) return text;
    const std::optional<std::u16string> home = ReadEnvironmentVariable(u"HOME");
    if (!home || home->empty()) return text;
    return *home + text.substr(1);
}

std::optional<std::u16string> FallbackUserConfigRoot() {
    // XDG base directories: a relative XDG_CONFIG_HOME is to be ignored.
    std::optional<std::u16string> xdg = ReadEnvironmentVariable(u"XDG_CONFIG_HOME");
    if (xdg && !xdg->empty() && xdg->front() == u'/') return xdg;
    std::optional<std::u16string> home = ReadEnvironmentVariable(u"HOME");
    if (home && !home->empty()) return *home + u"/.config";
    return std::nullopt;
}

}  // namespace seedcraft::platform
