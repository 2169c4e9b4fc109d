// For targets that go through the path registry, which keeps every path a
// listing recorded until the process ends: nearly every input then ends with
// more allocated than it started with, and libFuzzer would scan the whole
// heap for leaks after each one. Included by one source of a target only.
#pragma once

#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> arguments(*argv, *argv + *argc);
    static char noLeakScan[] = "-detect_leaks=0";
    arguments.insert(arguments.begin() + 1, noLeakScan);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return 0;
}
