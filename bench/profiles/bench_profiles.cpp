// Prints the time of one record save (a full row written in its own
// transaction, synced to disk) and of one password check at the game's cost.
// Usage: bench_profiles [folder for the temporary database] [repetitions]
#include "db/DataControl.h"
#include "startup/PasswordHash.h"

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Calls `f` with the run index, times each call on the steady clock, and returns the times sorted
// ascending so callers read the median, minimum and maximum by position.
template <typename F>
std::vector<double> timeRuns(int runs, F&& f)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        auto t0 = Clock::now();
        f(i);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}

void report(const char* what, const std::vector<double>& ms)
{
    // Needs at least one run: `main` always passes one or more, since `runs` is clamped to 1 and
    // `std::min(runs, 7)` keeps that.
    std::printf("%-34s median %9.3f ms   min %9.3f ms   max %9.3f ms   (%zu runs)\n", what,
                ms[ms.size() / 2], ms.front(), ms.back(), ms.size());
}

}  // namespace

int main(int argc, char** argv)
{
    // With a folder argument, the database goes under it in a uniquely named `bench-XXXXXX`;
    // otherwise the system's temporary location is used.
    QTemporaryDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) + "/bench-XXXXXX"
                               : QString());
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    // A non-numeric count gives `atoi` 0, which is raised to 1; with no count, 15 runs.
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    const std::filesystem::path file =
        std::filesystem::path(dir.path().toStdString()) / cad::db::kFileName;

    cad::db::DataControl dc;
    dc.open(file);
    // Fifty rows are written first, so the timed saves run against a table that already holds
    // data.
    for (int i = 0; i < 50; ++i) {
        dc.addNew();
        dc.setField("Nom", "player" + std::to_string(i));
        dc.update();
    }
    report("record save (update of one row)", timeRuns(runs, [&](int i) {
               // `i % 101` cycles the value through 0..100, so each run writes a new value.
               dc.setField("volume", std::to_string(i % 101));
               dc.update();
           }));
    report("record save (new row)", timeRuns(runs, [&](int i) {
               dc.addNew();
               dc.setField("Nom", "new" + std::to_string(i));
               dc.update();
           }));

    const std::string stored = cad::startup::hashPassword("Rythme-2024");
    std::printf("password cost: %d iterations of PBKDF2-HMAC-SHA-256\n",
                cad::startup::passwordIterations());
    bool allMatched = true;
    // Capped at 7 runs because each check pays the full iteration cost; the call comes first in
    // the `&&` so every run hashes even after a mismatch.
    report("password check", timeRuns(std::min(runs, 7), [&](int) {
               allMatched = cad::startup::passwordMatches("Rythme-2024", stored) && allMatched;
           }));
    if (!allMatched) {
        std::fprintf(stderr, "password check failed\n");
        return 1;
    }
    return 0;
}
