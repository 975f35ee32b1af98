// Counts the heap allocations and frees made on threads that ask to be
// counted, by standing in for the C allocator's entry points (the C++ ones
// and the libraries' calls all end there) and passing each call on to glibc.
#include "AllocationCounter.h"

#include <cstddef>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace {

thread_local bool counting = false;
std::atomic<long> allocations{0};
std::atomic<long> frees{0};

} // namespace

namespace cad::bench {

void countThisThread(bool on)
{
    counting = on;
}

AllocationCount allocationCount()
{
    return {allocations.load(), frees.load()};
}

} // namespace cad::bench

extern "C" {

void* malloc(size_t n)
{
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}

void* calloc(size_t n, size_t size)
{
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}

void* realloc(void* p, size_t n)
{
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}

void* memalign(size_t alignment, size_t n)
{
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, n);
}

void* aligned_alloc(size_t alignment, size_t n)
{
    return memalign(alignment, n);
}

int posix_memalign(void** out, size_t alignment, size_t n)
{
    void* p = memalign(alignment, n);
    if (!p)
        return 12;  // ENOMEM
    *out = p;
    return 0;
}

void free(void* p)
{
    if (counting && p)
        frees.fetch_add(1, std::memory_order_relaxed);
    __libc_free(p);
}

} // extern "C"
