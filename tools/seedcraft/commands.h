// The commands, each run against a loaded and initialised plug-in. Each
// returns the exit status and has printed its own output and messages.
#pragma once

#include <optional>
#include <string>

#include "arguments.h"
#include "entry_lookup.h"
#include "plugin_library.h"
#include "template_questions.h"

namespace seedcraft {

int RunList(const PluginExports& plugin, const Invocation& invocation);
int RunNew(const PluginExports& plugin, const Invocation& invocation);
int RunInfo(const PluginExports& plugin, const Invocation& invocation);
int RunOpen(const PluginExports& plugin, const Invocation& invocation);
int RunCheck(const PluginExports& plugin, const Invocation& invocation);
int RunInit(const PluginExports& plugin, const Invocation& invocation);

// `new` for a folder entry: the folder and everything below it, as a file
// manager's folder copy creates them.
int RunNewFolder(const PluginExports& plugin, const Invocation& invocation, const LocatedEntry& entry,
                 AnswerPlan& answers);

// The notes on questions left as written; the exit status, with its message,
// when a question stopped the run (Ctrl+C, the input ended, answers missing).
std::optional<int> ReportQuestions(const AnswerPlan& answers);

// Warns of each --set label that nothing in this run asked.
void WarnUnaskedAnswers(const Invocation& invocation, const AnswerPlan& answers, const std::u16string& entryName);

// Says what the plug-in's answer to a copy or stream of `virtualPath` means
// (`target` empty for a stream); returns the exit status.
int ReportNewFailure(const PluginExports& plugin, const std::u16string& virtualPath, const std::u16string& target,
                     const PluginAnswer& answer);

// Says why the typed entry was not found; returns the exit status.
int ReportLookupFailure(const PluginExports& plugin, const Lookup& lookup);

// Whether the entry's name goes into the target: no TARGET, or a folder.
bool TargetTakesName(const std::u16string* typedTarget);

// The full path of the file `new` creates for the entry shown as `name`:
// TARGET when it names a file, TARGET/name when it is a folder or ends with a
// separator, the current folder/name without TARGET.
std::u16string ChooseTargetPath(const std::u16string* typedTarget, const std::u16string& name);

}  // namespace seedcraft
