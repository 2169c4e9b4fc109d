#include "template_lint.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "console.h"
#include "diagnosis.h"
#include "platform/ascii_case.h"
#include "platform/common/utf16.h"
#include "platform/common/utf8.h"
#include "platform/program.h"
#include "tree/display_names.h"
#include "variables/text_encoding.h"
#include "variables/token_scan.h"

namespace seedcraft {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// "'$Date' is read as $D (the day of the month) followed by 'ate'".
std::string Describe(const DollarSurprise& surprise) {
    const std::string written = Quoted(FromUtf8(surprise.written));
    // This kind is described by its reason; the branch below reads the token, so other kinds must
    // carry one.
    if (surprise.kind == DollarSurprise::Kind::MalformedDateForm) {
        return written + " is not a date form (" + surprise.why + ") and stays as written";
    }
    // Skips the '$' and the token: for '$Date' read as D that is 2 bytes, which leaves 'ate'.
    return written + " is read as " + DescribeToken(*surprise.token) + " followed by '" +
           surprise.written.substr(1 + surprise.token->text.size()) + "'";
}

// Remakes the name as it was before any numbering against its neighbours, for LintCollisions to
// compare with the name shown.
std::u16string DisplayNameOf(const ListedTemplate& entry, const NameRules& rules) {
    return MakeDisplayName(BaseName(entry.path), rules.replaceVariables, rules.hideDigits, rules.moment,
                           rules.parentFolderName, rules.resolver);
}

// How much of the front of `name` HideStartingDigits hides: what is shown
// from a name starts with a unit such a prefix cannot hold.
std::size_t HiddenPrefixLength(const std::u16string& name) {
    // Variables are off and the resolver is empty, so the hiding of digits is what separates this
    // result from the name. If "Notes" is left of "01 Notes", it is found at 3, and 3 units were
    // hidden.
    const std::u16string shown = MakeDisplayName(name, false, true, Moment{}, u"", {});
    const std::size_t at = name.find(shown);
    // A result that is not a piece of the name says nothing about a prefix, so it counts as
    // nothing hidden.
    return at == std::u16string::npos ? 0 : at;
}

// The names the listing gives an entry whose display name is taken: at most
// one for each entry of its folder.
std::set<std::u16string> NumberedNames(const std::u16string& displayName, bool isFolder, std::size_t folderSize) {
    std::set<std::u16string> names;
    UsedNameSet taken;
    // The plain name is taken from the start, so that even the first name made here is a numbered
    // one.
    taken.Insert(displayName);
    for (std::size_t i = 0; i < folderSize; ++i) {
        // Cut as the listing's names are, or a long name would not match the shown name it is
        // compared with.
        names.insert(std::u16string(CutForRecord(MakeUniqueName(displayName, isFolder, taken))));
    }
    return names;
}

}  // namespace

std::u16string BaseName(const std::u16string& path) { return std::u16string(platform::FileNameOf(path)); }

// Measures a name in the unit the file system limits: UTF-16 units on Windows, bytes elsewhere. A
// name of 200 'é' has 200 units but takes 400 bytes in UTF-8.
std::size_t FileNameLength(const std::u16string& name) {
    // Natively a stray byte is one byte on the disk.
    return platform::kWindows ? name.size() : platform::TypedTextToBytes(name).size();
}

// The checks are independent of each other, so one name can yield several findings. They rely on
// entry.shownName coming from a listing made under the same rules; a different environment would
// make the references below look unset or replaced wrongly.
Findings LintName(const ListedTemplate& entry, const NameRules& rules) {
    Findings findings;
    const std::u16string name = BaseName(entry.path);
    const std::string shows = "shows as " + Quoted(entry.shownName);
    const auto report = [&](std::string message) { findings.push_back({entry.path, 0, std::move(message)}); };

    if (rules.hideDigits) {
        const std::size_t hidden = HiddenPrefixLength(name);
        // A dot that follows a digit, as in "01.", is part of the numbering and not reported. A
        // dot hidden alone, or after something other than a digit, is. The test for hidden == 1
        // comes first because name[hidden - 2] would then lie before the start.
        if (hidden > 0 && name[hidden - 1] == u'.' && (hidden == 1 || !IsDigit(name[hidden - 2]))) {
            report("the name " + shows + ": its leading '.' is hidden with the starting digits (HideStartingDigits)");
        }
    }
    if (rules.replaceVariables) {
        for (const DollarSurprise& surprise : FindSurprises(name)) {
            report(Describe(surprise) + ", so the name " + shows);
        }
        for (const Reference& reference : FindReferences(name)) {
            const std::u16string text = name.substr(reference.begin, reference.end - reference.begin);
            // A reference whose text is gone from the shown name was replaced, so there is nothing
            // to tell.
            if (entry.shownName.find(text) == std::u16string::npos) continue;
            std::u16string value;
            // Drops one delimiter at each end: of a reference 6 units long, the middle 4 are
            // looked up. Without a resolver every reference counts as not set.
            if (!rules.resolver || !rules.resolver(text.substr(1, text.size() - 2), value)) {
                report(Quoted(text) + " is not set in this environment and stays as written: the name " + shows);
            } else if (value.empty()) {
                // Still shown although set: nothing was left of the name, which then keeps its own.
                report(Quoted(text) + " is set to an empty value, which leaves the name empty, so it " + shows +
                       ", its name on disk");
            }
        }
    }
    // The shown name is measured, not the one on disk, because the new file is created under it.
    const std::size_t length = FileNameLength(entry.shownName);
    if (length > kLongestFileName) {
        report("the name shown, " + Quoted(entry.shownName) + ", is " + std::to_string(length) +
               (platform::kWindows ? " characters" : " bytes") + " long; a file name holds at most " +
               std::to_string(kLongestFileName) + ", so no file can be created under it");
    }
    return findings;
}

// Finds entries that were numbered because another entry holds their name. An entry is reported
// when its shown name differs from its plain one, is among the numbered forms of that name, and a
// different entry shows the plain name. The last two tests keep out names that differ for other
// reasons.
Findings LintCollisions(const std::vector<ListedTemplate>& folder, const NameRules& rules) {
    std::map<std::u16string_view, const ListedTemplate*, platform::AsciiNoCaseLess> byShownName;
    // The first entry with a name stays its holder. Keys ignore ASCII case, so "README.md" is
    // found as the holder of "readme.md". They are views into `folder`, which outlives the map.
    for (const ListedTemplate& entry : folder) byShownName.try_emplace(entry.shownName, &entry);
    std::map<std::pair<std::u16string, bool>, std::set<std::u16string>> numberedNames;
    Findings findings;
    for (const ListedTemplate& entry : folder) {
        const std::u16string displayName = DisplayNameOf(entry, rules);
        const std::u16string_view taken = CutForRecord(displayName);
        if (entry.shownName == taken) continue;
        // Remembers the numbered forms by name and kind. With 100 files of one display name, 99 of
        // them numbered, the set of 100 is made once instead of 99 times.
        auto [numbered, fresh] = numberedNames.try_emplace({displayName, entry.folder});
        if (fresh) numbered->second = NumberedNames(displayName, entry.folder, folder.size());
        // A name of the clock that has moved on since the listing is none of them.
        if (numbered->second.count(entry.shownName) == 0) continue;
        const auto holder = byShownName.find(taken);
        // With no holder, or the entry as its own holder, there is no other template to name.
        if (holder == byShownName.end() || holder->second == &entry) continue;
        const ListedTemplate& other = *holder->second;
        findings.push_back({entry.path, 0,
                            "the name shows as " + Quoted(entry.shownName) + ": " + Quoted(BaseName(other.path)) +
                                " in the same folder already shows as " + Quoted(other.shownName)});
    }
    return findings;
}

Findings LintReadable(const ListedTemplate& entry) {
    if (entry.folder) return {};
    // Never opened, as the plug-in never opens one: a FIFO would wait for a writer.
    if (const std::optional<std::string> kind = SpecialFileKind(entry.path)) {
        return {{entry.path, 0, "is " + *kind + ", not a file, so no file can be created from it"}};
    }
    // As the plug-in opens a template to copy it.
    platform::FileError error = platform::FileError::None;
    // Whether it opens is all that matters; the temporary file object closes it again at once.
    if (platform::File::OpenRead(entry.path, platform::File::Share::Read, &error).IsOpen()) return {};
    const std::string why = error == platform::FileError::AccessDenied ? " (permission denied)" : "";
    return {{entry.path, 0, "cannot be read" + why + ", so no file can be created from it"}};
}

namespace {

// Lines begun in `units`, CR LF counted once, as the token scanner counts them.
void CountLines(std::u16string_view units, int& line, bool& afterCarriageReturn) {
    for (const char16_t c : units) {
        if (c == u'\r' || (c == u'\n' && !afterCarriageReturn)) ++line;
        afterCarriageReturn = c == u'\r';
    }
}

// UTF-16 after its mark, read as the content path reads it: where it stops
// being well-formed, or else, when it is expanded, what its text holds that
// surprises.
Findings LintUtf16(const std::u16string& path, std::ifstream& in, bool bigEndian, bool expanded) {
    const std::string setting = "ReplaceUtf16ContentVariables";
    const auto malformed = [&](int line) {
        return Findings{{path, line,
                         expanded ? "not UTF-16 from this line on (half of a surrogate pair alone, or half a unit at "
                                    "the end), so the text is copied unchanged: its variables are not expanded"
                                  : "the text is UTF-16 but not well-formed from this line on, so it is copied "
                                    "unchanged even with " + setting + " on"}};
    };
    std::vector<DollarSurprise> surprises;
    TokenScanner<char16_t> scanner;
    scanner.onSurprise = [&](const DollarSurprise& surprise) { surprises.push_back(surprise); };
    std::vector<char> chunk(1 << 20);
    // Bytes in file order that the last pass could not use: an odd byte, a waiting high half, or
    // the half followed by the odd byte.
    std::string carry;
    std::u16string units;
    int line = 1;
    bool afterCarriageReturn = false;
    bool mark = true;
    for (;;) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        // A short read means the end. A file of exactly one chunk gets a second read of 0 bytes,
        // which then is the last.
        const bool last = got < chunk.size();
        carry.append(chunk.data(), got);
        // Whole units only: 7 bytes give 3 units, and the seventh byte stays in `carry` for the
        // next chunk.
        units.resize(carry.size() / 2);
        std::memcpy(units.data(), carry.data(), units.size() * 2);
        if (platform::utf16::NeedsSwap(bigEndian)) platform::utf16::SwapBytes(units.data(), units.size());
        carry.erase(0, units.size() * 2);
        std::u16string_view ready(units);
        if (mark) {
            // Drops the byte order mark, which is no part of the text. At least one unit must be
            // there, so the caller has to have recognised UTF-16 first.
            ready.remove_prefix(1);
            mark = false;
        }
        // A high half that ends the chunk waits for its partner.
        if (!last && !ready.empty() && platform::IsHighSurrogate(ready.back())) {
            // Goes in front of a possible odd byte, which follows it in the file. The unit is
            // already in the machine's order, so its bytes are swapped back to the file's order,
            // as the next pass will swap them again.
            carry.insert(0, reinterpret_cast<const char*>(&units.back()), 2);
            if (platform::utf16::NeedsSwap(bigEndian)) std::swap(carry[0], carry[1]);
            ready.remove_suffix(1);
        }
        const std::size_t lone = platform::utf16::FirstLoneSurrogate(ready);
        // At the end nothing can complete a leftover byte or a high half any more; before the end
        // both just wait.
        const bool endsBadly = last && (!carry.empty() || (!ready.empty() && platform::IsHighSurrogate(ready.back())));
        if (lone != ready.size() || endsBadly) {
            // Counts up to the lone half alone, so that `line` is the line it stands on. With none
            // found, `lone` is the size and the count runs to the end.
            CountLines(ready.substr(0, lone), line, afterCarriageReturn);
            return malformed(line);
        }
        CountLines(ready, line, afterCarriageReturn);
        if (expanded) scanner.Feed(ready);
        if (last) break;
    }
    // Reached after the whole text proved well-formed, so the advice to turn the setting on holds;
    // malformed text has returned above.
    if (!expanded) {
        return {{path, 0, "the text is UTF-16 and is copied unchanged: its variables are not expanded; with " + setting +
                              "=on in [FileContents] they would be, and the file kept in UTF-16 (or save it as UTF-8)"}};
    }
    // Ends the scan before the surprises are read, as a token at the very end of the text may
    // still be open.
    scanner.Finish();
    Findings findings;
    for (const DollarSurprise& surprise : surprises) findings.push_back({path, surprise.line, Describe(surprise)});
    return findings;
}

}  // namespace

// Reads the text as UTF-8 and hands UTF-16 over to LintUtf16; `utf16` tells whether such text is
// expanded. The first line that is not valid UTF-8 ends the check with a single finding.
Findings LintContent(const std::u16string& path, bool utf16) {
    // Only a file is read; LintReadable tells of anything else.
    std::error_code notAFile;
    // Takes the error code so as not to throw; a path that is missing or cannot be examined yields
    // no findings here.
    if (!std::filesystem::is_regular_file(platform::ToFsPath(path), notAFile)) return {};
    std::ifstream in(platform::ToFsPath(path), std::ios::binary);
    if (!in) return {};
    const std::string copied = " is copied unchanged: its variables are not expanded; save it as UTF-8";

    std::vector<DollarSurprise> surprises;
    TokenScanner<char> scanner;
    scanner.onSurprise = [&](const DollarSurprise& surprise) { surprises.push_back(surprise); };

    std::string carry;
    std::vector<char> chunk(1 << 20);
    int line = 1;
    bool first = true;
    bool afterCarriageReturn = false;
    for (;;) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        const bool last = got < chunk.size();
        // Puts the bytes held back in front, so that a character split between two chunks is whole
        // again.
        std::string bytes = carry + std::string(chunk.data(), got);
        if (first) {
            first = false;
            const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
            if (const TextEncoding encoding = DetectTextEncoding(std::string_view(bytes).substr(0, kEncodingProbe), true);
                IsUtf16(encoding)) {
                // A file shorter than a chunk has set the stream's end and fail bits, and seekg
                // would fail while they stand. The reading starts over at 0 because LintUtf16
                // expects the mark itself.
                in.clear();
                in.seekg(0);
                return LintUtf16(path, in, encoding == TextEncoding::Utf16BigEndian, utf16);
            }
            // FF FE alone is also the little-endian UTF-16 mark, so this comes after the detector
            // has declined to call the text UTF-16.
            if (bytes.size() >= 4 && byte(0) == 0xFF && byte(1) == 0xFE && byte(2) == 0 && byte(3) == 0) {
                return {{path, 0, "the text is UTF-32 and" + copied + " or UTF-16"}};
            }
            // Removes the UTF-8 mark, so that the scanner sees the text from its first character.
            if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF) bytes.erase(0, 3);
        }
        // Whole characters only; a sequence cut by the chunk waits for the next.
        const std::size_t whole =
            last ? bytes.size() : platform::utf8::BoundaryAtOrBefore(bytes, bytes.size() - std::min<std::size_t>(bytes.size(), 4));
        // Before the end, at least 4 bytes stay back, the longest a UTF-8 character can be. At the
        // end everything is taken, so a sequence cut short there is judged invalid. The view is
        // good for this pass only, as it points into `bytes`.
        const std::string_view ready(bytes.data(), whole);
        for (std::size_t start = 0; start < ready.size();) {
            std::size_t end = ready.find_first_of("\r\n", start);
            if (end == std::string_view::npos) end = ready.size();
            if (end > start) {
                // Checking line by line gives the line number of the first bad text directly.
                // Splitting at CR and LF is sound because these bytes do not occur inside a longer
                // UTF-8 character.
                if (!platform::utf8::StrictDecodedLength(ready.substr(start, end - start))) {
                    return {{path, line, "not UTF-8 from this line on, so the text" + copied}};
                }
                // Text in between parts a CR from a later LF. In CR LF nothing lies between, so
                // the flag survives and the LF below is not counted.
                afterCarriageReturn = false;
            }
            if (end == ready.size()) break;
            // CR LF is one line end, as the token scanner counts them.
            if (ready[end] == '\r' || !afterCarriageReturn) ++line;
            afterCarriageReturn = ready[end] == '\r';
            start = end + 1;
        }
        // The scanner gets a chunk after all of its lines have passed, and keeps its own state
        // between chunks.
        scanner.Feed(ready);
        // What lies beyond the last whole character opens the next pass.
        carry.assign(bytes, whole, std::string::npos);
        if (last) break;
    }
    scanner.Finish();
    Findings findings;
    for (const DollarSurprise& surprise : surprises) findings.push_back({path, surprise.line, Describe(surprise)});
    return findings;
}

}  // namespace seedcraft
