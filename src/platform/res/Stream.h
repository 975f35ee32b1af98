// A byte stream as the picture loader reads it, and the picture loader itself.
// Every operation reports a status (kSOk for success) unless it raises an error.
#pragma once

#include <cstdint>

#include <QImage>

namespace cad::res {

inline constexpr int32_t kSOk = 0;

// What the picture loader reads a picture from: bytes from the current position on.
class Stream {
public:
    virtual ~Stream() = default;
    // Copies up to cb bytes into pv and moves past them; *pcbRead (when given) tells
    // how many were copied, fewer at the end of the stream.
    virtual int32_t IStream_Read(void* pv, uint32_t cb, uint32_t* pcbRead) = 0;
};

// The standard picture object's load from a stream: reads the 8-byte header
// (0x6C 0x74 0 0, then the data length n as 4 little-endian bytes) and the n
// bytes that follow through IStream_Read, from the stream's current position,
// and decodes them (PNG, JPEG, GIF, ...) in memory.
// Raises forms::RuntimeError 481 "Invalid picture" when the header is wrong, the stream
// ends early or raises an error, or the bytes are no picture.
QImage loadPictureFromStream(Stream& stream);

}  // namespace cad::res
