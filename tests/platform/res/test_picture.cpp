// The standard picture load from a stream: the "lt" header, the length, and
// the bytes that follow, decoded in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <QBuffer>
#include <QImage>

#include "forms/Runtime.h"
#include "res/Stream.h"
#include "ResTestSupport.h"

using namespace cad::res;
using namespace cad::res::test;

namespace {

// A plain read-only stream over some bytes; only Read and Seek matter here.
class BytesStream : public Stream {
public:
    // Read copies from the held bytes and advances pos_; every other method returns kSOk and does
    // nothing. Because Seek does not move pos_, position() counts exactly the bytes the loader
    // read.
    explicit BytesStream(QByteArray bytes) : bytes_(std::move(bytes)) {}
    qsizetype position() const { return pos_; }

    int32_t IStream_Read(void* pv, uint32_t cb, uint32_t* pcbRead) override
    {
        // Clamps to what is left, so reading at the end copies 0 bytes and still returns kSOk.
        const auto n = std::min<qsizetype>(cb, bytes_.size() - pos_);
        std::memcpy(pv, bytes_.constData() + pos_, static_cast<size_t>(n));
        pos_ += n;
        if (pcbRead)
            *pcbRead = static_cast<uint32_t>(n);
        return kSOk;
    }
    int32_t IStream_Write(const void*, uint32_t, uint32_t*) override { return kSOk; }
    int32_t IStream_Seek(int64_t, uint32_t, uint64_t*) override { return kSOk; }
    int32_t IStream_SetSize(uint64_t) override { return kSOk; }
    int32_t IStream_CopyTo(Stream*, uint64_t, uint64_t*, uint64_t*) override { return kSOk; }
    int32_t IStream_Commit(uint32_t) override { return kSOk; }
    int32_t IStream_Revert() override { return kSOk; }
    int32_t IStream_LockRegion(uint64_t, uint64_t, uint32_t) override { return kSOk; }
    int32_t IStream_UnlockRegion(uint64_t, uint64_t, uint32_t) override { return kSOk; }
    int32_t IStream_Stat(StatStg*, uint32_t) override { return kSOk; }
    Stream* IStream_Clone() override { return nullptr; }

private:
    QByteArray bytes_;
    qsizetype pos_ = 0;
};

QByteArray encoded(const char* format)
{
    // A 5 by 3 green image encoded in the given format, so a successful decode can be checked by
    // its size.
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return out;
}

struct StreamCase {
    const char* what;
    QByteArray stream;
    bool decodes;
};

TEST(PictureLoad, ReadsTheHeaderThenTheDataAndDecodesIt)
{
    const QByteArray png = encoded("PNG");
    const QByteArray jpeg = encoded("JPEG");
    QByteArray badMarker = pictureStream(png);
    // Each damaged copy changes one header field of a good stream: byte 1 of the marker, byte 3 of
    // the padding, or byte 4, the lowest byte of the length.
    badMarker[1] = 'x';
    QByteArray badPadding = pictureStream(png);
    badPadding[3] = 1;
    QByteArray tooLong = pictureStream(png);
    tooLong[4] = static_cast<char>(tooLong[4] + 1);  // claims one byte more than follows
    const StreamCase cases[] = {
        {"png", pictureStream(png), true},
        {"jpeg", pictureStream(jpeg), true},
        {"png with bytes after it", pictureStream(png) + "trailing", true},
        {"wrong marker", badMarker, false},
        {"non-zero padding", badPadding, false},
        {"length past the end", tooLong, false},
        {"no data", pictureStream({}), false},
        {"not a picture", pictureStream("hello, world"), false},
        {"header cut short", pictureStream(png).left(6), false},
        {"empty stream", QByteArray(), false},
        {"picture without header", png, false},
    };
    for (const StreamCase& c : cases) {
        BytesStream stream(c.stream);
        if (c.decodes) {
            const QImage image = loadPictureFromStream(stream);
            EXPECT_EQ(image.size(), QSize(5, 3)) << c.what;
            // The load reads the header and exactly n bytes, nothing more.
            const auto* h = reinterpret_cast<const uint8_t*>(c.stream.constData());
            // Rebuilds the length from bytes 4 to 7, lowest byte first: 2C 01 00 00 gives 300.
            const qsizetype n = h[4] | h[5] << 8 | h[6] << 16 | h[7] << 24;
            // Bytes after the picture, as in the "trailing" case, stay unread.
            EXPECT_EQ(stream.position(), 8 + n) << c.what;
            continue;
        }
        // Every stream that does not decode must throw RuntimeError 481, "Invalid picture".
        try {
            loadPictureFromStream(stream);
            ADD_FAILURE() << c.what << ": decoded";
        } catch (const cad::forms::RuntimeError& e) {
            EXPECT_EQ(e.number(), 481) << c.what;
            EXPECT_EQ(e.description(), QStringLiteral("Invalid picture")) << c.what;
        }
    }
}

}  // namespace
