#include <algorithm>
#include <exception>

#include <QByteArray>

#include "res/Stream.h"
#include "forms/Runtime.h"

namespace cad::res {

namespace {

[[noreturn]] void invalidPicture()
{
    throw forms::RuntimeError(481, QStringLiteral("Invalid picture"));
}

// Reads exactly count bytes through the stream, or fewer when it ends.
// Large counts are read in pieces, so a header that claims more bytes than
// the stream holds costs no more memory than the stream itself.
QByteArray readUpTo(Stream& stream, uint32_t count)
{
    constexpr uint32_t kPiece = 1u << 20;
    QByteArray out;
    while (static_cast<uint32_t>(out.size()) < count) {
        const uint32_t want = std::min(kPiece, count - static_cast<uint32_t>(out.size()));
        const qsizetype at = out.size();
        out.resize(at + want);
        uint32_t got = 0;
        if (stream.IStream_Read(out.data() + at, want, &got) != kSOk)
            invalidPicture();
        out.resize(at + std::min(got, want));
        if (got < want)
            break;
    }
    return out;
}

}  // namespace

QImage loadPictureFromStream(Stream& stream)
{
    QByteArray data;
    try {
        const QByteArray header = readUpTo(stream, 8);
        const auto* h = reinterpret_cast<const uint8_t*>(header.constData());
        if (header.size() != 8 || h[0] != 0x6C || h[1] != 0x74 || h[2] != 0 || h[3] != 0)
            invalidPicture();
        const uint32_t n = uint32_t{h[4]} | uint32_t{h[5]} << 8 | uint32_t{h[6]} << 16
                           | uint32_t{h[7]} << 24;
        data = readUpTo(stream, n);
        if (static_cast<uint32_t>(data.size()) != n)
            invalidPicture();
    } catch (const forms::RuntimeError&) {
        invalidPicture();  // the stream's own error is reported as a failed load
    }
    QImage image;
    if (!image.loadFromData(data))
        invalidPicture();
    return image;
}

}  // namespace cad::res
