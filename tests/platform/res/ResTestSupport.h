// Helpers shared by the resource tests: files on disk and their bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace cad::res::test {

QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);
// The regular, non-hidden files directly inside a folder, sorted; empty when
// the folder is missing.
QStringList filesIn(const QString& folder);
// A file's name without its last extension: the resource name it is packed as.
QString resourceNameOf(const QString& path);
// The picture stream of some bytes: 0x6C 0x74 0 0, the length (4 bytes), the bytes.
QByteArray pictureStream(const QByteArray& data);

}  // namespace cad::res::test
