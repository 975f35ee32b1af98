// Heap allocations and frees made on the threads that are being counted.
#pragma once

#include <atomic>

namespace cad::bench {

struct AllocationCount {
    long allocations = 0;
    long frees = 0;
};

// Starts or stops counting the calling thread's allocations and frees.
void countThisThread(bool on);
// Totals over every counted thread since the program started.
AllocationCount allocationCount();

} // namespace cad::bench
