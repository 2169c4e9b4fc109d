// `new`: creates a file from an entry, into a file, onto standard output, or
// only as a preview. A file is written by the plug-in's own copy, as a file
// manager has it written, with the plug-in's care for what was there; the
// text printed or previewed comes from the plug-in's stream of the same
// contents, so nothing is written to disk for it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands.h"
#include "console.h"
#include "diagnosis.h"
#include "entry_facts.h"
#include "entry_lookup.h"
#include "entry_path.h"
#include "exit_status.h"
#include "new_name.h"
#include "platform/program.h"
#include "progress_bar.h"
#include "name_match.h"
#include "platform/ascii_case.h"
#include "template_lint.h"
#include "template_questions.h"
#include "terminal_text.h"

namespace seedcraft {

using namespace abi;

namespace {

enum class Destination { File, StandardOutput, Preview };

int Fail(const Diagnosis& diagnosis) {
    Err("seedcraft: " + diagnosis.why + "\n");
    return diagnosis.status;
}

// Where the plug-in's stream of an entry goes: counted, and printed when asked.
struct StreamSink {
    bool print = false;
    std::uint64_t bytes = 0;
    char last = '\n';
    // Kept until the stream tells whether they are text to show; let go at
    // the first NUL byte, as such bytes are never shown, and past
    // kHoldAtMost, when a second stream shows them instead.
    bool hold = false;
    std::string held;
    // Printed for a person at a terminal: UTF-16 shows as its text.
    std::optional<TerminalText> terminal;
};

// A preview of a text this long is streamed twice rather than held.
constexpr std::size_t kHoldAtMost = 16u << 20;

int SC_CALL TakeStreamed(void* context, const char* bytes, int count) {
    // Ctrl+C stops the stream as it stops a copy, between two pieces.
    if (platform::InterruptRequested()) return FS_FILE_USERABORT;
    auto* sink = static_cast<StreamSink*>(context);
    sink->bytes += static_cast<std::uint64_t>(count);
    if (count > 0) sink->last = bytes[count - 1];
    if (sink->hold) {
        const std::string_view piece(bytes, static_cast<std::size_t>(count));
        if (piece.find('\0') == std::string_view::npos && sink->held.size() + piece.size() <= kHoldAtMost) {
            sink->held.append(piece);
        } else {
            sink->hold = false;
            std::string().swap(sink->held);
        }
    }
    if (!sink->print) return FS_FILE_OK;
    const std::string_view piece(bytes, static_cast<std::size_t>(count));
    if (sink->terminal) {
        Out(std::string_view(sink->terminal->Feed(piece)));
    } else {
        Out(piece);
    }
    // A full disk or a closed pipe behind standard output ends the stream;
    // the failed write's reason is still the thread's last error.
    return StdoutFailure() ? FS_FILE_WRITEERROR : FS_FILE_OK;
}

PluginAnswer Stream(const PluginExports& plugin, const std::u16string& virtualPath, StreamSink& sink,
                    StreamFacts* facts = nullptr) {
    return AnswerOf(
        plugin.streamEntryW(reinterpret_cast<const HostWideChar*>(virtualPath.c_str()), &TakeStreamed, &sink, facts));
}

int Interrupted(Destination destination, const std::u16string& target, bool targetExisted) {
    // Whatever stopped at a question has said so.
    if (const AnswerPlan* answers = AnswersInUse::Active()) {
        if (const std::optional<int> stopped = ReportQuestions(*answers)) return *stopped;
    }
    std::string line = "seedcraft: stopped by Ctrl+C";
    if (destination == Destination::File) {
        line += targetExisted ? "; " + ToUtf8(target) + " is left as it was" : "; no file was created";
    }
    Err(line + "\n");
    return kExitAborted;
}

}  // namespace

int ReportNewFailure(const PluginExports& plugin, const std::u16string& virtualPath, const std::u16string& target,
                     const PluginAnswer& answer) {
    const std::string shown = Quoted(virtualPath);
    const int result = answer.result;
    const platform::FileError cause = answer.cause;
    switch (result) {
        case FS_FILE_NOTFOUND:
        case FS_FILE_READERROR: return Fail(DiagnoseTemplateFailure(plugin, virtualPath, result, cause));
        case FS_FILE_NOTSUPPORTED:
            return Fail({kExitNotSupported, shown + ": the plug-in does not create files from this entry"});
        case FS_FILE_EXISTS:
            // Made by someone else since the tool looked.
            return Fail({kExitExists, ToUtf8(target) + " already exists; use --overwrite to replace it"});
        case FS_FILE_WRITEERROR:
            if (!target.empty()) return Fail(DiagnoseTargetFailure(target, cause));
            // A reader that has gone wanted no more: nothing to say.
            if (const std::optional<std::uint32_t> failure = StdoutFailure(); failure && platform::IsClosedPipe(*failure)) {
                return kExitSuccess;
            }
            OutputFailureReported();
            return Fail({kExitWriteError, "cannot write the text of " + shown + " to standard output" +
                                              (cause.systemCode != 0 ? " (" + Reason(cause) + ")" : std::string())});
        default:
            return Fail({kExitRefused, shown + ": the plug-in gave the unknown answer " + std::to_string(result)});
    }
}

namespace {

// What the file would be: the header, then the text itself when it is text.
// One stream, as the copy would read and expand the template once: its text
// is kept until the stream says what it was; a text too long to keep is
// streamed a second time to be shown.
int Preview(const PluginExports& plugin, const std::u16string& virtualPath, const std::optional<EntryFacts>& facts,
            const std::u16string& target) {
    StreamSink counted;
    counted.hold = true;
    StreamFacts streamed{};
    const PluginAnswer counting = Stream(plugin, virtualPath, counted, &streamed);
    if (counting.result == FS_FILE_USERABORT) return Interrupted(Destination::Preview, target, false);
    if (counting.result != FS_FILE_OK) return ReportNewFailure(plugin, virtualPath, u"", counting);

    std::string text = "Would create " + ToUtf8(target) + "\nfrom ";
    text += facts && facts->templateSource ? "the template " + Quoted(*facts->templateSource)
                                           : std::string("its template");
    const bool listed = facts && facts->expandsContents;
    const bool utf16 = streamed.text == kStreamUtf16LittleEndian || streamed.text == kStreamUtf16BigEndian;
    if (streamed.text == kStreamNotText) {
        text += ", copied byte for byte (" + std::to_string(counted.bytes) + " bytes)";
        if (listed) text += ": its type is in ReplaceContentVariables, but it is not UTF-8 text";
        Out(text + "\n");
        return kExitSuccess;
    }
    if (streamed.expanded != 0) {
        text += utf16 ? ", with its variables expanded (UTF-16, shown decoded):\n" : ", with its variables expanded:\n";
    } else if (utf16 && listed) {
        text += ", copied byte for byte: it is UTF-16, whose variables are expanded only with "
                "ReplaceUtf16ContentVariables on (shown decoded):\n";
    } else {
        text += utf16 ? ", copied byte for byte (UTF-16, shown decoded):\n" : ", copied byte for byte:\n";
    }
    Out(text);
    // Still held: the whole text is at hand.
    std::string shownText;
    if (counted.hold) {
        shownText = utf16 ? Utf16ForTerminal(counted.held, streamed.text == kStreamUtf16BigEndian
                                                               ? TextEncoding::Utf16BigEndian
                                                               : TextEncoding::Utf16LittleEndian)
                          : std::move(counted.held);
        Out(std::string_view(shownText));
    } else {
        StreamSink shown;
        shown.print = true;
        if (utf16) shown.terminal.emplace();
        const PluginAnswer again = Stream(plugin, virtualPath, shown);
        if (again.result == FS_FILE_USERABORT) return Interrupted(Destination::Preview, target, false);
        // A preview that cannot be printed is the tool's output failing, which the end of the run reports.
        if (again.result != FS_FILE_OK && !StdoutFailure()) return ReportNewFailure(plugin, virtualPath, u"", again);
        if (shown.terminal) {
            shownText = shown.terminal->Finish();
            Out(std::string_view(shownText));
            if (shownText.empty()) shownText = "\n";  // what ended the text was shown already
        }
    }
    // The text ends its own line, whatever its last character.
    const char last = utf16 ? (shownText.empty() ? '\n' : shownText.back()) : counted.last;
    if (last != '\n') Out(std::string_view("\n"));
    return kExitSuccess;
}

}  // namespace

std::optional<int> ReportQuestions(const AnswerPlan& answers) {
    // The name's first, as they were met first.
    if (!answers.notesGiven) {
        for (const std::u16string& label : answers.namedByLabel) {
            Err("seedcraft: note: nobody to ask " + Quoted(label) +
                " for the name, so the name shows the label; answer it with --set " + ToUtf8(label) + "=VALUE\n");
        }
        for (const std::u16string& label : answers.leftAsWritten) {
            Err("seedcraft: note: nobody to ask " + Quoted(label) + ", so it is left as written; answer it with --set " +
                ToUtf8(label) + "=VALUE\n");
        }
        answers.notesGiven = true;
    }
    if (answers.interrupted) {
        Err(std::string_view("seedcraft: stopped by Ctrl+C at a question; nothing was created\n"));
        return kExitAborted;
    }
    if (answers.unanswered) {
        Err("seedcraft: the input ended before " + Quoted(*answers.unanswered) + " was answered; nothing was created\n");
        return kExitAborted;
    }
    if (!answers.missing.empty()) {
        std::string labels;
        std::string sets;
        for (std::size_t i = 0; i < answers.missing.size(); ++i) {
            const std::size_t count = answers.missing.size();
            labels += (i == 0 ? "" : i + 1 == count ? " and " : ", ") + Quoted(answers.missing[i]);
            sets += " --set " + ToUtf8(answers.missing[i]) + "=VALUE";
        }
        Err("seedcraft: " + labels + (answers.missing.size() == 1 ? " has" : " have") +
            " no default and nobody can be asked (standard input is not a terminal); answer with" + sets +
            ", or leave questions as written with --keep-questions; nothing was created\n");
        return kExitUsage;
    }
    return std::nullopt;
}

void WarnUnaskedAnswers(const Invocation& invocation, const AnswerPlan& answers, const std::u16string& entryName) {
    std::vector<std::u16string> warned;
    for (const auto& [label, value] : invocation.answers) {
        bool asked = false;
        for (const std::u16string& known : answers.asked) asked = asked || platform::EqualsAsciiNoCase(known, label);
        if (asked || std::find(warned.begin(), warned.end(), label) != warned.end()) continue;
        warned.push_back(label);
        std::string line = "seedcraft: warning: --set " + ToUtf8(label) + ": " + Quoted(entryName);
        if (answers.asked.empty()) {
            line += " asks no questions";
        } else {
            line += " asks no " + Quoted(label) + "; it asks ";
            std::optional<std::u16string> near;
            for (std::size_t i = 0; i < answers.asked.size(); ++i) {
                line += (i == 0 ? "" : ", ") + ToUtf8(answers.asked[i]);
                if (!near && IsNearMiss(label, answers.asked[i])) near = answers.asked[i];
            }
            if (near) line += " (did you mean " + ToUtf8(*near) + "?)";
        }
        Err(line + "\n");
    }
}

namespace {

// Adds the LABEL=VALUE lines of `file` ("-": standard input) to the answers;
// the exit status when it cannot be read or holds another line.
std::optional<int> ReadAnswersFile(const std::u16string& file, AnswerPlan& answers) {
    std::vector<std::u16string> lines;
    const std::string source = file == u"-" ? std::string("standard input") : Quoted(file);
    if (file == u"-") {
        for (platform::InputLine line = platform::ReadInputLine(); line.end == platform::InputEnd::Line;
             line = platform::ReadInputLine()) {
            lines.push_back(std::move(line.text));
        }
        if (platform::InterruptRequested()) {
            Err(std::string_view("seedcraft: stopped by Ctrl+C; nothing was created\n"));
            return kExitAborted;
        }
    } else {
        platform::FileError error = platform::FileError::None;
        platform::File opened = platform::File::OpenRead(file, platform::File::Share::ReadWrite, &error);
        std::string bytes;
        char chunk[65536];
        std::size_t got = 0;
        bool read = opened.IsOpen();
        while (read && (read = opened.Read(chunk, sizeof chunk, got)) && got > 0) bytes.append(chunk, got);
        if (!opened.IsOpen() || !read) {
            if (opened.IsOpen()) error = platform::FileErrorFromSystem(platform::GetLastErrorCode());
            Err("seedcraft: --answers: cannot read " + source + " (" + Reason(error) + ")\n");
            return kExitUsage;
        }
        for (std::size_t at = 0; at < bytes.size();) {
            const std::size_t end = std::min(bytes.find('\n', at), bytes.size());
            std::string_view line(bytes.data() + at, end - at);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            lines.push_back(platform::TypedTextToWide(line));
            at = end + 1;
        }
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::u16string& line = lines[i];
        if (line.empty() || line[0] == u'#') continue;
        const std::size_t equals = line.find(u'=');
        if (equals == 0 || equals == std::u16string::npos) {
            Err("seedcraft: --answers: line " + std::to_string(i + 1) + " of " + source + " is not LABEL=VALUE: " +
                Quoted(line) + "\n");
            return kExitUsage;
        }
        // After --set, which wins.
        answers.given.emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return std::nullopt;
}

// `new` for a file entry, once it is known to be one.
int NewFile(const PluginExports& plugin, const Invocation& invocation, const LocatedEntry& entry,
            const std::optional<EntryFacts>& facts, AnswerPlan& answers, bool toStandardOutput) {
    const std::u16string& name = entry.row.name;
    answers.textQuestions = TextQuestionsOf(plugin, entry.virtualPath);
    if (toStandardOutput) {
        platform::UseBinaryStdout();
        StreamSink printed;
        printed.print = true;
        // Into a file or a pipe the bytes go as the copy writes them.
        if (platform::StdoutIsTerminal()) printed.terminal.emplace();
        const PluginAnswer streamed = Stream(plugin, entry.virtualPath, printed);
        if (printed.terminal) Out(std::string_view(printed.terminal->Finish()));
        if (streamed.result == FS_FILE_USERABORT) return Interrupted(Destination::StandardOutput, u"", false);
        if (const std::optional<int> stopped = ReportQuestions(answers)) return *stopped;
        if (streamed.result != FS_FILE_OK) return ReportNewFailure(plugin, entry.virtualPath, u"", streamed);
        return kExitSuccess;
    }

    const std::u16string* typedTarget = invocation.target ? &*invocation.target : nullptr;
    // Only a name the file takes is asked for.
    std::u16string filledName = name;
    if (TargetTakesName(typedTarget)) {
        const std::optional<std::u16string> filled = NameForNew(facts ? &*facts : nullptr, entry.virtualPath, name, answers);
        if (!filled) return ReportQuestions(answers).value_or(kExitAborted);
        filledName = *filled;
        if (!answers.missing.empty()) {
            // Nothing will be made: the text's questions may be read now, to name them all in one go.
            AnswerAhead(answers, answers.textQuestions(), name);
            return ReportQuestions(answers).value_or(kExitUsage);
        }
    }
    const std::u16string target = ChooseTargetPath(typedTarget, filledName);
    if (const std::optional<Diagnosis> blocked = CheckTarget(target, invocation.overwrite)) return Fail(*blocked);
    if (invocation.dryRun) {
        const int status = Preview(plugin, entry.virtualPath, facts, target);
        if (const std::optional<int> stopped = ReportQuestions(answers)) return *stopped;
        return status;
    }

    const bool targetExisted = platform::FileAttributes(target) != platform::kInvalidAttributes;
    PluginAnswer copied;
    {
        ProgressBar bar(filledName);
        // Read before the bar's last drawing can change the last error.
        copied = AnswerOf(plugin.getFileW(reinterpret_cast<const HostWideChar*>(entry.virtualPath.c_str()),
                                          reinterpret_cast<const HostWideChar*>(target.c_str()),
                                          invocation.overwrite ? FS_COPYFLAGS_OVERWRITE : 0, nullptr));
    }
    const int result = copied.result;
    // A Ctrl+C after the last piece came too late: the file is complete and in place.
    if (result == FS_FILE_USERABORT) return Interrupted(Destination::File, target, targetExisted);
    if (const std::optional<int> stopped = ReportQuestions(answers)) return *stopped;
    if (result != FS_FILE_OK) return ReportNewFailure(plugin, entry.virtualPath, target, copied);
    Out("Created " + ToUtf8(target) + "\n");
    return kExitSuccess;
}

}  // namespace

int RunNew(const PluginExports& plugin, const Invocation& invocation) {
    // From the start: Ctrl+C at a question stops the run at once, and during
    // a copy asks the plug-in to stop, which cleans up before it returns.
    const platform::InterruptGuard interrupt;
    const Lookup lookup = LocateEntry(plugin, *invocation.entry);
    if (!lookup.entry) return ReportLookupFailure(plugin, lookup);
    const LocatedEntry& entry = *lookup.entry;
    for (const std::string& note : entry.notes) Err("seedcraft: note: " + note + "\n");
    const std::string shown = Quoted(entry.virtualPath);
    if (entry.isRoot) {
        Err("seedcraft: " + shown + " is the root folder; new creates files, one entry at a time\n");
        return kExitNotSupported;
    }
    const bool toStandardOutput = invocation.target == std::optional<std::u16string>(u"-");
    if (entry.row.IsFolder() && toStandardOutput) {
        Err("seedcraft: " + shown +
            " is a folder; '-' takes the text of one file, so give the folder to create it in instead\n");
        return kExitUsage;
    }

    AnswerPlan answers;
    answers.given = invocation.answers;
    if (invocation.answersFile) {
        if (const std::optional<int> failed = ReadAnswersFile(*invocation.answersFile, answers)) return *failed;
    }
    // Standard input that brought the answers has nothing more to say.
    answers.interactive = platform::StdinIsTerminal() && invocation.answersFile != std::optional<std::u16string>(u"-");
    answers.keepUnanswered = invocation.keepQuestions;
    const AnswersInUse answering(answers);
    if (entry.row.IsFolder()) {
        const int status = RunNewFolder(plugin, invocation, entry, answers);
        WarnUnaskedAnswers(invocation, answers, entry.row.name);
        return status;
    }
    const std::optional<EntryFacts> facts = DescribeEntry(plugin, entry.virtualPath);
    if (facts && facts->kind == EntryFacts::Kind::Link) {
        Err("seedcraft: " + shown +
            " is the link to the templates folder, not a template ('seedcraft open' shows where it leads)\n");
        return kExitNotSupported;
    }
    const std::u16string& name = entry.row.name;
    // The name's questions are the template's even where the name is not asked for.
    if (facts && facts->templateSource) AddLabels(answers.asked, FindQuestions(BaseName(*facts->templateSource)));
    const int status = NewFile(plugin, invocation, entry, facts, answers, toStandardOutput);
    WarnUnaskedAnswers(invocation, answers, name);
    return status;
}

}  // namespace seedcraft
