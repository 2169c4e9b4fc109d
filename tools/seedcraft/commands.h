// The commands, each run against a loaded and initialised plug-in. Each
// returns the exit status and has printed its own output and messages.
#pragma once

#include <string>

#include "arguments.h"
#include "entry_lookup.h"
#include "plugin_library.h"

namespace seedcraft {

int RunList(const PluginExports& plugin, const Invocation& invocation);
int RunNew(const PluginExports& plugin, const Invocation& invocation);
int RunInfo(const PluginExports& plugin, const Invocation& invocation);
int RunOpen(const PluginExports& plugin, const Invocation& invocation);
int RunCheck(const PluginExports& plugin, const Invocation& invocation);
int RunInit(const PluginExports& plugin, const Invocation& invocation);

// Says why the typed entry was not found; returns the exit status.
int ReportLookupFailure(const PluginExports& plugin, const Lookup& lookup);

// The full path of the file `new` creates for the entry shown as `name`:
// TARGET when it names a file, TARGET/name when it is a folder or ends with a
// separator, the current folder/name without TARGET.
std::u16string ChooseTargetPath(const std::u16string* typedTarget, const std::u16string& name);

}  // namespace seedcraft
