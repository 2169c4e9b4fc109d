// The whole program below main: parse, load the plug-in, run the command.
#pragma once

#include <string>
#include <vector>

namespace seedcraft {

// `args` without the program's own name; returns the exit status.
int Run(const std::vector<std::u16string>& args);

}  // namespace seedcraft
