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
    return std::ferror(stdout) != 0 ? FS_FILE_WRITEERROR : FS_FILE_OK;
}

PluginAnswer Stream(const PluginExports& plugin, const std::u16string& virtualPath, StreamSink& sink,
                    StreamFacts* facts = nullptr) {
    return AnswerOf(
        plugin.streamEntryW(reinterpret_cast<const HostWideChar*>(virtualPath.c_str()), &TakeStreamed, &sink, facts));
}

int Interrupted(Destination destination, const std::u16string& target, bool targetExisted) {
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
        if (again.result != FS_FILE_OK) return ReportNewFailure(plugin, virtualPath, u"", again);
        if (shown.terminal) {
            shownText = shown.terminal->Finish();
            Out(std::string_view(shownText));
            if (shownText.empty()) shownText = "\n";  // what ended the text was shown already
        }
    }
    // The text ends its own line, whatever its last character.
    const char last = utf16 ? (shownText.empty() ? '\n' : shownText.back()) : counted.last;
    if (last != '\n') Out(std::string_view("\n"));
    if (std::ferror(stdout) != 0) {
        // The failed write's reason is still the thread's last error.
        const platform::FileError cause = platform::FileErrorFromSystem(platform::GetLastErrorCode());
        return ReportNewFailure(plugin, virtualPath, u"", {FS_FILE_WRITEERROR, cause});
    }
    return kExitSuccess;
}

}  // namespace

std::optional<int> ReportQuestions(const AnswerPlan& answers, int result) {
    // The name's first, as they were met first.
    for (const std::u16string& label : answers.namedByLabel) {
        Err("seedcraft: note: nobody to ask " + Quoted(label) +
            " for the name, so the name shows the label; answer it with --set " + ToUtf8(label) + "=VALUE\n");
    }
    std::vector<std::u16string> named;
    for (const std::u16string& label : answers.leftAsWritten) {
        if (std::find(named.begin(), named.end(), label) != named.end()) continue;
        named.push_back(label);
        Err("seedcraft: note: nobody to ask " + Quoted(label) + ", so it is left as written; answer it with --set " +
            ToUtf8(label) + "=VALUE\n");
    }
    if (result == FS_FILE_USERABORT && answers.unanswered) {
        Err("seedcraft: the input ended before " + Quoted(*answers.unanswered) + " was answered; no file was created\n");
        return kExitAborted;
    }
    return std::nullopt;
}

int RunNew(const PluginExports& plugin, const Invocation& invocation) {
    const Lookup lookup = LocateEntry(plugin, *invocation.entry);
    if (!lookup.entry) return ReportLookupFailure(plugin, lookup);
    const LocatedEntry& entry = *lookup.entry;
    for (const std::string& note : entry.notes) Err("seedcraft: note: " + note + "\n");
    const std::string shown = Quoted(entry.virtualPath);
    if (entry.isRoot) {
        Err("seedcraft: " + shown + " is the root folder; new creates files, one entry at a time\n");
        return kExitNotSupported;
    }

    AnswerPlan answers{invocation.answers, platform::StdinIsTerminal(), {}, {}, {}, {}, {}};
    const AnswersInUse answering(answers);
    if (entry.row.IsFolder()) return RunNewFolder(plugin, invocation, entry, answers);
    const std::optional<EntryFacts> facts = DescribeEntry(plugin, entry.virtualPath);
    if (facts && facts->kind == EntryFacts::Kind::Link) {
        Err("seedcraft: " + shown +
            " is the link to the templates folder, not a template ('seedcraft open' shows where it leads)\n");
        return kExitNotSupported;
    }

    const std::u16string& name = entry.row.name;
    answers.textQuestions = TextQuestionsOf(plugin, entry.virtualPath);
    // Until the plug-in has answered: Ctrl+C asks it to stop, and it cleans up before it returns.
    const platform::InterruptGuard interrupt;
    if (invocation.target == std::optional<std::u16string>(u"-")) {
        platform::UseBinaryStdout();
        StreamSink printed;
        printed.print = true;
        // Into a file or a pipe the bytes go as the copy writes them.
        if (platform::StdoutIsTerminal()) printed.terminal.emplace();
        const PluginAnswer streamed = Stream(plugin, entry.virtualPath, printed);
        if (printed.terminal) Out(std::string_view(printed.terminal->Finish()));
        if (const std::optional<int> stopped = ReportQuestions(answers, streamed.result)) return *stopped;
        if (streamed.result == FS_FILE_USERABORT) return Interrupted(Destination::StandardOutput, u"", false);
        if (streamed.result != FS_FILE_OK) {
            return ReportNewFailure(plugin, entry.virtualPath, u"", streamed);
        }
        return kExitSuccess;
    }

    const std::u16string* typedTarget = invocation.target ? &*invocation.target : nullptr;
    // Only a name the file takes is asked for.
    std::u16string filledName = name;
    if (TargetTakesName(typedTarget)) {
        const std::optional<std::u16string> filled = NameForNew(facts ? &*facts : nullptr, entry.virtualPath, name, answers);
        if (!filled) return ReportQuestions(answers, FS_FILE_USERABORT).value_or(kExitAborted);
        filledName = *filled;
    }
    const std::u16string target = ChooseTargetPath(typedTarget, filledName);
    if (const std::optional<Diagnosis> blocked = CheckTarget(target, invocation.overwrite)) return Fail(*blocked);
    if (invocation.dryRun) {
        const int status = Preview(plugin, entry.virtualPath, facts, target);
        const int result = answers.unanswered ? FS_FILE_USERABORT : FS_FILE_OK;
        if (const std::optional<int> stopped = ReportQuestions(answers, result)) return *stopped;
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
    if (const std::optional<int> stopped = ReportQuestions(answers, result)) return *stopped;
    // A Ctrl+C after the last piece came too late: the file is complete and in place.
    if (result == FS_FILE_USERABORT) return Interrupted(Destination::File, target, targetExisted);
    if (result != FS_FILE_OK) {
        return ReportNewFailure(plugin, entry.virtualPath, target, copied);
    }
    Out("Created " + ToUtf8(target) + "\n");
    return kExitSuccess;
}

}  // namespace seedcraft
