#include "template_lint.h"

#include <fstream>
#include <optional>

#include "console.h"
#include "platform/ascii_case.h"
#include "platform/common/utf8.h"
#include "platform/program.h"
#include "token_scan.h"

namespace seedcraft {
namespace {

bool IsHiddenDigit(char16_t c) { return (c >= u'0' && c <= u'9') || c == u' ' || c == u'.'; }

// The ordering prefix that HideStartingDigits hides, when it hides one.
std::size_t HiddenPrefixLength(const std::u16string& name) {
    std::size_t n = 0;
    while (n < name.size() && IsHiddenDigit(name[n])) ++n;
    return n < name.size() ? n : 0;
}

// " (N)" just before the extension (files) or at the end (folders): where the
// suffix starts and its length; nothing when the name carries none.
std::optional<std::pair<std::size_t, std::size_t>> UniquenessSuffix(const std::u16string& name, bool folder) {
    std::size_t end = name.size();
    if (!folder) {
        const std::size_t dot = name.find_last_of(u'.');
        if (dot != std::u16string::npos) end = dot;
    }
    if (end < 4 || name[end - 1] != u')') return std::nullopt;
    std::size_t open = end - 1;
    while (open > 0 && name[open - 1] >= u'0' && name[open - 1] <= u'9') --open;
    if (open == end - 1 || open < 3 || name[open - 1] != u'(' || name[open - 2] != u' ') return std::nullopt;
    return std::make_pair(open - 2, end - (open - 2));
}

}  // namespace

std::u16string BaseName(const std::u16string& path) { return std::u16string(platform::FileNameOf(path)); }

std::size_t FileNameLength(const std::u16string& name) {
    return platform::kWindows ? name.size() : platform::utf8::EncodedLength(name);
}

Findings LintName(const ListedTemplate& entry, const NameRules& rules) {
    Findings findings;
    const std::u16string name = BaseName(entry.path);
    const std::string shows = "shows as " + Quoted(entry.shownName);
    const auto report = [&](std::string message) { findings.push_back({entry.path, 0, std::move(message)}); };

    if (rules.hideDigits) {
        const std::size_t hidden = HiddenPrefixLength(name);
        // Natively the plug-in keeps that dot, and the name shown says so.
        const bool dotKept = !entry.shownName.empty() && entry.shownName.front() == u'.';
        if (hidden > 0 && name[hidden - 1] == u'.' && !dotKept &&
            (hidden == 1 || !(name[hidden - 2] >= u'0' && name[hidden - 2] <= u'9'))) {
            report("the name " + shows + ": its leading '.' is hidden with the starting digits (HideStartingDigits)");
        }
    }
    if (rules.replaceVariables) {
        for (const EatenWord& word : FindEatenWords(name)) {
            report(Quoted(FromUtf8(word.written)) + " is read as " + DescribeToken(word.token) + " followed by '" +
                   word.written.substr(1 + word.token.size()) + "', so the name " + shows);
        }
        for (const Reference& reference : FindReferences(name)) {
            const std::u16string text = name.substr(reference.begin, reference.end - reference.begin);
            if (entry.shownName.find(text) == std::u16string::npos) continue;
            report(Quoted(text) + " is not set in this environment and stays as written: the name " + shows);
        }
    }
    const std::size_t length = FileNameLength(entry.shownName);
    if (length > kLongestFileName) {
        report("the name shown, " + Quoted(entry.shownName) + ", is " + std::to_string(length) +
               (platform::kWindows ? " characters" : " bytes") + " long; a file name holds at most " +
               std::to_string(kLongestFileName) + ", so no file can be created under it");
    }
    return findings;
}

Findings LintCollisions(const std::vector<ListedTemplate>& folder) {
    Findings findings;
    for (const ListedTemplate& entry : folder) {
        const auto suffix = UniquenessSuffix(entry.shownName, entry.folder);
        if (!suffix) continue;
        const std::u16string written = entry.shownName.substr(suffix->first, suffix->second);
        // A template whose own name carries the number did not collide.
        if (BaseName(entry.path).find(written) != std::u16string::npos) continue;
        std::u16string base = entry.shownName;
        base.erase(suffix->first, suffix->second);
        for (const ListedTemplate& other : folder) {
            if (&other == &entry || !platform::EqualsAsciiNoCase(other.shownName, base)) continue;
            findings.push_back({entry.path, 0,
                                "the name shows as " + Quoted(entry.shownName) + ": " + Quoted(BaseName(other.path)) +
                                    " in the same folder already shows as " + Quoted(base)});
            break;
        }
    }
    return findings;
}

Findings LintContent(const std::u16string& path) {
    std::ifstream in(platform::ToFsPath(path), std::ios::binary);
    if (!in) return {};
    const std::string copied = " is copied unchanged: its variables are not expanded; save it as UTF-8";

    std::vector<EatenWord> words;
    TokenScanner<char> scanner;
    scanner.onEatenWord = [&](const EatenWord& word) { words.push_back(word); };

    std::string carry;
    std::vector<char> chunk(1 << 20);
    int line = 1;
    bool first = true;
    bool afterCarriageReturn = false;
    for (;;) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        const bool last = got < chunk.size();
        std::string bytes = carry + std::string(chunk.data(), got);
        if (first) {
            first = false;
            const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
            if (bytes.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) || (byte(0) == 0xFE && byte(1) == 0xFF))) {
                return {{path, 0, "the text is UTF-16 and" + copied}};
            }
            if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) bytes.erase(0, 3);
        }
        // Whole characters only; a sequence cut by the chunk waits for the next.
        const std::size_t whole =
            last ? bytes.size() : platform::utf8::BoundaryAtOrBefore(bytes, bytes.size() - std::min<std::size_t>(bytes.size(), 4));
        const std::string_view ready(bytes.data(), whole);
        for (std::size_t start = 0; start < ready.size();) {
            std::size_t end = ready.find_first_of("\r\n", start);
            if (end == std::string_view::npos) end = ready.size();
            if (end > start) {
                if (!platform::utf8::StrictDecodedLength(ready.substr(start, end - start))) {
                    return {{path, line, "not UTF-8 from this line on, so the text" + copied}};
                }
                afterCarriageReturn = false;
            }
            if (end == ready.size()) break;
            // CR LF is one line end, as the token scanner counts them.
            if (ready[end] == '\r' || !afterCarriageReturn) ++line;
            afterCarriageReturn = ready[end] == '\r';
            start = end + 1;
        }
        scanner.Feed(ready);
        carry.assign(bytes, whole, std::string::npos);
        if (last) break;
    }
    scanner.Finish();
    Findings findings;
    for (const EatenWord& word : words) {
        findings.push_back({path, word.line,
                            "'" + word.written + "' is read as " + DescribeToken(word.token) + " followed by '" +
                                word.written.substr(1 + word.token.size()) + "'"});
    }
    return findings;
}

}  // namespace seedcraft
