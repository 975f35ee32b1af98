/*
 * Reads and writes whole files, lists the plain files of a folder and builds picture-stream bytes
 * for the resource tests. Failures are reported through gtest assertions rather than return
 * values, so a failed open or write marks the calling test as failed.
 */
#include "ResTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace cad::res::test {

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // Creating the parent folders first lets callers write nested paths such as
    // "IMAGES/sub/102.gif" into an empty temporary folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList filesIn(const QString& folder)
{
    QStringList out;
    const QDir dir(folder);
    if (!dir.exists())
        return out;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        out << info.absoluteFilePath();
    return out;
}

QString resourceNameOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf('.');
    // Requiring the dot past the first character keeps a name that starts with its only dot whole;
    // "105.gif" gives "105", "a.b.png" gives "a.b".
    return dot > 0 ? name.left(dot) : name;
}

QByteArray pictureStream(const QByteArray& data)
{
    QByteArray out("\x6C\x74\x00\x00", 4);
    const auto n = static_cast<uint32_t>(data.size());
    // The length goes in least significant byte first: 300 bytes gives 0x2C 0x01 0x00 0x00.
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((n >> (8 * i)) & 0xFF));
    return out + data;
}

}  // namespace cad::res::test
