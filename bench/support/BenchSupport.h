// Small helpers the benchmarks share: the "--rounds N" argument and the
// process's resident memory.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace cad::bench {

// The number after "--rounds" on the command line (at least 1), or fallback.
inline int roundsArg(int argc, char** argv, int fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--rounds") == 0)
            return std::max(1, std::atoi(argv[i + 1]));
    return fallback;
}

// Resident memory of this process in KiB, from /proc; 0 when unknown.
inline long rssKb()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace cad::bench
