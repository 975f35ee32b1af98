// Small helpers the benchmarks share: the "--rounds N" argument, the
// process's resident memory, and timing a step over rounds.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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

// Mean, median and worst of a step's times over its rounds, in ms.
struct Figures {
    double mean = 0, median = 0, worst = 0;
};

// Times `step(round)` over `rounds` rounds; `prepare` runs before each round,
// outside the time.
inline Figures measure(int rounds, const std::function<void()>& prepare, const std::function<void(int)>& step)
{
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        prepare();
        const auto t0 = std::chrono::steady_clock::now();
        step(r);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    Figures f;
    for (double v : ms)
        f.mean += v / rounds;
    f.median = ms[ms.size() / 2];
    f.worst = ms.back();
    return f;
}

inline Figures measure(int rounds, const std::function<void()>& prepare, const std::function<void()>& step)
{
    return measure(rounds, prepare, [&](int) { step(); });
}

inline void print(const char* what, const Figures& f, int rounds)
{
    std::printf("%-52s mean %7.2f ms, median %7.2f ms, worst %7.2f ms (%d rounds)\n", what, f.mean, f.median,
                f.worst, rounds);
}

} // namespace cad::bench
