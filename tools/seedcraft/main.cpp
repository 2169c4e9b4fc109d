// seedcraft: a command-line host for the plug-in. It loads the plug-in from
// its file and calls its exports by name, as a file manager does.
#include <string>
#include <vector>

#include "console.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "tool.h"

#ifdef _WIN32
// Built with -municode: the arguments arrive as UTF-16.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::u16string> args;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg(argv[i]);
        args.emplace_back(arg.begin(), arg.end());
    }
    seedcraft::platform::UseUtf8Console();
    return seedcraft::Run(args);
}
#else
int main(int argc, char** argv) {
    std::vector<std::u16string> args;
    // Arguments are names and paths in the file system's bytes, whatever they are.
    for (int i = 1; i < argc; ++i) args.push_back(seedcraft::platform::NameBytesToWide(argv[i]));
    return seedcraft::Run(args);
}
#endif
