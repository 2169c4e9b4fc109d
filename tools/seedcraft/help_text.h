// What --help prints, for the tool and for each command.
#pragma once

#include <string>

#include "arguments.h"

namespace seedcraft {

// Command::None gives the tool's own help.
std::string HelpText(Command command);

// The line that follows a usage error and points to the right help.
std::string HelpHint(Command command);

}  // namespace seedcraft
