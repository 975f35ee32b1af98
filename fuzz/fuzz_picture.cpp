// The picture stream loader: a stream of any bytes gives a picture or raises
// "Invalid picture", and nothing else.
#include "forms/Runtime.h"
#include "res/Stream.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <QGuiApplication>

using namespace cad::res;

namespace {

// A read-only stream over the input.
class BytesStream : public Stream {
public:
    BytesStream(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    int32_t IStream_Read(void* pv, uint32_t cb, uint32_t* pcbRead) override
    {
        const size_t n = std::min<size_t>(cb, size_ - pos_);
        if (n)
            std::memcpy(pv, data_ + pos_, n);
        pos_ += n;
        if (pcbRead)
            *pcbRead = static_cast<uint32_t>(n);
        return kSOk;
    }
    int32_t IStream_Write(const void*, uint32_t, uint32_t*) override { return 1; }
    int32_t IStream_Seek(int64_t, uint32_t, uint64_t*) override { return 1; }
    int32_t IStream_SetSize(uint64_t) override { return 1; }
    int32_t IStream_CopyTo(Stream*, uint64_t, uint64_t*, uint64_t*) override { return 1; }
    int32_t IStream_Commit(uint32_t) override { return kSOk; }
    int32_t IStream_Revert() override { return kSOk; }
    int32_t IStream_LockRegion(uint64_t, uint64_t, uint32_t) override { return 1; }
    int32_t IStream_UnlockRegion(uint64_t, uint64_t, uint32_t) override { return 1; }
    int32_t IStream_Stat(StatStg*, uint32_t) override { return 1; }
    Stream* IStream_Clone() override { return nullptr; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BytesStream stream(data, size);
    try {
        const QImage image = loadPictureFromStream(stream);
        if (image.isNull())
            std::abort();  // a load that does not raise gives a picture
    } catch (const cad::forms::RuntimeError& e) {
        if (e.number() != 481)
            std::abort();
    }
    return 0;
}
