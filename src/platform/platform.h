// Operating-system services the plug-in needs, behind one portable interface:
// every service of the headers beside this one, for code that uses several.
// win32/ implements them with the Windows API, posix/ with the C library and
// POSIX, so the same logic is unit-tested natively under the sanitizers and
// run for real under Windows.
//
// Paths given to and returned by these functions are on-disk paths in the
// platform's own form (kPathSeparator); text is UTF-16 throughout. Names avoid
// those of Windows API macros (DeleteFile, MoveFile, ...), which <windows.h>
// would otherwise rename in some translation units only.
#pragma once

#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/environment.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/module.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/text.h"
