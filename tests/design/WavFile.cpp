/*
 * Reads a RIFF/WAVE byte buffer into a WavFile and measures its loudness. parseWav checks the RIFF
 * header, then walks the chunks in order. It takes the sample layout from the "fmt " chunk and
 * decodes the first "data" chunk after it into samples scaled to [-1, 1), tracking peakRaw as it
 * goes. It returns as soon as that data chunk is read, so later chunks are never examined. peakDb
 * and rmsDb work on the scaled samples and report -200 dB for silence.
 */
#include "WavFile.h"

#include <QtEndian>
#include <cmath>
#include <cstdlib>

namespace cad::arttest {

namespace {

// error may be null, in which case the reason is dropped.
bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

quint32 u32(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
quint16 u16(const QByteArray& b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }

} // namespace

double WavFile::peakDb() const
{
    double peak = 0.0;
    for (double s : samples)
        peak = std::max(peak, std::abs(s));
    // A peak of 1.0 gives 0 dB and 0.5 gives about -6.02 dB; an all-zero signal has no logarithm
    // and is reported as -200 dB.
    return peak > 0.0 ? 20.0 * std::log10(peak) : -200.0;
}

double WavFile::rmsDb() const
{
    if (samples.empty())
        return -200.0;
    double sum = 0.0;
    for (double s : samples)
        sum += s * s;
    const double rms = std::sqrt(sum / double(samples.size()));
    return rms > 0.0 ? 20.0 * std::log10(rms) : -200.0;
}

std::optional<WavFile> parseWav(const QByteArray& bytes, QString* error)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        fail(error, "not a RIFF WAVE file");
        return std::nullopt;
    }
    // The RIFF size at offset 4 counts everything after the first 8 bytes.
    if (u32(bytes, 4) + 8 > quint64(bytes.size())) {
        fail(error, "RIFF size runs past the end of the file");
        return std::nullopt;
    }
    WavFile wav;
    bool haveFormat = false;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = u32(bytes, at + 4);
        const qsizetype body = at + 8;
        // Each chunk is an 8-byte id and size header followed by size bytes; a body running past
        // the buffer fails the whole parse.
        if (body + qint64(size) > bytes.size()) {
            fail(error, QString("chunk '%1' runs past the end of the file").arg(QString::fromLatin1(id)));
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (size < 16) {
                fail(error, "format chunk too short");
                return std::nullopt;
            }
            if (u16(bytes, body) != 1) {
                fail(error, "not PCM");
                return std::nullopt;
            }
            wav.channels = u16(bytes, body + 2);
            wav.sampleRate = int(u32(bytes, body + 4));
            wav.bitsPerSample = u16(bytes, body + 14);
            const int blockAlign = u16(bytes, body + 12);
            // Frame size must match the layout, e.g. stereo 16-bit needs blockAlign 2 * 16 / 8 =
            // 4.
            if (wav.channels < 1 || wav.channels > 2 || wav.sampleRate <= 0 ||
                (wav.bitsPerSample != 8 && wav.bitsPerSample != 16) ||
                blockAlign != wav.channels * wav.bitsPerSample / 8) {
                fail(error, "unsupported sample layout");
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                fail(error, "data before format");
                return std::nullopt;
            }
            const int width = wav.bitsPerSample / 8;
            // A stereo 16-bit chunk of 10 bytes holds 2.5 frames and is rejected; 8 bytes gives 4
            // samples.
            if (size % (width * wav.channels) != 0) {
                fail(error, "data is not a whole number of frames");
                return std::nullopt;
            }
            wav.samples.reserve(size / width);
            for (qsizetype p = body; p < body + qint64(size); p += width) {
                int raw;
                // 8-bit samples are unsigned around 128 and are moved onto the 16-bit scale, e.g.
                // byte 255 becomes 127 * 256 = 32512, so both widths share peakRaw and the 32768
                // divisor.
                if (width == 2)
                    raw = qint16(u16(bytes, p));
                else
                    raw = (int(quint8(bytes[p])) - 128) * 256;
                wav.peakRaw = std::max(wav.peakRaw, std::abs(raw));
                wav.samples.push_back(raw / 32768.0);
            }
            if (wav.samples.empty()) {
                fail(error, "no samples");
                return std::nullopt;
            }
            return wav;
        }
        // An odd-sized chunk is followed by one pad byte, so the next chunk starts on an even
        // offset.
        at = body + size + (size & 1);
    }
    fail(error, haveFormat ? "no data chunk" : "no format chunk");
    return std::nullopt;
}

} // namespace cad::arttest
