// An input's bytes as a file, for readers that take a path: an anonymous
// in-memory file, reached through /proc/self/fd, so that fuzzing touches no disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace cad::fuzz {

class MemFile {
public:
    MemFile(const uint8_t* data, size_t size)
    {
        fd_ = ::memfd_create("fuzz-input", 0);
        if (fd_ < 0)
            std::abort();
        for (size_t done = 0; done < size;) {
            const ssize_t n = ::write(fd_, data + done, size - done);
            if (n <= 0)
                std::abort();
            done += static_cast<size_t>(n);
        }
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    ~MemFile() { ::close(fd_); }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    std::string path_;
};

}  // namespace cad::fuzz
