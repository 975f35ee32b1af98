// A byte stream as the picture loader reads it, and the picture loader itself.
// Every operation reports a status (kSOk for success) unless it raises an error.
#pragma once

#include <cstdint>
#include <string>

#include <QImage>

namespace cad::res {

inline constexpr int32_t kSOk = 0;

// The status record that IStream_Stat may fill in.
struct StatStg {
    std::u16string name;
    uint32_t type = 0;
    uint64_t size = 0;
    uint32_t mode = 0;
    uint32_t locksSupported = 0;
};

class Stream {
public:
    virtual ~Stream() = default;

    virtual int32_t IStream_Read(void* pv, uint32_t cb, uint32_t* pcbRead) = 0;
    virtual int32_t IStream_Write(const void* pv, uint32_t cb, uint32_t* pcbWritten) = 0;
    virtual int32_t IStream_Seek(int64_t dlibMove, uint32_t dwOrigin, uint64_t* plibNewPosition) = 0;
    virtual int32_t IStream_SetSize(uint64_t libNewSize) = 0;
    virtual int32_t IStream_CopyTo(Stream* pstm, uint64_t cb, uint64_t* pcbRead,
                                   uint64_t* pcbWritten) = 0;
    virtual int32_t IStream_Commit(uint32_t grfCommitFlags) = 0;
    virtual int32_t IStream_Revert() = 0;
    virtual int32_t IStream_LockRegion(uint64_t libOffset, uint64_t cb, uint32_t dwLockType) = 0;
    virtual int32_t IStream_UnlockRegion(uint64_t libOffset, uint64_t cb, uint32_t dwLockType) = 0;
    virtual int32_t IStream_Stat(StatStg* pstatstg, uint32_t grfStatFlag) = 0;
    virtual Stream* IStream_Clone() = 0;
};

// The standard picture object's load from a stream: reads the 8-byte header
// (0x6C 0x74 0 0, then the data length n as 4 little-endian bytes) and the n
// bytes that follow through IStream_Read, from the stream's current position,
// and decodes them (PNG, JPEG, GIF, ...) in memory.
// Raises forms::RuntimeError 481 "Invalid picture" when the header is wrong, the stream
// ends early or raises an error, or the bytes are no picture.
QImage loadPictureFromStream(Stream& stream);

}  // namespace cad::res
