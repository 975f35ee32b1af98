/*
 * Loads pictures from resources: of a module opened by file name, of a handle set from outside, or
 * of the program itself. LoadResPicture copies the resource bytes into buffer_ behind an 8-byte
 * header and hands this object, as a stream, to the picture loader, which pulls the bytes through
 * IStream_Read and IStream_Seek over position_. The buffer is emptied when each load ends, and the
 * module is freed only when this object opened it by name.
 */
#include "startup/ResPicture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace cad {

namespace {

[[noreturn]] void raiseResource(const char* what, int code)
{
    throw forms::RuntimeError(ResPicture::kErrResource, QString::fromLatin1(what) + QString::number(code));
}

// Empties the picture stream when a load ends, whether it succeeds or not.
struct BufferEraser {
    std::vector<uint8_t>& buffer;
    // Swapping with an empty vector releases the memory as well, which clear() does not promise.
    ~BufferEraser() { std::vector<uint8_t>().swap(buffer); }
};

}  // namespace

ResPicture::~ResPicture()
{
    freeOwnModule();
}

void ResPicture::freeOwnModule()
{
    // A handle given through setHInstance leaves FileName_ empty, so it is not freed here.
    if (!FileName_.isEmpty() && hInstance_ != 0)
        res::freeModule(hInstance_);
}

void ResPicture::setFileName(const QString& New_FileName)
{
    freeOwnModule();
    FileName_ = New_FileName;
    int lastError = 0;
    hInstance_ = res::loadModule(FileName_, &lastError);
    if (hInstance_ == 0)
        throw forms::RuntimeError(kErrCannotOpen, QStringLiteral("Cannot open ") + FileName_
                                                      + QStringLiteral(". GetLastError returns: ")
                                                      + QString::number(lastError));
}

void ResPicture::setHInstance(int32_t New_hInstance)
{
    freeOwnModule();
    hInstance_ = New_hInstance;
    FileName_.clear();
}

void ResPicture::buildStream(const uint8_t* data, std::size_t n)
{
    // Layout: a fixed two-byte tag, two zero bytes, the length n as four little-endian bytes, then
    // the n data bytes; for n = 100 the buffer holds 108 bytes.
    buffer_.resize(8 + n);
    buffer_[0] = 0x6C;
    buffer_[1] = 0x74;
    buffer_[2] = 0;
    buffer_[3] = 0;
    for (int i = 0; i < 4; ++i)
        buffer_[4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i));
    if (n > 0)
        std::memcpy(buffer_.data() + 8, data, n);
}

QImage ResPicture::LoadResPicture(const res::ResName& ResType, const res::ResName& ID)
{
    // The eraser empties buffer_ on every exit, including the throws below.
    BufferEraser eraser{buffer_};
    if (hInstance_ != 0) {
        const auto module = res::moduleFromHandle(hInstance_);
        if (!module)
            raiseResource("The resource was not found. GetLastError: ", res::kErrBadHandle);
        const res::Lookup found = module->lookup(ResType, ID);
        if (found.status == res::LookupStatus::NotFound)
            raiseResource("The resource was not found. GetLastError: ", found.error);
        // The stream's header holds the length in 32 bits; the position too.
        if (found.status == res::LookupStatus::CannotLoad || found.size > INT32_MAX - 8)
            raiseResource("The resource cannot be loaded. GetLastError: ",
                          found.status == res::LookupStatus::CannotLoad ? found.error
                                                                        : res::kErrDamaged);
        buildStream(found.data, found.size);
    } else {
        const QByteArray bytes = res::loadOwnResource(ResType, ID);
        buildStream(reinterpret_cast<const uint8_t*>(bytes.constData()),
                    static_cast<std::size_t>(bytes.size()));
    }
    return LoadPicture(*this);
}

QImage ResPicture::LoadPicture(res::Stream& stream)
{
    return res::loadPictureFromStream(stream);
}

int32_t ResPicture::IStream_Read(void* pv, uint32_t cb, uint32_t* pcbRead)
{
    const auto end = static_cast<int64_t>(buffer_.size());
    if (position_ < 0 || position_ > end)
        throw forms::RuntimeError(9, QStringLiteral("Subscript out of range"));
    // The count is clipped to what is left: with 108 bytes, position 100 and cb 20, 8 bytes are
    // copied and the position becomes 108.
    const auto count = static_cast<uint32_t>(std::min<int64_t>(cb, end - position_));
    if (count > 0)
        std::memcpy(pv, buffer_.data() + position_, count);
    position_ += static_cast<int32_t>(count);
    if (pcbRead != nullptr)
        *pcbRead = count;
    return res::kSOk;
}

int32_t ResPicture::IStream_Seek(int64_t dlibMove, uint32_t dwOrigin, uint64_t* plibNewPosition)
{
    int64_t base = 0;
    bool moves = true;
    switch (dwOrigin) {
    case 0: base = 0; break;
    case 1: base = position_; break;
    case 2: base = static_cast<int64_t>(buffer_.size()); break;
    // An unknown origin leaves the position unchanged and still reports it.
    default: moves = false; break;
    }
    if (moves) {
        int64_t target = 0;
        // The sum is checked for overflow and must fit the 32-bit position; a target past the end
        // is accepted here and refused by the next read.
        if (__builtin_add_overflow(base, dlibMove, &target) || target < INT32_MIN
            || target > INT32_MAX)
            throw forms::RuntimeError(6, QStringLiteral("Overflow"));
        position_ = static_cast<int32_t>(target);
    }
    if (plibNewPosition != nullptr)
        *plibNewPosition = static_cast<uint64_t>(static_cast<int64_t>(position_));
    return res::kSOk;
}

}  // namespace cad
